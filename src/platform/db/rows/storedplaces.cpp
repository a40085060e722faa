/*
 * Keeps one process-wide rule, swapped atomically, that gives a table column's decimal places,
 * with money's places while none is installed. bound turns a double written to a column with more
 * places than money into decimal text rounded to those places by text::roundedOnDecimalValue.
 */
#include "platform/db/rows/storedplaces.h"

#include "platform/text/decimalrounding.h"

#include <QLocale>
#include <atomic>
#include <cmath>

namespace tiz::db {

namespace {

    std::atomic<StoredPlaces::Rule> installedRule { nullptr };

}  // namespace

void StoredPlaces::install(Rule rule)
{
    installedRule.store(rule);
}

int StoredPlaces::of(const QString &table, const QString &column)
{
    const Rule rule = installedRule.load();
    return rule ? rule(table, column) : kMoneyPlaces;
}

Value StoredPlaces::bound(int places, const Value &value)
{
    if (places <= kMoneyPlaces || value.kind() != Value::Kind::Double)
        return value;
    const double number = value.toDouble();
    // Infinities, NaN and magnitudes of 1e11 or more go through unrounded.
    if (!std::isfinite(number) || std::fabs(number) >= 1e11)
        return value;
    return QLocale::c().toString(text::roundedOnDecimalValue(number, places), 'g', QLocale::FloatingPointShortest);
}

}  // namespace tiz::db
