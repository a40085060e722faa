#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace tiz::ini {

// What the program builds beside a file of the user's before it takes that
// file's place (a restored company file, a backup archive, a settings file):
// named after that file with the program's mark, "<file>.izeziv-partial-XXXXXX",
// and held (an exclusive flock) while its writer runs. The system lets go
// of the hold when the writer's process ends, however it ends, so the next
// start tells what a killed run left from a run that goes on (another copy
// of the program, here or on another machine sharing the folder) and from
// the user's own files, and removes only the first.
class PartialFile
{
public:
    // A new partial file beside `target`, readable and writable by its
    // owner only, open for writing and held: its descriptor (closed on
    // exec, so no program the writer starts keeps the hold) and its path
    // in *path; -1 with errno set when it cannot be made.
    static int create(const QString &target, QByteArray *path);
    // The same for a folder (owner only); the descriptor holds it.
    static int createFolder(const QString &target, QByteArray *path);

    // Removes from `folder` the partial files and folders whose writers are
    // gone; one still held, a link, or what another account owns is kept.
    // The paths removed.
    static QStringList removeLeftovers(const QString &folder);

private:
    static QByteArray pattern(const QString &target);
    // Makes a new file or folder (`make`: its descriptor, or -1) under a
    // fresh partial name and holds it.
    static int makeHeld(const QString &target, QByteArray *path, const std::function<int(QByteArray &)> &make);
    enum class Hold { Held, Removed };
    // Holds what `descriptor` opened; Removed (the descriptor closed) when
    // a sweep removed it before it was held.
    static Hold hold(int descriptor);
};

}  // namespace tiz::ini
