#pragma once

#include <QString>

namespace tiz::core {

// The title a document kind prints while its settings section names none
// (its key "Label6"): the kind's name, but for a receipt, whose kind is an
// inner name, "Receiving List".
QString documentTitle(const QString &kind);

}  // namespace tiz::core
