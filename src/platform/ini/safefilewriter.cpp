#include "platform/ini/safefilewriter.h"

#include "platform/ini/filecalls.h"

#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace tiz::ini {

namespace {

QString systemError(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

bool writeAll(FileCalls &calls, int descriptor, const QByteArray &content)
{
    const char *next = content.constData();
    size_t left = static_cast<size_t>(content.size());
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
    FileCalls &calls = FileCalls::current();
    QByteArray temporary = QFile::encodeName(path) + ".XXXXXX";
    // mkstemp creates the file for its owner only.
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) {
        if (error)
            *error = systemError(errno);
        return false;
    }
    bool ok = writeAll(calls, descriptor, content) && calls.fsync(descriptor) == 0;
    int failure = ok ? 0 : errno;
    if (calls.close(descriptor) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (ok && calls.rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        ok = false;
        failure = errno;
    }
    if (!ok) {
        ::unlink(temporary.constData());
        if (error)
            *error = systemError(failure);
    }
    return ok;
}

}  // namespace tiz::ini
