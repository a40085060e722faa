/*
 * Counts, in one statement, the payments and the paid documents that hold amounts past a number of
 * decimals, and finds the most places any of their amounts holds. The SQL is built from
 * pastThePlaces() conditions: heldPastThePlaces() for a payment or its applications,
 * paidPastThePlaces() for a document or its applications, and placesHeld() for the deepest places
 * in one column. find() joins them into a single SELECT and reads its one row.
 */
#include "core/balances/receivedmoney.h"

#include "core/balances/documentsettlement.h"
#include "core/balances/settlementrule.h"
#include "core/values/decimals/money.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

#include <QStringList>
#include <algorithm>

namespace tiz::core {

using namespace settlementrule;

const ReceivedMoney::Side ReceivedMoney::kCustomers { "Payment", "PaymentDetail" };
const ReceivedMoney::Side ReceivedMoney::kVendors { "PaymentVen", "PaymentDetailVen" };

namespace {

    const QStringList kPaymentAmounts { QStringLiteral("Total"), QStringLiteral("Deposit"),
                                        QStringLiteral("PaidAmount") };

    // The places `column` of `table` holds at most, `decimals` where none
    // holds more.
    QString placesHeld(const QString &column, const char *table, int decimals)
    {
        QStringList cases;
        // Cases run from most places down, so the first that holds names the value's places. With
        // decimals 2, a value of 1.015 is not past 3 places but is past 2, which gives 3. Only
        // rows past `decimals` are scanned, and if there are none, MAX gives NULL.
        for (int places = Money::kDecimals - 1; places >= decimals; --places)
            cases << QStringLiteral("WHEN %1 THEN %2").arg(pastThePlaces(column, places)).arg(places + 1);
        return QStringLiteral("(SELECT MAX(CASE %1 ELSE %2 END) FROM %3 WHERE %4)")
            .arg(cases.join(QLatin1Char(' ')))
            .arg(decimals)
            .arg(QLatin1String(table), pastThePlaces(column, decimals));
    }

}  // namespace

QString ReceivedMoney::heldPastThePlaces(const Side &side, int decimals)
{
    QStringList amounts;
    for (const QString &amount : kPaymentAmounts)
        amounts << QStringLiteral("p.") + amount;
    // Asked a payment at a time through the payment number's index, so that
    // a run of payments reads its own applications, not every one stored.
    return QStringLiteral("(%1 OR EXISTS (SELECT 1 FROM %2 pa WHERE pa.PaymentNomer = p.PaymentNomer AND %3))")
        .arg(anyPastThePlaces(amounts, decimals), QLatin1String(side.applications),
             pastThePlaces(QStringLiteral("pa.PaidAmount"), decimals));
}

QString ReceivedMoney::paidPastThePlaces(const char *key, const char *applications, const char *word, int decimals)
{
    // The kind's word is written into the statement as a quoted literal rather than a placeholder.
    return QStringLiteral("(%1 OR EXISTS (SELECT 1 FROM %2 ra WHERE ra.InvKey = h.%3 AND ra.Payment = '%4' AND %5))")
        .arg(pastThePlaces(QStringLiteral("h.PaidAmount"), decimals), QLatin1String(applications), QLatin1String(key),
             QLatin1String(word), pastThePlaces(QStringLiteral("ra.PaidAmount"), decimals));
}

std::optional<ReceivedMoney::Found> ReceivedMoney::find(db::Connection &connection, int decimals)
{
    Found found;
    found.places = decimals;
    // No amount holds more than Money::kDecimals places, so no statement is run and places stays
    // at `decimals`.
    if (decimals >= Money::kDecimals)
        return found;
    QStringList payments, documents, places;
    for (const Side *side : { &kCustomers, &kVendors }) {
        payments << QStringLiteral("(SELECT COUNT(*) FROM %1 p WHERE %2)")
                        .arg(QLatin1String(side->payments), heldPastThePlaces(*side, decimals));
        for (const QString &amount : kPaymentAmounts)
            places << placesHeld(amount, side->payments, decimals);
        places << placesHeld(QStringLiteral("PaidAmount"), side->applications, decimals);
    }
    for (const DocumentSettlement::Tables &t : DocumentSettlement::kinds()) {
        // Kinds without an applications table are not counted.
        if (!t.applications)
            continue;
        documents << QStringLiteral("(SELECT COUNT(*) FROM %1 h WHERE %2)")
                         .arg(QLatin1String(t.header),
                              paidPastThePlaces(t.key, t.applications, t.balanceKind, decimals));
        places << placesHeld(QStringLiteral("PaidAmount"), t.header, decimals);
    }
    // Column 0 sums both sides' payment counts, column 1 the document counts. Each later column is
    // one placesHeld() result, in `places` order.
    db::Statement row = connection.prepare(QStringLiteral("SELECT %1, %2, %3")
                                               .arg(payments.join(QStringLiteral(" + ")),
                                                    documents.join(QStringLiteral(" + ")),
                                                    places.join(QStringLiteral(", "))),
                                           db::Connection::StatementUse::Once);
    if (!row.isValid() || !row.exec())
        return std::nullopt;
    // A statement that returns no row and no error is still refused, with its own message.
    if (!row.next()) {
        if (!row.failed())
            connection.setError(0, QStringLiteral("The money received could not be counted."));
        return std::nullopt;
    }
    found.payments = row.value(0).toInteger();
    found.documents = row.value(1).toInteger();
    for (int column = 0; column < places.size(); ++column)
        if (row.value(2 + column).isNumber())
            found.places = std::max(found.places, int(row.value(2 + column).toInteger()));
    if (row.failed())
        return std::nullopt;
    return found;
}

}  // namespace tiz::core
