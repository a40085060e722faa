/*
 * Stands in for the qbXML host during tests. For its lifetime, the peer installs a
 * request-processor factory whose processors are built around this object. answer() logs every
 * request and parses it. It refuses the whole request as a parse error if any element fails the
 * schema, version or iterator checks. Otherwise it answers a version query itself or builds a
 * QBXMLMsgsRs document from the company's answers. Test instructions are queued and consumed front
 * first, one per use: failures per call kind, canned statuses and malformed answers.
 */
#include "qbpeer.h"

#include "exchange/modquickbooks.h"
#include "qbpeerprocessor.h"
#include "qbpeerreader.h"
#include "qbpeerwriter.h"
#include "qbpeerschema.h"
#include "qbpeerlimits.h"

#include <QRegularExpression>

#include <QDomDocument>

namespace tiz::test {

namespace {

    // The message set of a request, null when the text is not a qbXML request.
    QDomElement messageSet(const QDomDocument &document)
    {
        // A root other than QBXML, no QBXMLMsgsRq, or a message set without an onError attribute
        // all give a null element. The caller then refuses the request as a parse error.
        const QDomElement root = document.documentElement();
        if (root.tagName() != u"QBXML")
            return {};
        const QDomElement messages = root.firstChildElement(QStringLiteral("QBXMLMsgsRq"));
        if (messages.isNull() || !messages.hasAttribute(QStringLiteral("onError")))
            return {};
        return messages;
    }

    // The version a request declares (<?qbxml version="13.0"?>); "1.0" without one.
    QString declaredVersion(const QDomDocument &document)
    {
        // Only top-level processing instructions are scanned. The first qbxml instruction with a
        // version attribute wins, and both quote styles and spaces around = are accepted.
        for (QDomNode node = document.firstChild(); !node.isNull(); node = node.nextSibling()) {
            const QDomProcessingInstruction instruction = node.toProcessingInstruction();
            if (instruction.isNull() || instruction.target() != u"qbxml")
                continue;
            static const QRegularExpression number(QStringLiteral("version\\s*=\\s*[\"']([^\"']*)[\"']"));
            const QRegularExpressionMatch match = number.match(instruction.data());
            if (match.hasMatch())
                return match.captured(1);
        }
        return QStringLiteral("1.0");
    }

