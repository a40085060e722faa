/*
 * Turns loosely typed field values into text or numbers without ever failing: the Field* helpers
 * and NullToZero swap a missing value for a fallback, IsNumeric decides what counts as a number,
 * and NumOrZero and ValOrZero read it. Texts are judged with the user's locale through
 * localeNumber, but LeadingNumber reads only the point form, so ValOrZero uses the locale test as
 * its gate and then reads the digits the point way.
 */
#include "core/values/fieldvalues.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace Module1 {

namespace {

bool isBlankText(const tiz::Value &value)
{
    return value.isText() && value.toText().trimmed().isEmpty();
}

// Trims first so surrounding blanks pass; the empty text, infinities and NaN give no number, so ""
// fails the numeric test even though the Empty kind passes it.
std::optional<double> localeNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double number = QLocale().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

}  // namespace

tiz::Value FieldText(const tiz::Value &value)
{
    if (value.isEmptyOrNull() || isBlankText(value))
        return QString();
    return value;
}

tiz::Value FieldNum(const tiz::Value &value)
{
    if (value.isEmptyOrNull() || isBlankText(value))
        return QStringLiteral("0");
    return value;
}

tiz::Value FieldDate(const tiz::Value &value)
{
    if (value.isEmptyOrNull())
        return QString();
    return value;
}

tiz::Value NullToZero(const tiz::Value &value)
{
    if (value.isEmptyOrNull())
        return 0;
    return value;
}

bool IsNumeric(const tiz::Value &value)
{
    switch (value.kind()) {
    case tiz::Value::Kind::Empty:
    case tiz::Value::Kind::Integer:
    case tiz::Value::Kind::Double:
    case tiz::Value::Kind::Bool:
        return true;
    case tiz::Value::Kind::Text:
        return localeNumber(value.toText()).has_value();
    default:
        return false;
    }
}

double NumOrZero(const tiz::Value &value)
{
    // Text is read once: its reading is also the test of whether it is a number.
    if (value.isText())
        return localeNumber(value.toText()).value_or(0);
    if (!IsNumeric(value))
        return 0;
    return value.toDouble();
}

// A Bool is converted directly; every other value that passes is read back from its text form, so
// its reading ends where LeadingNumber stops.
double ValOrZero(const tiz::Value &value)
{
    if (value.isNull() || !IsNumeric(value))
        return 0;
    if (value.isBool())
        return value.toDouble();
    return LeadingNumber(value.toText());
}

// In a locale with the comma as decimal separator, "12,5" becomes "12.5" in both the caller's text
// and the result; only the last comma changes.
QString CommaToPoint(QString &text)
{
    if (!IsNumeric(tiz::Value(text)))
        return QStringLiteral("0");
    const qsizetype comma = text.lastIndexOf(QLatin1Char(','));
    if (comma >= 0)
        text[comma] = QLatin1Char('.');
    return text;
}

// Builds the longest readable prefix in `digits` and reads it with the C locale. Blanks are
// skipped anywhere, so "1 000" gives 1000. For "2.5e-3x", '2' moves Sign to Whole, '.' moves to
// Fraction, 'e' (a digit already seen) moves to ExponentSign, '-' follows the 'e', '3' moves to
// Exponent, and 'x' stops the scan: 0.0025.
double LeadingNumber(const QString &text)
{
    QString digits;
    enum class Part { Sign, Whole, Fraction, ExponentSign, Exponent } part = Part::Sign;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')
            || c == QLatin1Char('\r'))
            continue;
        if (part == Part::Sign && (c == QLatin1Char('+') || c == QLatin1Char('-'))) {
            digits += c;
            part = Part::Whole;
        } else if (isDigit(c) && part != Part::ExponentSign) {
            digits += c;
            if (part == Part::Sign)
                part = Part::Whole;
        } else if (isDigit(c)) {
            digits += c;
            part = Part::Exponent;
        } else if (c == QLatin1Char('.') && (part == Part::Sign || part == Part::Whole)) {
            digits += c;
            part = Part::Fraction;
        } else if ((c == QLatin1Char('e') || c == QLatin1Char('E'))
                   && (part == Part::Whole || part == Part::Fraction)
                   && std::any_of(digits.cbegin(), digits.cend(), isDigit)) {
            digits += QLatin1Char('e');
            part = Part::ExponentSign;
        } else if (part == Part::ExponentSign
                   && (c == QLatin1Char('+') || c == QLatin1Char('-'))
                   && digits.endsWith(QLatin1Char('e'))) {
            digits += c;
        } else {
            break;
        }
    }
    // An exponent without digits does not count.
    while (!digits.isEmpty() && !isDigit(digits.back()) && digits.back() != QLatin1Char('.'))
        digits.chop(1);
    bool ok = false;
    const double number = QLocale::c().toDouble(digits, &ok);
    return ok && std::isfinite(number) ? number : 0;
}

}  // namespace Module1
