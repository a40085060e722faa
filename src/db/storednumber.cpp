#include "db/storednumber.h"

#include "db/schema.h"
#include "platform/text/decimalrounding.h"

#include <QLocale>
#include <cmath>

namespace tiz::schema {

int StoredNumber::placesOf(const QString &table, const QString &column)
{
    const TableDef *described = Schema::instance().table(table);
    const ColumnDef *found = described ? described->column(column) : nullptr;
    return found && found->type == ColumnType::Real ? kRatePlaces : kMoneyPlaces;
}

tiz::Value StoredNumber::bound(int places, const tiz::Value &value)
{
    if (places <= kMoneyPlaces || value.kind() != tiz::Value::Kind::Double)
        return value;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::fabs(number) >= 1e11)
        return value;
    return QLocale::c().toString(
        text::roundedOnDecimalValue(number, places), 'g', QLocale::FloatingPointShortest);
}

} // namespace tiz::schema
