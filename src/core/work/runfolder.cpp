#include "core/work/runfolder.h"

#include "platform/ini/partialfile.h"

#include <QDir>
#include <QFile>

namespace {

// The names the program gives its run folders and their lock: nothing else
// below the work folder is taken for a run's leftover.
const QString kRunPattern = QStringLiteral("run-XXXXXX");
const QString kRunPrefix = QStringLiteral("run-");
const QString kLockName = QStringLiteral(".izeziv-run.lock");
// One folder a line: where the run builds files beside the user's.
const QString kPlacesName = QStringLiteral(".izeziv-run.places");

QString lockPathIn(const QString &folder)
{
    return QDir(folder).filePath(kLockName);
}

} // namespace

RunFolder::RunFolder(const QString &parent, QString *error)
{
    if (!QDir().mkpath(parent)) {
        *error = QStringLiteral("Cannot make the folder %1.").arg(QDir::toNativeSeparators(parent));
        return;
    }
    m_folder = std::make_unique<QTemporaryDir>(QDir(parent).filePath(kRunPattern));
    if (!m_folder->isValid()) {
        *error = QStringLiteral("Cannot make a folder in %1: %2")
                     .arg(QDir::toNativeSeparators(parent), m_folder->errorString());
        return;
    }
    m_lock = std::make_unique<QLockFile>(lockPathIn(m_folder->path()));
    // Only the holder's going (its program no longer running) frees the
    // lock, never its age: a run may take hours.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        *error = QStringLiteral("Cannot mark the folder %1 as this run's.").arg(QDir::toNativeSeparators(path()));
        return;
    }
    m_valid = true;
}

bool RunFolder::noteWritingIn(const QString &folder, QString *error)
{
    QFile places(filePath(kPlacesName));
    const QByteArray line = QFile::encodeName(QFileInfo(folder).absoluteFilePath()) + '\n';
    if (!places.open(QIODevice::Append) || places.write(line) != line.size() || !places.flush()) {
        *error = QStringLiteral("Cannot write in the folder %1: %2")
                     .arg(QDir::toNativeSeparators(path()), places.errorString());
        return false;
    }
    return true;
}

QStringList RunFolder::removeLeftovers(const QString &parent)
{
    QStringList removed;
    const QDir work(parent);
    for (const QString &name : work.entryList({ kRunPrefix + QLatin1Char('*') }, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString folder = work.filePath(name);
        if (!QFileInfo::exists(lockPathIn(folder)))
            continue;
        QLockFile lock(lockPathIn(folder));
        lock.setStaleLockTime(0);
        // Taken only when its holder is gone (a lock of a program still
        // running, here or on another machine, is not).
        if (!lock.tryLock(0))
            continue;
        lock.unlock();
        QFile places(QDir(folder).filePath(kPlacesName));
        if (places.open(QIODevice::ReadOnly)) {
            for (const QByteArray &place : places.readAll().split('\n')) {
                if (!place.isEmpty())
                    removed << tiz::ini::PartialFile::removeLeftovers(QFile::decodeName(place));
            }
        }
        if (QDir(folder).removeRecursively())
            removed << folder;
    }
    return removed;
}
