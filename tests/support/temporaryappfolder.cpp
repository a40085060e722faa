/*
 * Points ApplicationFolder and both native QSettings scopes into a new QTemporaryDir for this
 * object's lifetime. The destructor does not restore earlier values: it sets the application
 * folder to an empty path and the settings paths to Qt's standard config and settings locations,
 * so two instances should not overlap.
 */
#include "support/temporaryappfolder.h"

#include "platform/app/applicationfolder.h"

#include <QFile>
#include <QLibraryInfo>
#include <QSettings>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace tiz::test {

TemporaryAppFolder::TemporaryAppFolder()
{
    EXPECT_TRUE(m_dir.isValid());
    ApplicationFolder::setPath(m_dir.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath("user"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, m_dir.filePath("system"));
}

TemporaryAppFolder::~TemporaryAppFolder()
{
    ApplicationFolder::setPath({});
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope,
                       QLibraryInfo::path(QLibraryInfo::SettingsPath));
}

void TemporaryAppFolder::writeFile(const QString &name, const QByteArray &content) const
{
    QFile file(filePath(name));
    // ASSERT_TRUE returns from this function only; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray TemporaryAppFolder::readFile(const QString &name) const
{
    QFile file(filePath(name));
    // A missing file gives an empty array, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

}  // namespace tiz::test
