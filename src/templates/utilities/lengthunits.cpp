/*
 * Converts lengths between twips and a named unit using a fixed factor table.
 */
#include "templates/utilities/lengthunits.h"

namespace tiz::modMain {

namespace {

struct Unit
{
    const char *name;
    float twips;
};

// Twips per unit; for example, 2 CM gives 2 × 567 = 1134 twips.
constexpr Unit units[] = {{"TWIP", 1.0f}, {"INCH", 1440.0f}, {"CM", 567.0f}, {"MM", 56.7f}};

float twipsPerUnit(const QString &unit)
{
    const QString upper = unit.toUpper();
    for (const Unit &entry : units)
        if (upper == QLatin1String(entry.name))
            return entry.twips;
    // An unknown unit gives a factor of 0, which makes both conversions return 0.
    return 0;
}

}  // namespace

float TwipsToUnit(const QString &unit, float twips)
{
    const float factor = twipsPerUnit(unit);
    // The zero factor is tested first so that an unknown unit never divides by zero.
    return factor == 0 ? 0 : twips / factor;
}

float UnitToTwips(const QString &unit, float length)
{
    return length * twipsPerUnit(unit);
}

}  // namespace tiz::modMain
