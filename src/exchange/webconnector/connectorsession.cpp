/*
 * Carries one Web Connector session from login to close, as a state machine on m_phase driven by
 * the SOAP calls handle() receives. It also holds the SOAP replies that cannot be answered yet, so
 * that the program's own calls can complete them later: submit() queues a request, takeResponse()
 * collects its answer, abandon() drops one and finish() ends the run. A request goes out only when
 * both a queued request and a held sendRequestXML exist, whichever arrives second. Each change the
 * caller may need to see is announced with changed().
 */
#include "exchange/webconnector/connectorsession.h"

#include "exchange/webconnector/soapmessage.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QRandomGenerator>

namespace qb::webconnector {

namespace connectorsession_detail {

    const QString kClosedText = QStringLiteral("The QuickBooks Web Connector closed the connection.");
    // Used whenever the HRESULT text gives no nonzero number.
    constexpr qint32 kFailure = qint32(0x80004005u);

    QByteArray staleFault()
    {
        return SoapReply::fault(QStringLiteral("The ticket does not belong to the running session."));
    }

} // namespace connectorsession_detail

// Both texts are hashed with SHA-256, so each side is 32 bytes; the XOR loop always runs all 32
// steps and only the OR of the differences is tested at the end.
bool constantTimeEquals(const QString &left, const QString &right)
{
    // Hashing first gives both sides one length, so the loop's time tells nothing.
    const QByteArray a = QCryptographicHash::hash(left.toUtf8(), QCryptographicHash::Sha256);
    const QByteArray b = QCryptographicHash::hash(right.toUtf8(), QCryptographicHash::Sha256);
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}

// Four 32-bit words from the system generator make 16 bytes, which toHex turns into 32 hexadecimal
// digits.
QString newTicket()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    QByteArray bytes(reinterpret_cast<const char *>(words), sizeof(words));
    return QString::fromLatin1(bytes.toHex());
}

// "0x80040408" is read as hexadecimal and the bits are kept as a negative qint32; other text is
// read as a decimal number and cast to 32 bits. Empty, unreadable or zero text gives kFailure.
qint32 readHresult(const QString &text)
{
    QString digits = text.trimmed();
    bool ok = false;
    quint32 value = 0;
    if (digits.startsWith(u"0x", Qt::CaseInsensitive))
        value = digits.mid(2).toUInt(&ok, 16);
    else
        value = quint32(digits.toLongLong(&ok));
    return ok && value != 0 ? qint32(value) : connectorsession_detail::kFailure;
}

ConnectorSession::ConnectorSession(QString userName, QString password, QObject *parent)
    : QObject(parent)
    , m_userName(std::move(userName))
    , m_password(std::move(password))
{
}

void ConnectorSession::awaitLogin()
{
    m_phase = Phase::AwaitingLogin;
    m_ticket.clear();
    m_companyFile.clear();
    m_country.clear();
    m_version.clear();
    m_failure.reset();
    m_lastError.clear();
    m_waitingSend = {};
    m_waitingReceive = {};
    m_pending.reset();
    m_outstanding = 0;
    m_outstandingAbandoned = false;
    m_response.reset();
    m_refusedAnswer.reset();
}

// The version recorded at the first sendRequestXML comes first. For example, version "13.0" with
// country "ca" gives ["13.0", "CA2.0"].
QStringList ConnectorSession::qbXmlVersions() const
{
    QStringList versions { m_version };
    if (m_country.compare(u"CA", Qt::CaseInsensitive) == 0)
        versions << QStringLiteral("CA2.0");
    return versions;
}

// serverVersion, clientVersion and authenticate are answered without a ticket. Every other call
// must carry the live ticket first; a known operation without it gets the stale-ticket fault and
// an unknown one the unknown-operation fault, and neither changes the state.
void ConnectorSession::handle(const SoapCall &call, ReplyChannel reply)
{
    const QString &operation = call.operation;
    if (operation == u"serverVersion") {
        const QString version = QCoreApplication::applicationVersion();
        reply.send(SoapReply::text(operation, version.isEmpty() ? QStringLiteral("1.0") : version));
    } else if (operation == u"clientVersion") {
        reply.send(SoapReply::text(operation, QString())); // every version is welcome
    } else if (operation == u"authenticate") {
        authenticate(call, reply);
    } else if (!ticketMatches(call)) {
        if (operation == u"sendRequestXML" || operation == u"receiveResponseXML"
            || operation == u"connectionError" || operation == u"getLastError"
            || operation == u"closeConnection")
            reply.send(connectorsession_detail::staleFault(), true);
        else
            reply.send(SoapReply::fault(QStringLiteral("Unknown operation \"%1\".").arg(operation)), true);
    } else if (operation == u"sendRequestXML") {
        sendRequestXml(call, reply);
    } else if (operation == u"receiveResponseXML") {
        receiveResponseXml(call, reply);
    } else if (operation == u"connectionError") {
        connectionError(call, reply);
    } else if (operation == u"getLastError") {
        reply.send(SoapReply::text(operation, m_lastError));
    } else if (operation == u"closeConnection") {
        closeConnection(reply);
    } else {
        reply.send(SoapReply::fault(QStringLiteral("Unknown operation \"%1\".").arg(operation)), true);
    }
}

