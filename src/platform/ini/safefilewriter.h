#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace tiz::ini {

// Replaces a file's content whole or not at all: the bytes go to a new file
// beside it (a PartialFile, readable and writable by the owner only), flushed to
// the disk and only then renamed over the old one. Any failure (a full disk,
// a failed flush) leaves the old file as it was and says why.
class SafeFileWriter
{
public:
    // False with the reason in *error.
    static bool replace(const QString &path, const QByteArray &content, QString *error);

    // Fills `buffer` with up to `size` bytes of the new content: the count,
    // 0 at its end, or -1 after a failure of its own (said in *error).
    using Source = std::function<qint64(char *buffer, qint64 size, QString *error)>;
    // As above, for content too large to hold in memory (a database file).
    // `whenWhole`, when given, is called once the new content is whole on
    // the disk, just before it takes the old one's place (a caller lets go
    // of the old file there).
    static bool replace(const QString &path, const Source &source, QString *error,
                        const std::function<void()> &whenWhole = {});

    // The reason for a failed system call, in words: a full disk or quota
    // is named as such, other errors take the system's text.
    static QString failureText(int error);
};

}  // namespace tiz::ini
