#include "platform/grid/numberpattern.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace tiz::grid {

NumberPattern::NumberPattern(const QString &pattern)
{
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? pattern : pattern.left(point);
    const QString fraction = point < 0 ? QString() : pattern.mid(point + 1);
    m_grouping = whole.contains(QLatin1Char(','));
    m_minimumIntegerDigits = static_cast<int>(whole.count(QLatin1Char('0')));
    m_minimumDecimals = static_cast<int>(fraction.count(QLatin1Char('0')));
    m_maximumDecimals = m_minimumDecimals + static_cast<int>(fraction.count(QLatin1Char('#')));
}

namespace {

    // The number as the decimal it was written as (the shortest one that
    // reads back as the same double), rounded half away from zero to
    // `decimals` places: 1.015 is 1.02, though its double lies just below.
    double roundedOnItsDecimalValue(double number, int decimals)
    {
        if (!std::isfinite(number) || number == 0)
            return number;
        // "d.ddde±x": the digits and where the point stands among them.
        const QString text = QString::number(std::fabs(number), 'e', QLocale::FloatingPointShortest);
        const qsizetype exponentAt = text.indexOf(QLatin1Char('e'));
        QString digits = text.left(exponentAt);
        digits.remove(QLatin1Char('.'));
        const int pointAt = text.mid(exponentAt + 1).toInt() + 1;
        const qsizetype keep = qsizetype(pointAt) + decimals;
        if (keep >= digits.size())
            return number;
        if (keep < 0)
            return 0.0;
        QString kept = digits.left(keep);
        if (digits.at(keep) >= QLatin1Char('5')) {
            qsizetype at = kept.size() - 1;
            while (at >= 0 && kept.at(at) == QLatin1Char('9'))
                kept[at--] = QLatin1Char('0');
            if (at < 0)
                kept.prepend(QLatin1Char('1'));
            else
                kept[at] = QChar(kept.at(at).unicode() + 1);
        }
        if (kept.isEmpty())
            return 0.0;
        const double rounded = QStringLiteral("%1e%2").arg(kept).arg(-decimals).toDouble();
        return number < 0 ? -rounded : rounded;
    }

}  // namespace

QLocale NumberPattern::locale() const
{
    QLocale locale;
    locale.setNumberOptions(m_grouping ? QLocale::NumberOptions() : QLocale::OmitGroupSeparator);
    return locale;
}

QString NumberPattern::format(double number) const
{
    return format(number, locale());
}

QString NumberPattern::format(double number, const QLocale &locale) const
{
    // The locale would round the double's binary expansion.
    QString text = locale.toString(roundedOnItsDecimalValue(number, m_maximumDecimals), 'f', m_maximumDecimals);
    if (m_maximumDecimals > m_minimumDecimals) {
        // Optional decimals: drop trailing zeros down to the required ones.
        const QChar point = locale.decimalPoint().at(0);
        const qsizetype at = text.indexOf(point);
        if (at >= 0) {
            qsizetype keep = text.size();
            while (keep > at + 1 + m_minimumDecimals && text.at(keep - 1) == QLatin1Char('0'))
                --keep;
            if (keep == at + 1)
                --keep;  // no decimals left: no point either
            text.truncate(keep);
        }
    }
    if (m_minimumIntegerDigits == 0) {
        // "#.##" writes .5 for 0.5: no digit is required before the point.
        const QString zeroPoint = QLatin1Char('0') + locale.decimalPoint();
        if (text.startsWith(zeroPoint))
            text.remove(0, 1);
        else if (text.startsWith(QLatin1Char('-') + zeroPoint))
            text.remove(1, 1);
        else if (text == QLatin1String("0"))
            text.clear();
    }
    // A negative number that rounds to zero is shown without its sign.
    if (text.startsWith(QLatin1Char('-'))
        && std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit() && c != QLatin1Char('0'); }))
        text.remove(0, 1);
    return text;
}

}  // namespace tiz::grid
