#pragma once

#include "platform/grid/gridcolumn.h"

#include <QString>

namespace tiz::lists {

// How the master-data list shows a column, from its field name and the
// list's mode: every rule whose test matches is applied in order, so a later
// rule overrides an earlier one. Every column is read-only.
struct ColumnFormats
{
    QString amount; // gAmountFormat
    QString price; // gPriceFormat
};

grid::GridColumn masterDataColumn(
    const QString &fieldName, const QString &regim, const ColumnFormats &formats);

} // namespace tiz::lists
