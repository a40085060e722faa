/*
 * Gives the text Find matches in a cell. Column types from SmallInt to Double, in enum order,
 * become two decimals (12.5 gives "12.50", null gives "0.00"). Other types give their display
 * text.
 */
#include "lists/engine/rowsearch.h"

#include "platform/db/recordset.h"
#include "platform/grid/cellvalue.h"

namespace tiz::lists {

QString findText(const db::Recordset &rows, int row, int column)
{
    const Value value = rows.valueAt(row, column);
    const auto type = int(rows.column(column).type);
    if (type >= int(db::DataType::SmallInt) && type <= int(db::DataType::Double)) {
        const double number = value.isEmptyOrNull() ? 0.0 : value.toDouble();
        return QString::number(number, 'f', 2);
    }
    return value.isEmptyOrNull() ? QString() : grid::CellValue::displayText(value);
}

} // namespace tiz::lists
