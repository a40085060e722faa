#pragma once

#include <QString>
#include <optional>
#include <sys/types.h>

namespace Module1 {

// The disk a folder lies on and its free room, read without reading inside
// the folder: statvfs of its place needs only the folders above it open to
// this account. Where one of them is closed, the disk mounted where the
// folder lies (the deepest mount of this machine's whose folder holds it)
// is read at its mount point.
class DiskOfPath
{
public:
    struct Disk
    {
        qint64 free = 0; // what an account other than root may take
        dev_t device = 0;
    };
    // The disk of `folder`, a folder `owner` owns (judged where it can be
    // looked at); no value, *whyUnknown ending "The server's free room
    // cannot be known: …", when it cannot be read.
    static std::optional<Disk> of(const QString &folder, uid_t owner, QString *whyUnknown);
    // The disk of `path` (a link followed) where it can be looked at
    // itself; no value where it cannot.
    static std::optional<Disk> ofInside(const QString &path);
    // The folder of the deepest mount of this machine's that holds `path`;
    // empty when none is read.
    static QString mountHolding(const QString &path);
};

} // namespace Module1
