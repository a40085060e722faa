#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>

namespace qb {

// The body every request shares: QBXML holding QBXMLMsgsRq (with its onError
// attribute) holding exactly one request element. Values go in through the
// DOM, which escapes what XML reserves.
class QbXmlEnvelope
{
public:
    QbXmlEnvelope(const QString &requestElement, const QString &onError);

    QDomElement request() const { return m_request; }
    // Appends <name>text</name> to a parent and returns it.
    QDomElement appendText(QDomElement parent, const QString &name, const QString &text);
    QDomElement appendElement(QDomElement parent, const QString &name);
    // The serialised body, without declaration or line breaks.
    QString body() const;

private:
    QDomDocument m_document;
    QDomElement m_request;
};

} // namespace qb
