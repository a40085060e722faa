#pragma once

#include <QString>
#include <cstdint>

namespace qb {

// The numbers in QuickBooks' texts: the value when the text is numeric,
// otherwise 0 (an empty text gives 0). The one place the imports convert
// numbers; qbXML's fixed number form is read whatever the user's locale.
double importDouble(const QString &text);
// Rounded to a whole number as a whole-number conversion rounds (halves to even).
std::int32_t importLong(const QString &text);

} // namespace qb
