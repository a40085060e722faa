#pragma once

#include <QString>

namespace tiz::documents {

// The quantity one receipt line takes. Its amount is stored to four
// decimals in a double, which holds that exactly only up to about 9 * 10^11,
// and no shop sells a billion of anything at its register: a larger
// figure is a mistake, most often a bar code read into the quantity box.
class PosQuantity
{
public:
    static constexpr double kMost = 999999999.0;

    // The quantity as its line stores it (at the places of the quantity
    // column): what the sale is computed from, as the editor computes it.
    static double kept(double quantity);
    // A finite quantity within the bound either way (returns are negative).
    static bool fits(double quantity);
    // What the cashier is told when `typed` does not fit.
    static QString refusal(const QString &typed);
    // ... and when `entered` would take its line's quantity past the bound.
    static QString lineRefusal(double entered);
};

} // namespace tiz::documents
