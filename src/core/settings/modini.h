#pragma once

#include "platform/ini/profilefile.h"

#include <QList>
#include <QString>

// Reading and writing the settings files (Pradmoor.ini, InventGr.ini,
// InvReport.ini) in the application folder.
namespace modINI {

// The stored value (at most 199 characters, one pair of enclosing quotes
// stripped), or the default when the file, the section or the key is
// missing; the empty text when the file cannot be read.
QString GetProfileValue(const QString &filePath, const QString &section, const QString &key,
                        const QString &defaultValue);
// Every key of the section with its value, by the rules of GetProfileValue;
// no entries for a missing file or section. False when the file exists but
// cannot be read.
bool GetProfileSection(const QString &filePath, const QString &section,
                       QList<tiz::ini::ProfileEntry> &entries);
// True when the value was written; the file and the section are created when
// missing. A failed write (a full disk) leaves the file as it was; *error
// says why.
bool PutProfileValue(const QString &filePath, const QString &section, const QString &key,
                     const QString &value, QString *error = nullptr);
// Several values of one section in one write: all or, when one cannot be
// stored, none.
bool PutProfileValues(const QString &filePath, const QString &section,
                      const QList<tiz::ini::ProfileEntry> &entries, QString *error = nullptr);
// Why the file cannot serve as a settings file (a directory, a pipe, a
// device); the empty text when it can or does not exist yet.
QString SettingsFileProblem(const QString &filePath);

// The full path of the main settings file, Pradmoor.ini.
QString MainSettingsPath();

}  // namespace modINI
