#pragma once

#include "platform/db/recordset.h"

#include <QString>
#include <cstdint>

namespace tiz::db {
class Connection;
}

namespace tiz::preview {

class PrintDataSource;
struct PrintKind;

// The rows one record of a print list prints: its header (field code a),
// the company (b), the party (c), the amounts paid (p, a document's) and
// the detail rows (d); a rowset the kind does not read stays closed. The
// detail rows that could not be read leave their reason.
struct PrintRecordRows
{
    db::Recordset header;
    db::Recordset company;
    db::Recordset party;
    db::Recordset payments;
    db::Recordset details;
    QString detailsError;
};

// Reads one record of a print list for its template as one: the header
// first, then everything that hangs from it in one exchange with, for the
// kinds with detail rows, the header read again (core::RowRecheck). A
// document another clerk changed meanwhile is read again whole; one he
// deleted meanwhile is not there. A statement's header alone is read: its
// layout reads the rest.
class PrintRecordReader
{
public:
    // Changing: changed at every read; Failed: a query failed (error()).
    enum class Outcome { Read, NotFound, Changing, Failed };

    PrintRecordReader(db::Connection &connection, PrintDataSource &data);

    Outcome read(const PrintKind &kind, std::int32_t key, PrintRecordRows &rows);
    QString error() const { return m_error; }

    // The document number the kind prints its record under; empty for none.
    static QString documentNumber(const PrintKind &kind, const db::Recordset &header);

private:
    // One read of the whole record; Changing when its header read again is
    // not the one read first.
    Outcome readOnce(const PrintKind &kind, std::int32_t key, PrintRecordRows &rows);
    // The party, company and amounts paid after the header; false when a
    // query failed (error()).
    bool readRelated(const PrintKind &kind, std::int32_t key, PrintRecordRows &rows);
    // Keeps the reason of the failed query; always Failed.
    Outcome failed(const QString &reason);

    db::Connection &m_connection;
    PrintDataSource &m_data;
    QString m_error;
};

}  // namespace tiz::preview
