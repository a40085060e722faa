/*
 * Reads and writes a template file's whole text, reporting failures as a message built from the
 * path and the device's error string.
 */
#include "templates/text/templatefile.h"

#include "platform/text/legacytext.h"

#include <QFile>
#include <QSaveFile>

namespace tiz::templates {

bool TemplateFile::read(const QString &path, QString &text, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    // A read error after a successful open is reported too, so a partial file is never returned as
    // text.
    if (file.error() != QFileDevice::NoError) {
        error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    text = decodeUtf8OrLatin1(bytes);
    return true;
}

bool TemplateFile::write(const QString &path, const QString &text, QString &error)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file, and only commit replaces the target, so a failure at
    // any step leaves the old file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

}  // namespace tiz::templates
