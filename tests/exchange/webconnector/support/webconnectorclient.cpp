/*
 * Plays a Web Connector conversation against the service over HTTP(S). Each step is posted by
 * callAsync, and its finished handler parses the SOAP results and starts the next step. So start,
 * authenticate, continueWith, askForRequest, answerRequest and close chain one call at a time on
 * whatever event loop is running. Requests received are answered by a QbPeerProcessor over the
 * shared peer, and the flags set beforehand change which step follows. call and post instead block
 * on a local loop for a single answer.
 */
#include "webconnectorclient.h"

#include "exchange/webconnector/soapmessage.h"
#include "qbpeer.h"
#include "qbpeerprocessor.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTimer>

namespace tiz::test {

namespace webconnectorclient_detail {
    QString hresultText(qint32 hresult)
    {
        // An HRESULT is shown as 8 hex digits through quint32: -1 becomes "0xFFFFFFFF". toUpper
        // also capitalises the prefix, so "0X" is turned back into "0x".
        return QStringLiteral("0x%1").arg(quint32(hresult), 8, 16, QLatin1Char('0')).toUpper().replace(
            QStringLiteral("0X"), QStringLiteral("0x"));
    }
} // namespace webconnectorclient_detail

WebConnectorClient::WebConnectorClient(QbPeer &peer, QObject *parent)
    : QObject(parent)
    , m_peer(peer)
{
}

WebConnectorClient::~WebConnectorClient() = default;

void WebConnectorClient::setTrustedCertificate(const QSslCertificate &certificate)
{
    // The list is replaced, not extended, so only the last certificate given is trusted.
    m_trusted = { certificate };
}

void WebConnectorClient::setLogin(const QString &user, const QString &password)
{
    m_user = user;
    m_password = password;
}

void WebConnectorClient::failToOpenCompany(const QString &hresult, const QString &message)
{
    m_failHresult = hresult;
    m_failMessage = message;
}

QByteArray WebConnectorClient::envelope(const QString &operation, const Parameters &parameters)
{
    return qb::webconnector::SoapReply::call(operation, parameters);
}

QNetworkRequest WebConnectorClient::networkRequest(const QString &operation) const
{
    // The address is asked for on each request, so a port the service picks later is still used.
    // Without a source, the URL is empty.
    QNetworkRequest request(QUrl(m_url ? m_url() : QString()));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
    // SOAPAction is the quoted service namespace followed directly by the operation name.
    request.setRawHeader("SOAPAction",
        '"' + QByteArray(qb::webconnector::SoapReply::kServiceNamespace) + operation.toUtf8() + '"');
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // setCaCertificates replaces the default roots, so with a trusted certificate set, only that
    // certificate can vouch for the service.
    if (!m_trusted.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(m_trusted);
        request.setSslConfiguration(tls);
    }
    return request;
}

WebConnectorClient::HttpAnswer WebConnectorClient::call(
    const QString &operation, const Parameters &parameters)
{
    return post(envelope(operation, parameters));
}

WebConnectorClient::HttpAnswer WebConnectorClient::post(const QByteArray &body, const QString &operation)
{
    QNetworkReply *reply = m_network.post(networkRequest(operation), body);
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The wait ends when the reply finishes or after 20 s. On a timeout the reply may not have
    // finished, and the status then reads 0 from an absent attribute.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    HttpAnswer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.body = reply->readAll();
    // deleteLater frees the reply once control returns to an event loop, after its body has been
    // read.
    reply->deleteLater();
    return answer;
}

void WebConnectorClient::callAsync(const QString &operation, const Parameters &parameters,
    std::function<void(const QStringList &results)> next)
{
    QNetworkReply *reply = m_network.post(networkRequest(operation), envelope(operation, parameters));
    connect(reply, &QNetworkReply::finished, this, [this, reply, operation, next] {
        // Deletion is deferred, so reading the body afterwards in this handler is still valid.
        reply->deleteLater();
        const QByteArray body = reply->readAll();
        const std::optional<QStringList> results
            = qb::webconnector::SoapReply::results(body, operation);
        // No results means the reply was refused or could not be read as the operation's answer.
        if (!results) {
            m_log << operation + QStringLiteral(" failed: ") + reply->errorString();
            // Closing happens only for an open session, and never after closeConnection itself
            // fails, so a failing close cannot start another close.
            if (m_closingAfterFailure && !m_ticket.isEmpty() && operation != u"closeConnection")
                close();
            else
                m_finished = true;
            return;
        }
        m_log << operation + QStringLiteral(": ") + results->join(u'|');
        if (next)
            next(*results);
    });
}

void WebConnectorClient::start()
{
    // The zero-delay timer defers the first call until an event loop runs, so start() may be
    // called from code that is about to wait.
    QTimer::singleShot(0, this, [this] {
        callAsync(QStringLiteral("serverVersion"), {}, [this](const QStringList &) {
            callAsync(QStringLiteral("clientVersion"), { { "strVersion", "2.3.0.215" } },
                [this](const QStringList &) { authenticate(); });
        });
    });
}

void WebConnectorClient::authenticate()
{
    callAsync(QStringLiteral("authenticate"), { { "strUserName", m_user }, { "strPassword", m_password } },
        [this](const QStringList &results) {
            // The second result is the verdict. "nvu", "none" and "busy" end the conversation
            // without closeConnection. Any other verdict takes the first result as the ticket.
            const QString verdict = results.value(1);
            if (verdict == u"nvu" || verdict == u"none" || verdict == u"busy") {
                m_finished = true;
                return;
            }
            continueWith(results.value(0));
        });
}

void WebConnectorClient::continueWith(const QString &ticket)
{
    m_ticket = ticket;
    // With a company failure set, the session reports connectionError and closes without ever
    // creating a peer processor.
    if (!m_failMessage.isEmpty()) {
        callAsync(QStringLiteral("connectionError"),
            { { "ticket", m_ticket }, { "hresult", m_failHresult }, { "message", m_failMessage } },
            [this](const QStringList &) { close(); });
        return;
    }
    // A new processor is opened on the shared peer for each session, and its ticket is kept for
    // processRequest and endSession.
    m_peerProcessor = std::make_unique<QbPeerProcessor>(m_peer);
    m_peerProcessor->openConnection({}, {});
    m_peerTicket = m_peerProcessor->beginSession({}, 2).value;
    askForRequest();
}

void WebConnectorClient::askForRequest()
{
    // Once asking is off, this chain stops. Only a later continueWith starts it again.
    if (!m_asking)
        return;
    callAsync(QStringLiteral("sendRequestXML"),
        { { "ticket", m_ticket }, { "strHCPResponse", QString() },
            { "strCompanyFileName", m_peer.companyFile() }, { "qbXMLCountry", "US" },
            { "qbXMLMajorVers", "13" }, { "qbXMLMinorVers", "0" } },
        [this](const QStringList &results) {
            const QString request = results.value(0);
            // An empty request ends the work: getLastError is called, then the session closes.
            if (request.isEmpty()) {
                callAsync(QStringLiteral("getLastError"), { { "ticket", m_ticket } },
                    [this](const QStringList &) { close(); });
                return;
            }
            answerRequest(request);
        });
}

void WebConnectorClient::answerRequest(const QString &request)
{
    // The hook sees every request taken, even those that silent or closing-instead mode then
    // leaves unanswered.
    if (m_requestHook)
        m_requestHook(request);
    if (m_silent)
        return;
    if (m_closingInstead) {
        close();
        return;
    }
    const qb::ProcessorResult<QString> answer = m_peerProcessor->processRequest(m_peerTicket, request);
    // In losing mode, the peer has already carried out the request, but nothing is sent back and
    // it is not counted as answered.
    if (m_losingAnswers)
        return;
    ++m_requestsAnswered;
    // A success sends the response with an empty hresult and message. An error sends an empty
    // response with the hresult text and the description.
    Parameters parameters = answer.ok()
        ? Parameters { { "ticket", m_ticket }, { "response", answer.value }, { "hresult", QString() },
              { "message", QString() } }
        : Parameters { { "ticket", m_ticket }, { "response", QString() },
              { "hresult", webconnectorclient_detail::hresultText(answer.error->hresult) },
              { "message", answer.error->description } };
    // The ticket moves from first to last, changing only the order of the parameters.
    if (m_ticketAfterResponse)
        parameters.move(0, parameters.size() - 1);
    callAsync(QStringLiteral("receiveResponseXML"), parameters, [this](const QStringList &results) {
        const int percent = results.value(0).toInt();
        m_percentages << percent;
        // A percentage of 100 or more, or below zero, closes the session. Anything else, including
        // a non-number read as 0, asks for another request.
        if (percent >= 100 || percent < 0)
            close();
        else
            askForRequest();
    });
}

void WebConnectorClient::close()
{
    // The peer session is ended only if a processor was made, which the connectionError path never
    // does. If closeConnection fails, callAsync's failure branch sets finished instead.
    callAsync(QStringLiteral("closeConnection"), { { "ticket", m_ticket } }, [this](const QStringList &) {
        if (m_peerProcessor) {
            m_peerProcessor->endSession(m_peerTicket);
            m_peerProcessor->closeConnection();
        }
        m_finished = true;
    });
}

} // namespace tiz::test
