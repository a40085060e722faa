/*
 * Runs the HTTP or HTTPS endpoint that the Web Connector posts SOAP envelopes to. start builds a
 * connection limiter, a shared body budget and a guarded TCP or TLS listener from the settings,
 * binds the listener and passes oversized bodies on to the handler. stop closes the listeners but
 * lets answers already written reach their clients. handleRequest parses each POST body on a small
 * worker pool, then queues dispatch back to the application object's thread. There the SoapHandler
 * answers through a ReplyChannel, and answer() writes the response and tells the connection's
 * guards.
 */
#include "exchange/webconnector/connectorservice.h"

#include "exchange/webconnector/guards/connectionlimiter.h"
#include "exchange/webconnector/guards/connectionwatch.h"
#include "exchange/webconnector/guards/requestbudget.h"
#include "exchange/webconnector/connectorsettings.h"
#include "exchange/webconnector/guardedservers.h"
#include "exchange/webconnector/requestsizeguard.h"
#include "exchange/webconnector/soapmessage.h"

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTcpSocket>
#include <QThread>

namespace qb::webconnector {

namespace connectorservice_detail {

    // Returns the configuration, or nothing with *problem set; problem must not be null.
    std::optional<QSslConfiguration> tlsConfiguration(
        const ConnectorSettings &settings, QString *problem)
    {
        const QList<QSslCertificate> chain
            = QSslCertificate::fromPath(settings.certificate, QSsl::Pem);
        if (chain.isEmpty()) {
            *problem = QStringLiteral("The certificate \"%1\" cannot be read.").arg(settings.certificate);
            return std::nullopt;
        }
        QFile keyFile(settings.key);
        if (!keyFile.open(QIODevice::ReadOnly)) {
            *problem = QStringLiteral("The key \"%1\" cannot be read.").arg(settings.key);
            return std::nullopt;
        }
        const QByteArray pem = keyFile.readAll();
        QSslKey key;
        // The key's algorithm is not known, so RSA, EC and DSA are tried in turn and the first
        // non-null key is kept; no passphrase is passed.
        for (QSsl::KeyAlgorithm algorithm : { QSsl::Rsa, QSsl::Ec, QSsl::Dsa }) {
            key = QSslKey(pem, algorithm, QSsl::Pem, QSsl::PrivateKey);
            if (!key.isNull())
                break;
        }
        if (key.isNull()) {
            *problem = QStringLiteral("The key \"%1\" is not an unencrypted private key in PEM form.")
                           .arg(settings.key);
            return std::nullopt;
        }
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificateChain(chain);
        configuration.setPrivateKey(key);
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        configuration.setProtocol(QSsl::TlsV1_2OrLater);
        return configuration;
    }

} // namespace connectorservice_detail

// With 12 ideal threads the reader count is 6, cut to 4; with 2 it is 1, raised to 2.
ConnectorService::ConnectorService(SoapHandler &handler, QObject *parent)
    : QAbstractHttpServer(parent)
    , m_handler(handler)
{
    // Each envelope is bounded in size and shape, so it is read in time that
    // grows with its length only; a few readers keep the calls moving while
    // clients send many at once.
    m_readers.setMaxThreadCount(qBound(2, QThread::idealThreadCount() / 2, 4));
    m_readers.setObjectName(QStringLiteral("WebConnectorReaders"));
}

ConnectorService::~ConnectorService()
{
    // Stopping here releases the listeners and their open sockets while the handler reference is
    // still valid.
    stop();
}

bool ConnectorService::start(const ConnectorSettings &settings, QString *problem)
{
    // Any running listener is stopped first, so a second start replaces it and only one stays
    // bound.
    stop();
    QString why;
    const QHostAddress address(settings.listenAddress);
    const ServiceLimits &limits = settings.limits;
    // The limiter and budget are made before it is known whether a listener starts; on failure the
    // limiter is deleted below, and the shared budget goes with its last holder.
    auto *limiter = new ConnectionLimiter(
        limits.maxConnections, limits.requestTimeoutMs, limits.bodyBytesPerExtraSecond);
    const auto budget = std::make_shared<RequestBudget>(limits.bodyBytesInFlight);
    QTcpServer *server = nullptr;
    if (address.isNull()) {
        why = QStringLiteral("\"%1\" is not an address to listen on.").arg(settings.listenAddress);
    } else if (!settings.usesTls()) {
        // Without TLS only a loopback address is accepted; any other gives a problem and no
        // server.
        if (address.isLoopback())
            server = new GuardedTcpServer(*limiter, limits.bodyLimit, budget, this);
        else
            why = QStringLiteral("Without a certificate and a key the Web Connector service "
                                 "listens on 127.0.0.1 only.");
    } else if (const std::optional<QSslConfiguration> tls
               = connectorservice_detail::tlsConfiguration(settings, &why)) {
        auto *sslServer = new GuardedSslServer(*limiter, limits.bodyLimit, budget, this);
        sslServer->setSslConfiguration(*tls);
        server = sslServer;
    }
    if (server && !server->listen(address, settings.port)) {
        why = QStringLiteral("The Web Connector service cannot listen on %1 port %2: %3")
                  .arg(settings.listenAddress)
                  .arg(settings.port)
                  .arg(server->errorString());
        // A server that cannot listen is deleted at once, even though this object is its parent.
        delete server;
        server = nullptr;
    }
    if (server) {
        const qint64 bodyLimit = limits.bodyLimit;
        const auto tellHandler = [this, bodyLimit](qint64 length, const QByteArray &soapAction,
                                     const QByteArray &beginning) {
            m_handler.bodyRefused({ length, bodyLimit, soapAction, beginning });
        };
        // Only the two guarded server types emit bodyTooLarge; the handler hears the length, the
        // limit, the SOAPAction and the start of the body.
        if (auto *plain = qobject_cast<GuardedTcpServer *>(server))
            connect(plain, &GuardedTcpServer::bodyTooLarge, this, tellHandler);
        else if (auto *secure = qobject_cast<GuardedSslServer *>(server))
            connect(secure, &GuardedSslServer::bodyTooLarge, this, tellHandler);
    }
    if (!server) {
        delete limiter;
        if (problem)
            *problem = why;
        return false;
    }
    // The limiter becomes the listener's child and is deleted with it; m_limiter only points at
    // it, which is why stop clears it without deleting it.
    limiter->setParent(server);
    m_limiter = limiter;
    m_budget = budget;
    bind(server);
    // serverPort gives the port actually bound, which is the one the system chose when
    // settings.port is 0.
    m_port = server->serverPort();
    return true;
}

int ConnectorService::openConnections() const
{
    // Without a running listener there are no open connections, so this returns 0.
    return m_limiter ? m_limiter->openConnections() : 0;
}

qint64 ConnectorService::bodyBytesHeld() const
{
    return m_budget ? m_budget->held() : 0;
}

void ConnectorService::stop()
{
    // These fields are cleared first, so openConnections and bodyBytesHeld return 0 at once.
    m_port = 0;
    m_limiter = nullptr; // goes with its listener
    m_budget.reset(); // stays with the connections still closing
    for (QTcpServer *server : servers()) {
        server->close();
        // Answers already written still reach the Web Connector: each
        // connection closes once they are sent and is deleted then.
        for (QTcpSocket *socket : server->findChildren<QTcpSocket *>()) {
            // Without a parent, the socket is not deleted along with its server.
            socket->setParent(nullptr);
            socket->disconnectFromHost();
        }
        server->setParent(nullptr);
        // deleteLater removes the server once control returns to the event loop.
        server->deleteLater();
    }
}

void ConnectorService::answer(const QHttpServerRequest &request, QTcpSocket *socket,
    const QByteArray &body, const QByteArray &mimeType, int status)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.write(body, mimeType, QHttpServerResponder::StatusCode(status));
    // After writing, the socket's ConnectionWatch, if any, and its direct RequestSizeGuard child,
    // if any, are told the request was answered.
    if (ConnectionWatch *watch = ConnectionWatch::of(socket))
        watch->answered();
    if (auto *guard = socket->findChild<RequestSizeGuard *>(QString(), Qt::FindDirectChildrenOnly))
        guard->requestAnswered();
}

