#pragma once

#include "preview/loading/printkind.h"

#include "platform/db/batchstep.h"
#include "platform/db/value.h"

#include <QList>
#include <QString>
#include <optional>

namespace tiz::db {
class Connection;
class Recordset;
}  // namespace tiz::db

namespace tiz::preview {

// The records a print template reads for one record of a print kind: the
// header (field code a), the party (c), the company (b), the amounts paid
// (p) and the detail rows (d), in the dialect of the connection, with every
// key and number bound. Computed and aliased columns come back in the
// spelling that templates name them by, on both engines.
//
// Each open...() leaves the rowset closed and returns true when the kind
// reads no such record; false means the query failed (reason in error()).
class PrintDataSource
{
public:
    explicit PrintDataSource(db::Connection &connection);

    bool openHeader(const PrintKind &kind, std::int32_t key, db::Recordset &rows);
    bool openParty(const PrintKind &kind, db::Recordset &header, db::Recordset &rows);
    bool openCompany(const PrintKind &kind, db::Recordset &rows);
    bool openPayments(const PrintKind &kind, std::int32_t key, db::Recordset &rows);
    bool openDetails(const PrintKind &kind, const QString &documentNumber, db::Recordset &rows);

    // The query each open...() after the header runs, to be sent ahead;
    // nothing when the kind reads no such record.
    std::optional<db::BatchStep> partyRead(const PrintKind &kind, const db::Recordset &header) const;
    std::optional<db::BatchStep> companyRead(const PrintKind &kind) const;
    std::optional<db::BatchStep> paymentsRead(const PrintKind &kind, std::int32_t key) const;
    std::optional<db::BatchStep> detailsRead(const PrintKind &kind, const QString &documentNumber) const;

    QString error() const { return m_error; }

    // The aliases of these queries, registered with the column catalogue.
    static void registerColumnNames();

private:
    bool open(db::Recordset &rows, const QString &sql, const QList<Value> &values);
    // Opens `read`; leaves `rows` closed without one.
    bool open(db::Recordset &rows, const std::optional<db::BatchStep> &read);
    QString salesHeader(const QString &table, const QString &key) const;
    QString detailExtras(const QString &table, const QString &quantity) const;

    db::Connection &m_connection;
    QString m_error;
};

}  // namespace tiz::preview
