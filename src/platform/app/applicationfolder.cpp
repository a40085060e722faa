/*
 * Returns the executable's folder unless an override has been set; the override is a
 * function-local static created on first use.
 */
#include "platform/app/applicationfolder.h"

#include <QCoreApplication>
#include <QDir>

namespace tiz {

namespace {

QString &overridePath()
{
    static QString folder;
    return folder;
}

}  // namespace

QString ApplicationFolder::path()
{
    // An empty override means none is set.
    if (!overridePath().isEmpty())
        return overridePath();
    return QCoreApplication::applicationDirPath();
}

QString ApplicationFolder::filePath(const QString &fileName)
{
    return QDir(path()).filePath(fileName);
}

void ApplicationFolder::setPath(const QString &folder)
{
    overridePath() = folder;
}

}  // namespace tiz
