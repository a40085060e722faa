#pragma once

#include <QString>

namespace tiz {

// A control's caption as a reader reads it: a single "&" marks the access
// key and is not shown; "&&" shows one ampersand.
QString withoutMnemonic(const QString &caption);

}  // namespace tiz
