#pragma once

#include "platform/db/columninfo.h"

namespace tiz::db {

// What the column catalogue adds to an engine's own description of a result
// column, alike on both engines: the declared length of text columns, the
// yes/no flags of integer columns (by the column behind the label, so an
// alias keeps the flag) and the type of a view's computed numbers where the
// engine reports none.
void completeFromCatalogue(ColumnInfo &info);

}  // namespace tiz::db
