#include "exchange/webconnector/soapmessage.h"

#include <QDomDocument>
#include <QDomElement>

namespace qb::webconnector {

namespace soapmessage_detail {

    QString envelopeNamespace()
    {
        return QString::fromLatin1(SoapReply::kEnvelopeNamespace);
    }

    QString serviceNamespace()
    {
        return QString::fromLatin1(SoapReply::kServiceNamespace);
    }

    // The first child element, skipping text and comments.
    QDomElement firstElement(const QDomNode &parent)
    {
        return parent.firstChildElement();
    }

    // A document with Envelope and Body; the body is returned through `body`.
    QDomDocument newEnvelope(QDomElement &body)
    {
        QDomDocument document;
        document.appendChild(document.createProcessingInstruction(
            QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"utf-8\"")));
        QDomElement envelope
            = document.createElementNS(envelopeNamespace(), QStringLiteral("soap:Envelope"));
        document.appendChild(envelope);
        body = document.createElementNS(envelopeNamespace(), QStringLiteral("soap:Body"));
        envelope.appendChild(body);
        return document;
    }

    // Envelope, Body and "<operation>Response"; the result element is returned.
    QDomDocument newAnswer(const QString &operation, QDomElement &result)
    {
        QDomElement body;
        QDomDocument document = newEnvelope(body);
        QDomElement response
            = document.createElementNS(serviceNamespace(), operation + QStringLiteral("Response"));
        body.appendChild(response);
        result = document.createElementNS(serviceNamespace(), operation + QStringLiteral("Result"));
        response.appendChild(result);
        return document;
    }

    QByteArray bytes(const QDomDocument &document)
    {
        return document.toByteArray(-1);
    }

    std::optional<QDomElement> bodyOf(const QDomDocument &document)
    {
        const QDomElement envelope = document.documentElement();
        if (envelope.localName() != u"Envelope" || envelope.namespaceURI() != envelopeNamespace())
            return std::nullopt;
        for (QDomElement child = envelope.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            if (child.localName() == u"Body" && child.namespaceURI() == envelopeNamespace())
                return child;
        }
        return std::nullopt;
    }

    std::optional<QDomDocument> readDocument(const QByteArray &envelope, QString *problem)
    {
        QDomDocument document;
        QString error;
        int line = 0;
        int column = 0;
        if (!document.setContent(envelope, true, &error, &line, &column)) {
            if (problem)
                *problem = QStringLiteral("The envelope is not XML (line %1, column %2: %3).")
                               .arg(line)
                               .arg(column)
                               .arg(error);
            return std::nullopt;
        }
        // SOAP forbids a document type; refusing it keeps entities out.
        if (!document.doctype().isNull() && !document.doctype().name().isEmpty()) {
            if (problem)
                *problem = QStringLiteral("The envelope carries a document type.");
            return std::nullopt;
        }
        return document;
    }

} // namespace soapmessage_detail

std::optional<SoapCall> SoapCall::parse(const QByteArray &envelope, QString *problem)
{
    using namespace soapmessage_detail;
    const std::optional<QDomDocument> document = readDocument(envelope, problem);
    if (!document)
        return std::nullopt;
    const std::optional<QDomElement> body = bodyOf(*document);
    if (!body) {
        if (problem)
            *problem = QStringLiteral("The document is not a SOAP 1.1 envelope with a body.");
        return std::nullopt;
    }
    const QDomElement operation = firstElement(*body);
    if (operation.isNull()) {
        if (problem)
            *problem = QStringLiteral("The envelope's body names no operation.");
        return std::nullopt;
    }
    SoapCall call;
    call.operation = operation.localName();
    for (QDomElement parameter = operation.firstChildElement(); !parameter.isNull();
         parameter = parameter.nextSiblingElement())
        call.parameters.insert(parameter.localName(), parameter.text());
    return call;
}

namespace SoapReply {

    QByteArray text(const QString &operation, const QString &result)
    {
        QDomElement element;
        QDomDocument document = soapmessage_detail::newAnswer(operation, element);
        element.appendChild(document.createTextNode(result));
        return soapmessage_detail::bytes(document);
    }

    QByteArray number(const QString &operation, int result)
    {
        return text(operation, QString::number(result));
    }

    QByteArray strings(const QString &operation, const QStringList &result)
    {
        QDomElement element;
        QDomDocument document = soapmessage_detail::newAnswer(operation, element);
        for (const QString &value : result) {
            QDomElement item = document.createElementNS(
                soapmessage_detail::serviceNamespace(), QStringLiteral("string"));
            item.appendChild(document.createTextNode(value));
            element.appendChild(item);
        }
        return soapmessage_detail::bytes(document);
    }

    QByteArray fault(const QString &message, bool client)
    {
        QDomElement body;
        QDomDocument document = soapmessage_detail::newEnvelope(body);
        QDomElement fault = document.createElementNS(
            soapmessage_detail::envelopeNamespace(), QStringLiteral("soap:Fault"));
        body.appendChild(fault);
        // SOAP 1.1 leaves faultcode and faultstring unqualified.
        QDomElement code = document.createElement(QStringLiteral("faultcode"));
        code.appendChild(
            document.createTextNode(client ? QStringLiteral("soap:Client") : QStringLiteral("soap:Server")));
        fault.appendChild(code);
        QDomElement text = document.createElement(QStringLiteral("faultstring"));
        text.appendChild(document.createTextNode(message));
        fault.appendChild(text);
        return soapmessage_detail::bytes(document);
    }

    std::optional<QString> faultText(const QByteArray &envelope)
    {
        const std::optional<QDomDocument> document = soapmessage_detail::readDocument(envelope, nullptr);
        if (!document)
            return std::nullopt;
        const std::optional<QDomElement> body = soapmessage_detail::bodyOf(*document);
        if (!body)
            return std::nullopt;
        const QDomElement fault = body->firstChildElement();
        if (fault.localName() != u"Fault")
            return std::nullopt;
        return fault.firstChildElement(QStringLiteral("faultstring")).text();
    }

    std::optional<QStringList> results(const QByteArray &envelope, const QString &operation)
    {
        const std::optional<QDomDocument> document = soapmessage_detail::readDocument(envelope, nullptr);
        if (!document)
            return std::nullopt;
        const std::optional<QDomElement> body = soapmessage_detail::bodyOf(*document);
        if (!body)
            return std::nullopt;
        const QDomElement response = body->firstChildElement();
        if (response.localName() != operation + QStringLiteral("Response"))
            return std::nullopt;
        const QDomElement result = response.firstChildElement();
        if (result.localName() != operation + QStringLiteral("Result"))
            return std::nullopt;
        QStringList values;
        QDomElement item = result.firstChildElement();
        if (item.isNull())
            return QStringList { result.text() };
        for (; !item.isNull(); item = item.nextSiblingElement())
            values << item.text();
        return values;
    }

} // namespace SoapReply

} // namespace qb::webconnector
