#include "core/numbering/numberraising.h"

#include "core/values/fieldvalues.h"

#include <cmath>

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

long long roundedLeadingNumber(const QString &text)
{
    return std::llround(Module1::LeadingNumber(text));
}

}  // namespace

QString successor(const QString &number)
{
    const tiz::Value value(number);
    if (Module1::IsNumeric(value))
        return padded(roundedLeadingNumber(number) + 1, 7);
    if (number.trimmed().isEmpty())
        return kFirstNumber;
    if (const int digits = trailingDigitCount(number); digits > 0)
        return carryTrailingDigits(number, digits);
    const ushort last = number.at(number.size() - 1).unicode();
    const QChar next = (last < '0' || last > 125) ? QChar(u'0') : QChar(last + 1);
    return number.left(number.size() - 1) + next;
}

QString raisePadded(const QString &candidate, const IsUsed &isUsed)
{
    if (!isUsed(candidate))
        return candidate;
    long long n = Module1::IsNumeric(tiz::Value(candidate)) ? std::llround(Module1::NumOrZero(tiz::Value(candidate))) : 1;
    QString next;
    do {
        next = padded(n, 7);
        ++n;
    } while (isUsed(next));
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
        if (Module1::IsNumeric(tiz::Value(next)))
            next = padded(roundedLeadingNumber(next) + 1, next.trimmed().startsWith(QLatin1Char('0')) ? next.trimmed().size() : 1);
        else
            next = carryTrailingDigits(next, trailingDigitCount(next));
    } while (isUsed(next));
    return next;
}

QString raisePrefixed(const QString &prefix, const QString &lastNumber, const IsUsed &isUsed)
{
    long long n = roundedLeadingNumber(lastNumber);
    QString candidate = prefix + padded(n + 1, 6);
    if (!isUsed(candidate))
        return candidate;
    n = 0;
    do {
        ++n;
        candidate = prefix + padded(n, 6);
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
