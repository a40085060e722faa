#include "core/values/decimals/decimalnumber.h"

#include "core/values/decimals/widedecimal.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

namespace tiz::core {

using widedecimal::Wide;

namespace {

    constexpr int kMaxWholeDigits = 18;

    // Parses "[+-]digits[.digits]" keeping at most `maxScale` places, the
    // first dropped digit deciding the rounding (half away from zero).
    std::optional<DecimalNumber> parseAscii(std::string_view text, int maxScale)
    {
        std::size_t at = 0;
        bool negative = false;
        // Only a leading sign is accepted; a sign anywhere else fails the digit test.
        if (at < text.size() && (text[at] == '-' || text[at] == '+'))
            negative = text[at++] == '-';
        Wide mantissa = 0;
        int scale = 0;
        int wholeDigits = 0;
        bool digits = false, point = false, roundUp = false, dropping = false;
        for (; at < text.size(); ++at) {
            const char c = text[at];
            // Only the first point is a separator, and a second one fails as a non-digit. ".25"
            // and "5." both parse, but "." alone sets no digit and fails.
            if (c == '.' && !point) {
                point = true;
                continue;
            }
            if (c < '0' || c > '9')
                return std::nullopt;
            digits = true;
            if (!point) {
                // Leading zeros are not counted toward the limit, so "0007" counts one whole
                // digit.
                if (mantissa != 0 || c != '0')
                    ++wholeDigits;
                if (wholeDigits > kMaxWholeDigits)
                    return std::nullopt;
            } else if (scale == maxScale) {
                // Digits past maxScale are consumed but not added, and only the first of them
                // decides the rounding: 0.1249 at 2 places drops 4 and stays 0.12, whatever
                // follows.
                if (!dropping)
                    roundUp = c >= '5';
                dropping = true;
                continue;
            } else {
                ++scale;
            }
            mantissa = mantissa * 10 + (c - '0');
        }
        if (!digits)
            return std::nullopt;
        // The magnitude is incremented before the sign is applied, so halves go away from zero:
        // -0.125 at 2 places becomes 13 and then -0.13.
        if (roundUp)
            ++mantissa;
        // Stripping makes 1.50 and 1.5 both mantissa 15 at scale 1. A carrying increment collapses
        // too: 0.995 at 2 places becomes 100 at scale 2, then 1 at scale 0.
        while (scale > 0 && mantissa % 10 == 0) {
            mantissa /= 10;
            --scale;
        }
        return DecimalNumber(std::int64_t(negative ? -mantissa : mantissa), scale);
    }

}  // namespace

DecimalNumber::DecimalNumber(std::int64_t mantissa, int scale) : m_mantissa(mantissa), m_scale(scale) {}

DecimalNumber DecimalNumber::fromDouble(double value)
{
    // NaN and both signed zeros give the default value, mantissa 0 at scale 0.
    if (std::isnan(value) || value == 0)
        return {};
    // Infinities and magnitudes at or past 10^18 are clamped to ±10^18, so the mantissa stays
    // within int64.
    constexpr std::int64_t limit = 1000000000000000000;
    if (!std::isfinite(value) || std::fabs(value) >= double(limit))
        return DecimalNumber(value < 0 ? -limit : limit, 0);
    // The shortest text that reads back as this double is the decimal the
    // user wrote; a value below 10^18 needs at most ~1100 characters.
    char text[1200];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    // Twelve places are kept, so a double such as 1e-13 drops its only nonzero digit and becomes
    // 0.
    const auto parsed = parseAscii(std::string_view(text, std::size_t(written.ptr - text)), kMaxScale);
    return parsed.value_or(DecimalNumber());
}

std::optional<DecimalNumber> DecimalNumber::fromText(QStringView text, int maxScale)
{
    // A negative maxScale acts as 0. Trimming removes surrounding whitespace only, so grouping
    // separators still fail the parse.
    return parseAscii(text.trimmed().toLatin1().toStdString(), maxScale < 0 ? 0 : maxScale);
}

double DecimalNumber::toDouble() const
{
    // Both exact as doubles: the quotient is the double nearest the decimal.
    if (std::llabs(m_mantissa) <= (std::int64_t(1) << 53) && m_scale <= 22)
        return double(m_mantissa) / double(widedecimal::powerOfTen(m_scale));
    // Larger mantissas or scales are written out as text and read back by strtod, which gives the
    // double nearest that text.
    return std::strtod(toText().toLatin1().constData(), nullptr);
}

QString DecimalNumber::toText() const
{
    const std::string digits = widedecimal::writtenDecimal(m_mantissa, m_scale);
    return QString::fromLatin1(digits.data(), qsizetype(digits.size()));
}

}  // namespace tiz::core
