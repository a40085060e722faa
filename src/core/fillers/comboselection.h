#pragma once

#include "platform/db/value.h"

#include <QString>
#include <cstdint>

class QComboBox;

namespace Module1 {

// Selects the first entry whose item data is the key and returns its index;
// -1 (and no selection) when none has it. A key that is not a number counts
// as 0, in the caller's variable too. Entry "<Add new>" is selected with an
// empty text.
int SelectComboItem(QComboBox *combo, tiz::Value &key);
int SelectComboItem(QComboBox *combo, std::int32_t key);
// The item data of the selected entry; 0 when none is selected.
std::int32_t SelectedItemData(QComboBox *combo);
// Restores a list's group choice ("=" and a group text) from its section of
// the settings file; entry 0 when there is none or it is not listed.
void RestoreGroupFilter(const QString &section, QComboBox *combo);

}  // namespace Module1
