/*
 * Defines the two print-list globals, which both start empty.
 */
#include "core/printsettings/printkeys.h"

namespace Module1 {

QList<std::int32_t> gPrintKeys;
QStringList gPrintNames;

}  // namespace Module1
