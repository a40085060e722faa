#pragma once

#include "platform/db/value.h"

#include <QByteArray>
#include <QString>
#include <vector>

// A small writer of Jet 4 database files (the format of Access 2000 .mdb
// files) for tests: the header page, the catalogue, one definition page per
// table and data pages holding text, memo, long, integer, double, currency,
// date and boolean columns. No indexes, no encryption; memos longer than a
// row can hold go to a long-value page of their own, and those longer than a
// page to a chain of long-value rows. Good for files up to a few megabytes.
namespace tiz::testsupport {

enum class JetType : unsigned char {
    Boolean = 0x01,
    Integer = 0x03,
    Long = 0x04,
    Currency = 0x05,
    Double = 0x07,
    DateTime = 0x08,
    Text = 0x0a,
    Memo = 0x0c,
};

struct JetColumn
{
    QString name;
    JetType type;
    int size = 0; // characters, for text columns
};

// Rows hold one value per column: Null (or Empty) is the database Null; a
// boolean column takes a Bool (Null reads as False); currency is rounded to
// four decimals; dates are whole QDateTime values (local, no zone).
struct JetTable
{
    QString name;
    std::vector<JetColumn> columns;
    std::vector<std::vector<Value>> rows;
};

class Jet4Writer
{
public:
    void addTable(JetTable table) { m_tables.push_back(std::move(table)); }
    const std::vector<JetTable> &tables() const { return m_tables; }

    // The whole file; throws std::runtime_error for a table or row that
    // this writer cannot lay out (a row wider than a page).
    QByteArray bytes() const;
    // Writes bytes() to `path`; false with the reason in *error.
    bool write(const QString &path, QString *error) const;

private:
    std::vector<JetTable> m_tables;
};

} // namespace tiz::testsupport
