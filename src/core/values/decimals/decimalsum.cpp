#include "core/values/decimals/decimalsum.h"

#include "platform/db/value.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tiz::core {

using widedecimal::Wide;

void DecimalSum::add(const DecimalNumber &value)
{
    m_sum += Wide(value.mantissa()) * widedecimal::powerOfTen(DecimalNumber::kMaxScale - value.scale());
}

void DecimalSum::add(const Value &value)
{
    if (value.kind() == Value::Kind::Integer)
        add(DecimalNumber::fromInteger(value.toInteger()));
    else if (value.kind() == Value::Kind::Double)
        addStored(value.toDouble());
}

// Money is stored at four places, so most numbers a report adds are found
// without writing the double out: below 10^8 two decimals of four places lie
// farther apart than a double's spacing, so the one whose nearest double this
// is, is the decimal it stands for.
void DecimalSum::addStored(double number)
{
    constexpr double kUnits = 10000;
    const double units = std::nearbyint(number * kUnits);
    if (std::fabs(units) < 1e12 && units / kUnits == number) {
        m_sum += Wide(std::int64_t(units)) * widedecimal::powerOfTen(DecimalNumber::kMaxScale - 4);
        return;
    }
    add(DecimalNumber::fromDouble(number));
}

double DecimalSum::rounded(int places) const
{
    const int kept = std::clamp(places, 0, DecimalNumber::kMaxScale);
    const Wide units = widedecimal::roundedToPlaces(m_sum, DecimalNumber::kMaxScale, kept);
    return DecimalNumber(widedecimal::saturated(units), kept).toDouble();
}

QString DecimalSum::toText() const
{
    Wide mantissa = m_sum;
    int scale = DecimalNumber::kMaxScale;
    while (scale > 0 && mantissa % 10 == 0) {
        mantissa /= 10;
        --scale;
    }
    const std::string digits = widedecimal::writtenDecimal(mantissa, scale);
    return QString::fromLatin1(digits.data(), qsizetype(digits.size()));
}

}  // namespace tiz::core
