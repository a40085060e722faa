#pragma once

#include "core/values/decimals/decimalnumber.h"
#include "core/values/decimals/widedecimal.h"

#include <QString>

namespace tiz {
class Value;
}

namespace tiz::core {

// An exact running sum of stored numbers, money and quantities alike: each
// is added as the decimal it stands for (DecimalNumber's reading of a
// double), all of its places kept, and the sum is rounded once, half away
// from zero, only where it is shown. Adding thousands of doubles drifts by
// far less than a cent, yet enough to show a sum that lies on a half one
// place off.
class DecimalSum
{
public:
    void add(const DecimalNumber &value);
    // A number read from a row: an integer as it is, a double as the decimal
    // it stands for. Anything else (Null, text) adds nothing.
    void add(const Value &value);
    void clear() { m_sum = 0; }

    bool isZero() const { return m_sum == 0; }
    // Rounded once to `places` decimals (0 to 12), given as the double
    // nearest that decimal: a display pattern of as many places shows it
    // unchanged.
    double rounded(int places) const;
    // The exact sum with a point and no trailing zeros: "-12.005".
    QString toText() const;

private:
    void addStored(double number);

    // A count of 10^-DecimalNumber::kMaxScale: every place a stored number
    // keeps, with room for 10^26 in all.
    widedecimal::Wide m_sum = 0;
};

}  // namespace tiz::core
