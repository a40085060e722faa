#include "documents/pos/posreceiptsave.h"

#include "core/numbering/numbering.h"
#include "documents/frame/save/documentnumbers.h"
#include "documents/frame/save/savesteps.h"
#include "documents/pos/posoptions.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

#include <cmath>

namespace tiz::documents {

namespace posreceiptsave_detail {

    // Money is stored to four decimals.
    tiz::Value money(double amount)
    {
        return tiz::Value(std::round(amount * 10000.0) / 10000.0);
    }

    const NumberedTable kInvoiceNumbers { "Invoice", "InvKey", "InvNomer", nullptr };

}  // namespace posreceiptsave_detail

PosReceiptHeader PosReceiptHeader::from(const PosOptions &options, const QDateTime &when)
{
    PosReceiptHeader header;
    header.when = when;
    header.customer = options.Customer;
    header.warehouse = options.Warehouse;
    header.group = options.Group;
    header.templateKey = options.Template;
    header.commentsStored = options.InclTax != 0;
    return header;
}

std::optional<PosSavedReceipt> PosReceiptSave::save(const PosReceiptHeader &header, const PosTotals &totals,
                                                    const std::vector<PosLine> &lines)
{
    m_attempted = PosSavedReceipt();
    std::optional<PosSavedReceipt> saved;
    SaveSteps::guarded(m_connection, [&] {
        db::Transaction transaction(m_connection);
        if (!transaction.isActive())
            return false;
        DocumentNumbers numbers(m_connection, posreceiptsave_detail::kInvoiceNumbers);
        if (!numbers.lock())
            return false;
        const std::optional<QString> number = freeNumber();
        if (!number)
            return false;
        const std::optional<std::int64_t> key = writeHeader(*number, header, totals);
        if (key)
            m_attempted = PosSavedReceipt { *key, *number };
        if (!key || !writeLines(*number, header.warehouse, lines) || !transaction.commit())
            return false;
        saved = m_attempted;
        return true;
    });
    return saved;
}

// The invoice generator's next number, and its successors while an invoice
// has it already.
std::optional<QString> PosReceiptSave::freeNumber()
{
    std::optional<QString> number = Module1::NextInvoiceNumber(m_connection);
    if (!number) {
        if (m_connection.errors().isEmpty())
            m_connection.setError(0, QStringLiteral("No invoice number could be drawn."));
        return std::nullopt;
    }
    DocumentNumbers numbers(m_connection, posreceiptsave_detail::kInvoiceNumbers);
    for (;;) {
        const std::optional<bool> taken = numbers.takenByOther(*number, 0);
        if (!taken)
            return std::nullopt;
        if (!*taken)
            return number;
        number = Module1::NextNumber(tiz::Value(*number));
    }
}

std::optional<std::int64_t> PosReceiptSave::writeHeader(const QString &number, const PosReceiptHeader &header,
                                                        const PosTotals &totals)
{
    using posreceiptsave_detail::money;
    QStringList columns { QStringLiteral("InvNomer"), QStringLiteral("TxnType"), QStringLiteral("Date"),
                          QStringLiteral("Customer"), QStringLiteral("Warehouse"), QStringLiteral("KeyCode"),
                          QStringLiteral("Status"), QStringLiteral("TemplateKey"), QStringLiteral("SubTotal"),
                          QStringLiteral("DiscountProc"), QStringLiteral("Discount"), QStringLiteral("TaxRate"),
                          QStringLiteral("Tax"), QStringLiteral("Total") };
    QList<tiz::Value> values { number, 0, header.when, header.customer, header.warehouse, header.group, 0,
                               header.templateKey, money(totals.subTotal), tiz::Value(totals.discountPercent),
                               money(totals.discount), tiz::Value(totals.taxRate), money(totals.tax),
                               money(totals.total) };
    if (header.commentsStored) {
        columns << QStringLiteral("Comments");
        values << tiz::Value(totals.comments);
    }
    const QString sql = QStringLiteral("INSERT INTO Invoice (%1) VALUES (%2) RETURNING InvKey")
                            .arg(columns.join(QStringLiteral(", ")),
                                 QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    db::Statement insert = m_connection.prepare(sql, db::Connection::StatementUse::Once);
    if (!insert.isValid() || !insert.exec(values) || !insert.next())
        return std::nullopt;
    const std::int64_t key = insert.value(0).toInteger();
    while (insert.next()) {
    }
    if (insert.failed() || key <= 0)
        return std::nullopt;
    return key;
}

// The lines go in one batch; InvKey and Status keep the table's defaults.
bool PosReceiptSave::writeLines(const QString &number, std::int32_t warehouse, const std::vector<PosLine> &lines)
{
    const QString insert = QStringLiteral(
        "INSERT INTO InvoiceDetail (InvNomer, ProductKey, ProductCode, Description, Taxable, Quantity, UnitPrice, "
        "Extention, Warehouse, ItemType) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    std::vector<db::BatchStep> steps;
    steps.reserve(lines.size());
    for (const PosLine &line : lines)
        steps.push_back({ insert,
                          { number, line.productKey, line.fullName, line.description, line.taxable,
                            tiz::Value(line.quantity), posreceiptsave_detail::money(line.unitPrice),
                            posreceiptsave_detail::money(line.quantity * line.unitPrice), warehouse,
                            line.itemType } });
    return steps.empty() || m_connection.executeBatch(steps);
}

}  // namespace tiz::documents
