#include "platform/text/decimalrounding.h"

#include <QLocale>
#include <QString>
#include <cmath>
#include <iterator>

namespace tiz::text {

namespace {

    // The written decimal's digits, rounded there: exact, and slower.
    double roundedOnItsDigits(double number, int places);

}  // namespace

double roundedOnDecimalValue(double number, int places)
{
    if (!std::isfinite(number) || number == 0)
        return number;
    // Far from a half of the last place the double's own scaled value
    // rounds as its decimal does; only near one do the written digits decide.
    static constexpr double kScales[] = { 1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8 };
    if (places >= 0 && places < int(std::size(kScales))) {
        const double scale = kScales[places];
        const double scaled = number * scale;
        if (std::fabs(scaled) < 1e9) {
            const double fraction = std::fabs(scaled - std::trunc(scaled));
            if (std::fabs(fraction - 0.5) > 1e-6)
                return std::round(scaled) / scale;
        }
    }
    return roundedOnItsDigits(number, places);
}

namespace {

double roundedOnItsDigits(double number, int places)
{
    // "d.ddde±x": the digits and where the point stands among them.
    const QString text = QString::number(std::fabs(number), 'e', QLocale::FloatingPointShortest);
    const qsizetype exponentAt = text.indexOf(QLatin1Char('e'));
    QString digits = text.left(exponentAt);
    digits.remove(QLatin1Char('.'));
    const int pointAt = text.mid(exponentAt + 1).toInt() + 1;
    const qsizetype keep = qsizetype(pointAt) + places;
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
    const double rounded = QStringLiteral("%1e%2").arg(kept).arg(-places).toDouble();
    return number < 0 ? -rounded : rounded;
}

}  // namespace

}  // namespace tiz::text
