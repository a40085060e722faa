/*
 * Writes and reads SOAP 1.1 envelopes. Incoming calls go through SoapCallReader as a token stream
 * held to SoapLimits. Answers, faults and test calls are written by a QXmlStreamWriter into a byte
 * array: each starts with startEnvelope and ends with finish, which closes whatever is still open.
 * Reading answers back for tests builds a QDom tree through readDocument, and bodyOf then finds
 * the body.
 */
#include "exchange/webconnector/soapmessage.h"

#include "exchange/webconnector/soapcallreader.h"

#include <QDomDocument>
#include <QDomElement>
#include <QXmlStreamWriter>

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

    // Envelope and Body opened; the caller writes the body's content and
    // closes with finish(). Written by a stream writer: QDom's serializer
    // escapes a long text in time that grows with the square of its length.
    void startEnvelope(QXmlStreamWriter &writer)
    {
        writer.writeStartDocument(QStringLiteral("1.0"));
        // Declared before Envelope is started, so the declaration lands on Envelope; the fault's
        // "soap:Client" and "soap:Server" codes rely on this "soap" prefix.
        writer.writeNamespace(envelopeNamespace(), QStringLiteral("soap"));
        writer.writeStartElement(envelopeNamespace(), QStringLiteral("Envelope"));
        writer.writeStartElement(envelopeNamespace(), QStringLiteral("Body"));
    }

    // Envelope, Body, "<operation>Response" and "<operation>Result" opened.
    void startAnswer(QXmlStreamWriter &writer, const QString &operation)
    {
        startEnvelope(writer);
        // Declared on the Response element that follows, so Response, Result and any string
        // children are written without a prefix.
        writer.writeDefaultNamespace(serviceNamespace());
        writer.writeStartElement(serviceNamespace(), operation + QStringLiteral("Response"));
        writer.writeStartElement(serviceNamespace(), operation + QStringLiteral("Result"));
    }

    QByteArray finish(QXmlStreamWriter &writer, QByteArray &bytes)
    {
        writer.writeEndDocument(); // closes every open element
        // The writer was made on this same array, so once the document is ended the array holds
        // all of it.
        return bytes;
    }

    std::optional<QDomElement> bodyOf(const QDomDocument &document)
    {
        const QDomElement envelope = document.documentElement();
        // The namespace URI is only set because readDocument parses with namespace processing on;
        // an Envelope in any other namespace is rejected.
        if (envelope.localName() != u"Envelope" || envelope.namespaceURI() != envelopeNamespace())
            return std::nullopt;
        // The first Body in the envelope namespace wins, whatever elements come before it.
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
        // The `true` turns namespace processing on; on failure, line and column say where parsing
        // stopped.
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

std::optional<SoapCall> SoapCall::parse(
    const QByteArray &envelope, QString *problem, const SoapLimits &limits)
{
    SoapCallReader reader(envelope, limits);
    std::optional<SoapCall> call = reader.read();
    // The problem text is written only on failure and only when a pointer was given.
    if (!call && problem)
        *problem = reader.problem();
    return call;
}

std::optional<SoapCall> SoapCall::parseBeginning(const QByteArray &beginning, const SoapLimits &limits)
{
    SoapCallReader reader(beginning, limits);
    // The reader then accepts an envelope that ends early, once at least one element has started.
    // An envelope, a body and an operation must still have been seen, and no problem text is
    // returned.
    reader.setBeginningOnly(true);
    return reader.read();
}

namespace SoapReply {

    QByteArray text(const QString &operation, const QString &result)
    {
        QByteArray bytes;
        QXmlStreamWriter writer(&bytes);
        soapmessage_detail::startAnswer(writer, operation);
        writer.writeCharacters(result);
        return soapmessage_detail::finish(writer, bytes);
    }

    QByteArray number(const QString &operation, int result)
    {
        // For example, number("x", 3) gives <xResponse><xResult>3</xResult></xResponse> in the
        // body.
        return text(operation, QString::number(result));
    }

    QByteArray strings(const QString &operation, const QStringList &result)
    {
        QByteArray bytes;
        QXmlStreamWriter writer(&bytes);
        soapmessage_detail::startAnswer(writer, operation);
        for (const QString &value : result)
            writer.writeTextElement(soapmessage_detail::serviceNamespace(), QStringLiteral("string"), value);
        return soapmessage_detail::finish(writer, bytes);
    }

    QByteArray fault(const QString &message, bool client)
    {
        QByteArray bytes;
        QXmlStreamWriter writer(&bytes);
        soapmessage_detail::startEnvelope(writer);
        // Fault is in the envelope namespace, so the writer gives it the "soap" prefix.
        writer.writeStartElement(soapmessage_detail::envelopeNamespace(), QStringLiteral("Fault"));
        // SOAP 1.1 leaves faultcode and faultstring unqualified.
        writer.writeTextElement(QStringLiteral("faultcode"),
            client ? QStringLiteral("soap:Client") : QStringLiteral("soap:Server"));
        writer.writeTextElement(QStringLiteral("faultstring"), message);
        return soapmessage_detail::finish(writer, bytes);
    }

    QByteArray call(const QString &operation, const QList<std::pair<QString, QString>> &parameters)
    {
        QByteArray bytes;
        QXmlStreamWriter writer(&bytes);
        soapmessage_detail::startEnvelope(writer);
        writer.writeDefaultNamespace(soapmessage_detail::serviceNamespace());
        // The operation and parameter names go out as given; parameters keep their order, and a
        // repeated name is written twice.
        writer.writeStartElement(soapmessage_detail::serviceNamespace(), operation);
        for (const auto &[name, value] : parameters)
            writer.writeTextElement(soapmessage_detail::serviceNamespace(), name, value);
        return soapmessage_detail::finish(writer, bytes);
    }

    std::optional<QString> faultText(const QByteArray &envelope)
    {
        const std::optional<QDomDocument> document = soapmessage_detail::readDocument(envelope, nullptr);
        if (!document)
            return std::nullopt;
        const std::optional<QDomElement> body = soapmessage_detail::bodyOf(*document);
        if (!body)
            return std::nullopt;
        // Only the body's first element is checked, by local name alone, so a Fault in any
        // namespace counts.
        const QDomElement fault = body->firstChildElement();
        if (fault.localName() != u"Fault")
            return std::nullopt;
        // A fault without faultstring gives an empty text, not nothing.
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
        // The names are matched by local name only; the namespace is not checked.
        if (response.localName() != operation + QStringLiteral("Response"))
            return std::nullopt;
        const QDomElement result = response.firstChildElement();
        if (result.localName() != operation + QStringLiteral("Result"))
            return std::nullopt;
        QStringList values;
        QDomElement item = result.firstChildElement();
        // A Result with no child elements is one plain value: <xResult>3</xResult> gives {"3"},
        // and an empty Result gives one empty string.
        if (item.isNull())
            return QStringList { result.text() };
        // With child elements, each child's text is one entry, whatever the child is named.
        for (; !item.isNull(); item = item.nextSiblingElement())
            values << item.text();
        return values;
    }

} // namespace SoapReply

} // namespace qb::webconnector
