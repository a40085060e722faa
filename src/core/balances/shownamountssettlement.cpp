#include "core/balances/shownamountssettlement.h"

#include "core/balances/balancekeeper.h"
#include "core/values/money.h"
#include "core/values/roundingtosum.h"
#include "platform/db/batchstep.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/text/decimalrounding.h"

#include <QHash>
#include <QStringList>
#include <optional>
#include <vector>

namespace tiz::core {

namespace shownamounts_detail {

    using Shown = ShownAmountsSettlement::Shown;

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

    // A table of amounts with no lines: payments and what they applied (an
    // application by its Payment word and InvKey).
    struct AmountTable
    {
        const char *table;
        const char *key;
        QStringList columns;
        bool application;
    };

    const QStringList kPaymentAmounts { QStringLiteral("Total"), QStringLiteral("Deposit"),
                                        QStringLiteral("PaidAmount") };
    const QStringList kAppliedAmounts { QStringLiteral("PaidAmount") };

    const AmountTable kAmountTables[] = {
        { "Payment", "PaymentKey", kPaymentAmounts, false },
        { "PaymentVen", "PaymentKey", kPaymentAmounts, false },
        { "PaymentDetail", "PayDetKey", kAppliedAmounts, true },
        { "PaymentDetailVen", "PayDetKey", kAppliedAmounts, true },
    };

    // Subtotal and closing lines show a sum of lines: they add to nothing.
    bool addsToTheSubTotal(std::int64_t itemType) { return itemType != 6 && itemType != 77; }

    Money shownAmount(Money stored, int decimals, Shown shown)
    {
        const double value = stored.toDouble();
        const double rounded = shown == Shown::BinaryExpansion ? QString::number(value, 'f', decimals).toDouble()
                                                               : text::roundedOnDecimalValue(value, decimals);
        // Stored as every amount is: to 1/10,000.
        return Money::fromDouble(rounded);
    }

    Money moneyOf(const Value &stored) { return stored.isNumber() ? Money::fromDouble(stored.toDouble()) : Money(); }

    // Settles a set of amounts that added up to `storedSum`: to `settledSum`
    // with the remainders spread; amounts that did not add up to it are each
    // taken as the build showed them.
    std::vector<Money> settledParts(const std::vector<Money> &parts, Money storedSum, Money settledSum, int decimals,
                                    Shown shown)
    {
        Money sum;
        for (Money part : parts)
            sum += part;
        if (sum == storedSum)
            if (std::optional<std::vector<Money>> spread = RoundingToSum::of(parts, settledSum, decimals))
                return *spread;
        std::vector<Money> each;
        for (Money part : parts)
            each.push_back(shownAmount(part, decimals, shown));
        return each;
    }

    // Whether a column's value holds more places than `decimals` (the stored
    // scale has four; a double's error is far below a place).
    QString pastThePlaces(const QString &column, int decimals)
    {
        std::int64_t unitsPerWhole = 1;
        for (int place = 0; place < decimals; ++place)
            unitsPerWhole *= 10;
        return QStringLiteral("ABS(%1 * %2 - ROUND(%1 * %2)) > 0.000001").arg(column, QString::number(unitsPerWhole));
    }

    QString anyPastThePlaces(const QStringList &columns, int decimals)
    {
        QStringList past;
        for (const QString &column : columns)
            past << pastThePlaces(column, decimals);
        return past.join(QStringLiteral(" OR "));
    }

    QString updateOf(const char *table, const QStringList &columns, const char *key)
    {
        QStringList sets;
        for (const QString &column : columns)
            sets << column + QStringLiteral(" = ?");
        return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
            .arg(QLatin1String(table), sets.join(QStringLiteral(", ")), QLatin1String(key));
    }

    struct StoredLine
    {
        std::int64_t key = 0;
        std::int64_t itemType = 0;
        Value amount;
    };

    // The documents of one kind whose money holds more places than the build
    // showed, settled each as a whole: its total as shown (what was paid),
    // the subtotal, shipping and taxes adding up to it, its lines adding up
    // to the subtotal less the discount.
    class DocumentSettlement
    {
    public:
        DocumentSettlement(db::Connection &connection, const DocumentTables &t, int decimals, Shown shown)
            : m_connection(connection), m_t(t), m_decimals(decimals), m_shown(shown)
        {
        }

