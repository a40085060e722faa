#pragma once

#include <QString>

class QComboBox;

namespace tiz::modFunctions {

// The index of the first entry whose text equals `text`, both trimmed and
// compared without regard to case; -1 when there is none.
int FindComboItem(const QComboBox &list, const QString &text);

}  // namespace tiz::modFunctions
