#pragma once

#include <QString>

namespace tiz::db {
class Connection;
}

namespace tiz::lists {

// Writes a whole table to a CSV file (CsvWriter): its column names, then
// every row. The file is replaced only when everything was read and
// written; otherwise it stays as it was.
class TableExport
{
public:
    // The empty text on success; otherwise why it failed.
    static QString write(db::Connection &connection, const QString &table, const QString &path);
};

} // namespace tiz::lists
