#include "documents/pos/receipt/posreceiptsave.h"

#include "core/connection/companysettings.h"
#include "core/stock/itemkeyset.h"
#include "core/stock/itemrowslock.h"
#include "core/balances/applieddocuments.h"
#include "core/balances/namedrows.h"
#include "core/numbering/lastnumberraise.h"
#include "core/numbering/numberholds.h"
#include "core/numbering/numbering.h"
#include "core/values/decimals/money.h"
#include "db/storednumber.h"
#include "documents/frame/save/numbers/documentnumbers.h"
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

    // The register's sale is an invoice (kind 0), paid by the customer
    // payment the save writes with it.
    constexpr int kInvoiceKind = 0;

    // The invoice's key, taken ahead of its row so that the payment's
    // application and the balance keeper can name it in the one batch that
    // writes them, and the last customer payment number used. The server's
    // key comes from the table's sequence, moved past a higher key stored
    // with a key of its own; the file's write transaction holds the whole
    // database, so the next key past the highest used is free.
    QString keyAndPaymentNumberRead(db::Engine engine)
    {
        const QString lastPayment = QStringLiteral("(SELECT PaymentNomer FROM LastNum ORDER BY PKey LIMIT 1)");
        if (engine == db::Engine::Postgres)
            return QStringLiteral(
                       "SELECT CASE WHEN k.n >= k.m THEN k.n ELSE setval(k.s, k.m) END, %1"
                       " FROM (SELECT q.s, nextval(q.s) AS n, (SELECT COALESCE(MAX(InvKey), 0) + 1 FROM Invoice) AS m"
                       " FROM (SELECT CAST(pg_get_serial_sequence('invoice', 'invkey') AS regclass) AS s) AS q) AS k")
                .arg(lastPayment);
        return QStringLiteral("SELECT MAX(COALESCE((SELECT seq FROM sqlite_sequence WHERE name = 'Invoice' COLLATE NOCASE), 0),"
                              " COALESCE((SELECT MAX(InvKey) FROM Invoice), 0)) + 1, %1")
            .arg(lastPayment);
    }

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
    m_paymentNumberTaken.clear();
    m_paymentNumbersTaken.clear();
    std::optional<PosSavedReceipt> saved;
    SaveSteps::guarded(m_connection, [&] {
        // Each claim another station wins leaves its number stored, and the
        // next search passes over it: the claims go on while they find a
        // number not yet found taken.
        QStringList invoiceNumbersTaken;
        for (;;) {
            const std::optional<QString> number = freeNumber();
            if (!number)
                return false;
            if (invoiceNumbersTaken.contains(number->trimmed())) {
                m_connection.setError(0, QStringLiteral("Another station stored invoice number %1 first and no "
                                                        "other invoice number could be found; the receipt is not "
                                                        "saved.")
                                             .arg(number->trimmed()));
                return false;
            }
            const qsizetype paymentsTaken = m_paymentNumbersTaken.size();
            switch (store(*number, header, totals, lines)) {
            case Claim::Stored:
                saved = m_attempted;
                return true;
            case Claim::Failed:
                return false;
            case Claim::Taken:
                m_attempted = PosSavedReceipt();
                if (m_paymentNumbersTaken.size() == paymentsTaken)
                    invoiceNumbersTaken << number->trimmed();
                break;
            }
        }
    });
    return saved;
}

// The invoice generator's next number, found before the transaction.
std::optional<QString> PosReceiptSave::freeNumber()
{
    // The search's exchange also brings what the save reads ahead of its rows.
    const std::vector<db::BatchStep> along = readsAhead(m_connection);
    const std::optional<QString> number = Module1::NextInvoiceNumberPastReceipts(m_connection, m_trail, along);
    if (!number && m_connection.errors().isEmpty())
        m_connection.setError(0, QStringLiteral("No invoice number could be drawn."));
    return number;
}

