#pragma once

#include "platform/ini/folderhandle.h"

#include <QLockFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// A private, empty folder of one run of long work (a backup's dump, an
// unpacked backup, a reading's answer), below the program's work folder and
// removed with the object. While the run lasts it holds a lock file of the
// program's own in it: a folder whose lock's holder is gone was left by a
// run that was killed, and the next start removes it (removeLeftovers).
class RunFolder
{
public:
    // A folder below `parent` (made when missing); isValid() false with
    // the reason in *error when it cannot be made.
    RunFolder(const QString &parent, QString *error);

    bool isValid() const { return m_valid; }
    QString path() const { return m_folder ? m_folder->path() : QString(); }
    QString filePath(const QString &name) const { return m_folder ? m_folder->filePath(name) : QString(); }

    // Notes that this run builds a partial file (tiz::ini::PartialFile) in
    // `folder`, beside a file of the user's: should the run be killed, the
    // sweep of its folder sweeps that folder too. False, with the reason
    // in *error, when the note cannot be written.
    bool noteWritingIn(const QString &folder, QString *error);

    // Removes the run folders in `parent` whose runs are gone (their lock
    // held by no running program), and the partial files such a run left
    // where it noted it wrote; a folder without the lock, or whose run goes
    // on, another account's or a link is kept, and nothing is removed
    // through a link: each folder is judged and emptied through its own
    // handle. The folders and files removed.
    static QStringList removeLeftovers(const tiz::ini::FolderHandle &parent);

private:
    // Destroyed in reverse: the lock is let go before the folder goes.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<QLockFile> m_lock;
    bool m_valid = false;
};
