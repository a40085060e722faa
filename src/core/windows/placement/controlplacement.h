#pragma once

#include "platform/db/value.h"

class QListWidget;
class QWidget;

namespace modFunctions {

// Puts `control` on the anchor's top, `gap` twips right of the anchor.
void PlaceRightOf(const QWidget *anchor, QWidget *control, int gap);

// Selects the first row whose item data is the key (a key that is not a
// number counts as 0) and returns its index; when none has it, row 0 (when
// the list has rows) and 0. Selecting raises the list's row change.
int SelectListItem(QListWidget *list, const tiz::Value &key);

}  // namespace modFunctions
