#pragma once

#include "exchange/processor/processorerror.h"
#include "exchange/webconnector/connectorservice.h"
#include "exchange/webconnector/guards/loginthrottle.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace qb::webconnector {

// One session with the QuickBooks Web Connector, as the Web Connector's
// calls move it on: it waits for a login, hands out a ticket, keeps the
// Web Connector's sendRequestXML waiting until a request is there, matches
// each receiveResponseXML to the request it answers and ends the session
// with an empty request. A call with another ticket, or one that does not
// fit the session's state, gets a SOAP fault and changes nothing. Logins
// pass a LoginThrottle, which slows down the guessing of passwords.
class ConnectorSession : public QObject, public SoapHandler
{
    Q_OBJECT

public:
    enum class Phase { Idle, AwaitingLogin, LoggedIn, Open, Ending, Ended };

    ConnectorSession(QString userName, QString password, QObject *parent = nullptr);

    void handle(const SoapCall &call, ReplyChannel reply) override;
    // A refused receiveResponseXML whose beginning carries the session's
    // ticket is the answer the request waits for: the wait ends at once and
    // says why. One whose ticket cannot be read there is kept only as what
    // the wait says should it end otherwise; one with another ticket, or any
    // other call, changes nothing.
    void bodyRefused(const RefusedBody &refused) override;
    struct RefusedAnswer
    {
        qint64 size = 0;
        qint64 limit = 0;
        bool ticketMatched = false; // else its ticket could not be read
    };
    // What the refusal said of the answer to request `id`; none when no
    // answer to it was refused.
    std::optional<RefusedAnswer> refusedAnswer(quint64 id) const;

    // Starts waiting for the Web Connector's login; forgets an earlier session.
    void awaitLogin();
    Phase phase() const { return m_phase; }
    QString ticket() const { return m_ticket; }
    QString companyFile() const { return m_companyFile; }
    QStringList qbXmlVersions() const;
    // What the Web Connector reported (connectionError, a closed connection).
    std::optional<ProcessorError> failure() const { return m_failure; }

    // Queues a request for the Web Connector; its number.
    quint64 submit(const QString &request);
    // The answer to request `id` once it came.
    std::optional<ProcessorResult<QString>> takeResponse(quint64 id);
    // Whether the Web Connector took request `id` (false while it waits to be sent).
    bool handedOver(quint64 id) const { return !(m_pending && m_pending->first == id); }
    // The caller no longer waits for request `id`: it is not sent, or its
    // answer is dropped.
    void abandon(quint64 id, const QString &reason);
    // No more requests: the Web Connector is told at its next sendRequestXML.
    void finish();

    // The delays after failed logins (LoginThrottle).
    void setLoginDelays(int firstMs, int mostMs) { m_logins.setDelays(firstMs, mostMs); }

    // The progress the Web Connector shows (1-99 while the session runs, 100
    // on the answer to the run's last request).
    void setProgressSource(std::function<int()> percent) { m_percent = std::move(percent); }

signals:
    void changed();

private:
    void authenticate(const SoapCall &call, ReplyChannel &reply);
    // Answers a login once the throttle lets it through; false when refused.
    bool answerLogin(const SoapCall &call, ReplyChannel &reply);
    void sendRequestXml(const SoapCall &call, ReplyChannel &reply);
    void receiveResponseXml(const SoapCall &call, ReplyChannel &reply);
    void connectionError(const SoapCall &call, ReplyChannel &reply);
    void closeConnection(ReplyChannel &reply);
    bool ticketMatches(const SoapCall &call) const;
    void sendPendingRequest();
    void answerWaitingReceive(int percent);
    int progressPercent() const;

    QString m_userName;
    QString m_password;
    Phase m_phase = Phase::Idle;
    QString m_ticket;
    QString m_companyFile;
    QString m_country;
    QString m_version;
    std::optional<ProcessorError> m_failure;
    QString m_lastError;

    ReplyChannel m_waitingSend; // the Web Connector's sendRequestXML, held
    ReplyChannel m_waitingReceive; // its receiveResponseXML, held until the run goes on or ends
    std::optional<std::pair<quint64, QString>> m_pending; // not sent yet
    quint64 m_outstanding = 0; // sent, its answer not back yet
    std::optional<std::pair<quint64, RefusedAnswer>> m_refusedAnswer; // by request
    bool m_outstandingAbandoned = false;
    std::optional<std::pair<quint64, ProcessorResult<QString>>> m_response;
    quint64 m_lastId = 0;
    std::function<int()> m_percent;
    LoginThrottle m_logins;
};

// Compares two texts in time that does not depend on where they differ.
bool constantTimeEquals(const QString &left, const QString &right);
// A random 128-bit ticket, as 32 hexadecimal digits.
QString newTicket();
// The Web Connector's HRESULT text ("0x80040408") as a number.
qint32 readHresult(const QString &text);

} // namespace qb::webconnector
