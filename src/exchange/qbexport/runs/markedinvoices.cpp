#include "exchange/qbexport/runs/markedinvoices.h"

#include "exchange/qbexport/copies/unansweredaddmark.h"
#include "exchange/qbexport/requests/exportrow.h"
#include "exchange/qbexport/requests/qblimits.h"
#include "exchange/qbexport/runs/exportfailure.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

namespace qb {

MarkedInvoices::MarkedInvoices(tiz::db::Connection &connection)
    : m_connection(connection)
{
}

QString MarkedInvoices::keyOf(const QString &number, const QString &customer)
{
    return number.trimmed() + u'\n' + customer.trimmed().toCaseFolded();
}

void MarkedInvoices::read()
{
    m_read = true;
    // Only an invoice QuickBooks has given no TxnID can carry a mark.
    tiz::db::Statement rows = m_connection.prepare(
        QStringLiteral("SELECT Invoice.InvKey, Invoice.InvNomer, Invoice.QbCopy, Customer.FullName AS CustomerName "
                       "FROM Invoice LEFT JOIN Customer ON Invoice.Customer = Customer.CustomerKey "
                       "WHERE (Invoice.TxnID IS NULL OR Invoice.TxnID = '') AND Invoice.QbCopy IS NOT NULL "
                       "AND Invoice.QbCopy <> ''"),
        tiz::db::Connection::StatementUse::Once);
    if (!rows.isValid() || !rows.exec({}))
        throw ExportFailure::reading(m_connection, QStringLiteral("Invoice"));
    const auto columns = ExportRow::columnsOf(rows);
    while (rows.next()) {
        const ExportRow row = ExportRow::current(rows, columns);
        const std::optional<UnansweredAddMark> mark = UnansweredAddMark::fromText(row.text("QbCopy"));
        if (!mark)
            continue;
        // A mark that does not say what was sent: the invoice as it stands.
        const QString number = mark->knowsWhatWasSent()
            ? mark->number()
            : QbLimits::cut(u"InvoiceAdd", u"RefNumber", row.text("InvNomer"));
        const QString customer = mark->knowsWhatWasSent() ? mark->customer() : row.text("CustomerName");
        m_marked.insert(keyOf(number, customer), { row.key("InvKey"), row.text("InvNomer") });
    }
    if (rows.failed())
        throw ExportFailure::reading(m_connection, QStringLiteral("Invoice"));
}

std::optional<MarkedInvoices::Marked> MarkedInvoices::take(const QString &number, const QString &customer)
{
    const std::optional<Marked> marked = find(number, customer);
    if (marked)
        m_marked.remove(keyOf(number, customer));
    return marked;
}

std::optional<MarkedInvoices::Marked> MarkedInvoices::find(const QString &number, const QString &customer)
{
    if (!m_read)
        read();
    const auto found = m_marked.constFind(keyOf(number, customer));
    if (found == m_marked.cend())
        return std::nullopt;
    return found.value();
}

} // namespace qb
