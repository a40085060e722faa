#pragma once

#include "shell/docking/dockedform.h"

#include <QString>
#include <optional>

namespace tiz::shell {

// Which command of the docked form a menu entry of the list menu or of the
// report menus calls on a tab; nothing where the entry does nothing.
std::optional<DockedCommand> forwardedCommand(const QString &entry, int tab);

// The column that an entry of the sort menu ("mnuByNumber" ...) sorts by on
// the docked list of a tab; nothing where it does not act.
std::optional<int> sortColumn(const QString &entry, int tab);

} // namespace tiz::shell
