#pragma once

#include <QString>

namespace tiz::documents {

// Line 4 of an address block: the street line, ", " and the city, the
// comma only when both are non-blank.
QString addressLine4(const QString &line4, const QString &city);
// Line 5: state, country and postal code, one blank between each.
QString addressLine5(const QString &state, const QString &country, const QString &postalCode);

}  // namespace tiz::documents