    // The answer as toString(2) gives it after the declaration, written
    // straight into room made once (an invoice run asks 5,000 times).
    QString responseText(const QDomDocument &response)
    {
        // Space is reserved once; appendPeerAnswer then writes the answer after the XML
        // declaration.
        QString text;
        text.reserve(16384);
        text += QStringLiteral("<?xml version=\"1.0\" ?>\n");
        appendPeerAnswer(text, response);
        return text;
    }

} // namespace

QbPeer::QbPeer()
{
    // The factory captures this, which is why the destructor must clear it.
    qb::setRequestProcessorFactory([this] { return std::make_unique<QbPeerProcessor>(*this); });
}

QbPeer::~QbPeer()
{
    // Any open session is closed while the factory still points at this peer.
    modQuickBooks::CloseQbSession();
    // Cleared last so that no processor built afterwards holds the captured pointer to a destroyed
    // peer.
    qb::setRequestProcessorFactory({});
}

qb::ProcessorError QbPeer::parseError()
{
    // Every refusal, and every text that is not a request, gets this same code and message.
    return { qint32(0x80040400u),
        QStringLiteral("QuickBooks found an error when parsing the provided XML text stream.") };
}

void QbPeer::failNextCall(PeerCall call, qint32 hresult, const QString &description)
{
    // Failures are queued per call kind and used first in, first out by takeFailure().
    m_failures[call].push_back({ hresult, description });
}

void QbPeer::answerNextWithStatus(int statusCode, const QString &severity, const QString &message)
{
    // Queued for answer(), which uses the front entry on the first element of the next request
    // that is not a version query.
    m_statusAnswers.push_back({ statusCode, { severity, message } });
}

void QbPeer::answerNextMalformed()
{
    ++m_malformedAnswers;
}

// Returns nothing when no failure is queued for this call, so a call succeeds by default. Each
// queued failure is removed as it is returned.
qb::ProcessorStatus QbPeer::takeFailure(PeerCall call)
{
    auto found = m_failures.find(call);
    if (found == m_failures.end() || found->empty())
        return std::nullopt;
    qb::ProcessorError failure = found->front();
    found->pop_front();
    return failure;
}

QString QbPeer::newTicket()
{
    // The counter is incremented first, so tickets run {peer-ticket-1}, {peer-ticket-2}, and so
    // on.
    return QStringLiteral("{peer-ticket-%1}").arg(++m_ticketCounter);
}

// Text that does not parse is not a version query. Only the first element of the message set
// decides.
bool QbPeer::isVersionQuery(const QString &request)
{
    QDomDocument document;
    if (!document.setContent(request))
        return false;
    return messageSet(document).firstChildElement().tagName() == u"HostQueryRq";
}

// Filters by parsing each logged text again.
QList<PeerRequest> QbPeer::dataRequests() const
{
    QList<PeerRequest> found;
    for (const PeerRequest &request : m_requests)
        if (!isVersionQuery(request.text))
            found.append(request);
    return found;
}

qb::ProcessorResult<QString> QbPeer::answer(const QString &ticket, const QString &request)
{
    // Logged before any check, so refused and malformed requests also appear in requests().
    m_requests.append({ ticket, request });
    QDomDocument document;
    if (!readPeerRequest(request, document))
        return { {}, parseError() };
    const QDomElement messages = messageSet(document);
    if (messages.isNull())
        return { {}, parseError() };
    // QuickBooks checks the whole text, against the qbXML version it
    // declares, before it answers any of it.
    const QString version = declaredVersion(document);
    // Every element is checked before any is answered. The order is schema refusal, then
    // membership in the declared version, then iterator rules. m_lastRefusal is overwritten for
    // each element checked, so the first failing element stops the loop with its reason kept. For
    // example, an element missing from version 2.0 gives "X is not in qbXML 2.0."
    for (QDomElement element = messages.firstChildElement(); !element.isNull();
         element = element.nextSiblingElement()) {
        m_lastRefusal = QbPeerSchema::refusal(element);
        if (m_lastRefusal.isEmpty() && !QbPeerLimits::inVersion(version, element.tagName()))
            m_lastRefusal = QStringLiteral("%1 is not in qbXML %2.").arg(element.tagName(), version);
        if (m_lastRefusal.isEmpty())
            m_lastRefusal = QbPeerLimits::iteratorRefusal(version, element);
        if (!m_lastRefusal.isEmpty())
            return { {}, parseError() };
    }
    // A version query is answered without consuming any queued malformed or status instruction.
    if (messages.firstChildElement().tagName() == u"HostQueryRq")
        return { answerVersionQuery(), std::nullopt };
    // The canned text breaks off inside the document, so it is not well-formed XML; each queued
    // instruction serves one request.
    if (m_malformedAnswers > 0) {
        --m_malformedAnswers;
        return {
            QStringLiteral(
                "<?xml version=\"1.0\" ?>\n<QBXML><QBXMLMsgsRs><CustomerQueryRs statusCode=\"0\">"),
            std::nullopt
        };
    }

    QDomDocument response;
    QDomElement root = response.createElement(QStringLiteral("QBXML"));
    response.appendChild(root);
    QDomElement answers = response.createElement(QStringLiteral("QBXMLMsgsRs"));
    root.appendChild(answers);
    // Only the value stopOnError ends the answers early, after the first answer of severity Error.
    // Any other value answers every element.
    const bool stopOnError = messages.attribute(QStringLiteral("onError")) == u"stopOnError";
    bool first = true;
    for (QDomElement element = messages.firstChildElement(); !element.isNull();
         element = element.nextSiblingElement()) {
        QDomElement answer;
        // The canned status replaces only the first element's answer, and later elements go to the
        // company. The name is derived from the request, so CustomerQueryRq is answered as
        // CustomerQueryRs. texts holds the severity and then the message.
        if (first && !m_statusAnswers.empty()) {
            const auto [code, texts] = m_statusAnswers.front();
            m_statusAnswers.pop_front();
            QString name = element.tagName();
            if (name.endsWith(QStringLiteral("Rq")))
                name.chop(2);
            answer = qbStatusElement(
                response, name + QStringLiteral("Rs"), code, texts.value(0), texts.value(1));
        } else {
            answer = m_company.answer(element, response);
        }
        first = false;
        // The requestID is copied so the caller can pair each answer with its request.
        if (element.hasAttribute(QStringLiteral("requestID")))
            answer.setAttribute(
                QStringLiteral("requestID"), element.attribute(QStringLiteral("requestID")));
        // Removed after the answer is built, so every source of answers is covered.
        if (m_omitStatusMessages)
            answer.removeAttribute(QStringLiteral("statusMessage"));
        answers.appendChild(answer);
        if (stopOnError && answer.attribute(QStringLiteral("statusSeverity")) == u"Error")
            break;
    }
    return { responseText(response), std::nullopt };
}

// Reports a fixed product and version. The country is CA when the version list contains CA2.0 and
// US otherwise. Each configured version is listed as a SupportedQBXMLVersion, in the list's order.
QString QbPeer::answerVersionQuery() const
{
    QDomDocument response;
    QDomElement root = response.createElement(QStringLiteral("QBXML"));
    response.appendChild(root);
    QDomElement answers = response.createElement(QStringLiteral("QBXMLMsgsRs"));
    root.appendChild(answers);
    QDomElement host = qbStatusElement(response, QStringLiteral("HostQueryRs"), 0,
        QStringLiteral("Info"), QStringLiteral("Status OK"));
    answers.appendChild(host);
    QDomElement ret = response.createElement(QStringLiteral("HostRet"));
    host.appendChild(ret);
    const auto add = [&](const QString &name, const QString &text) {
        QDomElement element = response.createElement(name);
        element.appendChild(response.createTextNode(text));
        ret.appendChild(element);
    };
    add(QStringLiteral("ProductName"), QStringLiteral("QuickBooks test peer"));
    add(QStringLiteral("MajorVersion"), QStringLiteral("12"));
    add(QStringLiteral("MinorVersion"), QStringLiteral("0"));
    add(QStringLiteral("Country"),
        m_versions.contains(QStringLiteral("CA2.0")) ? QStringLiteral("CA") : QStringLiteral("US"));
    for (const QString &version : m_versions)
        add(QStringLiteral("SupportedQBXMLVersion"), version);
    return responseText(response);
}

} // namespace tiz::test
