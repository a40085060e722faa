#include "exchange/qbexport/copies/invoicelines.h"

#include "exchange/qbexport/runs/exportfailure.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

namespace qb {

namespace invoicelines_detail {

    // With each line's item as QuickBooks knows it: its ListID, full name
    // and whether its sales-tax code is taxable (and its key, null where
    // the line names no item held here).
    const QString kColumns = QStringLiteral(
        "SELECT InvoiceDetail.InvDetKey AS InvDetKey, InvoiceDetail.InvNomer AS InvNomer, "
        "InvoiceDetail.ProductCode AS ProductCode, "
        "InvoiceDetail.Description AS Description, InvoiceDetail.Quantity AS Quantity, "
        "InvoiceDetail.UnitPrice AS UnitPrice, InvoiceDetail.TxnLineID AS TxnLineID, "
        "InvoiceDetail.ItemType AS ItemType, InvoiceDetail.Taxable AS Taxable, "
        "Product.ProductKey AS ItemKey, Product.ListID AS ItemListID, Product.FullName AS ItemFullName, "
        "CASE WHEN SalesTaxCode.PKey IS NULL THEN Product.TaxInv ELSE SalesTaxCode.Taxable END AS ItemCodeTaxable "
        "FROM InvoiceDetail LEFT JOIN Product ON Product.ProductKey = InvoiceDetail.ProductKey "
        "LEFT JOIN SalesTaxCode ON SalesTaxCode.PKey = Product.TaxCode WHERE ");

    QString batchSelect()
    {
        QStringList marks;
        for (int i = 0; i < InvoiceLines::kBatch; ++i)
            marks << QStringLiteral("?");
        // Ordered as the number's index holds them, so the database need not
        // sort the batch: each invoice's lines still come in InvDetKey order.
        return kColumns + QStringLiteral("InvoiceDetail.InvNomer IN (") + marks.join(u',')
            + QStringLiteral(") ORDER BY InvoiceDetail.InvNomer, InvoiceDetail.InvDetKey");
    }

} // namespace invoicelines_detail

InvoiceLines::InvoiceLines(tiz::db::Connection &connection, const QList<ExportRow> &invoices)
    : m_connection(connection)
    , m_invoices(invoices)
{
}

InvoiceLines::~InvoiceLines() = default;

QString InvoiceLines::numberAt(int position) const
{
    return m_invoices[position].text("InvNomer");
}

QList<ExportRow> InvoiceLines::linesOf(int position)
{
    if (position >= m_batchEnd) {
        m_lines.clear();
        m_batchRead = readBatch(position);
        m_batchEnd = std::min(position + kBatch, int(m_invoices.size()));
    }
    if (m_batchRead)
        return m_lines.value(numberKey(numberAt(position)));
    return readOne(numberAt(position));
}

bool InvoiceLines::readBatch(int first)
{
    if (!m_batchRows)
        m_batchRows = std::make_unique<tiz::db::Statement>(m_connection.prepare(invoicelines_detail::batchSelect()));
    QList<tiz::Value> numbers;
    const int end = std::min(first + kBatch, int(m_invoices.size()));
    for (int position = first; position < end; ++position)
        numbers.append(numberAt(position));
    while (numbers.size() < kBatch) // the last batch repeats a number to keep one statement
        numbers.append(numbers.last());
    tiz::db::Statement &rows = *m_batchRows;
    if (!rows.isValid() || !rows.exec(numbers))
        return false;
    const auto columns = ExportRow::columnsOf(rows);
    while (rows.next()) {
        const ExportRow line = ExportRow::current(rows, columns);
        m_lines[numberKey(line.text("InvNomer"))].append(line);
    }
    if (rows.failed()) {
        m_lines.clear();
        return false;
    }
    return true;
}

namespace invoicelines_detail {

    const QString kOneInvoice = kColumns + QStringLiteral("InvoiceDetail.InvNomer = ? ORDER BY InvoiceDetail.InvDetKey");

} // namespace invoicelines_detail

QList<ExportRow> InvoiceLines::readRows(
    tiz::db::Connection &connection, tiz::db::Statement &statement, const QList<tiz::Value> &values)
{
    if (!statement.isValid() || !statement.exec(values))
        throw ExportFailure::reading(connection, QStringLiteral("InvoiceDetail"));
    QList<ExportRow> lines;
    const auto columns = ExportRow::columnsOf(statement);
    while (statement.next())
        lines.append(ExportRow::current(statement, columns));
    if (statement.failed())
        throw ExportFailure::reading(connection, QStringLiteral("InvoiceDetail"));
    return lines;
}

QList<ExportRow> InvoiceLines::readOne(const QString &number)
{
    if (!m_oneRows)
        m_oneRows = std::make_unique<tiz::db::Statement>(m_connection.prepare(invoicelines_detail::kOneInvoice));
    return readRows(m_connection, *m_oneRows, { number });
}

const QString &InvoiceLines::byInvoiceKey()
{
    // The number compared as the database compares it, as a read by the
    // number the invoice's row holds would: both reads need only the key, so
    // they can go to a server together.
    static const QString query = invoicelines_detail::kColumns
        + QStringLiteral("InvoiceDetail.InvNomer = (SELECT Invoice.InvNomer FROM Invoice WHERE Invoice.InvKey = ?) "
                         "ORDER BY InvoiceDetail.InvDetKey");
    return query;
}

} // namespace qb
