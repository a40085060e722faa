/*
 * query() packs the SQL and the order key as a BatchStep so the read can be sent ahead with
 * others. read() runs the same step on its own, sums Total over every receipt row and keeps the
 * latest valid DateReceived.
 */
#include "documents/frame/party/receivedamounts.h"

#include "core/values/fieldvalues.h"
#include "core/values/decimals/money.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

namespace tiz::documents {

db::BatchStep ReceivedAmounts::query(std::int64_t orderKey)
{
    return { QStringLiteral("SELECT Total, DateReceived FROM Receiver WHERE POrdKey = ?"),
             { tiz::Value(static_cast<long long>(orderKey)) } };
}

std::optional<ReceivedAmounts> ReceivedAmounts::read(db::Connection &connection, std::int64_t orderKey)
{
    const db::BatchStep step = query(orderKey);
    db::Statement rows = connection.prepare(step.sql, db::Connection::StatementUse::Once);
    if (!rows.isValid() || !rows.exec(step.values))
        return std::nullopt;
    ReceivedAmounts received;
    core::Money total;
    QDateTime latest;
    while (rows.next()) {
        // The totals are summed as Money rather than double; a Null Total counts as zero.
        total += core::Money::fromDouble(Module1::NumOrZero(Module1::NullToZero(rows.value(0))));
        const tiz::Value date = rows.value(1);
        // A receipt without a date still counts in the total.
        if (date.isEmptyOrNull())
            continue;
        const QDateTime when = date.toDateTime();
        if (when.isValid() && (!latest.isValid() || when > latest))
            latest = when;
    }
    // A failure during iteration throws away the partial sums.
    if (rows.failed())
        return std::nullopt;
    received.total = total.toDouble();
    // When no receipt has a valid date, latestDate stays Null.
    if (latest.isValid())
        received.latestDate = tiz::Value(latest);
    return received;
}

}  // namespace tiz::documents
