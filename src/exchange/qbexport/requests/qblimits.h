#pragma once

#include <QDomElement>
#include <QString>
#include <QStringView>

namespace qb {

// What QuickBooks accepts of the requests this program sends: the longest
// text of each element (longer optional texts are cut, as QuickBooks itself
// cuts them; a longer entry name is refused before anything is sent) and
// the qbXML version that first holds a request.
class QbLimits
{
public:
    // The most characters QuickBooks takes in element inside aggregate
    // ("Name" in "CustomerAdd", "City" in "BillAddress"); 0 for no limit.
    static int maxLength(QStringView aggregate, QStringView element);
    // Cuts every text below entity (addresses and other blocks included)
    // to its limit, except the entity's own Name.
    static void cutTexts(QDomElement entity);
    // The limit the entity's Name goes over; 0 when it fits.
    static int nameOverLimit(const QDomElement &entity);
    // The text cut to the element's limit.
    static QString cut(QStringView aggregate, QStringView element, const QString &text);

    // The first qbXML version holding the request ("InvoiceMod" -> "3.0").
    static QString firstVersion(QStringView request);
    // Whether QuickBooks speaking qbXML version (such as "2.0") knows the request.
    static bool supports(const QString &version, QStringView request);
    // What the run reports for a request the version lacks.
    static QString tooOld(const QString &version, QStringView request);
};

} // namespace qb
