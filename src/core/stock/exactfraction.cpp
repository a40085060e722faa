#include "core/stock/exactfraction.h"

#include <stdexcept>

namespace tiz::core {

ExactFraction::ExactFraction(Wide whole) : m_numerator(whole) {}

ExactFraction::ExactFraction(const BigInteger &numerator, const BigInteger &denominator)
{
    if (denominator.isZero())
        throw std::invalid_argument("A fraction needs a denominator other than 0.");
    // The sign moves to the numerator, since nearest's floor division needs a positive
    // denominator.
    const bool flip = denominator.isNegative();
    m_numerator = flip ? -numerator : numerator;
    m_denominator = flip ? -denominator : denominator;
}

ExactFraction ExactFraction::operator+(const ExactFraction &other) const
{
    // Equal denominators skip the cross products, keeping the numbers small.
    if (m_denominator == other.m_denominator)
        return ExactFraction(m_numerator + other.m_numerator, m_denominator);
    return ExactFraction(m_numerator * other.m_denominator + other.m_numerator * m_denominator,
                         m_denominator * other.m_denominator);
}

ExactFraction ExactFraction::operator-() const
{
    return ExactFraction(-m_numerator, m_denominator);
}

ExactFraction ExactFraction::operator-(const ExactFraction &other) const
{
    return *this + -other;
}

ExactFraction ExactFraction::operator/(const ExactFraction &other) const
{
    // A zero `other` makes the constructor throw; a negative one gets its sign flipped there.
    return ExactFraction(m_numerator * other.m_denominator, m_denominator * other.m_numerator);
}

double ExactFraction::toDouble() const
{
    const Wide scale = widedecimal::powerOfTen(18);
    // 1/3 scales to 333333333333333333 before the division by 10^18.
    return double((*this * ExactFraction(scale)).nearest().whole) / double(scale);
}

ExactFraction ExactFraction::operator*(const ExactFraction &other) const
{
    return ExactFraction(m_numerator * other.m_numerator, m_denominator * other.m_denominator);
}

ExactFraction::Nearest ExactFraction::nearest(Halves halves) const
{
    const BigInteger::Division floor = m_numerator.dividedBy(m_denominator);
    // Twice the remainder against the denominator tells above, at or below one half.
    const BigInteger twice = floor.remainder + floor.remainder;
    const auto half = twice <=> m_denominator;
    Nearest result;
    result.whole = floor.quotient;
    BigInteger off = floor.remainder;  // this - whole, times the denominator
    // AwayFromZero: the floor of a negative half is already the farther whole, so only
    // non-negative ones go up; -2.5 stays at -3.
    const bool up = halves == Halves::ToEven ? floor.quotient % 2 != 0 : !m_numerator.isNegative();
    if (half > 0 || (half == 0 && up)) {
        result.whole += 1;
        off = floor.remainder - m_denominator;
    }
    result.side = off.isZero() ? 0 : (off.isNegative() ? -1 : 1);
    const BigInteger magnitude = off.isNegative() ? -off : off;
    // 7/4: floor 1 rest 3 is above half, so whole 2, off -1, side -1, lost 10^18 / 4 =
    // 250000000000000000.
    result.lost = (magnitude * BigInteger(widedecimal::powerOfTen(18))).dividedBy(m_denominator).quotient;
    return result;
}

}  // namespace tiz::core
