#pragma once

#include "lists/engine/columnrules.h"

namespace tiz::lists {

// How the master-data picker shows a column, from its field name, the mode
// and the kind of document it picks for (pbParent: "Invoice", "POrder",
// "Receiver" or empty), which decides the price columns shown.
grid::GridColumn pickerColumn(const QString &fieldName, const QString &regim,
    const QString &parentKind, const ColumnFormats &formats);

} // namespace tiz::lists
