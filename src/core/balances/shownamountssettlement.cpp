#include "core/balances/shownamountssettlement.h"

#include "core/balances/balancekeeper.h"
#include "core/balances/paymentsettlement.h"
#include "core/balances/settlementrule.h"
#include "core/values/money.h"
#include "platform/db/batchstep.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <optional>
#include <vector>

namespace tiz::core {

namespace shownamounts_detail {

    using namespace settlementrule;

    // A kind of document: its header table, its lines, and the word its
    // applications name it by (none for an estimate, which keeps no balance).
    struct DocumentTables
    {
        const char *header;
        const char *key;
        const char *number;  // the lines belong to the header of this number
        const char *lines;
        const char *lineKey;
        const char *balanceKind;
    };

    const DocumentTables kDocuments[] = {
        { "Invoice", "InvKey", "InvNomer", "InvoiceDetail", "InvDetKey", "Invoice" },
        { "SOrder", "InvKey", "InvNomer", "OrderDetail", "InvDetKey", "Order" },
        { "Estimate", "InvKey", "InvNomer", "EstimateDetail", "InvDetKey", nullptr },
        { "POrder", "POrdKey", "POrdNomer", "POrderDetail", "POrdDetKey", "POrder" },
        { "Receiver", "ReceiverKey", "ReceiverNomer", "ReceiverDetail", "RecDetKey", "Receive" },
    };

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

    struct StoredLine
    {
        std::int64_t key = 0;
        std::int64_t itemType = 0;
        Value amount;
    };

    // The documents of one kind whose money holds more places than the build
    // showed, or whose lines miss their subtotal, settled each as a whole:
    // its total as shown (what was paid), the subtotal, shipping and taxes
    // adding up to it, its lines adding up to the subtotal less the discount.
    class DocumentSettlement
    {
    public:
        DocumentSettlement(db::Connection &connection, const DocumentTables &t, int decimals, Shown shown)
            : m_connection(connection), m_t(t), m_decimals(decimals), m_shown(shown)
        {
        }

        bool settle(BalanceKeeper &keeper)
        {
            if (!readLines() || !settleHeaders())
                return false;
            // Lines of no header of their own (or of a number two headers share).
            for (auto lines = m_lines.cbegin(); lines != m_lines.cend(); ++lines)
                for (const StoredLine &line : *lines)
                    if (line.amount.isNumber())
                        writeLine(line, shownAmount(moneyOf(line.amount), m_decimals, m_shown));
            if (m_t.balanceKind)
                for (std::int64_t key : m_settled)
                    keeper.add(QLatin1String(m_t.balanceKind), key);
            return m_writes.empty() || m_connection.executeBatch(m_writes);
        }

        int settledDocuments() const { return int(m_settled.size()); }

    private:
        QString header() const { return QLatin1String(m_t.header); }
        QString number() const { return QLatin1String(m_t.number); }

        QString linePast() const { return pastThePlaces(QStringLiteral("Extention"), m_decimals); }

        // The headers (as h) to settle: those holding more places, and those
        // whose lines miss the subtotal less the discount.
        QString headersToSettle() const
        {
            const QString lines = QStringLiteral("COALESCE(h.SubTotal, 0) - COALESCE(h.Discount, 0) - COALESCE((SELECT "
                                                 "SUM(l.Extention) FROM %1 l WHERE l.%2 = h.%2 AND COALESCE(l.ItemType, 0) "
                                                 "NOT IN (6, 77)), 0)")
                                      .arg(QLatin1String(m_t.lines), number());
            QStringList past;
            for (const QString &column : kHeaderAmounts)
                past << pastThePlaces(QStringLiteral("h.") + column, m_decimals);
            return QStringLiteral("(%1 OR NOT %2)").arg(past.join(QStringLiteral(" OR ")), agreeing(lines));
        }

        // The lines that hold more places, and every line of a header settled.
        bool readLines()
        {
            const QString sql = QStringLiteral("SELECT %1, %2, ItemType, Extention FROM %3 WHERE %4 "
                                               "OR %2 IN (SELECT h.%2 FROM %5 h WHERE %6) ORDER BY %1")
                                    .arg(QLatin1String(m_t.lineKey), number(), QLatin1String(m_t.lines), linePast(),
                                         header(), headersToSettle());
            db::Statement rows = m_connection.prepare(sql, db::Connection::StatementUse::Once);
            if (!rows.isValid() || !rows.exec())
                return false;
            while (rows.next())
                m_lines[rows.value(1).toText()].push_back(
                    { rows.value(0).toInteger(), rows.value(2).toInteger(), rows.value(3) });
            return !rows.failed();
        }

