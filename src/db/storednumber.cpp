/*
 * Looks a column up in the schema to choose how many decimal places a number written to it keeps,
 * and rounds numbers to those places.
 */
#include "db/storednumber.h"

#include "db/schema.h"
#include "platform/text/decimalrounding.h"

#include <cmath>

namespace tiz::schema {

int StoredNumber::placesOf(const QString &table, const QString &column)
{
    const TableDef *described = Schema::instance().table(table);
    const ColumnDef *found = described ? described->column(column) : nullptr;
    return found && found->type == ColumnType::Real ? kRatePlaces : kMoneyPlaces;
}

double StoredNumber::kept(const QString &table, const QString &column, double number)
{
    // NaN, infinities and magnitudes of 1e11 or more come back unrounded.
    if (!std::isfinite(number) || std::fabs(number) >= 1e11)
        return number;
    return text::roundedOnDecimalValue(number, placesOf(table, column));
}

} // namespace tiz::schema
