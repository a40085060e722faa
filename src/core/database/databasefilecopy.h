#pragma once

#include <QString>

namespace Module1 {

// Copies of database files made through SQLite itself, so a copy is always
// a consistent database even while another connection writes to the file.
class DatabaseFileCopy
{
public:
    // Copies `source` to `target` (replaced whole; a failed copy leaves no
    // target file). False with the reason in *error.
    static bool copy(const QString &source, const QString &target, QString *error);
    // True when `path` is a readable, undamaged database file; *error says
    // what is wrong otherwise.
    static bool isDatabase(const QString &path, QString *error);
};

} // namespace Module1
