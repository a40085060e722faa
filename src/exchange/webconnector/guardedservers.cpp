/*
 * Adds the service's limits to each connection accepted by the plain or TLS listener.
 * incomingConnection makes room in the ConnectionLimiter before the base class accepts the
 * connection, then admits the new sockets. nextPendingConnection then gives each socket a
 * RequestSizeGuard that reports to its ConnectionWatch.
 */
#include "exchange/webconnector/guardedservers.h"

#include "exchange/webconnector/guards/connectionlimiter.h"
#include "exchange/webconnector/guards/connectionwatch.h"
#include "exchange/webconnector/requestsizeguard.h"

#include <QTcpSocket>

namespace qb::webconnector {

namespace guardedservers_detail {

    // Returns null when the listener had no connection pending. The guard's size refusals go to
    // the server's bodyTooLarge; its byte counts, finished requests and refusals reach the
    // socket's watch only when the socket has one.
    template<typename Server>
    QTcpSocket *guarded(QTcpSocket *socket, qint64 bodyLimit, const std::shared_ptr<RequestBudget> &budget,
        ConnectionLimiter &limiter, Server *server)
    {
        if (!socket)
            return nullptr;
        // The plain listener hands a connection out while it is still being
        // accepted, before admitNewSockets has seen it.
        limiter.admit(socket);
        auto *guard = new RequestSizeGuard(socket, bodyLimit, budget);
        QObject::connect(guard, &RequestSizeGuard::bodyTooLarge, server, &Server::bodyTooLarge);
        if (ConnectionWatch *watch = ConnectionWatch::of(socket)) {
            QObject::connect(guard, &RequestSizeGuard::bodyBytesReceived, watch, &ConnectionWatch::bodyBytesReceived);
            QObject::connect(guard, &RequestSizeGuard::requestReceived, watch, &ConnectionWatch::requestReceived);
            QObject::connect(guard, &RequestSizeGuard::requestRefused, watch, &ConnectionWatch::requestRefused);
        }
        return socket;
    }

    // The base class made the accepted socket a child of the listener;
    // every socket not watched yet is the new one.
    void admitNewSockets(QTcpServer &server, ConnectionLimiter &limiter)
    {
        for (QTcpSocket *socket : server.findChildren<QTcpSocket *>(QString(), Qt::FindDirectChildrenOnly))
            if (!ConnectionWatch::of(socket))
                limiter.admit(socket);
    }

} // namespace guardedservers_detail

GuardedTcpServer::GuardedTcpServer(
    ConnectionLimiter &limiter, qint64 bodyLimit, std::shared_ptr<RequestBudget> budget, QObject *parent)
    : QTcpServer(parent)
    , m_limiter(limiter)
    , m_bodyLimit(bodyLimit)
    , m_budget(std::move(budget))
{
}

void GuardedTcpServer::incomingConnection(qintptr handle)
{
    // Room is made before the base class accepts the connection, so the new socket is not counted
    // against the limit it is about to join.
    m_limiter.makeRoom();
    QTcpServer::incomingConnection(handle);
    guardedservers_detail::admitNewSockets(*this, m_limiter);
}

QTcpSocket *GuardedTcpServer::nextPendingConnection()
{
    return guardedservers_detail::guarded(QTcpServer::nextPendingConnection(), m_bodyLimit, m_budget, m_limiter, this);
}

GuardedSslServer::GuardedSslServer(
    ConnectionLimiter &limiter, qint64 bodyLimit, std::shared_ptr<RequestBudget> budget, QObject *parent)
    : QSslServer(parent)
    , m_limiter(limiter)
    , m_bodyLimit(bodyLimit)
    , m_budget(std::move(budget))
{
}

void GuardedSslServer::incomingConnection(qintptr handle)
{
    m_limiter.makeRoom();
    QSslServer::incomingConnection(handle);
    guardedservers_detail::admitNewSockets(*this, m_limiter);
}

QTcpSocket *GuardedSslServer::nextPendingConnection()
{
    return guardedservers_detail::guarded(QSslServer::nextPendingConnection(), m_bodyLimit, m_budget, m_limiter, this);
}

} // namespace qb::webconnector
