#include "core/balances/documentsettlement.h"

#include "core/balances/balancekeeper.h"
#include "core/balances/receivedmoney.h"
#include "core/balances/settlementrule.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

#include <QStringList>

namespace tiz::core {

namespace documentsettlement_detail {

    using namespace settlementrule;

    // The header's money in this order: the total is the sum of the subtotal,
    // shipping and both taxes; the subtotal the lines' sum with the discount.
    enum HeaderColumn { Discount, SubTotal, Shipping, Tax, Tax2, Total, PaidAmount, HeaderColumns };
    const QStringList kHeaderAmounts { QStringLiteral("Discount"), QStringLiteral("SubTotal"),
                                       QStringLiteral("Shipping"), QStringLiteral("Tax"),
                                       QStringLiteral("Tax2"),     QStringLiteral("Total"),
                                       QStringLiteral("PaidAmount") };
    const QStringList kLineAmounts { QStringLiteral("Extention") };

    // Subtotal and closing lines show a sum of lines: they add to nothing.
    bool addsToTheSubTotal(std::int64_t itemType) { return itemType != 6 && itemType != 77; }

}  // namespace documentsettlement_detail

using namespace documentsettlement_detail;

const std::vector<DocumentSettlement::Tables> &DocumentSettlement::kinds()
{
    static const std::vector<Tables> kinds {
        { "Invoice", "InvKey", "InvNomer", "InvoiceDetail", "InvDetKey", "Invoice", "PaymentDetail" },
        { "SOrder", "InvKey", "InvNomer", "OrderDetail", "InvDetKey", "Order", "PaymentDetail" },
        { "Estimate", "InvKey", "InvNomer", "EstimateDetail", "InvDetKey", nullptr, nullptr },
        { "POrder", "POrdKey", "POrdNomer", "POrderDetail", "POrdDetKey", "POrder", "PaymentDetailVen" },
        { "Receiver", "ReceiverKey", "ReceiverNomer", "ReceiverDetail", "RecDetKey", "Receive", "PaymentDetailVen" },
    };
    return kinds;
}

DocumentSettlement::DocumentSettlement(db::Connection &connection, const Tables &t, int decimals,
                                       ShownAmountsSettlement::Shown shown)
    : m_connection(connection), m_t(t), m_decimals(decimals), m_shown(shown),
      m_runs(connection, t.header, t.key, kPieceHeaders)
{
}

bool DocumentSettlement::settleNextPiece(BalanceKeeper &keeper)
{
    if (!m_runs.next() || !readLines() || !settleHeaders())
        return false;
    m_finished = m_runs.last();
    if (m_finished && !settleLinesOfNoHeader())
        return false;
    return writePiece(keeper);
}

QString DocumentSettlement::linePast(const QString &alias) const
{
    return pastThePlaces(alias + QStringLiteral(".Extention"), m_decimals);
}

// The headers (as h) to settle: those holding more places, those with a line
// holding more places, and those whose lines miss the subtotal less the
// discount; none paid with money of more places.
QString DocumentSettlement::headersToSettle() const
{
    const QString lines = QStringLiteral("COALESCE(h.SubTotal, 0) - COALESCE(h.Discount, 0) - COALESCE((SELECT "
                                         "SUM(l.Extention) FROM %1 l WHERE l.%2 = h.%2 AND COALESCE(l.ItemType, 0) "
                                         "NOT IN (6, 77)), 0)")
                              .arg(QLatin1String(m_t.lines), number());
    const QString settled = QStringLiteral("(%1 OR NOT %2)").arg(heldPastThePlaces(m_t, m_decimals), agreeing(lines));
    if (!m_t.applications)
        return settled;
    return QStringLiteral("(%1 AND NOT %2)")
        .arg(settled, ReceivedMoney::paidPastThePlaces(m_t.key, m_t.applications, m_t.balanceKind, m_decimals));
}

QString DocumentSettlement::heldPastThePlaces(const Tables &t, int decimals)
{
    QStringList past;
    for (const QString &column : kHeaderAmounts)
        past << pastThePlaces(QStringLiteral("h.") + column, decimals);
    return QStringLiteral("(%1 OR EXISTS (SELECT 1 FROM %2 p WHERE p.%3 = h.%3 AND %4))")
        .arg(past.join(QStringLiteral(" OR ")), QLatin1String(t.lines), QLatin1String(t.number),
             pastThePlaces(QStringLiteral("p.Extention"), decimals));
}

// Every line of the piece's headers to settle.
bool DocumentSettlement::readLines()
{
    QList<Value> values;
    const QString sql = QStringLiteral("SELECT %1, %2, ItemType, Extention FROM %3 WHERE %2 IN (SELECT h.%2 FROM %4 h "
                                       "WHERE %5 AND %6) ORDER BY %1")
                            .arg(QLatin1String(m_t.lineKey), number(), QLatin1String(m_t.lines), header(),
                                 m_runs.within(QStringLiteral("h"), values), headersToSettle());
    db::Statement rows = m_connection.prepare(sql, db::Connection::StatementUse::Once);
    if (!rows.isValid() || !rows.exec(values))
        return false;
    while (rows.next())
        m_lines[rows.value(1).toText()].push_back({ rows.value(0).toInteger(), rows.value(2).toInteger(), rows.value(3) });
    return !rows.failed();
}

bool DocumentSettlement::settleHeaders()
{
    QStringList columns;
    for (const QString &column : kHeaderAmounts)
        columns << QStringLiteral("h.") + column;
    QList<Value> values;
    const QString sql = QStringLiteral("SELECT h.%1, h.%2, %3, (SELECT COUNT(*) FROM %4 o WHERE o.%2 = h.%2) "
                                       "FROM %4 h WHERE %5 AND %6")
                            .arg(QLatin1String(m_t.key), number(), columns.join(QStringLiteral(", ")), header(),
                                 m_runs.within(QStringLiteral("h"), values), headersToSettle());
    db::Statement rows = m_connection.prepare(sql, db::Connection::StatementUse::Once);
    if (!rows.isValid() || !rows.exec(values))
        return false;
    while (rows.next())
        settleHeader(rows);
    return !rows.failed();
}

void DocumentSettlement::settleHeader(const db::Statement &row)
{
    const std::int64_t key = row.value(0).toInteger();
    QList<Value> stored;
    for (int c = 0; c < HeaderColumns; ++c)
        stored << row.value(2 + c);
    const bool editorsShape = !registerSaleShape(stored);
    const std::vector<Money> settled = settledHeader(stored, editorsShape);
    QList<Value> values;
    bool changed = false;
    for (int c = 0; c < HeaderColumns; ++c) {
        values << (stored[c].isNumber() ? Value(settled[std::size_t(c)].toDouble()) : stored[c]);
        changed = changed || (stored[c].isNumber() && moneyOf(stored[c]) != settled[std::size_t(c)]);
    }
    if (changed) {
        values << Value(key);
        m_writes.push_back({ updateOf(m_t.header, kHeaderAmounts, m_t.key), values });
        m_settled.insert(key);
    }
    // The lines of a number only one header holds add up to it.
    if (row.value(2 + HeaderColumns).toInteger() == 1
        && settleLinesOf(row.value(1).toText(), moneyOf(stored[SubTotal]) - moneyOf(stored[Discount]),
                         settled[SubTotal] - settled[Discount], editorsShape))
        m_settled.insert(key);
}

// Lines holding more places whose number no header holds.
bool DocumentSettlement::settleLinesOfNoHeader()
{
    const QString sql = QStringLiteral("SELECT l.%1, l.%2, l.ItemType, l.Extention FROM %3 l WHERE %4 AND NOT EXISTS "
                                       "(SELECT 1 FROM %5 h WHERE h.%2 = l.%2) ORDER BY l.%1")
                            .arg(QLatin1String(m_t.lineKey), number(), QLatin1String(m_t.lines),
                                 linePast(QStringLiteral("l")), header());
    db::Statement rows = m_connection.prepare(sql, db::Connection::StatementUse::Once);
    if (!rows.isValid() || !rows.exec())
        return false;
    while (rows.next())
        m_lines[rows.value(1).toText()].push_back({ rows.value(0).toInteger(), rows.value(2).toInteger(), rows.value(3) });
    return !rows.failed();
}

// A register sale stores its lines' sum as the subtotal and its discount
// beside it, the total adding both: its figures are kept as they add up.
bool DocumentSettlement::registerSaleShape(const QList<Value> &stored)
{
    return moneyOf(stored[Discount]) != Money()
        && moneyOf(stored[SubTotal]) + moneyOf(stored[Discount]) + moneyOf(stored[Shipping]) + moneyOf(stored[Tax])
                + moneyOf(stored[Tax2])
            == moneyOf(stored[Total]);
}

// The total as shown; the subtotal, shipping and taxes adding up to it where
// they did, or, on a document of the editor's shape, where they miss it by
// no more than a unit each.
std::vector<Money> DocumentSettlement::settledHeader(const QList<Value> &stored, bool editorsShape) const
{
    std::vector<Money> settled;
    for (const Value &value : stored)
        settled.push_back(shownAmount(moneyOf(value), m_decimals, m_shown));
    const std::vector<Money> parts { moneyOf(stored[SubTotal]), moneyOf(stored[Shipping]), moneyOf(stored[Tax]),
                                     moneyOf(stored[Tax2]) };
    const std::vector<Money> spread =
        settledParts(parts, moneyOf(stored[Total]), settled[Total], m_decimals, m_shown, editorsShape);
    settled[SubTotal] = spread[0];
    settled[Shipping] = spread[1];
    settled[Tax] = spread[2];
    settled[Tax2] = spread[3];
    return settled;
}

// True when a line changed. The lines of a document of the editor's shape
// are brought to its subtotal also where they missed it.
bool DocumentSettlement::settleLinesOf(const QString &number, Money storedSum, Money settledSum, bool editorsShape)
{
    const auto found = m_lines.find(number);
    if (found == m_lines.end())
        return false;
    std::vector<Money> adding;
    for (const StoredLine &line : *found)
        if (addsToTheSubTotal(line.itemType))
            adding.push_back(moneyOf(line.amount));
    const std::vector<Money> spread = settledParts(adding, storedSum, settledSum, m_decimals, m_shown, editorsShape);
    std::size_t next = 0;
    bool changed = false;
    for (const StoredLine &line : *found) {
        const Money settled =
            addsToTheSubTotal(line.itemType) ? spread[next++] : shownAmount(moneyOf(line.amount), m_decimals, m_shown);
        if (line.amount.isNumber())
            changed = writeLine(line, settled) || changed;
    }
    m_lines.erase(found);
    return changed;
}

bool DocumentSettlement::writeLine(const StoredLine &line, Money settled)
{
    if (moneyOf(line.amount) == settled)
        return false;
    m_writes.push_back(
        { updateOf(m_t.lines, kLineAmounts, m_t.lineKey), { Value(settled.toDouble()), Value(line.key) } });
    return true;
}

// The piece's writes in one batch: its headers and their lines, then each
// line left (of no header of its own, or of a number two headers share) as
// shown.
bool DocumentSettlement::writePiece(BalanceKeeper &keeper)
{
    for (auto lines = m_lines.cbegin(); lines != m_lines.cend(); ++lines)
        for (const StoredLine &line : *lines)
            if (line.amount.isNumber())
                writeLine(line, shownAmount(moneyOf(line.amount), m_decimals, m_shown));
    if (m_t.balanceKind)
        for (std::int64_t key : m_settled)
            keeper.add(QLatin1String(m_t.balanceKind), key);
    m_settledDocuments += int(m_settled.size());
    const bool written = m_writes.empty() || m_connection.executeBatch(m_writes);
    m_lines.clear();
    m_writes.clear();
    m_settled.clear();
    return written;
}

}  // namespace tiz::core
