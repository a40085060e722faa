#include "platform/grid/numberpattern.h"

#include "platform/text/decimalrounding.h"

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
    QString text = locale.toString(tiz::text::roundedOnDecimalValue(number, m_maximumDecimals), 'f', m_maximumDecimals);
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
