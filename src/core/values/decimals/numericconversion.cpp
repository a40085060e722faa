#include "core/values/decimals/numericconversion.h"

#include "core/values/fieldvalues.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace modFunctions {

double ToDouble(const tiz::Value &value)
{
    return Module1::NumOrZero(value);
}

std::optional<std::int32_t> ToLong(const tiz::Value &value)
{
    const double number = Module1::NumOrZero(value);
    if (!std::isfinite(number))
        return std::nullopt;
    // nearbyint rounds in the current mode, which is to-nearest-even unless a
    // caller changed it; say so explicitly so the rule cannot drift.
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(number);
    std::fesetround(previous);
    if (rounded < double(std::numeric_limits<std::int32_t>::min())
        || rounded > double(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

QString OverflowText(const tiz::Value &value)
{
    return QStringLiteral("The number %1 is too large for a whole number (%2 to %3).")
        .arg(value.toText().trimmed())
        .arg(std::numeric_limits<std::int32_t>::min())
        .arg(std::numeric_limits<std::int32_t>::max());
}

}  // namespace modFunctions
