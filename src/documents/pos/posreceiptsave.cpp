#include "documents/pos/posreceiptsave.h"

#include "core/numbering/numbering.h"
#include "core/values/money.h"
#include "documents/frame/save/documentnumbers.h"
#include "documents/frame/save/savesteps.h"
#include "documents/pos/posoptions.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

namespace tiz::documents {

namespace posreceiptsave_detail {

    // Money is stored to four decimals, the nearest of the decimal value.
    tiz::Value money(double amount)
    {
        return tiz::Value(core::Money::fromDouble(amount).toDouble());
    }

    const NumberedTable kInvoiceNumbers { "Invoice", "InvKey", "InvNomer", nullptr };

    // The kind (TxnType) of a sale paid when it is made.
    constexpr int kPaidAtTheTill = 1;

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
    m_lockRoundTrips = 0;
    std::optional<PosSavedReceipt> saved;
    SaveSteps::guarded(m_connection, [&] {
        for (int claim = 0; claim < kMostClaims; ++claim) {
            const std::optional<QString> number = freeNumber();
            if (!number)
                return false;
            switch (store(*number, header, totals, lines)) {
            case Claim::Stored:
                saved = m_attempted;
                return true;
            case Claim::Failed:
                return false;
            case Claim::Taken:
                // Another station stored the number first: the next search passes over it.
                m_attempted = PosSavedReceipt();
                break;
            }
        }
        m_connection.setError(0, QStringLiteral("Other stations stored each invoice number found for the receipt "
                                                "first; the receipt is not saved."));
        return false;
    });
    return saved;
}

// The invoice generator's next number, found before the transaction.
std::optional<QString> PosReceiptSave::freeNumber()
{
    const std::optional<QString> number = Module1::NextInvoiceNumberPastReceipts(m_connection, m_trail);
    if (!number && m_connection.errors().isEmpty())
        m_connection.setError(0, QStringLiteral("No invoice number could be drawn."));
    return number;
}

// One transaction: the header and lines go in the round trip that takes
// the lock, and the number is checked in it; the commit follows.
PosReceiptSave::Claim PosReceiptSave::store(const QString &number, const PosReceiptHeader &header,
                                            const PosTotals &totals, const std::vector<PosLine> &lines)
{
    db::Transaction transaction(m_connection);
    if (!transaction.isActive())
        return Claim::Failed;
    std::vector<db::BatchStep> writes { headerWrite(number, header, totals) };
    addLineWrites(writes, number, header.warehouse, lines);
    const long long beforeLock = m_connection.roundTrips();
    if (!DocumentNumbers(m_connection, posreceiptsave_detail::kInvoiceNumbers).lock(number, std::move(writes)))
        return Claim::Failed;
    const std::optional<std::vector<std::int64_t>> holders = holdersOf(number);
    if (!holders)
        return Claim::Failed;
    // The receipt's own row is one of them: a second is another station's.
    if (holders->size() > 1)
        return Claim::Taken;
    if (holders->empty() || holders->front() <= 0) {
        m_connection.setError(0, QStringLiteral("The receipt's header was not found again under its number %1.")
                                     .arg(number));
        return Claim::Failed;
    }
    m_attempted = PosSavedReceipt { holders->front(), number };
    const bool committed = transaction.commit();
    m_lockRoundTrips = m_connection.roundTrips() - beforeLock;
    return committed ? Claim::Stored : Claim::Failed;
}

std::optional<std::vector<std::int64_t>> PosReceiptSave::holdersOf(const QString &number)
{
    return SaveSteps::keysOf(m_connection,
        DocumentNumbers(m_connection, posreceiptsave_detail::kInvoiceNumbers).takenRead(number));
}

db::BatchStep PosReceiptSave::headerWrite(const QString &number, const PosReceiptHeader &header,
                                          const PosTotals &totals)
{
    using posreceiptsave_detail::money;
    QStringList columns { QStringLiteral("InvNomer"), QStringLiteral("TxnType"), QStringLiteral("Date"),
                          QStringLiteral("Customer"), QStringLiteral("Warehouse"), QStringLiteral("KeyCode"),
                          QStringLiteral("Status"), QStringLiteral("TemplateKey"), QStringLiteral("SubTotal"),
                          QStringLiteral("DiscountProc"), QStringLiteral("Discount"), QStringLiteral("TaxRate"),
                          QStringLiteral("Tax"), QStringLiteral("Total"), QStringLiteral("BalanceDue") };
    // The till took the money: the sale is a sales receipt (kind 1), paid
    // when it is made, in no list of what is owed. A new one that no payment
    // can name before it commits owes nothing, the figure the balance keeper
    // gives it; written with the row, the register's save keeps its round
    // trips.
    QList<tiz::Value> values { number, posreceiptsave_detail::kPaidAtTheTill, header.when, header.customer, header.warehouse, header.group, 0,
                               header.templateKey, money(totals.subTotal), tiz::Value(totals.discountPercent),
                               money(totals.discount), tiz::Value(totals.taxRate), money(totals.tax),
                               money(totals.total), tiz::Value(0.0) };
    if (header.commentsStored) {
        columns << QStringLiteral("Comments");
        values << tiz::Value(totals.comments);
    }
    return { QStringLiteral("INSERT INTO Invoice (%1) VALUES (%2)")
                 .arg(columns.join(QStringLiteral(", ")),
                      QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
             values };
}

// InvKey and Status of the lines keep the table's defaults.
void PosReceiptSave::addLineWrites(std::vector<db::BatchStep> &steps, const QString &number, std::int32_t warehouse,
                                   const std::vector<PosLine> &lines)
{
    const QString insert = QStringLiteral(
        "INSERT INTO InvoiceDetail (InvNomer, ProductKey, ProductCode, Description, Taxable, Quantity, UnitPrice, "
        "Extention, Warehouse, ItemType) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const PosLine &line : lines)
        steps.push_back({ insert,
                          { number, line.productKey, line.fullName, line.description, line.taxable,
                            tiz::Value(line.quantity), posreceiptsave_detail::money(line.unitPrice),
                            posreceiptsave_detail::money(line.extension), warehouse,
                            line.itemType } });
}

}  // namespace tiz::documents
