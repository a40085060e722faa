#pragma once

#include <QString>
#include <QTemporaryDir>

namespace tiz::test {

// An empty application folder for one test, with the per-user settings store
// moved into it too, so tests never read or write the real ones. Installs
// itself for its lifetime.
class TemporaryAppFolder
{
public:
    TemporaryAppFolder();
    ~TemporaryAppFolder();

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    // The main settings file, Pradmoor.ini.
    QString settingsPath() const { return filePath(QStringLiteral("Pradmoor.ini")); }
    // Writes a file with the given bytes.
    void writeFile(const QString &name, const QByteArray &content) const;
    QByteArray readFile(const QString &name) const;

private:
    QTemporaryDir m_dir;
};

}  // namespace tiz::test
