#include "core/balances/statementbalance.h"

#include "db/views/viewsql.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

#include <QStringList>

namespace tiz::core {

namespace statementbalance_detail {

    // One side's tables, and which of their rows count.
    struct Side
    {
        const char *documents;
        const char *documentParty;
        const char *documentRule;
        const char *payments;  // their party column is Customer on both sides
    };

    const Side kCustomers { "Invoice", "Customer", "d.TxnType = 0", "Payment" };
    const Side kVendors { "Receiver", "Vendor", "1 = 1", "PaymentVen" };

}  // namespace statementbalance_detail

std::optional<StatementBalance> StatementBalance::read(db::Connection &connection, bool vendor, std::int64_t party,
                                                       const QDate &from, const QDate &to)
{
    using namespace statementbalance_detail;
    const Side &side = vendor ? kVendors : kCustomers;
    const ViewSql sql(connection.engine());
    // The amount summed exactly over the counted rows of a table dated
    // before a day (the last day of the period is taken whole: the register
    // stores its sales with their time of day).
    const auto sumBefore = [&sql](const char *table, const char *amount, const char *partyColumn, const char *rule) {
        return QStringLiteral("(SELECT %1 FROM %2 d WHERE d.%3 = ? AND %4 AND %5 AND d.Date < ?)")
            .arg(sql.moneySum(QStringLiteral("d.") + QLatin1String(amount)), QLatin1String(table),
                 QLatin1String(partyColumn), QLatin1String(rule), ViewSql::counted(QStringLiteral("d.Status")));
    };
    const QString documents = sumBefore(side.documents, "Total", side.documentParty, side.documentRule);
    const QString payments = sumBefore(side.payments, "PaidAmount", "Customer", "1 = 1");
    db::Statement row =
        connection.prepare(QStringLiteral("SELECT %1, %2, %1, %2").arg(documents, payments),
                           db::Connection::StatementUse::Once);
    const Value key(static_cast<long long>(party));
    const Value first(from);
    const Value dayAfter(to.addDays(1));
    if (!row.isValid() || !row.exec({ key, first, key, first, key, dayAfter, key, dayAfter }))
        return std::nullopt;
    if (!row.next()) {
        if (!row.failed())
            connection.setError(0, QStringLiteral("The statement's balances were not read."));
        return std::nullopt;
    }
    // The server's exact sums, taken as the money they stand for; none
    // where nothing counted.
    const auto sum = [&row](int column) {
        const Value value = row.value(column);
        return value.isNumber() ? Money::fromDouble(value.toDouble()) : Money();
    };
    StatementBalance balance;
    balance.opening = sum(0) - sum(1);
    balance.current = sum(2) - sum(3);
    return balance;
}

StatementBalance::Unlisted StatementBalance::unlisted(Money opening, Money current, Money listedTotal,
                                                     Money listedPaid)
{
    Unlisted rest;
    rest.forward = opening;
    rest.payments = opening + listedTotal - listedPaid - current;
    return rest;
}

}  // namespace tiz::core
