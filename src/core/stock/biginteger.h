#pragma once

#include "core/values/decimals/widedecimal.h"

#include <compare>
#include <cstdint>
#include <vector>

namespace tiz::core {

// A signed whole number of any size: the products of several sums a
// receipt's shares are fractions of outgrow 128 bits.
class BigInteger
{
public:
    using Wide = widedecimal::Wide;

    BigInteger() = default;
    BigInteger(Wide value);  // NOLINT(google-explicit-constructor): a Wide is a BigInteger

    bool isZero() const { return m_limbs.empty(); }
    bool isNegative() const { return m_negative; }

    BigInteger operator-() const;
    BigInteger operator+(const BigInteger &other) const;
    BigInteger operator-(const BigInteger &other) const;
    BigInteger operator*(const BigInteger &other) const;
    std::strong_ordering operator<=>(const BigInteger &other) const;
    bool operator==(const BigInteger &other) const = default;

    // The floor of this / `divisor` (divisor > 0) and what is left, in
    // [0, divisor). The quotient must fit a Wide.
    struct Division;
    Division dividedBy(const BigInteger &divisor) const;

private:
    using Limbs = std::vector<std::uint32_t>;  // least significant first, no leading zeros

    static int compareMagnitudes(const Limbs &a, const Limbs &b);
    static Limbs addMagnitudes(const Limbs &a, const Limbs &b);
    static Limbs subtractMagnitudes(const Limbs &larger, const Limbs &smaller);
    static Limbs multiplyMagnitudes(const Limbs &a, const Limbs &b);
    static Limbs shiftedLeft(const Limbs &a, int bits);
    static int bitLength(const Limbs &a);
    static void trim(Limbs &a);
    static BigInteger of(bool negative, Limbs limbs);

    bool m_negative = false;
    Limbs m_limbs;
};

struct BigInteger::Division
{
    Wide quotient = 0;
    BigInteger remainder;
};

}  // namespace tiz::core
