#pragma once

#include <sys/types.h>

namespace tiz::ini {

// The system calls through which settings files are written. Tests install
// their own to make a write fail as on a full disk; the program uses the
// system's.
class FileCalls
{
public:
    virtual ~FileCalls() = default;
    // Each answers as the system call does: -1 with errno set on failure.
    virtual ssize_t write(int descriptor, const void *data, size_t size);
    virtual int fsync(int descriptor);
    virtual int close(int descriptor);
    virtual int rename(const char *from, const char *to);

    // The installed calls; the system's unless a test installed its own.
    static FileCalls &current();
    // Installs calls (not owned); nullptr restores the system's.
    static void install(FileCalls *calls);
};

}  // namespace tiz::ini
