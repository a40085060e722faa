/*
 * Wraps tiz::ini::ProfileFile. Each call opens the file at the given path afresh, so no state is
 * kept between calls. The write functions pass the file's error text through the optional error
 * pointer, filling it whether or not the write succeeded.
 */
#include "core/settings/modini.h"

#include "platform/app/applicationfolder.h"
#include "platform/ini/profilefile.h"

namespace modINI {

QString GetProfileValue(const QString &filePath, const QString &section, const QString &key,
                        const QString &defaultValue)
{
    return tiz::ini::ProfileFile(filePath).value(section, key, defaultValue);
}

bool GetProfileSection(const QString &filePath, const QString &section,
                       QList<tiz::ini::ProfileEntry> &entries)
{
    return tiz::ini::ProfileFile(filePath).readSection(section, entries);
}

bool PutProfileValue(const QString &filePath, const QString &section, const QString &key,
                     const QString &value, QString *error)
{
    tiz::ini::ProfileFile file(filePath);
    const bool written = file.setValue(section, key, value);
    if (error)
        *error = file.errorString();
    return written;
}

bool PutProfileValues(const QString &filePath, const QString &section,
                      const QList<tiz::ini::ProfileEntry> &entries, QString *error)
{
    tiz::ini::ProfileFile file(filePath);
    const bool written = file.setValues(section, entries);
    if (error)
        *error = file.errorString();
    return written;
}

QString SettingsFileProblem(const QString &filePath)
{
    return tiz::ini::ProfileFile(filePath).unusableReason();
}

QString MainSettingsPath()
{
    // The main settings file is Pradmoor.ini in the application folder.
    return tiz::ApplicationFolder::filePath(QStringLiteral("Pradmoor.ini"));
}

}  // namespace modINI
