/*
 * Builds a qbXML request in one DOM document: the constructor lays down QBXML, QBXMLMsgsRq and a
 * single request element, the append methods hang named elements and text under any element of
 * that document, and body() serialises the whole.
 */
#include "exchange/processor/qbxmlenvelope.h"

namespace qb {

QbXmlEnvelope::QbXmlEnvelope(const QString &requestElement, const QString &onError)
{
    QDomElement root = m_document.createElement(QStringLiteral("QBXML"));
    m_document.appendChild(root);
    QDomElement messages = m_document.createElement(QStringLiteral("QBXMLMsgsRq"));
    messages.setAttribute(QStringLiteral("onError"), onError);
    root.appendChild(messages);
    m_request = m_document.createElement(requestElement);
    messages.appendChild(m_request);
}

QDomElement QbXmlEnvelope::appendElement(QDomElement parent, const QString &name)
{
    QDomElement element = m_document.createElement(name);
    parent.appendChild(element);
    return element;
}

QDomElement QbXmlEnvelope::appendText(QDomElement parent, const QString &name, const QString &text)
{
    QDomElement element = appendElement(parent, name);
    element.appendChild(m_document.createTextNode(text));
    return element;
}

QString QbXmlEnvelope::body() const
{
    // An indent of -1 puts the text on one line, with no whitespace between elements.
    return m_document.toString(-1);
}

} // namespace qb
