/*
 * Writes a stored double as the shortest decimal it stands for, with no sign on zero. When
 * minimumPlaces is positive, it adds a point if there is none and pads with zeros up to that many
 * places, never cutting places the figure already has.
 */
#include "core/values/decimals/figureatownplaces.h"

#include "core/values/decimals/decimalnumber.h"

namespace tiz::core {

QString figureAtOwnPlaces(double value, int minimumPlaces)
{
    // The shortest decimal the stored double stands for.
    QString text = DecimalNumber::fromDouble(value).toText();
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    if (minimumPlaces <= 0)
        return text;
    qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0) {
        text += QLatin1Char('.');
        point = text.size() - 1;
    }
    // Counts the digits after the point: "3.5" at a minimum of 2 gets one zero and reads "3.50".
    const qsizetype places = text.size() - point - 1;
    if (places < minimumPlaces)
        text += QString(minimumPlaces - places, QLatin1Char('0'));
    return text;
}

}  // namespace tiz::core