// A ticket counts only in LoggedIn, Open or Ending. An empty stored ticket never matches, even an
// empty one sent by the caller.
bool ConnectorSession::ticketMatches(const SoapCall &call) const
{
    const bool live = m_phase == Phase::LoggedIn || m_phase == Phase::Open || m_phase == Phase::Ending;
    return live && !m_ticket.isEmpty() && constantTimeEquals(call.parameter("ticket"), m_ticket);
}

// The login is answered through the throttle; the result of the lambda tells it whether the
// credentials were refused.
void ConnectorSession::authenticate(const SoapCall &call, ReplyChannel &reply)
{
    m_logins.submit(reply, [this, call](ReplyChannel &held) { return answerLogin(call, held); });
}

bool ConnectorSession::answerLogin(const SoapCall &call, ReplyChannel &reply)
{
    const QString operation = call.operation;
    // Both compared every time, so the answer's time does not tell which was wrong.
    const bool userMatches = constantTimeEquals(call.parameter("strUserName"), m_userName);
    const bool passwordMatches = constantTimeEquals(call.parameter("strPassword"), m_password);
    // An empty configured user name refuses every login, even one that sends an empty name.
    if (!userMatches || !passwordMatches || m_userName.isEmpty()) {
        reply.send(SoapReply::strings(operation, { QString(), QStringLiteral("nvu") }));
        return false;
    }
    // The credentials were right, so this returns true, but no ticket is issued: "none" when no
    // session is awaited (Idle, Ended), "busy" when one is already running.
    if (m_phase != Phase::AwaitingLogin) {
        reply.send(SoapReply::strings(operation,
            { QString(), m_phase == Phase::Idle || m_phase == Phase::Ended ? QStringLiteral("none")
                                                                           : QStringLiteral("busy") }));
        return true;
    }
    m_ticket = newTicket();
    m_phase = Phase::LoggedIn;
    // The empty company file: the one open in QuickBooks.
    reply.send(SoapReply::strings(operation, { m_ticket, QString() }));
    emit changed();
    return true;
}

// Only one request may be out at a time. The first call after login records the company file,
// country and version, for example "13" and "0" giving "13.0", and moves the session to Open. In
// Ending the empty text tells the Web Connector that no request remains. Otherwise the call is
// held until submit() supplies a request.
void ConnectorSession::sendRequestXml(const SoapCall &call, ReplyChannel &reply)
{
    if (m_outstanding != 0) {
        reply.send(SoapReply::fault(QStringLiteral("The last request has not been answered.")), true);
        return;
    }
    if (m_phase == Phase::LoggedIn) {
        m_companyFile = call.parameter("strCompanyFileName");
        m_country = call.parameter("qbXMLCountry");
        m_version = QStringLiteral("%1.%2").arg(call.parameter("qbXMLMajorVers").trimmed(),
            call.parameter("qbXMLMinorVers").trimmed());
        m_phase = Phase::Open;
    }
    if (m_phase == Phase::Ending) {
        reply.send(SoapReply::text(call.operation, QString()));
        return;
    }
    m_waitingSend = reply;
    sendPendingRequest();
    emit changed();
}

void ConnectorSession::answerWaitingReceive(int percent)
{
    if (m_waitingReceive.isOpen())
        m_waitingReceive.send(SoapReply::number(QStringLiteral("receiveResponseXML"), percent));
    m_waitingReceive = {};
}

// Does nothing unless both a queued request and a held sendRequestXML exist. When both do, it
// marks that request as outstanding, clears any earlier abandonment and releases both.
void ConnectorSession::sendPendingRequest()
{
    if (!m_pending || !m_waitingSend.isOpen())
        return;
    m_outstanding = m_pending->first;
    m_outstandingAbandoned = false;
    m_waitingSend.send(SoapReply::text(QStringLiteral("sendRequestXML"), m_pending->second));
    m_waitingSend = {};
    m_pending.reset();
}

// The outstanding id is cleared before the reply, so a repeated receiveResponseXML gets the fault
// above. An empty hresult means success, and the response text becomes the value; otherwise
// hresult and message become the error. An abandoned request's answer is not stored for
// takeResponse.
void ConnectorSession::receiveResponseXml(const SoapCall &call, ReplyChannel &reply)
{
    if (m_outstanding == 0) {
        reply.send(SoapReply::fault(QStringLiteral("No request waits for a response.")), true);
        return;
    }
    const quint64 id = m_outstanding;
    m_outstanding = 0;
    if (!m_outstandingAbandoned) {
        const QString hresult = call.parameter("hresult").trimmed();
        ProcessorResult<QString> result;
        if (hresult.isEmpty())
            result.value = call.parameter("response");
        else
            result.error = ProcessorError { readHresult(hresult), call.parameter("message") };
        m_response = std::make_pair(id, result);
    }
    if (m_phase == Phase::Ending) {
        reply.send(SoapReply::number(call.operation, 100));
    } else if (m_outstandingAbandoned) { // no run waits for it: nothing to hold it for
        reply.send(SoapReply::number(call.operation, progressPercent()));
    } else {
        // Answered once the run has read the response and either asks its
        // next request or ends: only then is it known whether this was the
        // last one, which the Web Connector must hear as 100.
        m_waitingReceive = reply;
    }
    emit changed();
}

