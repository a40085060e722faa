#include "core/balances/shownamountssettlement.h"

#include "core/balances/balancekeeper.h"
#include "core/values/money.h"
#include "platform/db/batchstep.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/text/decimalrounding.h"

#include <QStringList>
#include <vector>

namespace tiz::core {

namespace shownamounts_detail {

    // A table of amounts: its key, its money columns, and how a row names the
    // document whose balance it moves (a header by its kind, an application
    // by its Payment word and InvKey; none for an estimate).
    struct AmountTable
    {
        const char *table;
        const char *key;
        QStringList columns;
        const char *balanceKind;  // a header that keeps a balance
        bool application;         // the row applies a payment to a document
    };

    const QStringList kHeaderAmounts { QStringLiteral("Discount"), QStringLiteral("SubTotal"),
                                       QStringLiteral("Shipping"), QStringLiteral("Tax"),
                                       QStringLiteral("Tax2"),     QStringLiteral("Total"),
                                       QStringLiteral("PaidAmount") };
    const QStringList kLineAmounts { QStringLiteral("Extention") };
    const QStringList kPaymentAmounts { QStringLiteral("Total"), QStringLiteral("Deposit"),
                                        QStringLiteral("PaidAmount") };
    const QStringList kAppliedAmounts { QStringLiteral("PaidAmount") };

    const AmountTable kAmountTables[] = {
        { "Invoice", "InvKey", kHeaderAmounts, "Invoice", false },
        { "SOrder", "InvKey", kHeaderAmounts, "Order", false },
        { "Estimate", "InvKey", kHeaderAmounts, nullptr, false },
        { "POrder", "POrdKey", kHeaderAmounts, "POrder", false },
        { "Receiver", "ReceiverKey", kHeaderAmounts, "Receive", false },
        { "InvoiceDetail", "InvDetKey", kLineAmounts, nullptr, false },
        { "OrderDetail", "InvDetKey", kLineAmounts, nullptr, false },
        { "EstimateDetail", "InvDetKey", kLineAmounts, nullptr, false },
        { "POrderDetail", "POrdDetKey", kLineAmounts, nullptr, false },
        { "ReceiverDetail", "RecDetKey", kLineAmounts, nullptr, false },
        { "Payment", "PaymentKey", kPaymentAmounts, nullptr, false },
        { "PaymentVen", "PaymentKey", kPaymentAmounts, nullptr, false },
        { "PaymentDetail", "PayDetKey", kAppliedAmounts, nullptr, true },
        { "PaymentDetailVen", "PayDetKey", kAppliedAmounts, nullptr, true },
    };

    double shownAmount(double stored, int decimals, ShownAmountsSettlement::Shown shown)
    {
        const double rounded = shown == ShownAmountsSettlement::Shown::BinaryExpansion
            ? QString::number(stored, 'f', decimals).toDouble()
            : text::roundedOnDecimalValue(stored, decimals);
        // Stored as every amount is: to 1/10,000.
        return Money::fromDouble(rounded).toDouble();
    }

    // The rows with an amount past `decimals` places (the stored scale has
    // four; a double's error is far below a place).
    QString rowsPastThePlaces(const AmountTable &t, int decimals)
    {
        std::int64_t unitsPerWhole = 1;
        for (int place = 0; place < decimals; ++place)
            unitsPerWhole *= 10;
        const QString scale = QString::number(unitsPerWhole);
        QStringList past;
        for (const QString &column : t.columns)
            past << QStringLiteral("ABS(%1 * %2 - ROUND(%1 * %2)) > 0.000001").arg(column, scale);
        QString sql = QStringLiteral("SELECT %1, %2").arg(QLatin1String(t.key), t.columns.join(QStringLiteral(", ")));
        if (t.application)
            sql += QStringLiteral(", Payment, InvKey");
        return sql + QStringLiteral(" FROM %1 WHERE %2").arg(QLatin1String(t.table), past.join(QStringLiteral(" OR ")));
    }

    bool settleTable(db::Connection &connection, const AmountTable &t, int decimals,
                     ShownAmountsSettlement::Shown shown, BalanceKeeper &keeper)
    {
        QStringList sets;
        for (const QString &column : t.columns)
            sets << column + QStringLiteral(" = ?");
        const QString update = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                   .arg(QLatin1String(t.table), sets.join(QStringLiteral(", ")), QLatin1String(t.key));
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
                    values << (stored.isNumber() ? Value(shownAmount(stored.toDouble(), decimals, shown)) : stored);
                }
                const std::int64_t key = rows.value(0).toInteger();
                values << Value(key);
                writes.push_back({ update, values });
                if (t.balanceKind)
                    keeper.add(QLatin1String(t.balanceKind), key);
                else if (t.application && rows.value(count + 2).isNumber())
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
    for (const AmountTable &t : kAmountTables)
        if (!settleTable(connection, t, decimals, shown, keeper))
            return false;
    return keeper.store(connection) && transaction.commit();
}

}  // namespace tiz::core
