#pragma once

#include <QDomElement>
#include <QString>

namespace tiz::test {

// The shapes QuickBooks accepts for the requests this program sends, written
// from the published qbXML operation definitions: for every aggregate its
// children in their required order. QuickBooks refuses a request with an
// unknown or misspelt element, or with elements out of that order, as a parse
// error of the whole text; the peer refuses it the same way.
class QbPeerSchema
{
public:
    // Empty when the request element (XxxRq) has an accepted shape, otherwise
    // what is wrong with it.
    static QString refusal(const QDomElement &request);
};

} // namespace tiz::test
