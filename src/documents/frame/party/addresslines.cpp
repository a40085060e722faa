/*
 * Joins address parts by plain concatenation; blank parts are never dropped and the output is not
 * trimmed.
 */
#include "documents/frame/party/addresslines.h"

namespace tiz::documents {

QString addressLine4(const QString &line4, const QString &city)
{
    const bool both = !line4.trimmed().isEmpty() && !city.trimmed().isEmpty();
    // "12 Main St" and "Springfield" give "12 Main St, Springfield"; with a blank city the street
    // line is returned as is.
    return line4 + (both ? QStringLiteral(", ") : QString()) + city;
}

QString addressLine5(const QString &state, const QString &country, const QString &postalCode)
{
    return state + QLatin1Char(' ') + country + QLatin1Char(' ') + postalCode;
}

}  // namespace tiz::documents
