#include "exchange/qbimport/importnumbers.h"

#include "core/values/fieldvalues.h"

#include <cmath>
#include <limits>

namespace qb {

// These two calls stand for the program's ToDouble and ToLong; they are the
// only call sites to point at those helpers once they are shared.
double importDouble(const QString &text)
{
    if (text.trimmed().isEmpty())
        return 0;
    return Module1::NumOrZero(tiz::Value(text));
}

std::int32_t importLong(const QString &text)
{
    const double rounded = std::nearbyint(importDouble(text));
    if (rounded > std::numeric_limits<std::int32_t>::max()
        || rounded < std::numeric_limits<std::int32_t>::min())
        return 0;
    return std::int32_t(rounded);
}

} // namespace qb
