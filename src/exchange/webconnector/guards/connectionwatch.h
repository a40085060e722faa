#pragma once

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QTcpSocket;

namespace qb::webconnector {

// What the service knows of one open connection: where it comes from, when
// it last sent anything, whether a request of it waits for its answer, and
// the deadline by which it must have sent a whole request (counted from its
// opening or from its last answer, and moved on as a large body arrives). A connection that misses the deadline
// is told so and closed; one whose answer is being prepared has none.
class ConnectionWatch : public QObject
{
    Q_OBJECT

public:
    ConnectionWatch(QTcpSocket *socket, int requestTimeoutMs, int bodyBytesPerExtraSecond);

    // The watch of a connection, if it has one.
    static ConnectionWatch *of(QTcpSocket *socket);

    QTcpSocket *socket() const { return m_socket; }
    QHostAddress peer() const { return m_peer; }
    bool awaitsAnswer() const { return m_awaiting > 0; }
    // Milliseconds since the connection last sent bytes (or opened).
    qint64 silentForMs() const { return m_lastActivity.elapsed(); }

    // Bytes of a request's body arrived: each full step adds a second.
    void bodyBytesReceived(qint64 bytes);
    // A whole request has arrived: no deadline until it is answered.
    void requestReceived();
    // A request has been answered: the next one is due within the time limit.
    void answered();
    // A request was refused and answered before it was read: the
    // connection is closing on its own terms (see RequestSizeGuard), and no
    // other answer goes after that one.
    void requestRefused();
    // Closes the connection at once.
    void close();

private:
    void onTimeout();

    QPointer<QTcpSocket> m_socket;
    QHostAddress m_peer;
    QTimer m_deadline;
    int m_requestTimeoutMs;
    int m_bodyBytesPerExtraSecond;
    qint64 m_bodyCredit = 0; // body bytes not yet turned into time
    QElapsedTimer m_lastActivity;
    int m_awaiting = 0;
    bool m_refused = false;
};

} // namespace qb::webconnector
