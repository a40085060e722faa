#include "exchange/qbimport/records/importnumbers.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace qb {

// qbXML writes amounts and quantities in one fixed form ("1234.50") whatever
// the user's locale, so they are read in the C locale, not as typed numbers.
double importDouble(const QString &text)
{
    bool ok = false;
    const double number = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(number) ? number : 0;
}

// Halves go to the even number, as the program's ToLong rounds; a count
// beyond the 32-bit range cannot be stored and reads as none.
std::int32_t importLong(const QString &text)
{
    const double rounded = std::nearbyint(importDouble(text));
    if (rounded > std::numeric_limits<std::int32_t>::max()
        || rounded < std::numeric_limits<std::int32_t>::min())
        return 0;
    return std::int32_t(rounded);
}

} // namespace qb
