#pragma once

#include "lists/engine/columnrules.h"
#include "platform/grid/gridcolumn.h"

#include <QStringList>
#include <vector>

namespace tiz::lists {

struct DocumentMode;

// How the document list shows its columns: the rules tried on every field
// name in order (a later rule overrides an earlier caption or width), then
// the mode's rules by position. After New or Edit a second set applies,
// which differs in a few captions.
enum class ColumnSet { Load, AfterEdit };

std::vector<grid::GridColumn> documentColumns(const QStringList &fieldNames,
    const DocumentMode &mode, const ColumnFormats &formats, ColumnSet set = ColumnSet::Load);

} // namespace tiz::lists
