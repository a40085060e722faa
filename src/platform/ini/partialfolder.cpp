/*
 * The constructor asks PartialFile for a held folder beside the target and keeps its descriptor as
 * the hold, or the errno text when it fails. The destructor removes the folder with its contents,
 * then closes the descriptor that held it.
 */
#include "platform/ini/partialfolder.h"

#include "platform/ini/partialfile.h"
#include "platform/ini/safefilewriter.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <unistd.h>

namespace tiz::ini {

PartialFolder::PartialFolder(const QString &target)
{
    QByteArray path;
    m_hold = PartialFile::createFolder(target, &path);
    if (m_hold < 0)
        m_error = SafeFileWriter::failureText(errno);
    else
        m_path = QFile::decodeName(path);
}

PartialFolder::~PartialFolder()
{
    if (m_hold < 0)
        return;
    // Removed while still held: no sweep takes it for a killed run's.
    QDir(m_path).removeRecursively();
    ::close(m_hold);
}

QString PartialFolder::filePath(const QString &name) const
{
    return QDir(m_path).filePath(name);
}

}  // namespace tiz::ini
