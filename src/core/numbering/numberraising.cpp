#include "core/numbering/numberraising.h"

#include "core/values/fieldvalues.h"

#include <cmath>
#include <optional>

namespace tiz::numbering {

namespace {

const QString kFirstNumber = QStringLiteral("0000001");

// A whole number with leading zeros up to `width` digits; the sign stands
// before the zeros.
QString padded(long long number, int width)
{
    const QString digits = QString::number(number < 0 ? -number : number)
                               .rightJustified(width, QLatin1Char('0'));
    return number < 0 ? QLatin1Char('-') + digits : digits;
}

int trailingDigitCount(const QString &text)
{
    int count = 0;
    for (qsizetype i = text.size() - 1; i >= 0 && text.at(i).isDigit() && text.at(i).unicode() < 128; --i)
        ++count;
    return count;
}

// "INV-009" -> "INV-010", "A99" -> "A100": the trailing digits as one number.
QString carryTrailingDigits(const QString &text, int digitCount)
{
    const QString head = text.left(text.size() - digitCount);
    const QString digits = text.right(digitCount);
    QString result = digits;
    int i = result.size() - 1;
    for (; i >= 0; --i) {
        if (result.at(i) == QLatin1Char('9')) {
            result[i] = QLatin1Char('0');
        } else {
            result[i] = QChar(result.at(i).unicode() + 1);
            break;
        }
    }
    if (i < 0)
        result.prepend(QLatin1Char('1'));
    return head + result;
}

// Whole numbers up to here count on exactly in a double and a long long.
constexpr double kLargestExactWhole = 9007199254740991.0;  // 2^53 - 1

std::optional<long long> exactWhole(double number)
{
    if (!std::isfinite(number))
        return std::nullopt;
    const double rounded = std::round(number);
    if (std::fabs(rounded) >= kLargestExactWhole)
        return std::nullopt;
    return static_cast<long long>(rounded);
}

// The leading number of the text, rounded, when it can be counted on from.
std::optional<long long> roundedLeadingNumber(const QString &text)
{
    return exactWhole(Module1::LeadingNumber(text));
}

// Digits too many to count on as a number carry as text, so the successor of
// "99999999999999999999" is "100000000000000000000" and "1e300" (numeric,
// but with no exact successor) goes on as "1e301".
QString carryAsText(const QString &text)
{
    return carryTrailingDigits(text, trailingDigitCount(text));
}

// The last character raised by the rule of stored numbers; a character
// outside the basic plane (an emoji, two UTF-16 units) is replaced whole.
QString raiseLastCharacter(const QString &number)
{
    qsizetype width = 1;
    char32_t last = number.at(number.size() - 1).unicode();
    if (number.size() >= 2 && number.at(number.size() - 1).isLowSurrogate()
        && number.at(number.size() - 2).isHighSurrogate()) {
        width = 2;
        last = QChar::surrogateToUcs4(number.at(number.size() - 2), number.at(number.size() - 1));
    }
    const QChar next = (last < '0' || last > 125) ? QChar(u'0') : QChar(char16_t(last + 1));
    return number.left(number.size() - width) + next;
}

}  // namespace

QString successor(const QString &number)
{
    const tiz::Value value(number);
    if (Module1::IsNumeric(value)) {
        // A counter keeps the width of its own series: "0000041" gives
        // "0000042", "1003" (a series of four digits an import raised)
        // "1004"; a number of any other form ("12.5", "-3") takes seven.
        const QString trimmed = number.trimmed();
        const bool digitsOnly = !trimmed.isEmpty() && trailingDigitCount(trimmed) == trimmed.size();
        if (const auto whole = roundedLeadingNumber(number))
            return padded(*whole + 1, digitsOnly ? int(trimmed.size()) : 7);
        return carryAsText(number.trimmed());
    }
    if (number.trimmed().isEmpty())
        return kFirstNumber;
    if (const int digits = trailingDigitCount(number); digits > 0)
        return carryTrailingDigits(number, digits);
    return raiseLastCharacter(number);
}

std::optional<long long> paddedSearchStart(const QString &candidate)
{
    if (!Module1::IsNumeric(tiz::Value(candidate)))
        return 1;
    return exactWhole(Module1::NumOrZero(tiz::Value(candidate)));
}

QString paddedNumber(long long n)
{
    return padded(n, 7);
}

QString raisePadded(const QString &candidate, const IsUsed &isUsed)
{
    if (!isUsed(candidate))
        return candidate;
    const std::optional<long long> start = paddedSearchStart(candidate);
    if (!start) {
        // Too long to count on as a number: count on in its digits.
        QString next = candidate.trimmed();
        do {
            next = carryAsText(next);
        } while (isUsed(next));
        return next;
    }
    long long n = *start;
    QString next;
    // The candidate's own padded form is known to be used: not asked again.
    do {
        next = paddedNumber(n);
        ++n;
    } while (next == candidate || isUsed(next));
    return next;
}

QString raisePlain(const QString &candidate, const IsUsed &isUsed)
{
    if (!isUsed(candidate))
        return candidate;
    QString next = candidate;
    const bool numeric = Module1::IsNumeric(tiz::Value(candidate));
    if (!numeric && trailingDigitCount(candidate) == 0)
        next = QStringLiteral("1");
    do {
        const auto whole = Module1::IsNumeric(tiz::Value(next)) ? roundedLeadingNumber(next) : std::nullopt;
        // Past a collision the number goes on as a plain decimal without
        // leading zeros: "0000005" taken gives "6".
        if (whole)
            next = QString::number(*whole + 1);
        else
            next = carryAsText(next);
    } while (isUsed(next));
    return next;
}

QString prefixedNumber(const QString &prefix, long long n)
{
    return prefix + padded(n, 6);
}

QString raisePrefixed(const QString &prefix, const QString &lastNumber, const IsUsed &isUsed)
{
    // A newest number too long to follow: the lowest free one is taken.
    long long n = roundedLeadingNumber(lastNumber).value_or(0);
    QString candidate = prefixedNumber(prefix, n + 1);
    if (!isUsed(candidate))
        return candidate;
    n = 0;
    do {
        ++n;
        candidate = prefixedNumber(prefix, n);
    } while (isUsed(candidate));
    return candidate;
}

QString raiseFromRandomStart(const QString &candidate, const IsUsed &isUsed,
                             const std::function<int()> &randomStart)
{
    if (!isUsed(candidate))
        return candidate;
    long long n = randomStart();
    QString next;
    do {
        ++n;
        next = QString::number(n);
    } while (isUsed(next));
    return next;
}

}  // namespace tiz::numbering
