#include "exchange/webconnector/guards/connectionwatch.h"

#include <QTcpSocket>
#include <climits>

namespace qb::webconnector {

ConnectionWatch::ConnectionWatch(QTcpSocket *socket, int requestTimeoutMs, int bodyBytesPerExtraSecond)
    : QObject(socket)
    , m_socket(socket)
    , m_peer(socket->peerAddress())
    , m_requestTimeoutMs(requestTimeoutMs)
    , m_bodyBytesPerExtraSecond(qMax(1, bodyBytesPerExtraSecond))
{
    setObjectName(QStringLiteral("ConnectionWatch"));
    m_lastActivity.start();
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(requestTimeoutMs);
    connect(&m_deadline, &QTimer::timeout, this, &ConnectionWatch::onTimeout);
    connect(socket, &QIODevice::readyRead, this, [this] { m_lastActivity.restart(); });
    m_deadline.start();
}

ConnectionWatch *ConnectionWatch::of(QTcpSocket *socket)
{
    return socket ? socket->findChild<ConnectionWatch *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void ConnectionWatch::bodyBytesReceived(qint64 bytes)
{
    m_bodyCredit += bytes;
    const qint64 seconds = m_bodyCredit / m_bodyBytesPerExtraSecond;
    if (seconds == 0 || !m_deadline.isActive())
        return;
    m_bodyCredit -= seconds * m_bodyBytesPerExtraSecond;
    m_deadline.start(int(qMin<qint64>(m_deadline.remainingTime() + seconds * 1000, INT_MAX)));
}

void ConnectionWatch::requestReceived()
{
    ++m_awaiting;
    m_bodyCredit = 0;
    m_deadline.stop();
}

void ConnectionWatch::answered()
{
    if (m_awaiting > 0 && --m_awaiting == 0 && !m_refused)
        m_deadline.start(m_requestTimeoutMs);
}

void ConnectionWatch::requestRefused()
{
    m_refused = true;
    m_deadline.stop();
}

void ConnectionWatch::close()
{
    m_deadline.stop();
    if (m_socket)
        m_socket->abort();
}

void ConnectionWatch::onTimeout()
{
    if (!m_socket || m_awaiting > 0 || m_refused)
        return;
    static const QByteArray reason = "No complete request came in time.";
    m_socket->write("HTTP/1.1 408 Request Timeout\r\nContent-Type: text/plain; charset=utf-8\r\n"
                    "Connection: close\r\nContent-Length: "
        + QByteArray::number(reason.size()) + "\r\n\r\n" + reason);
    m_socket->disconnectFromHost();
    // A peer that neither reads nor closes is not waited for.
    QTimer::singleShot(m_requestTimeoutMs, m_socket.data(), [socket = m_socket] {
        if (socket)
            socket->abort();
    });
}

} // namespace qb::webconnector
