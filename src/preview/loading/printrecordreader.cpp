/*
 * Reads one record's rows for printing. It opens the header first, then queues the party, company,
 * payments and detail reads, plus a second read of the header for kinds with detail rows, and
 * sends them ahead in one exchange before opening each rowset. RowRecheck compares the second
 * header read with the values taken before the exchange, and a changed header restarts the whole
 * read up to kMostReads times. Each failure keeps its reason in m_error and drops whatever was
 * sent ahead.
 */
#include "preview/loading/printrecordreader.h"

#include "core/values/rowrecheck.h"
#include "platform/db/connection.h"
#include "preview/loading/printdatasource.h"
#include "preview/loading/printkind.h"

#include <optional>
#include <vector>

namespace tiz::preview {

PrintRecordReader::PrintRecordReader(db::Connection &connection, PrintDataSource &data)
    : m_connection(connection), m_data(data)
{
}

QString PrintRecordReader::documentNumber(const PrintKind &kind, const db::Recordset &header)
{
    const QString column = QLatin1String(kind.numberColumn);
    // The number is empty when the kind has no number column, the header lacks it or no row came
    // back, so value() is never asked of an empty rowset.
    if (column.isEmpty() || header.fieldIndex(column) < 0 || header.recordCount() == 0)
        return {};
    return header.value(column).toText();
}

PrintRecordReader::Outcome PrintRecordReader::failed(const QString &reason)
{
    m_error = reason.isEmpty() ? QStringLiteral("A query of the print failed.") : reason;
    // Clears the read-ahead queue so that queued queries are not taken up by a later read.
    m_connection.readAhead({});  // what was sent ahead for the record is not used
    return Outcome::Failed;
}

PrintRecordReader::Outcome PrintRecordReader::read(const PrintKind &kind, std::int32_t key, PrintRecordRows &rows)
{
    Outcome outcome = Outcome::Changing;
    // The loop stops at the first outcome other than Changing. If every try sees a change,
    // Changing is returned and the caller leaves the record out.
    for (int read = 0; read < core::RowRecheck::kMostReads && outcome == Outcome::Changing; ++read)
        outcome = readOnce(kind, key, rows);
    return outcome;
}

PrintRecordReader::Outcome PrintRecordReader::readOnce(const PrintKind &kind, std::int32_t key,
                                                       PrintRecordRows &rows)
{
    rows.detailsError.clear();
    // Closes the rowsets of an earlier try, so a rowset the kind does not read stays closed
    // instead of holding stale rows. openHeader refills the header.
    for (db::Recordset *rowset : { &rows.company, &rows.party, &rows.payments, &rows.details })
        rowset->close();
    if (!m_data.openHeader(kind, key, rows.header))
        return failed(m_data.error());
    if (rows.header.recordCount() == 0)
        return Outcome::NotFound;
    // A statement's layout reads everything else itself, so only its header is needed here.
    if (kind.layout == LayoutClass::Statement)
        return Outcome::Read;

    // A record with detail rows has its header read again after them, in
    // their exchange.
    const bool hasDetails = *kind.detailTable != '\0';
    const core::RowRecheck recheck(QLatin1String(kind.headerTable), QLatin1String(kind.keyColumn));
    // These values are taken before the exchange so the header read again at its end can be
    // compared with them.
    const std::vector<Value> before = recheck.ownValues(rows.header);
    const QString number = documentNumber(kind, rows.header);
    std::vector<db::BatchStep> ahead;
    const std::optional<db::BatchStep> reads[] = {
        m_data.partyRead(kind, rows.header), m_data.companyRead(kind),
        kind.layout == LayoutClass::Document ? m_data.paymentsRead(kind, key) : std::nullopt,
        m_data.detailsRead(kind, number),
    };
    for (const std::optional<db::BatchStep> &read : reads)
        if (read)
            ahead.push_back(*read);
    // The recheck goes last so that it reads the header after the detail rows have been read.
    if (hasDetails)
        ahead.push_back(recheck.read(key));
    m_connection.readAhead(ahead);

    if (!readRelated(kind, key, rows))
        return Outcome::Failed;
    // A failed detail read does not fail the record: the rest of the queue is dropped and the
    // reason is kept in detailsError.
    if (!m_data.openDetails(kind, number, rows.details)) {
        // The record prints without them, the reason told.
        rows.detailsError = m_data.error();
        m_connection.readAhead({});
        return Outcome::Read;
    }
    if (!hasDetails)
        return Outcome::Read;
    switch (recheck.check(m_connection, before, key)) {
    case core::RowRecheck::Outcome::Same:
        return Outcome::Read;
    case core::RowRecheck::Outcome::Gone:
        return Outcome::NotFound;
    case core::RowRecheck::Outcome::Changed:
        return Outcome::Changing;
    case core::RowRecheck::Outcome::Failed:
        break;
    }
    // The reason is the connection's first error, or else the generic text that failed() uses for
    // an empty reason.
    return failed(m_connection.errors().isEmpty() ? QString() : m_connection.errors().first().description);
}

bool PrintRecordReader::readRelated(const PrintKind &kind, std::int32_t key, PrintRecordRows &rows)
{
    // Short-circuits in order: party, then company, then amounts paid (documents only, matching
    // what was queued). The first failure skips the rest.
    const bool read = m_data.openParty(kind, rows.header, rows.party) && m_data.openCompany(kind, rows.company)
                      && (kind.layout != LayoutClass::Document || m_data.openPayments(kind, key, rows.payments));
    if (!read)
        failed(m_data.error());
    return read;
}

}  // namespace tiz::preview
