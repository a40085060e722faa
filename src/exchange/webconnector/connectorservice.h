#pragma once

#include "exchange/webconnector/replychannel.h"

#include <QAbstractHttpServer>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <memory>
#include <optional>

namespace qb::webconnector {

class ConnectionLimiter;
class RequestBudget;
struct ConnectorSettings;
struct SoapCall;

// A call refused unread, its body larger than the limit.
struct RefusedBody
{
    qint64 length = 0;
    qint64 limit = 0;
    QByteArray soapAction; // the call it claimed to be in its header
    QByteArray beginning; // the first bytes of its body (RequestSizeGuard::kBeginningBytes at most)
};

// What answers the Web Connector's calls.
class SoapHandler
{
public:
    virtual ~SoapHandler() = default;
    virtual void handle(const SoapCall &call, ReplyChannel reply) = 0;
    virtual void bodyRefused(const RefusedBody &refused) { Q_UNUSED(refused); }
};

// The web service the QuickBooks Web Connector calls: one POST endpoint
// taking SOAP 1.1 envelopes, over HTTPS with the certificate and key of the
// settings, or plain HTTP on the loopback address only. What is not a POST
// or not an envelope gets HTTP 400; the calls go to the handler. Every
// client is held to the settings' service limits: the size and shape of a
// request, the time to send it and the connections open at once.
class ConnectorService : public QAbstractHttpServer
{
    Q_OBJECT

public:
    explicit ConnectorService(SoapHandler &handler, QObject *parent = nullptr);
    ~ConnectorService() override;

    // Listens as the settings say; false with `problem` saying why not.
    bool start(const ConnectorSettings &settings, QString *problem);
    // Closes the listener and every connection.
    void stop();
    bool isListening() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    // Connections open now (for the tests).
    int openConnections() const;
    // The body bytes of large requests counted in now, from each one's
    // header until its answer (for the tests).
    qint64 bodyBytesHeld() const;
    // Envelopes handed to the service's readers and not read yet (for the
    // tests).
    int envelopesBeingRead() const { return m_envelopesBeingRead->load(); }

    // Used by ReplyChannel: an answer on the request's connection.
    static void answer(const QHttpServerRequest &request, QTcpSocket *socket,
        const QByteArray &body, const QByteArray &mimeType, int status);

protected:
    // Reads the envelope on a worker of the service's own, so that a large
    // one leaves the window's thread free and no other part of the program
    // waits for the service's reading; the call goes to the handler back on
    // this thread.
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    void dispatch(const std::optional<SoapCall> &call, const QString &problem, ReplyChannel reply);

    SoapHandler &m_handler;
    quint16 m_port = 0;
    ConnectionLimiter *m_limiter = nullptr; // one per listener, a child of it
    std::shared_ptr<RequestBudget> m_budget; // the listener's, shared with its connections
    // Its own readers: the shared pool serves the rest of the program. Last,
    // so that it is gone, its readers done, before anything they report to.
    QThreadPool m_readers;
    // Counted by this thread and the readers; shared so that a reader
    // outliving nothing it reports to still has it.
    std::shared_ptr<std::atomic<int>> m_envelopesBeingRead = std::make_shared<std::atomic<int>>(0);
};

} // namespace qb::webconnector