        bool settleHeaders()
        {
            // The headers to settle, and every header of a line that holds more places.
            QStringList columns;
            for (const QString &column : kHeaderAmounts)
                columns << QStringLiteral("h.") + column;
            const QString sql = QStringLiteral("SELECT h.%1, h.%2, %3, (SELECT COUNT(*) FROM %4 o WHERE o.%2 = h.%2) "
                                               "FROM %4 h WHERE %5 OR h.%2 IN (SELECT %2 FROM %6 WHERE %7)")
                                    .arg(QLatin1String(m_t.key), number(), columns.join(QStringLiteral(", ")),
                                         header(), headersToSettle(), QLatin1String(m_t.lines), linePast());
            db::Statement rows = m_connection.prepare(sql, db::Connection::StatementUse::Once);
            if (!rows.isValid() || !rows.exec())
                return false;
            while (rows.next()) {
                const std::int64_t key = rows.value(0).toInteger();
                QList<Value> stored;
                for (int c = 0; c < HeaderColumns; ++c)
                    stored << rows.value(2 + c);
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
                if (rows.value(2 + HeaderColumns).toInteger() == 1
                    && settleLinesOf(rows.value(1).toText(), moneyOf(stored[SubTotal]) - moneyOf(stored[Discount]),
                                     settled[SubTotal] - settled[Discount], editorsShape))
                    m_settled.insert(key);
            }
            return !rows.failed();
        }

        // A register sale stores its lines' sum as the subtotal and its
        // discount beside it, the total adding both: its figures are kept
        // as they add up.
        static bool registerSaleShape(const QList<Value> &stored)
        {
            return moneyOf(stored[Discount]) != Money()
                && moneyOf(stored[SubTotal]) + moneyOf(stored[Discount]) + moneyOf(stored[Shipping])
                        + moneyOf(stored[Tax]) + moneyOf(stored[Tax2])
                    == moneyOf(stored[Total]);
        }

        // The total as shown; the subtotal, shipping and taxes adding up to
        // it where they did, or, on a document of the editor's shape, where
        // they miss it by no more than a unit each.
        std::vector<Money> settledHeader(const QList<Value> &stored, bool editorsShape) const
        {
            std::vector<Money> settled;
            for (const Value &value : stored)
                settled.push_back(shownAmount(moneyOf(value), m_decimals, m_shown));
            const std::vector<Money> parts { moneyOf(stored[SubTotal]), moneyOf(stored[Shipping]),
                                             moneyOf(stored[Tax]), moneyOf(stored[Tax2]) };
            const std::vector<Money> spread =
                settledParts(parts, moneyOf(stored[Total]), settled[Total], m_decimals, m_shown, editorsShape);
            settled[SubTotal] = spread[0];
            settled[Shipping] = spread[1];
            settled[Tax] = spread[2];
            settled[Tax2] = spread[3];
            return settled;
        }

        // True when a line changed. The lines of a document of the editor's
        // shape are brought to its subtotal also where they missed it.
        bool settleLinesOf(const QString &number, Money storedSum, Money settledSum, bool editorsShape)
        {
            const auto found = m_lines.find(number);
            if (found == m_lines.end())
                return false;
            std::vector<Money> adding;
            for (const StoredLine &line : *found)
                if (addsToTheSubTotal(line.itemType))
                    adding.push_back(moneyOf(line.amount));
            const std::vector<Money> spread =
                settledParts(adding, storedSum, settledSum, m_decimals, m_shown, editorsShape);
            std::size_t next = 0;
            bool changed = false;
            for (const StoredLine &line : *found) {
                const Money settled = addsToTheSubTotal(line.itemType)
                    ? spread[next++]
                    : shownAmount(moneyOf(line.amount), m_decimals, m_shown);
                if (line.amount.isNumber())
                    changed = writeLine(line, settled) || changed;
            }
            m_lines.erase(found);
            return changed;
        }

        bool writeLine(const StoredLine &line, Money settled)
        {
            if (moneyOf(line.amount) == settled)
                return false;
            m_writes.push_back(
                { updateOf(m_t.lines, kLineAmounts, m_t.lineKey), { Value(settled.toDouble()), Value(line.key) } });
            return true;
        }

        db::Connection &m_connection;
        const DocumentTables &m_t;
        int m_decimals;
        Shown m_shown;
        QHash<QString, std::vector<StoredLine>> m_lines;  // by their document's number
        std::vector<db::BatchStep> m_writes;
        QSet<std::int64_t> m_settled;  // the headers whose figures or lines changed
    };

}  // namespace shownamounts_detail

std::optional<ShownAmountsSettlement::Settled> ShownAmountsSettlement::settle(db::Connection &connection,
                                                                               int decimals, Shown shown)
{
    Settled settled;
    if (decimals >= Money::kDecimals)
        return settled;
    decimals = decimals < 0 ? 0 : decimals;
    db::Transaction transaction(connection);
    if (!transaction.isActive())
        return std::nullopt;
    using namespace shownamounts_detail;
    BalanceKeeper keeper;
    // The payments first: they read the documents' totals as stored.
    for (const PaymentSettlement::Side *side : { &PaymentSettlement::kCustomers, &PaymentSettlement::kVendors }) {
        PaymentSettlement payments(connection, *side, decimals, shown);
        if (!payments.settle(keeper))
            return std::nullopt;
        settled.payments += payments.settledPayments();
    }
    for (const DocumentTables &t : kDocuments) {
        DocumentSettlement documents(connection, t, decimals, shown);
        if (!documents.settle(keeper))
            return std::nullopt;
        settled.documents += documents.settledDocuments();
    }
    if (!keeper.store(connection) || !transaction.commit())
        return std::nullopt;
    return settled;
}

}  // namespace tiz::core
