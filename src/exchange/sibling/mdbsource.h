#pragma once

#include "platform/db/value.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace tiz::sibling {

// The kinds of column an Access (Jet) file holds, as far as the takeover
// reads them.
enum class SourceColumnType { Boolean, Byte, Integer, Long, Currency, Single, Double, DateTime, Text, Memo, Other };

struct SourceColumn
{
    QString name;
    SourceColumnType type = SourceColumnType::Other;
    int size = 0; // characters for text, bytes for the fixed kinds, 0 for memos
};

// One table read whole: its columns in their order and every row, one
// value per column. Null is Null (an empty text stays ""), booleans are
// Bool, whole numbers Integer, currency Double rounded to its four decimals,
// dates DateTime (local, no zone), text and memos UTF-8 decoded.
struct MdbTableData
{
    std::vector<SourceColumn> columns;
    std::vector<std::vector<Value>> rows;
    int columnIndex(const QString &name) const; // case-insensitive; -1 when missing
};

// A read-only Access database file, opened through libmdb. The file is
// never written; a database password does not stop the reading.
class MdbSource
{
public:
    ~MdbSource();
    MdbSource(const MdbSource &) = delete;
    MdbSource &operator=(const MdbSource &) = delete;

    // No source, with the reason in *error, when the file does not open as
    // an Access database.
    static std::unique_ptr<MdbSource> open(const QString &path, QString *error);

    // The user tables (no system tables), in catalogue order.
    QStringList tables() const;
    bool hasTable(const QString &name) const;
    // The whole table; false with the reason in *error when it is missing or
    // cannot be read.
    bool read(const QString &table, MdbTableData *data, QString *error);

    const QString &path() const { return m_path; }

private:
    struct Handle;
    MdbSource(QString path, std::unique_ptr<Handle> handle);

    QString m_path;
    std::unique_ptr<Handle> m_handle;
};

} // namespace tiz::sibling
