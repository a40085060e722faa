#pragma once

#include <QByteArray>
#include <QString>

namespace tiz::ini {

// Replaces a file's content whole or not at all: the bytes go to a new file
// beside it (readable and writable by the owner only), which is flushed to
// the disk and only then renamed over the old one. Any failure (a full disk,
// a failed flush) leaves the old file as it was and says why.
class SafeFileWriter
{
public:
    // False with the reason in *error.
    static bool replace(const QString &path, const QByteArray &content, QString *error);
};

}  // namespace tiz::ini
