#pragma once

#include "core/values/decimals/decimalnumber.h"

#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>

namespace tiz::core {

// An amount of money, exact: a signed count of 1/10,000, the scale money is
// stored at. Products and percentages are computed exactly and rounded once,
// half away from zero on the decimal value, to the places asked for; never
// from a binary expansion and never twice.
class Money
{
public:
    static constexpr int kDecimals = 4;
    static constexpr std::int64_t kUnitsPerWhole = 10000;

    constexpr Money() = default;

    static constexpr Money fromUnits(std::int64_t units) { return Money(units); }
    static Money fromInteger(std::int64_t whole);
    // A stored amount: the nearest 1/10,000 of the decimal the double stands
    // for (halves away from zero). NaN is 0, an infinity is held at the limit.
    static Money fromDouble(double stored);
    // An exact decimal taken to 1/10,000.
    static Money fromDecimal(const DecimalNumber &value);
    // "-12.345": an optional sign, digits and a point (no grouping); places
    // past four are rounded half away from zero. nullopt for anything else.
    static std::optional<Money> fromText(QStringView text);

    // a × b (quantity × price) rounded once to `decimals` places (0 to 4).
    static Money product(const DecimalNumber &a, const DecimalNumber &b, int decimals);
    // This × factor rounded once to `decimals` places.
    Money times(const DecimalNumber &factor, int decimals) const;
    // `percent` % of this, rounded once to `decimals` places.
    Money percent(const DecimalNumber &percent, int decimals) const;
    // This × part / whole rounded once to `decimals` places (a share in
    // proportion); 0 when `whole` is 0.
    Money proportion(Money part, Money whole, int decimals) const;
    // Half away from zero to `decimals` places (4 or more: unchanged).
    Money rounded(int decimals) const;

    constexpr std::int64_t units() const { return m_units; }
    constexpr bool isZero() const { return m_units == 0; }
    // The double nearest the decimal value: what a money column stores.
    double toDouble() const;
    DecimalNumber toDecimal() const { return DecimalNumber(m_units, kDecimals); }
    // Rounded to `decimals` places (0 to 4) and written with a point, no
    // grouping: "-1234.50". Zero has no sign.
    QString toText(int decimals) const;

    constexpr Money operator-() const { return Money(-m_units); }
    constexpr Money operator+(Money other) const { return Money(m_units + other.m_units); }
    constexpr Money operator-(Money other) const { return Money(m_units - other.m_units); }
    constexpr Money &operator+=(Money other)
    {
        m_units += other.m_units;
        return *this;
    }
    constexpr Money &operator-=(Money other)
    {
        m_units -= other.m_units;
        return *this;
    }
    constexpr auto operator<=>(const Money &) const = default;

private:
    constexpr explicit Money(std::int64_t units) : m_units(units) {}

    std::int64_t m_units = 0;
};

}  // namespace tiz::core
