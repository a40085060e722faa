#pragma once

#include "exchange/webconnector/soapmessage.h"

#include <QXmlStreamReader>

namespace qb::webconnector {

// Reads one call out of an envelope as a stream of tokens: the envelope, its
// body, the body's first element (the operation) and that element's children
// (the parameters, each the text it holds). The reader stops at the first
// fault or the first limit passed; nothing beyond the call is kept.
class SoapCallReader
{
public:
    SoapCallReader(const QByteArray &envelope, const SoapLimits &limits);

    // Reads the beginning of an envelope whose rest was not taken: it may
    // stop anywhere, and the call holds the parameters that closed within it.
    void setBeginningOnly(bool beginningOnly) { m_beginningOnly = beginningOnly; }

    std::optional<SoapCall> read();
    QString problem() const { return m_problem; }

private:
    bool startElement();
    void endElement();
    void characters();
    bool fail(const QString &problem);

    const QByteArray &m_envelope;
    SoapLimits m_limits;
    QXmlStreamReader m_reader;
    QString m_problem;
    SoapCall m_call;
    bool m_beginningOnly = false;
    int m_depth = 0;
    int m_elements = 0;
    bool m_envelopeSeen = false; // the root is the SOAP envelope
    bool m_inBody = false; // within the envelope's body
    bool m_bodySeen = false;
    int m_operationDepth = 0; // the operation's depth while within it, else 0
    bool m_operationSeen = false;
    QString m_parameter; // the parameter being read
    QString m_parameterText;
};

} // namespace qb::webconnector
