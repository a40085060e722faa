/*
 * Rounds stored amounts to the places a build showed, and builds the SQL fragments the settling
 * uses: tests for figures that nearly agree, tests for extra places, and UPDATE statements.
 * settledParts splits a sum's parts so that they add up to a settled sum, and rounds each part on
 * its own when they cannot.
 */
#include "core/balances/settlementrule.h"

#include "core/values/decimals/roundingtosum.h"
#include "platform/text/decimalrounding.h"

#include <optional>

namespace tiz::core::settlementrule {

Money shownAmount(Money stored, int decimals, Shown shown)
{
    const double value = stored.toDouble();
    // Formatting with 'f' rounds the double as it is held in binary, so its result can differ from
    // rounding on the decimal value.
    const double rounded = shown == Shown::BinaryExpansion ? QString::number(value, 'f', decimals).toDouble()
                                                           : text::roundedOnDecimalValue(value, decimals);
    // Stored as every amount is: to 1/10,000.
    return Money::fromDouble(rounded);
}

Money moneyOf(const Value &stored)
{
    return stored.isNumber() ? Money::fromDouble(stored.toDouble()) : Money();
}

QString agreeing(const QString &difference)
{
    return QStringLiteral("ABS(%1) < 0.00005").arg(difference);
}

QString pastThePlaces(const QString &column, int decimals)
{
    std::int64_t unitsPerWhole = 1;
    for (int place = 0; place < decimals; ++place)
        unitsPerWhole *= 10;
    // At 2 decimals, 12.345 * 100 = 1234.5 leaves 0.5 and is past the places, while 12.34 leaves
    // less than the tolerance.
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

std::vector<Money> settledParts(const std::vector<Money> &parts, Money storedSum, Money settledSum, int decimals,
                                Shown shown, bool closingTheGap)
{
    Money sum;
    for (Money part : parts)
        sum += part;
    // The parts are spread only when they still add up exactly to the stored sum and
    // RoundingToSum::of succeeds. Otherwise each part is rounded alone.
    if (sum == storedSum)
        if (std::optional<std::vector<Money>> spread = RoundingToSum::of(parts, settledSum, decimals))
            return *spread;
    std::vector<Money> each;
    for (Money part : parts)
        each.push_back(shownAmount(part, decimals, shown));
    // Without closingTheGap, or without a move that RoundingToSum::moved finds, the parts may miss
    // settledSum.
    if (closingTheGap)
        if (std::optional<std::vector<Money>> closed = RoundingToSum::moved(each, parts, settledSum, decimals))
            return *closed;
    return each;
}

}  // namespace tiz::core::settlementrule
