#include "exchange/qbexport/copies/invoiceread.h"

#include "exchange/qbexport/runs/exportfailure.h"
#include "exchange/qbexport/runs/exportrun.h"
#include "exchange/qbexport/copies/invoicelines.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

#include <vector>

namespace qb {

InvoiceRead::InvoiceRead(tiz::db::Connection &connection)
    : m_connection(connection)
    , m_rowQuery(invoiceRunQuery() + QStringLiteral(" WHERE Invoice.InvKey = ?"))
{
}

InvoiceRead::~InvoiceRead() = default;

tiz::db::Statement &InvoiceRead::statement(std::unique_ptr<tiz::db::Statement> &kept, const QString &sql)
{
    // One the engine refused is prepared again: the next invoice may find
    // the database able to take it.
    if (!kept || !kept->isValid())
        kept = std::make_unique<tiz::db::Statement>(m_connection.prepare(sql));
    return *kept;
}

// On a server the row and its lines come in one round trip; the statements
// below then take their results instead of asking again. A file has no
// round trips to save.
void InvoiceRead::readTogether(const QList<tiz::Value> &key)
{
    if (m_connection.engine() == tiz::db::Engine::Sqlite)
        return;
    std::vector<tiz::db::BatchStep> reads { { m_rowQuery, key }, { InvoiceLines::byInvoiceKey(), key } };
    // Outside a transaction the reads others hold stay; inside one (an
    // import's) a batch is the way to read together.
    if (m_connection.transactionDepth() == 0)
        m_connection.readAhead(reads);
    else if (!m_connection.executeBatch(reads))
        throw ExportFailure::reading(m_connection, QStringLiteral("Invoice"));
}

ExportRow InvoiceRead::readRow(std::int32_t invKey, const QList<tiz::Value> &key)
{
    tiz::db::Statement &rows = statement(m_row, m_rowQuery);
    if (!rows.isValid() || !rows.exec(key))
        throw ExportFailure::reading(m_connection, QStringLiteral("Invoice"));
    if (!rows.next()) {
        if (rows.failed())
            throw ExportFailure::reading(m_connection, QStringLiteral("Invoice"));
        m_connection.forgetRead({ InvoiceLines::byInvoiceKey(), key });
        throw ExportFailure(
            QStringLiteral("The invoice with InvKey %1 is not there to be read: it may have been deleted meanwhile.")
                .arg(invKey));
    }
    const ExportRow row = ExportRow::current(rows);
    // Read to its end, so that no open read outlives the caller's savepoint.
    while (rows.next()) {
    }
    if (rows.failed())
        throw ExportFailure::reading(m_connection, QStringLiteral("Invoice"));
    return row;
}

InvoiceRead::Invoice InvoiceRead::read(std::int32_t invKey)
{
    const QList<tiz::Value> key { int(invKey) };
    readTogether(key);
    Invoice invoice;
    invoice.row = readRow(invKey, key);
    invoice.lines = InvoiceLines::readRows(m_connection, statement(m_lines, InvoiceLines::byInvoiceKey()), key);
    return invoice;
}

} // namespace qb
