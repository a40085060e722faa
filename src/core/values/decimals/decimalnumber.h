#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace tiz::core {

// An exact decimal number, mantissa × 10^-scale: a quantity, a price or a
// percentage as the user wrote it. A stored double stands for the shortest
// decimal that reads back as it (0.145 is 0.145, not its binary expansion).
class DecimalNumber
{
public:
    // Places kept from a double or text; more are rounded half away from zero.
    static constexpr int kMaxScale = 12;

    constexpr DecimalNumber() = default;
    DecimalNumber(std::int64_t mantissa, int scale);

    static DecimalNumber fromInteger(std::int64_t whole) { return DecimalNumber(whole, 0); }
    // NaN is 0; an infinity or a magnitude past 10^18 is held at ±10^18.
    static DecimalNumber fromDouble(double value);
    // "-12.5", "3", ".25": an optional sign, digits and a point, places past
    // `maxScale` rounded half away from zero; nullopt for anything else.
    static std::optional<DecimalNumber> fromText(QStringView text, int maxScale = kMaxScale);

    std::int64_t mantissa() const { return m_mantissa; }
    int scale() const { return m_scale; }
    bool isZero() const { return m_mantissa == 0; }
    double toDouble() const;
    QString toText() const;

private:
    std::int64_t m_mantissa = 0;
    int m_scale = 0;
};

}  // namespace tiz::core
