#pragma once

#include <QString>

namespace Module1 {

// The most a restore writes in one place, and why that much: a backup's
// file holds only what it can honestly expand to, and no restore writes
// past the free space of the folder it writes to.
struct RestoreBound
{
    qint64 bytes = 0;
    // The end of a sentence after the bound in megabytes: why that much
    // (", more than 1032 times …", ", the most …").
    QString why;
    // The whole refusal when the free room of the disk written to is the
    // bound (its figures say more than one bound in megabytes can).
    QString diskRefusal;

    // A zip archive or a dump packs at most this many times over in one
    // pass (deflate's own limit). Each layer of packing is taken at this
    // ratio on its own: the zip entry against its packed size, the rows of
    // a dump against the dump's size. A file whose layer unpacks to more was
    // made to grow.
    static constexpr qint64 kHonestExpansion = 1032;

    // What the unzip of an entry packed into `packed` bytes writes into
    // `folder`.
    static RestoreBound unpacked(qint64 packed, const QString &folder);
    // What the rows of a dump whose file takes `dumpSize` bytes write on
    // the server, at most `ceiling` (what a company holds).
    static RestoreBound rows(qint64 dumpSize, qint64 ceiling);
    // Below this, a bound by the file's size is not kept (a small company's
    // backup is a few kilobytes): tests lower it; 0 puts the program's own
    // back.
    static void setLeast(qint64 bytes);
    // What a restore leaves free on the disk it unpacks to, for the rest of
    // the machine: tests set it about the disk's free room; below 0 puts
    // the program's own back.
    static void setKeptFree(qint64 bytes);

    // The sentence refusing a backup whose unzip reached this bound.
    QString unpackedRefusal() const;

    // Bytes in megabytes, rounded up, as the sentences give them.
    static qint64 megabytes(qint64 bytes);
};

} // namespace Module1