bool ConnectorService::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    ReplyChannel reply(&request, socket);
    // A request that is not POST is refused at once, without using a reader.
    if (request.method() != QHttpServerRequest::Method::Post) {
        reply.refuse("The Web Connector service takes SOAP envelopes by POST only.");
        return true;
    }
    // The size guard has bounded the body and the reader bounds its shape,
    // but reading a long text still takes a while: it runs on a worker, and
    // only this thread ever touches the service, the reply or the socket.
    const QPointer<ConnectorService> service(this);
    const QByteArray body = request.body();
    // The Web Connector's small calls go before large bodies waiting for a reader.
    const int priority = body.size() <= RequestBudget::kAlwaysLetIn ? 1 : 0;
    // The counter rises before queueing and falls after parsing, so it counts the envelopes
    // waiting or being parsed; the worker holds its own copy of the pointer.
    m_envelopesBeingRead->fetch_add(1);
    m_readers.start([service, reply, body, beingRead = m_envelopesBeingRead] {
        QString problem;
        std::optional<SoapCall> call = SoapCall::parse(body, &problem);
        beingRead->fetch_sub(1);
        // The result goes back by a queued call to the application object's thread; if the service
        // was deleted in the meantime, the QPointer is null and nothing is dispatched.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [service, reply, call = std::move(call), problem] {
                if (service)
                    service->dispatch(call, problem, reply);
            },
            Qt::QueuedConnection);
    }, priority);
    return true;
}

void ConnectorService::dispatch(const std::optional<SoapCall> &call, const QString &problem, ReplyChannel reply)
{
    // A body that could not be parsed is refused with the parser's problem text.
    if (!call) {
        reply.refuse(problem.toUtf8());
        return;
    }
    m_handler.handle(*call, reply);
}

void ConnectorService::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // Any request that matches no route is refused.
    ReplyChannel(&request, socket).refuse("Nothing is served here.");
}

} // namespace qb::webconnector
