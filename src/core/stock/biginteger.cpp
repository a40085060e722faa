/*
 * Signed integers of any size, kept as a sign flag and 32-bit limbs, least significant first. The
 * public operators sort out the signs and hand the magnitudes to static helpers. Every result
 * passes through of(), which trims leading zero limbs and makes zero non-negative, so each value
 * has one form and the defaulted == compares values. dividedBy runs bitwise long division with
 * shiftedLeft and subtractMagnitudes, then moves the result toward minus infinity.
 */
#include "core/stock/biginteger.h"

#include <algorithm>
#include <stdexcept>

namespace tiz::core {

namespace {
    __extension__ typedef unsigned __int128 WideMagnitude;
}

BigInteger::BigInteger(Wide value)
{
    m_negative = value < 0;
    // The magnitude of the most negative Wide still fits its unsigned twin.
    WideMagnitude magnitude = m_negative ? ~static_cast<WideMagnitude>(value) + 1 : static_cast<WideMagnitude>(value);
    // Takes 32 bits at a time, low first; 2^32 + 5 gives {5, 1}, and 0 gives no limbs, the trimmed
    // form of zero.
    while (magnitude != 0) {
        m_limbs.push_back(std::uint32_t(magnitude & 0xffffffffu));
        magnitude >>= 32;
    }
}

BigInteger BigInteger::of(bool negative, Limbs limbs)
{
    trim(limbs);
    BigInteger result;
    // Zero is never negative, so negating 0 still equals 0 under the defaulted ==.
    result.m_negative = negative && !limbs.empty();
    result.m_limbs = std::move(limbs);
    return result;
}

void BigInteger::trim(Limbs &a)
{
    while (!a.empty() && a.back() == 0)
        a.pop_back();
}

int BigInteger::compareMagnitudes(const Limbs &a, const Limbs &b)
{
    // Relies on trimmed inputs: more limbs means a larger magnitude.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

BigInteger::Limbs BigInteger::addMagnitudes(const Limbs &a, const Limbs &b)
{
    // The extra limb catches the last carry; trim drops it when unused, so {0xffffffff} + {1}
    // gives {0, 1}.
    Limbs sum(std::max(a.size(), b.size()) + 1, 0);
    std::uint64_t carry = 0;
    for (size_t i = 0; i < sum.size(); ++i) {
        const std::uint64_t total = carry + (i < a.size() ? a[i] : 0) + (i < b.size() ? b[i] : 0);
        sum[i] = std::uint32_t(total);
        carry = total >> 32;
    }
    trim(sum);
    return sum;
}

BigInteger::Limbs BigInteger::subtractMagnitudes(const Limbs &larger, const Limbs &smaller)
{
    // Needs larger >= smaller in magnitude, as operator+ checks with compareMagnitudes; the borrow
    // then ends at 0.
    Limbs difference(larger.size(), 0);
    std::int64_t borrow = 0;
    for (size_t i = 0; i < larger.size(); ++i) {
        // A limb less a limb less a borrow lies in -2^32 .. 2^32 - 1, which int64 holds.
        std::int64_t value = std::int64_t(larger[i]) - borrow - (i < smaller.size() ? std::int64_t(smaller[i]) : 0);
        borrow = value < 0 ? 1 : 0;
        if (value < 0)
            value += std::int64_t(1) << 32;
        difference[i] = std::uint32_t(value);
    }
    trim(difference);
    return difference;
}

BigInteger::Limbs BigInteger::multiplyMagnitudes(const Limbs &a, const Limbs &b)
{
    if (a.empty() || b.empty())
        return {};
    // Schoolbook multiplication; the product of an m-limb and an n-limb number fits m + n limbs.
    Limbs product(a.size() + b.size(), 0);
    for (size_t i = 0; i < a.size(); ++i) {
        std::uint64_t carry = 0;
        for (size_t j = 0; j < b.size(); ++j) {
            // At most (2^32 - 1)^2 + 2(2^32 - 1) = 2^64 - 1, so the cell never overflows.
            const std::uint64_t cell = std::uint64_t(a[i]) * b[j] + product[i + j] + carry;
            product[i + j] = std::uint32_t(cell);
            carry = cell >> 32;
        }
        // Carries the leftover of row i into the higher limbs.
        for (size_t k = i + b.size(); carry != 0; ++k) {
            const std::uint64_t cell = std::uint64_t(product[k]) + carry;
            product[k] = std::uint32_t(cell);
            carry = cell >> 32;
        }
    }
    trim(product);
    return product;
}

BigInteger::Limbs BigInteger::shiftedLeft(const Limbs &a, int bits)
{
    if (a.empty())
        return {};
    // Moves whole limbs first, then the remaining bits; each limb's spill lands in the next one
    // up, trimmed when zero.
    const size_t whole = size_t(bits / 32);
    const int part = bits % 32;
    Limbs shifted(a.size() + whole + 1, 0);
    for (size_t i = 0; i < a.size(); ++i) {
        const std::uint64_t moved = std::uint64_t(a[i]) << part;
        shifted[i + whole] |= std::uint32_t(moved);
        shifted[i + whole + 1] |= std::uint32_t(moved >> 32);
    }
    trim(shifted);
    return shifted;
}

int BigInteger::bitLength(const Limbs &a)
{
    if (a.empty())
        return 0;
    int top = 0;
    for (std::uint32_t last = a.back(); last != 0; last >>= 1)
        ++top;
    // {0, 5}: 5 takes 3 bits, so 32 + 3 = 35.
    return int(a.size() - 1) * 32 + top;
}

BigInteger BigInteger::operator-() const
{
    return of(!m_negative, m_limbs);
}

BigInteger BigInteger::operator+(const BigInteger &other) const
{
    if (m_negative == other.m_negative)
        return of(m_negative, addMagnitudes(m_limbs, other.m_limbs));
    // Opposite signs: the smaller magnitude comes off the larger and the result takes the larger's
    // sign; -7 + 3 gives magnitude 4, negative.
    if (compareMagnitudes(m_limbs, other.m_limbs) >= 0)
        return of(m_negative, subtractMagnitudes(m_limbs, other.m_limbs));
    return of(other.m_negative, subtractMagnitudes(other.m_limbs, m_limbs));
}

BigInteger BigInteger::operator-(const BigInteger &other) const
{
    return *this + -other;
}

BigInteger BigInteger::operator*(const BigInteger &other) const
{
    return of(m_negative != other.m_negative, multiplyMagnitudes(m_limbs, other.m_limbs));
}

std::strong_ordering BigInteger::operator<=>(const BigInteger &other) const
{
    if (m_negative != other.m_negative)
        return m_negative ? std::strong_ordering::less : std::strong_ordering::greater;
    const int magnitudes = compareMagnitudes(m_limbs, other.m_limbs);
    // Between two negatives the larger magnitude is the smaller number.
    const int order = m_negative ? -magnitudes : magnitudes;
    return order < 0 ? std::strong_ordering::less
                     : (order > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
}

BigInteger::Division BigInteger::dividedBy(const BigInteger &divisor) const
{
    if (divisor.m_negative || divisor.isZero())
        throw std::invalid_argument("A division needs a positive divisor.");
    // Long division of the magnitudes, one bit of the quotient at a time.
    Limbs rest = m_limbs;
    Wide quotient = 0;
    // With no bit of the quotient above 125, Wide(1) << bit stays inside Wide; a negative shift
    // skips the loop and leaves quotient 0 with the whole dividend as the remainder.
    const int shift = bitLength(rest) - bitLength(divisor.m_limbs);
    if (shift > 125)
        throw std::overflow_error("A quotient is beyond the figures a receipt holds.");
    // 100 / 7: shift 4; 112 is too big, then 56, 28 and 14 fit (rest 44, 16, 2) and 7 does not, so
    // the quotient is 14 and the rest 2.
    for (int bit = shift; bit >= 0; --bit) {
        const Limbs step = shiftedLeft(divisor.m_limbs, bit);
        if (compareMagnitudes(rest, step) >= 0) {
            rest = subtractMagnitudes(rest, step);
            quotient |= Wide(1) << bit;
        }
    }
    Division result { quotient, of(false, std::move(rest)) };
    // -7 / 2: magnitudes give 3 rest 1, so the quotient becomes -4 and the remainder 2 - 1 = 1.
    if (m_negative) {
        // Toward minus infinity, the remainder kept at or above zero.
        result.quotient = -result.quotient;
        if (!result.remainder.isZero()) {
            result.quotient -= 1;
            result.remainder = divisor - result.remainder;
        }
    }
    return result;
}

}  // namespace tiz::core
