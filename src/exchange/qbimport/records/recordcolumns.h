#pragma once

#include "exchange/qbimport/records/entryview.h"
#include "exchange/qbimport/writers/importdatabase.h"

#include <QList>
#include <QStringList>
#include <cstdint>

namespace qb {

using MatchFunction = std::int32_t (*)(ImportDatabase &, const QString &, const QString &);

// How a QuickBooks text becomes a column value.
enum class Conversion {
    Text, // cut to the column's size
    InactiveFlag, // true only for "false" (IsActive -> Hold, HoldSales)
    NotFalseFlag, // false only for "false"
    UpperTrueFlag, // true only for "TRUE" in any case
    Number,
    WholeNumber,
    Date, // the date when the text is one, else Null
    JobStatus, // the key of the JobStatus row with the text
    Match, // a reference: member holds the ListID, nameMember the name
};

// One column of a row written from a QuickBooks record.
struct RecordColumn
{
    const char *column;
    const char *member;
    Conversion conversion = Conversion::Text;
    MatchFunction match = nullptr;
    const char *nameMember = nullptr;
};

// The columns and their values for one record; matchers run in table order.
class RowValues
{
public:
    RowValues(ImportDatabase &db, const QString &table)
        : m_db(db)
        , m_table(table)
    {
    }

    void add(const QList<RecordColumn> &columns, const EntryView &record);
    void set(const QString &column, const tiz::Value &value);
    // The text cut to the column.
    void setText(const QString &column, const QString &text);
    tiz::Value value(const QString &column) const;

    const QStringList &columns() const { return m_columns; }
    const Row &values() const { return m_values; }

private:
    ImportDatabase &m_db;
    QString m_table;
    QStringList m_columns;
    Row m_values;
};

// The row with that ListID (a blank one matches nothing), else the row whose
// fallback column holds the fallback value (cut as stored); 0 when none.
std::int32_t findImportedRow(ImportDatabase &db, const QString &table, const QString &keyColumn,
    const QString &listId, const QString &fallbackColumn, const QString &fallbackValue);

// Writes the row: updates `key`, or adds a row when it is 0. The row's key.
std::int32_t saveImportedRow(ImportDatabase &db, const QString &table, const QString &keyColumn,
    std::int32_t key, const RowValues &row);

} // namespace qb
