#pragma once

#include <QDomElement>
#include <QString>

namespace tiz::test {

// QuickBooks' limits on the values of a request, written from the published
// qbXML definitions as compact tables: the longest text of an element, the
// smallest (and largest) whole number, and the qbXML version that first
// holds a request.
class QbPeerLimits
{
public:
    // The first text below entity (its addresses and other blocks included)
    // longer than its element allows: "" when all fit, else the element's
    // name, with the text in *text.
    static QString tooLong(const QDomElement &entity, QString *text);
    // What is wrong with a number out of its element's range; "" when it is
    // in range or the element has none.
    static QString outOfRange(const QDomElement &element);
    // Whether qbXML version (such as "2.0") holds the request element ("InvoiceModRq").
    static bool inVersion(const QString &version, const QString &request);
    // What is wrong with the iterator attributes of a query in qbXML version;
    // "" when it has none or they are allowed. Iterators came with qbXML 5.0,
    // for the queries of the long lists and of transactions.
    static QString iteratorRefusal(const QString &version, const QDomElement &request);
};

} // namespace tiz::test
