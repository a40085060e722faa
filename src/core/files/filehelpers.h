#pragma once

#include <QString>

namespace Module1 {

// The file name of a path ("/a/b.zip" gives "b.zip"). Throws
// std::invalid_argument for a text that holds no folder separator.
QString FileNameOf(const QString &path);
// The folder of a path, without a trailing separator ("/a/b.zip" gives "/a";
// a file in the root folder gives "/"). Throws std::invalid_argument for a
// text that holds no folder separator.
QString FolderOf(const QString &path);
// The temporary folder with a trailing separator.
QString TempFolder();
// Creates or replaces the file with the text and a closing CR LF, as UTF-8.
// The old file stays whole when writing fails; the reason goes to *error.
bool SaveTextToFile(const QString &path, const QString &text, QString *error = nullptr);
// Every line of the text file, each followed by CR LF; the empty text when
// the file cannot be read.
QString ReadTextFile(const QString &path);

}  // namespace Module1