// One transaction: the invoice's key and the next payment number are read
// first; the two numbers are held, the last payment number used is
// recorded (which takes the lock on the last numbers: the register draws
// its payment numbers from it), the header, its lines, the payment of the
// tender and its application go in, the balance keeper stores what the
// invoice owes, and the invoice number is checked under its hold, all in
// one round trip; the commit follows. A number found taken then is
// replaced in the rows written (renumber()) before the commit.
PosReceiptSave::Claim PosReceiptSave::store(const QString &number, const PosReceiptHeader &header,
                                            const PosTotals &totals, const std::vector<PosLine> &lines)
{
    // The server's key is the sequence's, taken before the transaction; the
    // file's is the one past the highest, free only inside its write
    // transaction.
    const bool server = m_connection.engine() == db::Engine::Postgres;
    std::optional<AheadOfRows> ahead = server ? aheadOfRows() : std::nullopt;
    if (server && !ahead)
        return Claim::Failed;
    db::Transaction transaction(m_connection);
    if (!transaction.isActive())
        return Claim::Failed;
    if (!server)
        ahead = aheadOfRows();
    if (!ahead)
        return Claim::Failed;
    // What the sale names is held first, in the same round trip; on the
    // file the write transaction holds everything and the rows are read.
    const core::NamedRows named = namedRows(header, lines);
    // The invoice's number and the payment's are held first, as every save
    // of one document holds its number and an import the whole table: an
    // editor's save of either number waits for the sale, and the sale for
    // it. The tables go by name, as every writer takes them.
    std::vector<db::BatchStep> writes
        = numbering::NumberHolds::ofDocument(m_connection.engine(), QStringLiteral("Invoice"), number);
    for (db::BatchStep &step :
         numbering::NumberHolds::ofDocument(m_connection.engine(), QStringLiteral("Payment"), ahead->paymentNumber))
        writes.push_back(std::move(step));
    if (server && !named.isEmpty())
        writes.push_back(named.lockStep(m_connection.engine()));
    // The items sold, held in share with other sales against every writer
    // that reads their stock or cost.
    std::vector<std::int64_t> sold;
    sold.reserve(lines.size());
    for (const PosLine &line : lines)
        sold.push_back(line.productKey);
    for (db::BatchStep &step : core::ItemRowsLock::ofSale(m_connection.engine(), core::ItemKeySet(sold)))
        writes.push_back(std::move(step));
    writes.push_back(numbering::LastNumberRaise::update(m_connection.dialect(), QStringLiteral("PaymentNomer"),
                                                        ahead->paymentNumber,
                                                        { QStringLiteral("Payment"), QStringLiteral("PaymentNomer") }));
    writes.push_back(headerWrite(number, ahead->invoiceKey, header, totals));
    const size_t firstLine = writes.size();
    addLineWrites(writes, number, header.warehouse, lines);
    const size_t paymentStep = writes.size();
    addPaymentWrites(writes, *ahead, number, header, totals);
    core::AppliedDocuments paid;
    paid.add(QStringLiteral("Invoice"), ahead->invoiceKey);
    for (db::BatchStep &step : paid.balanceUpdates(m_connection.engine()))
        writes.push_back(std::move(step));
    const long long beforeLock = m_connection.roundTrips();
    m_attempted = PosSavedReceipt { ahead->invoiceKey, number };
    const DocumentNumbers::Claim claim
        = DocumentNumbers(m_connection, posreceiptsave_detail::kInvoiceNumbers)
              .claimAfter(number, ahead->invoiceKey, false, writes);
    if (claim == DocumentNumbers::Claim::Failed || !namedAllThere(named, header, lines)) {
        m_attempted = PosSavedReceipt();
        return Claim::Failed;
    }
    // Another station stored the number while this save looked for it: the
    // rows written stay, and take the next free number under the lock held.
    if (claim == DocumentNumbers::Claim::Taken) {
        std::vector<std::int64_t> lineKeys;
        lineKeys.reserve(lines.size());
        for (size_t step = firstLine; step < paymentStep; ++step)
            if (!writes[step].returnedRows.empty() && !writes[step].returnedRows.front().empty())
                lineKeys.push_back(writes[step].returnedRows.front().front().toInteger());
        if (lineKeys.size() != lines.size()) {
            m_attempted = PosSavedReceipt();
            m_connection.setError(0, QStringLiteral("The receipt's lines were not given their keys."));
            return Claim::Failed;
        }
        if (!renumber(number, *ahead, lineKeys)) {
            m_attempted = PosSavedReceipt();
            return Claim::Failed;
        }
    }
    // Another clerk stored a payment under the number meanwhile: the next
    // claim draws the one after it.
    if (writes[paymentStep].rowsAffected != 1) {
        m_paymentNumberTaken = ahead->paymentNumber;
        m_paymentNumbersTaken << ahead->paymentNumber.trimmed();
        return Claim::Taken;
    }
    const bool committed = transaction.commit();
    m_lockRoundTrips = m_connection.roundTrips() - beforeLock;
    return committed ? Claim::Stored : Claim::Failed;
}

