#pragma once

#include "core/stock/biginteger.h"

namespace tiz::core {

// An exact fraction: what a unit's share of a receipt comes to before the
// one rounding to the places a cost keeps. Never reduced: a receipt adds
// only a handful of them.
class ExactFraction
{
public:
    using Wide = widedecimal::Wide;

    ExactFraction() = default;
    ExactFraction(Wide whole);  // NOLINT(google-explicit-constructor): a whole number is a fraction
    // `numerator` / `denominator`; the denominator must not be 0.
    ExactFraction(const BigInteger &numerator, const BigInteger &denominator);

    ExactFraction operator-() const;
    ExactFraction operator+(const ExactFraction &other) const;
    ExactFraction operator-(const ExactFraction &other) const;
    ExactFraction operator*(const ExactFraction &other) const;
    // This / `other`; `other` must not be 0.
    ExactFraction operator/(const ExactFraction &other) const;

    // Near enough for a figure only shown or compared, never stored.
    double toDouble() const;

    bool isZero() const { return m_numerator.isZero(); }
    bool isNegative() const { return m_numerator.isNegative(); }

    // The nearest whole number, a half going to the even one (or away from
    // zero, as amounts of money round), and how far the fraction lies from it.
    struct Nearest
    {
        Wide whole = 0;
        int side = 0;    // the sign of this fraction less `whole`
        Wide lost = 0;   // |this fraction - whole| in units of 10^-18, cut down
    };
    enum class Halves { ToEven, AwayFromZero };
    Nearest nearest(Halves halves = Halves::ToEven) const;

private:
    BigInteger m_numerator;
    BigInteger m_denominator = BigInteger(Wide(1));  // above 0
};

}  // namespace tiz::core
