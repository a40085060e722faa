#pragma once

#include "core/fillers/addneweditors.h"

#include <cstdint>
#include <functional>

namespace tiz::db {
class Connection;
}

namespace tiz::core {

// Opens the lookup editor `formName` modally on a new row (isNew) or the row
// with `key`, the name box pre-filled with `proposedName` when it is not
// empty. saved, key and name (the name box) tell the outcome.
AddNewResult openLookupEditor(db::Connection &connection, const QString &formName, bool isNew, std::int32_t key,
                              const QString &proposedName = {});

// Installs every lookup editor behind the "<Add new>" entries of the combo
// boxes. `connection` gives the company database when an editor opens
// (nullptr: not open; the editor then does not open).
void installLookupEditors(std::function<db::Connection *()> connection);

}  // namespace tiz::core
