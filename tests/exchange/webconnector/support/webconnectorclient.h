#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>

namespace tiz::test {

class QbPeer;
class QbPeerProcessor;

// Plays the QuickBooks Web Connector against the program's service, as its
// published operations have it: serverVersion, clientVersion, authenticate,
// then sendRequestXML and receiveResponseXML until it is handed an empty
// request, then getLastError and closeConnection. Every request it gets goes
// to the qbXML test peer, whose answer (or error) it returns. The
// conversation runs on the event loop of whoever waits (the processor's own
// waits), one call at a time.
class WebConnectorClient : public QObject
{
    Q_OBJECT

public:
    using Parameters = QList<std::pair<QString, QString>>;

    explicit WebConnectorClient(QbPeer &peer, QObject *parent = nullptr);
    ~WebConnectorClient() override;

    // The service's address, asked when the conversation starts.
    void setUrlSource(std::function<QString()> url) { m_url = std::move(url); }
    // The certificate the service presents (HTTPS), trusted as its own root.
    void setTrustedCertificate(const QSslCertificate &certificate);
    void setLogin(const QString &user, const QString &password);
    // After logging in, report that the company file could not be opened
    // instead of asking for requests.
    void failToOpenCompany(const QString &hresult, const QString &message);
    // Take requests but never answer them.
    void setSilent(bool silent) { m_silent = silent; }
    // After the answer it is sending, stop asking for requests (false) until
    // told again; the session stays open.
    void setAskingForRequests(bool asking) { m_asking = asking; }
    // Have QuickBooks carry out the requests taken from now on, but never
    // return its answers (lost on the way back).
    void setLosingAnswers(bool losing) { m_losingAnswers = losing; }
    // Close the session instead of answering the requests it takes from now on.
    void setClosingInsteadOfAnswering(bool closing) { m_closingInstead = closing; }
    // After a call of the session that fails (a refused answer), close the
    // session, as the QuickBooks Web Connector does; else it just stops.
    void setClosingAfterFailedCall(bool closing) { m_closingAfterFailure = closing; }
    // Put the ticket after QuickBooks' answer in receiveResponseXML (the
    // parameters' order is the client's to choose).
    void setTicketAfterResponse(bool after) { m_ticketAfterResponse = after; }
    // Called with each request the client takes (before the peer answers).
    void setRequestHook(std::function<void(const QString &request)> hook) { m_requestHook = std::move(hook); }

    // Starts the conversation once control returns to an event loop.
    void start();
    // Continues with a ticket obtained elsewhere: asks for the first request.
    void continueWith(const QString &ticket);

    bool finished() const { return m_finished; }
    QString ticket() const { return m_ticket; }
    // "operation: results" for every answer, in order.
    const QStringList &log() const { return m_log; }
    // The percentages receiveResponseXML answered.
    const QList<int> &percentages() const { return m_percentages; }
    int requestsAnswered() const { return m_requestsAnswered; }

    struct HttpAnswer
    {
        int status = 0;
        QByteArray body;
    };
    // One call, waited for on a local event loop (for answers that come at once).
    HttpAnswer call(const QString &operation, const Parameters &parameters);
    // Any body, its SOAPAction header naming `operation`.
    HttpAnswer post(const QByteArray &body, const QString &operation = QString());

    // A SOAP 1.1 envelope for an operation of the Web Connector's service.
    static QByteArray envelope(const QString &operation, const Parameters &parameters);

private:
    void callAsync(const QString &operation, const Parameters &parameters,
        std::function<void(const QStringList &results)> next);
    void authenticate();
    void askForRequest();
    void answerRequest(const QString &request);
    void close();
    QNetworkRequest networkRequest(const QString &operation) const;

    QbPeer &m_peer;
    std::unique_ptr<QbPeerProcessor> m_peerProcessor;
    QString m_peerTicket;
    QNetworkAccessManager m_network;
    std::function<QString()> m_url;
    QList<QSslCertificate> m_trusted;
    QString m_user;
    QString m_password;
    QString m_failHresult;
    QString m_failMessage;
    bool m_silent = false;
    bool m_closingInstead = false;
    bool m_losingAnswers = false;
    bool m_asking = true;
    bool m_closingAfterFailure = false;
    bool m_ticketAfterResponse = false;
    std::function<void(const QString &)> m_requestHook;
    QString m_ticket;
    bool m_finished = false;
    QStringList m_log;
    QList<int> m_percentages;
    int m_requestsAnswered = 0;
};

} // namespace tiz::test
