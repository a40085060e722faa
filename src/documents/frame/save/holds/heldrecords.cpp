/*
 * Puts into the clerk's words what a save's statement waited on, and tells whether it waited on
 * the document numbers. nounOf gathers each table named after FROM, UPDATE, INTO or JOIN and maps
 * the known ones to phrases. takesTheNumbers tests the statement against a few lock patterns. The
 * two functions share no state and may be called in either order.
 */
#include "documents/frame/save/holds/heldrecords.h"

#include <QRegularExpression>
#include <QStringList>
#include <iterator>

namespace tiz::documents {

namespace {

    struct HeldNoun
    {
        const char *table;
        const char *noun;
    };

    // In the order a list of several is told.
    constexpr HeldNoun kHeldNouns[] = {
        { "Customer", "its customer" },
        { "Vendor", "its vendor" },
        { "Product", "an item of this document" },
        { "Warehouse", "a location of this document" },
        { "PaymentTerms", "its payment terms" },
        { "PaymentMethod", "its payment method" },
        { "SOrder", "the sales order it names" },
        { "POrder", "the purchase order it names" },
        { "Estimate", "the estimate it names" },
        { "Invoice", "a document it names" },
        { "Receiver", "a document it names" },
        { "Payment", "a payment it names" },
        { "PaymentVen", "a payment it names" },
    };

}  // namespace

QString HeldRecords::nounOf(const QString &sql)
{
    static const QRegularExpression tableNamed(QStringLiteral("\\b(?:FROM|UPDATE|INTO|JOIN)\\s+(\\w+)"),
                                               QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    for (auto match = tableNamed.globalMatch(sql); match.hasNext();)
        tables << match.next().captured(1);
    QStringList nouns;
    // Phrases are gathered in table order, not statement order, and kept once each: a statement on
    // Invoice and Receiver gives one "a document it names".
    for (const HeldNoun &held : kHeldNouns)
        if (tables.contains(QLatin1String(held.table), Qt::CaseInsensitive)
            && !nouns.contains(QLatin1String(held.noun)))
            nouns << QLatin1String(held.noun);
    // A statement naming none of the listed tables, such as one on LastNum alone, gets this
    // general phrase.
    if (nouns.isEmpty())
        return QStringLiteral("a record this document changes");
    if (nouns.size() == 1)
        return nouns.first();
    // With three phrases, e.g. "its customer", "its vendor" and "an item of this document", the
    // result is "its customer, its vendor or an item of this document".
    const QString last = nouns.takeLast();
    return QStringLiteral("%1 or %2").arg(nouns.join(QStringLiteral(", ")), last);
}

bool HeldRecords::takesTheNumbers(const QString &sql)
{
    // The UPDATE form must open the statement. FOR UPDATE may come anywhere after FROM LastNum,
    // across lines too, since the dot matches newlines. Any advisory transaction lock, shared or
    // not, also counts.
    static const QRegularExpression numbersTaken(
        QStringLiteral("^\\s*UPDATE\\s+LastNum\\b|\\bFROM\\s+LastNum\\b.*\\bFOR\\s+UPDATE\\b"
                       "|\\bpg_advisory_xact_lock(?:_shared)?\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return numbersTaken.match(sql).hasMatch();
}

}  // namespace tiz::documents