// The reported failure ends the session at once; its message is also what getLastError returns
// from now on.
void ConnectorSession::connectionError(const SoapCall &call, ReplyChannel &reply)
{
    m_failure = ProcessorError { readHresult(call.parameter("hresult")), call.parameter("message") };
    m_lastError = m_failure->description;
    m_phase = Phase::Ended;
    reply.send(SoapReply::text(call.operation, QStringLiteral("done")));
    emit changed();
}

// A close outside Ending with no earlier failure counts as a failure (kErrorNoSession). The held
// send and receive are dropped without an answer.
void ConnectorSession::closeConnection(ReplyChannel &reply)
{
    if (m_phase != Phase::Ending && !m_failure)
        m_failure = ProcessorError { kErrorNoSession, connectorsession_detail::kClosedText };
    m_phase = Phase::Ended;
    m_waitingSend = {};
    m_waitingReceive = {};
    reply.send(SoapReply::text(QStringLiteral("closeConnection"), QStringLiteral("done")));
    emit changed();
}

// Only matters while a request is outstanding. The operation is taken from the parsed start of the
// body, or from the SOAPAction header when that start cannot be parsed.
void ConnectorSession::bodyRefused(const RefusedBody &refused)
{
    if (m_outstanding == 0)
        return;
    const std::optional<SoapCall> call = SoapCall::parseBeginning(refused.beginning);
    const bool ticketRead = call && call->parameters.contains(QStringLiteral("ticket"));
    const bool claimsAnswer = call ? call->operation == u"receiveResponseXML"
                                   : refused.soapAction.contains("receiveResponseXML");
    if (!claimsAnswer || (ticketRead && !ticketMatches(*call)))
        return;
    // A refusal already matched to the session's ticket for this request is not replaced by a
    // later one whose ticket could not be read.
    if (m_refusedAnswer && m_refusedAnswer->first == m_outstanding && m_refusedAnswer->second.ticketMatched)
        return; // the session's own refusal stays the reason
    m_refusedAnswer = std::make_pair(m_outstanding, RefusedAnswer { refused.length, refused.limit, ticketRead });
    if (ticketRead)
        emit changed(); // the run waiting for that answer need not wait out its time-out
}

std::optional<ConnectorSession::RefusedAnswer> ConnectorSession::refusedAnswer(quint64 id) const
{
    if (!m_refusedAnswer || m_refusedAnswer->first != id)
        return std::nullopt;
    return m_refusedAnswer->second;
}

// Ids start at 1 and a queued request that was not sent is replaced. The held receiveResponseXML
// is answered first with progress below 100, because a new request means the run continues.
quint64 ConnectorSession::submit(const QString &request)
{
    m_pending = std::make_pair(++m_lastId, request);
    answerWaitingReceive(progressPercent());
    sendPendingRequest();
    return m_lastId;
}

// Hands an answer out only once; a second call for the same id gets nothing.
std::optional<ProcessorResult<QString>> ConnectorSession::takeResponse(quint64 id)
{
    if (!m_response || m_response->first != id)
        return std::nullopt;
    const ProcessorResult<QString> result = m_response->second;
    m_response.reset();
    return result;
}

// Each piece of state that refers to id is cleared or marked. The reason becomes the text
// getLastError returns.
void ConnectorSession::abandon(quint64 id, const QString &reason)
{
    if (m_pending && m_pending->first == id)
        m_pending.reset();
    if (m_outstanding == id)
        m_outstandingAbandoned = true;
    if (m_response && m_response->first == id)
        m_response.reset();
    m_lastError = reason;
}

// A held receive gets 100 and a held send gets the empty request, so the Web Connector ends the
// session from whichever call it is waiting on.
void ConnectorSession::finish()
{
    if (m_phase == Phase::Ended || m_phase == Phase::Idle)
        return;
    m_phase = Phase::Ending;
    m_pending.reset();
    answerWaitingReceive(100); // the run is complete: the Web Connector closes the session
    if (m_waitingSend.isOpen())
        m_waitingSend.send(SoapReply::text(QStringLiteral("sendRequestXML"), QString()));
    m_waitingSend = {};
}

// With no source the value is 1. A source's 0 becomes 1 and its 100 becomes 99.
int ConnectorSession::progressPercent() const
{
    const int percent = m_percent ? m_percent() : 1;
    // 100 would end the Web Connector's session before the run is done.
    return qBound(1, percent, 99);
}

} // namespace qb::webconnector
