#pragma once

#include <QString>
#include <QStringList>

// File-type choices written as "description|pattern|description|pattern"
// (for example "Zip Files (*.zip)|*.zip"), in the form the file dialogs take.
namespace FileFilter {

// One entry per pair, "description (patterns)"; "*.*" becomes "*" (every
// file, with or without a point).
QStringList entries(const QString &filter);
// The entries joined for a file dialog.
QString dialogFilter(const QString &filter);

// `path` with "." and the extension added when its file name has none.
QString withDefaultExtension(const QString &path, const QString &extension);

}  // namespace FileFilter
