/*
 * Each virtual call forwards straight to the matching POSIX or C library call. current() hands out
 * the installed replacement when one is set and otherwise a static default instance.
 */
#include "platform/ini/filecalls.h"

#include <cstdio>
#include <unistd.h>

namespace tiz::ini {

namespace {
FileCalls systemCalls;
// Not owned here; install(nullptr) makes current() fall back to systemCalls.
FileCalls *installed = nullptr;
}  // namespace

ssize_t FileCalls::write(int descriptor, const void *data, size_t size)
{
    return ::write(descriptor, data, size);
}

int FileCalls::fsync(int descriptor)
{
    return ::fsync(descriptor);
}

int FileCalls::close(int descriptor)
{
    return ::close(descriptor);
}

int FileCalls::rename(const char *from, const char *to)
{
    return std::rename(from, to);
}

FileCalls &FileCalls::current()
{
    return installed ? *installed : systemCalls;
}

void FileCalls::install(FileCalls *calls)
{
    installed = calls;
}

}  // namespace tiz::ini