        bool settle(BalanceKeeper &keeper)
        {
            if (!readLines() || !settleHeaders(keeper))
                return false;
            // Lines of no header of their own (or of a number two headers share).
            for (auto lines = m_lines.cbegin(); lines != m_lines.cend(); ++lines)
                for (const StoredLine &line : *lines)
                    if (line.amount.isNumber())
                        writeLine(line, shownAmount(moneyOf(line.amount), m_decimals, m_shown));
            return m_writes.empty() || m_connection.executeBatch(m_writes);
        }

    private:
        QString header() const { return QLatin1String(m_t.header); }
        QString number() const { return QLatin1String(m_t.number); }

        QString headerPast() const { return anyPastThePlaces(kHeaderAmounts, m_decimals); }
        QString linePast() const { return pastThePlaces(QStringLiteral("Extention"), m_decimals); }

        // The lines that hold more places, and every line of a header that does.
        bool readLines()
        {
            const QString sql = QStringLiteral("SELECT %1, %2, ItemType, Extention FROM %3 WHERE %4 "
                                               "OR %2 IN (SELECT %2 FROM %5 WHERE %6) ORDER BY %1")
                                    .arg(QLatin1String(m_t.lineKey), number(), QLatin1String(m_t.lines), linePast(),
                                         header(), headerPast());
            db::Statement rows = m_connection.prepare(sql, db::Connection::StatementUse::Once);
            if (!rows.isValid() || !rows.exec())
                return false;
            while (rows.next())
                m_lines[rows.value(1).toText()].push_back(
                    { rows.value(0).toInteger(), rows.value(2).toInteger(), rows.value(3) });
            return !rows.failed();
        }

        bool settleHeaders(BalanceKeeper &keeper)
        {
            // The headers that hold more places, and every header of a line that does.
            const QString sql = QStringLiteral("SELECT %1, %2, %3, (SELECT COUNT(*) FROM %4 o WHERE o.%2 = %4.%2) "
                                               "FROM %4 WHERE %5 OR %2 IN (SELECT %2 FROM %6 WHERE %7)")
                                    .arg(QLatin1String(m_t.key), number(), kHeaderAmounts.join(QStringLiteral(", ")),
                                         header(), headerPast(), QLatin1String(m_t.lines), linePast());
            db::Statement rows = m_connection.prepare(sql, db::Connection::StatementUse::Once);
            if (!rows.isValid() || !rows.exec())
                return false;
            while (rows.next()) {
                const std::int64_t key = rows.value(0).toInteger();
                QList<Value> stored;
                for (int c = 0; c < HeaderColumns; ++c)
                    stored << rows.value(2 + c);
                const std::vector<Money> settled = settledHeader(stored);
                QList<Value> values;
                for (int c = 0; c < HeaderColumns; ++c)
                    values << (stored[c].isNumber() ? Value(settled[std::size_t(c)].toDouble()) : stored[c]);
                values << Value(key);
                m_writes.push_back({ updateOf(m_t.header, kHeaderAmounts, m_t.key), values });
                if (m_t.balanceKind)
                    keeper.add(QLatin1String(m_t.balanceKind), key);
                // The lines of a number only one header holds add up to it.
                if (rows.value(2 + HeaderColumns).toInteger() == 1)
                    settleLinesOf(rows.value(1).toText(), moneyOf(stored[SubTotal]) - moneyOf(stored[Discount]),
                                  settled[SubTotal] - settled[Discount]);
            }
            return !rows.failed();
        }

        std::vector<Money> settledHeader(const QList<Value> &stored) const
        {
            std::vector<Money> settled;
            for (const Value &value : stored)
                settled.push_back(shownAmount(moneyOf(value), m_decimals, m_shown));
            const std::vector<Money> parts { moneyOf(stored[SubTotal]), moneyOf(stored[Shipping]),
                                             moneyOf(stored[Tax]), moneyOf(stored[Tax2]) };
            const std::vector<Money> spread =
                settledParts(parts, moneyOf(stored[Total]), settled[Total], m_decimals, m_shown);
            settled[SubTotal] = spread[0];
            settled[Shipping] = spread[1];
            settled[Tax] = spread[2];
            settled[Tax2] = spread[3];
            return settled;
        }