// The number `taken` proved another invoice's under the lock the save holds:
// the next free number is drawn (rising past each one found taken or, on
// the server, held by a save still under way, which would otherwise find
// this sale's number at its last look), and the header, the lines (by
// their keys) and the payment's application written under `taken` are
// given it in one round trip, with the look whether it is free. No lock
// is waited for: the number's is only taken when free, and the last
// numbers' is held already.
bool PosReceiptSave::renumber(const QString &taken, const AheadOfRows &ahead, const std::vector<std::int64_t> &lineKeys)
{
    const db::Engine engine = m_connection.engine();
    DocumentNumbers numbers(m_connection, posreceiptsave_detail::kInvoiceNumbers);
    QStringList found { taken.trimmed() };
    QString past = taken;
    for (;;) {
        const std::optional<QString> next = Module1::NextNumberPast(m_connection, &Module1::NextInvoiceNumber, past);
        if (!next) {
            if (m_connection.errors().isEmpty())
                m_connection.setError(0, QStringLiteral("No invoice number could be drawn."));
            return false;
        }
        if (found.contains(next->trimmed())) {
            m_connection.setError(0, QStringLiteral("Another station stored invoice number %1 first and no "
                                                    "other invoice number could be found; the receipt is not "
                                                    "saved.")
                                         .arg(past.trimmed()));
            return false;
        }
        found << next->trimmed();
        past = *next;
        if (engine == db::Engine::Postgres) {
            const std::optional<bool> free = numberHeldHere(*next);
            if (!free)
                return false;
            if (!*free)
                continue;
        }
        std::vector<db::BatchStep> steps {
            { QStringLiteral("UPDATE Invoice SET InvNomer = ? WHERE InvKey = ?"),
              { *next, tiz::Value(ahead.invoiceKey) } },
            { QStringLiteral("UPDATE InvoiceDetail SET InvNomer = ? WHERE InvDetKey IN (%1)")
                  .arg(core::ItemKeySet::subquery(engine)),
              { *next, core::ItemKeySet(lineKeys).bound(engine) } },
            { QStringLiteral("UPDATE PaymentDetail SET InvNomer = ? WHERE PaymentNomer = ? AND InvKey = ?"),
              { *next, ahead.paymentNumber, tiz::Value(ahead.invoiceKey) } },
            numbers.takenRead(*next),
        };
        if (!m_connection.executeBatch(steps))
            return false;
        if (steps[0].rowsAffected != 1 || steps[1].rowsAffected != std::int64_t(lineKeys.size())
            || steps[2].rowsAffected != 1) {
            m_connection.setError(0, QStringLiteral("The receipt's rows were not found under invoice number %1.")
                                         .arg(taken.trimmed()));
            return false;
        }
        const std::optional<bool> takenAgain = numbers.takenByOther(*next, ahead.invoiceKey);
        if (!takenAgain)
            return false;
        m_attempted.number = *next;
        if (!*takenAgain)
            return true;
    }
}

// On the server, the hold of `number`, taken only when free: a save under
// way that holds it would find this sale's number at its last look. The
// try never waits, so this hold, past the last numbers' lock, leaves no
// session waiting on another in a circle. True when held now.
std::optional<bool> PosReceiptSave::numberHeldHere(const QString &number)
{
    const db::BatchStep ifFree = numbering::NumberHolds::ofNumberIfFree(QStringLiteral("Invoice"), number);
    db::Statement hold = m_connection.prepare(ifFree.sql, db::Connection::StatementUse::Once);
    if (!hold.isValid() || !hold.exec(ifFree.values))
        return std::nullopt;
    if (!hold.next()) {
        if (!hold.failed())
            m_connection.setError(0, QStringLiteral("The hold of invoice number %1 gave no answer.").arg(number.trimmed()));
        return std::nullopt;
    }
    const bool held = hold.value(0).toBool();
    while (hold.next()) {
    }
    if (hold.failed())
        return std::nullopt;
    return held;
}

// The sale's customer, its location, its lines' items and the sales tax
// code and tax item it is stored with (read when the register opened: one
// deleted since would leave the sale naming none).
core::NamedRows PosReceiptSave::namedRows(const PosReceiptHeader &header, const std::vector<PosLine> &lines)
{
    core::NamedRecords items { QStringLiteral("Product"), QStringLiteral("ProductKey"), {} };
    for (const PosLine &line : lines)
        items.keys.insert(line.productKey);
    if (header.taxItem > 0)
        items.keys.insert(header.taxItem);
    core::NamedRecords location { QStringLiteral("Warehouse"), QStringLiteral("PKey"), { header.warehouse } };
    core::NamedRecords taxCode { QStringLiteral("SalesTaxCode"), QStringLiteral("PKey"), {} };
    if (header.taxCode > 0)
        taxCode.keys.insert(header.taxCode);
    core::NamedRows named(core::AppliedDocuments(),
                          core::NamedParty { QStringLiteral("Customer"), QStringLiteral("CustomerKey"), header.customer },
                          { std::move(items), std::move(location), std::move(taxCode) });
    named.amountsTakenAt(Module1::gAmountDecimals);
    return named;
}

