/*
 * Looks up one document's number, date, party, party name and open balance with a single prepared
 * query. sql() builds the statement from the table and column names in the PaymentDocumentRead.
 * read() prepares it once, binds the key and copies the first row into an AppliedDocument.
 */
#include "documents/payments/paymentdocumentbalance.h"

#include "core/values/fieldvalues.h"
#include "db/views/viewsql.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

namespace tiz::documents {

PaymentDocumentBalance::PaymentDocumentBalance(db::Connection &connection, const PaymentDocumentRead &read,
                                               const QString &detailTable)
    : m_connection(connection), m_read(read), m_detailTable(detailTable)
{
}

QString PaymentDocumentBalance::sql() const
{
    const PaymentDocument &d = *m_read.document;
    const ViewSql views(m_connection.engine());
    const QString table = QString::fromLatin1(d.table);
    // The key is qualified with the table so that inside the subquery it means the outer document
    // row and not Applied.InvKey; the invoice document gives Invoice.InvKey.
    const QString key = table + QLatin1Char('.') + QLatin1String(d.keyColumn);
    const QString status = m_read.counted == CountedApplications::OpenOnly
        ? ViewSql::open(QStringLiteral("Applied.Status"))
        : ViewSql::counted(QStringLiteral("Applied.Status"));
    // The subquery is correlated on the document's key and kind, so the sum covers only this
    // document's applications. The arguments fill %1 detail table, %2 word, %3 key, %4 status
    // filter and %5 money sum.
    const QString applied = QStringLiteral("(SELECT %5 FROM %1 Applied"
                                           " WHERE Applied.Payment = '%2' AND Applied.InvKey = %3 AND %4)")
                                .arg(m_detailTable, QLatin1String(d.word), key, status,
                                     views.moneySum(QStringLiteral("Applied.PaidAmount")));
    QString where = QStringLiteral("%1 = ?").arg(key);
    // A document outside this filter yields no row, which read() reports as not found.
    if (m_read.countedInvoicesOnly)
        where += QStringLiteral(" AND %1.TxnType = 0 AND %2").arg(table, ViewSql::counted(table + ".Status"));
    // Columns come back in the order read() indexes them, from 0 key to 5 balance. The LEFT JOIN
    // keeps a document whose party row is missing.
    return QStringLiteral("SELECT %1 AS InvKey, %2.%3 AS InvNomer, %2.Date, %2.%4 AS Customer, %5.CompanyName, %6 "
                          "FROM %2 LEFT JOIN %5 ON %2.%4 = %5.%7 WHERE %8")
        .arg(key, table, QLatin1String(d.numberColumn), QLatin1String(d.partyColumn), QLatin1String(d.partyTable),
             views.balanceDue(table + ".Total", applied), QLatin1String(d.partyKey), where);
}

bool PaymentDocumentBalance::read(std::int64_t key, std::optional<AppliedDocument> &found)
{
    // Cleared first so that no early return leaves a document from an earlier call.
    found.reset();
    // If preparing fails, the statement stays invalid and the next read tries to prepare again.
    if (!m_statement.isValid())
        m_statement = m_connection.prepare(sql());
    db::Statement &row = m_statement;
    if (!row.isValid() || !row.exec({ tiz::Value(key) }))
        return false;
    // A missing row is not an error: the call returns true with `found` empty, unless the step
    // itself failed.
    if (!row.next())
        return !row.failed();
    AppliedDocument document;
    document.key = Module1::FieldNum(row.value(0)).toInteger();
    document.number = Module1::FieldText(row.value(1));
    document.date = row.value(2);
    document.party = Module1::FieldNum(row.value(3)).toInteger();
    document.companyName = row.value(4);
    document.balance = Module1::NumOrZero(Module1::FieldNum(row.value(5)));
    // The window keeps the statement while its user types: it holds no read.
    row.finish();
    found = document;
    return true;
}

}  // namespace tiz::documents