        void settleLinesOf(const QString &number, Money storedSum, Money settledSum)
        {
            const auto found = m_lines.find(number);
            if (found == m_lines.end())
                return;
            std::vector<Money> adding;
            for (const StoredLine &line : *found)
                if (addsToTheSubTotal(line.itemType))
                    adding.push_back(moneyOf(line.amount));
            const std::vector<Money> spread = settledParts(adding, storedSum, settledSum, m_decimals, m_shown);
            std::size_t next = 0;
            for (const StoredLine &line : *found) {
                const Money settled = addsToTheSubTotal(line.itemType)
                    ? spread[next++]
                    : shownAmount(moneyOf(line.amount), m_decimals, m_shown);
                if (line.amount.isNumber())
                    writeLine(line, settled);
            }
            m_lines.erase(found);
        }

        void writeLine(const StoredLine &line, Money settled)
        {
            if (moneyOf(line.amount) != settled)
                m_writes.push_back(
                    { updateOf(m_t.lines, kLineAmounts, m_t.lineKey), { Value(settled.toDouble()), Value(line.key) } });
        }

        db::Connection &m_connection;
        const DocumentTables &m_t;
        int m_decimals;
        Shown m_shown;
        QHash<QString, std::vector<StoredLine>> m_lines;  // by their document's number
        std::vector<db::BatchStep> m_writes;
    };

    // The rows with an amount past `decimals` places.
    QString rowsPastThePlaces(const AmountTable &t, int decimals)
    {
        QString sql = QStringLiteral("SELECT %1, %2").arg(QLatin1String(t.key), t.columns.join(QStringLiteral(", ")));
        if (t.application)
            sql += QStringLiteral(", Payment, InvKey");
        return sql
            + QStringLiteral(" FROM %1 WHERE %2").arg(QLatin1String(t.table), anyPastThePlaces(t.columns, decimals));
    }

    bool settleTable(db::Connection &connection, const AmountTable &t, int decimals, Shown shown,
                     BalanceKeeper &keeper)
    {
        const QString update = updateOf(t.table, t.columns, t.key);
        std::vector<db::BatchStep> writes;
        {
            db::Statement rows = connection.prepare(rowsPastThePlaces(t, decimals), db::Connection::StatementUse::Once);
            if (!rows.isValid() || !rows.exec())
                return false;
            const int count = int(t.columns.size());
            while (rows.next()) {
                QList<Value> values;
                for (int c = 1; c <= count; ++c) {
                    const Value stored = rows.value(c);
                    values << (stored.isNumber() ? Value(shownAmount(moneyOf(stored), decimals, shown).toDouble())
                                                 : stored);
                }
                values << Value(rows.value(0).toInteger());
                writes.push_back({ update, values });
                if (t.application && rows.value(count + 2).isNumber())
                    keeper.add(rows.value(count + 1).toText(), rows.value(count + 2).toInteger());
            }
            if (rows.failed())
                return false;
        }
        return writes.empty() || connection.executeBatch(writes);
    }

}  // namespace shownamounts_detail

bool ShownAmountsSettlement::settle(db::Connection &connection, int decimals, Shown shown)
{
    if (decimals >= Money::kDecimals)
        return true;
    decimals = decimals < 0 ? 0 : decimals;
    db::Transaction transaction(connection);
    if (!transaction.isActive())
        return false;
    using namespace shownamounts_detail;
    BalanceKeeper keeper;
    for (const DocumentTables &t : kDocuments)
        if (!DocumentSettlement(connection, t, decimals, shown).settle(keeper))
            return false;
    for (const AmountTable &t : kAmountTables)
        if (!settleTable(connection, t, decimals, shown, keeper))
            return false;
    return keeper.store(connection) && transaction.commit();
}

}  // namespace tiz::core
