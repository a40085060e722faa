#pragma once

#include "core/values/decimals/money.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace tiz::core {

// A party's balance as its statement states it, before the first day of the
// period (opening) and up to its last day whole (current): what the party's
// counted documents billed less what its counted payments paid. A payment
// counts with all that was paid (its paid amount: the applied total and the
// deposit), as the customers' and vendors' balance lists count it: money
// received and held as a deposit is no longer owed. The printed statement
// and its web page read it here, so they state one figure.
struct StatementBalance
{
    Money opening;
    Money current;

    // What a statement's document rows leave out of the current balance,
    // given what they bill (`listedTotal`) and what was paid on them
    // (`listedPaid`): the balance brought forward from before the period,
    // and the payments no listed document shows (money held as a deposit,
    // what paid documents of earlier periods). A statement prints them as
    // rows of their own, so that its Total row states the balance its head
    // states: one statement, one balance.
    struct Unlisted
    {
        Money forward;   // under Total
        Money payments;  // under Paid
    };
    static Unlisted unlisted(Money opening, Money current, Money listedTotal, Money listedPaid);
    static QString forwardCaption() { return QStringLiteral("Balance forward"); }
    // Money paid and applied to no listed document (a deposit) reads as
    // unapplied; below 0, payments dated outside the period were counted on
    // the rows (a later payment of a listed document).
    static QString paymentsCaption(Money payments)
    {
        return payments < Money() ? QStringLiteral("Payments dated outside the period")
                                  : QStringLiteral("Unapplied payments");
    }

    // nullopt, with the reason on the connection, when the read failed.
    static std::optional<StatementBalance> read(db::Connection &connection, bool vendor, std::int64_t party,
                                                const QDate &from, const QDate &to);
};

}  // namespace tiz::core
