#pragma once

#include <QString>

// Lengths between twips (1440 per inch) and the units the windows show.
namespace tiz::modMain {

// The unit names "TWIP", "INCH", "CM" and "MM", in any letter case; any
// other unit converts to 0 both ways.
float TwipsToUnit(const QString &unit, float twips);
float UnitToTwips(const QString &unit, float length);

}  // namespace tiz::modMain