// False when a row the sale names is gone (the connection's error names
// it) or the read failed.
bool PosReceiptSave::namedAllThere(const core::NamedRows &named, const PosReceiptHeader &header,
                                   const std::vector<PosLine> &lines)
{
    if (named.isEmpty())
        return true;
    const std::optional<core::NamedRows::Missing> missing = named.lock(m_connection);
    if (!missing)
        return false;
    if (missing->isEmpty())
        return true;
    if (!core::NamedRows::amountDecimalsStand(m_connection, *missing))
        return false;
    QStringList gone;
    if (missing->party)
        gone << QStringLiteral("the register's customer");
    for (const auto &[table, keys] : missing->records)
        for (const std::int64_t key : keys) {
            if (table == QLatin1String("Warehouse")) {
                gone << QStringLiteral("the register's location");
                continue;
            }
            if (table == QLatin1String("SalesTaxCode")) {
                gone << QStringLiteral("the sale's sales tax code");
                continue;
            }
            const auto line = std::find_if(lines.begin(), lines.end(),
                                           [key](const PosLine &l) { return l.productKey == key; });
            if (line == lines.end() && key == header.taxItem) {
                gone << QStringLiteral("the sale's tax item");
                continue;
            }
            gone << QStringLiteral("item ") + (line != lines.end() ? line->fullName.trimmed() : QString::number(key));
        }
    m_connection.setError(0, QStringLiteral("The receipt could not be saved: %1 %2 been deleted by another user "
                                            "meanwhile.")
                                 .arg(gone.join(QStringLiteral(" and ")),
                                      gone.size() > 1 ? QStringLiteral("have") : QStringLiteral("has")));
    return false;
}

// On the server the receipt's key (drawn from the table's sequence, which no
// transaction takes back) and the last payment number are read before the
// transaction, with other reads; the file reads them inside its write
// transaction.
std::vector<db::BatchStep> PosReceiptSave::readsAhead(db::Connection &connection)
{
    if (connection.engine() != db::Engine::Postgres)
        return {};
    return { { posreceiptsave_detail::keyAndPaymentNumberRead(connection.engine()), {} } };
}

std::optional<PosReceiptSave::AheadOfRows> PosReceiptSave::aheadOfRows()
{
    db::Statement read = m_connection.prepare(posreceiptsave_detail::keyAndPaymentNumberRead(m_connection.engine()),
                                              db::Connection::StatementUse::Once);
    if (!read.isValid() || !read.exec({}))
        return std::nullopt;
    if (!read.next()) {
        if (!read.failed())
            m_connection.setError(0, QStringLiteral("No key could be taken for the receipt."));
        return std::nullopt;
    }
    AheadOfRows ahead;
    ahead.invoiceKey = read.value(0).toInteger();
    ahead.paymentNumber = Module1::NextNumber(read.value(1));
    if (read.failed())
        return std::nullopt;
    read = db::Statement();
    // A payment number another clerk stored first: the next is the lowest
    // free one past it and past the one recorded, found in one query.
    if (!m_paymentNumberTaken.isEmpty()) {
        const std::optional<QString> past = Module1::NextPaymentNumberPast(m_connection, false, m_paymentNumberTaken);
        if (!past)
            return std::nullopt;
        ahead.paymentNumber = *past;
        if (m_paymentNumbersTaken.contains(past->trimmed())) {
            m_connection.setError(0, QStringLiteral("Another station stored payment number %1 first and no other "
                                                    "payment number could be found; the receipt is not saved.")
                                         .arg(m_paymentNumberTaken.trimmed()));
            return std::nullopt;
        }
    }
    if (ahead.invoiceKey <= 0 || ahead.paymentNumber.trimmed().isEmpty()) {
        m_connection.setError(0, QStringLiteral("No key or payment number could be taken for the receipt."));
        return std::nullopt;
    }
    return ahead;
}

