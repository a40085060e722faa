#include "exchange/webconnector/soapcallreader.h"

#include "exchange/webconnector/guards/markupscan.h"

namespace qb::webconnector {

namespace soapcallreader_detail {

    bool isSoap(const QXmlStreamReader &reader, QStringView localName)
    {
        return reader.name() == localName
            && reader.namespaceUri() == QLatin1String(SoapReply::kEnvelopeNamespace);
    }

} // namespace soapcallreader_detail

SoapCallReader::SoapCallReader(const QByteArray &envelope, const SoapLimits &limits)
    : m_envelope(envelope)
    , m_limits(limits)
{
}

std::optional<SoapCall> SoapCallReader::read()
{
    // Qt's reader takes a whole start tag in at once, in time that grows with
    // the square of its attributes, and any one piece of markup in time that
    // grows with the square of its length: measure them before it sees them.
    const MarkupScan::Measures measures = MarkupScan::measure(m_envelope);
    if (measures.mostAttributes > m_limits.maxAttributesPerElement) {
        fail(QStringLiteral("An element of the envelope carries more than %1 attributes.")
                 .arg(m_limits.maxAttributesPerElement));
        return std::nullopt;
    }
    if (measures.longestMarkup > m_limits.maxMarkupBytes) {
        fail(QStringLiteral("A tag, comment, CDATA section or processing instruction of the envelope is "
                            "longer than %1 bytes.")
                 .arg(m_limits.maxMarkupBytes));
        return std::nullopt;
    }
    m_reader.setNamespaceProcessing(true);
    // Fed in pieces: Qt's reader takes a long text given whole many times
    // more slowly than the same text given piece by piece.
    constexpr qsizetype kPiece = 64 * 1024;
    qsizetype fed = 0;
    while (true) {
        const QXmlStreamReader::TokenType token = m_reader.readNext();
        if (m_reader.hasError()) {
            if (m_reader.error() == QXmlStreamReader::PrematureEndOfDocumentError && fed < m_envelope.size()) {
                m_reader.addData(m_envelope.mid(fed, kPiece));
                fed += kPiece;
                continue;
            }
            break;
        }
        if (token == QXmlStreamReader::EndDocument)
            break;
        switch (token) {
        case QXmlStreamReader::DTD:
            // SOAP forbids a document type; refusing it keeps entities out.
            fail(QStringLiteral("The envelope carries a document type."));
            return std::nullopt;
        case QXmlStreamReader::EntityReference:
            fail(QStringLiteral("The envelope refers to an entity."));
            return std::nullopt;
        case QXmlStreamReader::StartElement:
            if (!startElement())
                return std::nullopt;
            break;
        case QXmlStreamReader::EndElement:
            endElement();
            break;
        case QXmlStreamReader::Characters:
            characters();
            break;
        default:
            break;
        }
    }
    // Fed in pieces, the reader cannot know that the last one was the last:
    // the document is whole once its root element has closed.
    const bool whole = m_elements > 0 && (m_depth == 0 || m_beginningOnly);
    if (m_reader.hasError()
        && !(whole && m_reader.error() == QXmlStreamReader::PrematureEndOfDocumentError)) {
        fail(QStringLiteral("The envelope is not XML (line %1, column %2: %3).")
                 .arg(m_reader.lineNumber())
                 .arg(m_reader.columnNumber())
                 .arg(m_reader.errorString()));
        return std::nullopt;
    }
    if (!m_envelopeSeen || !m_bodySeen) {
        fail(QStringLiteral("The document is not a SOAP 1.1 envelope with a body."));
        return std::nullopt;
    }
    if (!m_operationSeen) {
        fail(QStringLiteral("The envelope's body names no operation."));
        return std::nullopt;
    }
    return m_call;
}

bool SoapCallReader::startElement()
{
    using namespace soapcallreader_detail;
    ++m_depth;
    ++m_elements;
    if (m_depth > m_limits.maxDepth)
        return fail(QStringLiteral("The envelope nests elements deeper than %1.").arg(m_limits.maxDepth));
    if (m_elements > m_limits.maxElements)
        return fail(QStringLiteral("The envelope holds more than %1 elements.").arg(m_limits.maxElements));
    if (m_reader.attributes().size() > m_limits.maxAttributesPerElement) // what the scan missed
        return fail(QStringLiteral("An element of the envelope carries more than %1 attributes.")
                        .arg(m_limits.maxAttributesPerElement));
    if (m_depth == 1) {
        m_envelopeSeen = isSoap(m_reader, u"Envelope");
    } else if (m_depth == 2 && m_envelopeSeen && !m_bodySeen && isSoap(m_reader, u"Body")) {
        m_inBody = true;
        m_bodySeen = true;
    } else if (m_depth == 3 && m_inBody && !m_operationSeen) {
        m_operationSeen = true;
        m_operationDepth = m_depth;
        m_call.operation = m_reader.name().toString();
    } else if (m_operationDepth != 0 && m_depth == m_operationDepth + 1) {
        m_parameter = m_reader.name().toString();
        m_parameterText.clear();
    }
    return true;
}

void SoapCallReader::endElement()
{
    if (m_operationDepth != 0 && m_depth == m_operationDepth + 1) {
        m_call.parameters.insert(m_parameter, m_parameterText);
        m_parameter.clear();
        m_parameterText.clear();
    } else if (m_depth == m_operationDepth) {
        m_operationDepth = 0;
    } else if (m_depth == 2) {
        m_inBody = false;
    }
    --m_depth;
}

void SoapCallReader::characters()
{
    // A parameter's value is all the text within it; text of white space
    // alone between elements is layout, not a value.
    if (m_operationDepth == 0 || m_depth <= m_operationDepth)
        return;
    if (m_reader.isWhitespace() && !m_reader.isCDATA())
        return;
    m_parameterText += m_reader.text();
}

bool SoapCallReader::fail(const QString &problem)
{
    m_problem = problem;
    return false;
}

} // namespace qb::webconnector
