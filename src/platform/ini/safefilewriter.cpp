/*
 * Replaces a file's content by writing it to a temporary PartialFile, flushing that file to disk,
 * closing it and only then renaming it over the target. Any failure removes the temporary file and
 * reports a reason. The byte-array overload wraps its content in a Source, and the Source overload
 * pulls 64 KiB chunks until the source returns 0 or a negative count. Write, fsync, close and
 * rename go through FileCalls::current(), while a second descriptor, hold, stays open until the
 * very end.
 */
#include "platform/ini/safefilewriter.h"

#include "platform/ini/filecalls.h"
#include "platform/ini/partialfile.h"

#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tiz::ini {

namespace {

// Repeats partial writes until every byte is written: 65536 bytes written as 40000 and then 25536
// take two calls. EINTR is retried, and a write that makes no progress is reported as ENOSPC, so
// failureText names it as a full disk.
bool writeAll(FileCalls &calls, int descriptor, const char *next, size_t left)
{
    while (left > 0) {
        const ssize_t written = calls.write(descriptor, next, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;  // no progress: the disk takes nothing more
            return false;
        }
        next += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

}  // namespace

bool SafeFileWriter::replace(const QString &path, const QByteArray &content, QString *error)
{
    qint64 given = 0;
    return replace(
        path,
        [&content, &given](char *buffer, qint64 size, QString *) {
            // given is the offset reached so far: for 100000 bytes the calls return 65536, then
            // 34464, then 0, which ends the loop. Empty content returns 0 at once and writes an
            // empty file.
            const qint64 count = qMin(size, qint64(content.size()) - given);
            std::memcpy(buffer, content.constData() + given, size_t(count));
            given += count;
            return count;
        },
        error);
}

bool SafeFileWriter::replace(const QString &path, const Source &source, QString *error,
                             const std::function<void()> &whenWhole)
{
    FileCalls &calls = FileCalls::current();
    QByteArray temporary;
    // Made for its owner only and held until it is renamed or removed: a
    // copy a killed run left is removed at the next start.
    const int descriptor = PartialFile::create(path, &temporary);
    // The hold outlives the closing of the written descriptor (whose
    // failure must be seen before the file takes the old one's place).
    const int hold = descriptor < 0 ? -1 : ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (descriptor < 0 || hold < 0) {
        // errno is saved before unlink or close can overwrite it.
        const int failure = errno;
        if (descriptor >= 0) {
            ::unlink(temporary.constData());
            ::close(descriptor);
        }
        if (error)
            *error = failureText(failure);
        return false;
    }
    QString sourceError;
    bool sourceFailed = false;
    bool ok = true;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    while (ok) {
        const qint64 count = source(buffer.data(), buffer.size(), &sourceError);
        // A count of 0 is the normal end. A negative count marks the source's own failure, whose
        // text in sourceError is reported instead of errno.
        if (count <= 0) {
            sourceFailed = count < 0;
            ok = !sourceFailed;
            break;
        }
        ok = writeAll(calls, descriptor, buffer.constData(), static_cast<size_t>(count));
    }
    // errno is read right after the loop, while it still belongs to the failed write.
    int failure = ok || sourceFailed ? 0 : errno;
    // The content must reach the disk before the rename, or a crash could leave the new name
    // pointing at incomplete data.
    if (ok && calls.fsync(descriptor) != 0) {
        ok = false;
        failure = errno;
    }
    // The close always runs, but its failure is recorded only if nothing failed earlier, so the
    // first reason is the one reported.
    if (calls.close(descriptor) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (ok && whenWhole)
        whenWhole();
    // rename replaces the old name in one step, so readers see either the old file or the whole
    // new one.
    if (ok && calls.rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        ok = false;
        failure = errno;
    }
    if (!ok) {
        ::unlink(temporary.constData());
        if (error)
            *error = sourceFailed ? sourceError : failureText(failure);
    }
    ::close(hold);
    return ok;
}

QString SafeFileWriter::failureText(int error)
{
    const QString system = QString::fromLocal8Bit(std::strerror(error));
    // A full disk and an exceeded quota are both reported as a full disk, followed by the system's
    // own text.
    if (error == ENOSPC || error == EDQUOT)
        return QStringLiteral("the disk is full (%1)").arg(system);
    return system;
}

}  // namespace tiz::ini
