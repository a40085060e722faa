/*
 * Counts, in one query, the stored documents and payments whose amounts hold more places than a
 * proposed number of amount decimals, and words the message shown when that count refuses the
 * lowering. heldPast builds its conditions from DocumentSettlement and ReceivedMoney, and refusal
 * turns its result into the user's text.
 */
#include "core/balances/amountdecimalslowering.h"

#include "core/balances/documentsettlement.h"
#include "core/balances/receivedmoney.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

#include <QStringList>

namespace tiz::core {

std::optional<AmountDecimalsLowering::Held> AmountDecimalsLowering::heldPast(db::Connection &connection, int decimals)
{
    // One COUNT subquery per document kind, with its header aliased h as the condition expects.
    // Joined with ' + ' below, they make a single column.
    QStringList documents;
    for (const DocumentSettlement::Tables &t : DocumentSettlement::kinds())
        documents << QStringLiteral("(SELECT COUNT(*) FROM %1 h WHERE %2)")
                         .arg(QLatin1String(t.header), DocumentSettlement::heldPastThePlaces(t, decimals));
    QStringList payments;
    for (const ReceivedMoney::Side *side : { &ReceivedMoney::kCustomers, &ReceivedMoney::kVendors })
        payments << QStringLiteral("(SELECT COUNT(*) FROM %1 p WHERE %2)")
                        .arg(QLatin1String(side->payments), ReceivedMoney::heldPastThePlaces(*side, decimals));
    // A SELECT with no FROM has two columns: the documents' sum and the payments' sum. One round
    // trip returns both counts.
    db::Statement row = connection.prepare(QStringLiteral("SELECT %1, %2")
                                               .arg(documents.join(QStringLiteral(" + ")),
                                                    payments.join(QStringLiteral(" + "))),
                                           db::Connection::StatementUse::Once);
    if (!row.isValid() || !row.exec())
        return std::nullopt;
    if (!row.next()) {
        // With no row and no reported failure, the connection would hold no reason, so one is set
        // here for the caller.
        if (!row.failed())
            connection.setError(0, QStringLiteral("The stored documents and payments could not be counted."));
        return std::nullopt;
    }
    const Held held { row.value(0).toInteger(), row.value(1).toInteger() };
    // Reading the values can fail as well, so this is checked after both are read.
    if (row.failed())
        return std::nullopt;
    return held;
}

QString AmountDecimalsLowering::refusal(const Held &held, int stored, int decimals)
{
    // The singular word is used only for exactly 1, e.g. 1 gives '1 document' and 2 gives '2
    // documents'.
    const auto count = [](qint64 n, const char *one, const char *many) {
        return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
    };
    // Suppose decimals is 2, stored is 4, and 3 documents and 1 payment are held. The text then
    // reads 'not lowered to 2: 3 documents and 1 payment hold amounts with more than 2 decimal
    // places … stay at 4.'
    return QStringLiteral("The amount decimals were not lowered to %1: %2 and %3 hold amounts with more than %4, "
                          "and what a document billed or a payment received is never rewritten. Nothing was saved: "
                          "the amount decimals stay at %5.")
        .arg(decimals)
        .arg(count(held.documents, "document", "documents"), count(held.payments, "payment", "payments"),
             count(decimals, "decimal place", "decimal places"))
        .arg(stored);
}

}  // namespace tiz::core