// The till took the sale's total (the change given back is no part of it):
// a customer payment of it, applied whole to the invoice. The payment row
// goes in only while no other payment has its number; the keeper then
// stores the invoice's balance from the application.
void PosReceiptSave::addPaymentWrites(std::vector<db::BatchStep> &steps, const AheadOfRows &ahead,
                                      const QString &number, const PosReceiptHeader &header, const PosTotals &totals)
{
    using posreceiptsave_detail::money;
    steps.push_back({ QStringLiteral("INSERT INTO Payment (PaymentNomer, Date, DatePaid, Customer, KeyCode, Total, "
                                     "Deposit, PaidAmount, Status) SELECT ?, ?, ?, ?, ?, ?, ?, ?, 0 WHERE NOT EXISTS "
                                     "(SELECT 1 FROM Payment WHERE PaymentNomer = ?)"),
                      { ahead.paymentNumber, header.when, header.when, header.customer, header.group,
                        money(totals.total), tiz::Value(0.0), money(totals.total), ahead.paymentNumber } });
    steps.push_back({ QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, InvNomer, Date, "
                                     "BalanceDue, PaidAmount, Status) VALUES (?, 'Invoice', ?, ?, ?, ?, ?, 0)"),
                      { ahead.paymentNumber, tiz::Value(ahead.invoiceKey), number, header.when, money(totals.total),
                        money(totals.total) } });
}

db::BatchStep PosReceiptSave::headerWrite(const QString &number, std::int64_t key, const PosReceiptHeader &header,
                                          const PosTotals &totals)
{
    using posreceiptsave_detail::money;
    QStringList columns { QStringLiteral("InvKey"), QStringLiteral("InvNomer"), QStringLiteral("TxnType"), QStringLiteral("Date"),
                          QStringLiteral("Customer"), QStringLiteral("Warehouse"), QStringLiteral("KeyCode"),
                          QStringLiteral("Status"), QStringLiteral("TemplateKey"), QStringLiteral("SubTotal"),
                          QStringLiteral("DiscountProc"), QStringLiteral("Discount"), QStringLiteral("TaxRate"),
                          QStringLiteral("Tax"), QStringLiteral("Total"), QStringLiteral("BalanceDue"),
                          QStringLiteral("TaxCodeCust"), QStringLiteral("TaxCode"), QStringLiteral("CalcTax"),
                          QStringLiteral("TillRounding") };
    // A new invoice owes its total; the keeper stores it less the payment
    // of the tender in the same batch.
    QList<tiz::Value> values { tiz::Value(key), number, posreceiptsave_detail::kInvoiceKind, header.when, header.customer,
                               header.warehouse, header.group, 0,
                               header.templateKey, money(totals.subTotal),
                               schema::StoredNumber::bound(QStringLiteral("Invoice"), QStringLiteral("DiscountProc"),
                                                           tiz::Value(totals.discountPercent)),
                               money(totals.discount),
                               schema::StoredNumber::bound(QStringLiteral("Invoice"), QStringLiteral("TaxRate"),
                                                           tiz::Value(totals.taxRate)),
                               money(totals.tax),
                               money(totals.total), money(totals.total),
                               tiz::Value(static_cast<long long>(header.taxCode)),
                               tiz::Value(static_cast<long long>(header.taxItem)), totals.taxComputed ? 1 : 0,
                               // What the receipt prints as rounding, on every print of the sale.
                               tiz::Value((core::Money::fromDouble(totals.total)
                                   - core::Money::fromDouble(totals.pricesTotal)).toDouble()) };
    if (header.commentsStored) {
        columns << QStringLiteral("Comments");
        values << tiz::Value(totals.comments);
    }
    return { QStringLiteral("INSERT INTO Invoice (%1) VALUES (%2)")
                 .arg(columns.join(QStringLiteral(", ")),
                      QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
             values };
}

// InvKey and Status of the lines keep the table's defaults (the stock
// views need InvKey 0): each line's key comes back, by which the save
// tells its own lines from those of another invoice of the same number.
void PosReceiptSave::addLineWrites(std::vector<db::BatchStep> &steps, const QString &number, std::int32_t warehouse,
                                   const std::vector<PosLine> &lines)
{
    const QString insert = QStringLiteral(
        "INSERT INTO InvoiceDetail (InvNomer, ProductKey, ProductCode, Description, Taxable, Quantity, UnitPrice, "
        "Extention, Warehouse, ItemType, LineRole) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING InvDetKey");
    for (const PosLine &line : lines)
        steps.push_back({ insert,
                          { number, line.productKey, line.fullName, line.description, line.taxable,
                            schema::StoredNumber::bound(QStringLiteral("InvoiceDetail"), QStringLiteral("Quantity"),
                                                        tiz::Value(line.quantity)),
                            schema::StoredNumber::bound(QStringLiteral("InvoiceDetail"), QStringLiteral("UnitPrice"),
                                                        tiz::Value(line.unitPrice)),
                            posreceiptsave_detail::money(line.extension), warehouse,
                            line.itemType, line.role } });
}

}  // namespace tiz::documents
