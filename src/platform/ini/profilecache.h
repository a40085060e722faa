#pragma once

#include "platform/ini/profilefile.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

namespace tiz::ini {

// A settings file's lines as read, with the entries of the sections asked
// for so far (keyed by the section name in lower case).
struct ProfileText
{
    QStringList lines;
    bool crlf = false;
    QHash<QString, QList<ProfileEntry>> sections;
};

// The settings files read by this thread, kept parsed so that a window that
// reads twenty settings does not read and split the file twenty times. A
// kept copy serves a read only while the file is unchanged: the same file
// (device and inode), size and modification time, and only once that time
// is old enough that a change within the same clock tick would have moved
// it. Inside a ProfileReadScope, a copy read or written within the scope
// serves without looking at the file again: the scope is one step of the
// program (loading a list), and a change another program makes meanwhile
// counts as made after it.
class ProfileCache
{
public:
    enum class Outcome { Read, Missing, Failed };

    // The file's lines, from the kept copy when it still holds; Failed with
    // the reason in `error` when the file exists but cannot be read.
    static Outcome read(const QString &path, std::shared_ptr<ProfileText> &text, QString &error);
    // The lines just written to the file by this program.
    static void wrote(const QString &path, const QStringList &lines, bool crlf);
    // Drops the kept copy of the file (a write that failed half-way).
    static void forget(const QString &path);
};

// While one lives (they nest), the settings files read or written by this
// thread are taken as they were read; see ProfileCache.
class ProfileReadScope
{
public:
    ProfileReadScope();
    ~ProfileReadScope();
    ProfileReadScope(const ProfileReadScope &) = delete;
    ProfileReadScope &operator=(const ProfileReadScope &) = delete;
};

}  // namespace tiz::ini
