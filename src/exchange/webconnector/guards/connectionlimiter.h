#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QTcpServer;
class QTcpSocket;

namespace qb::webconnector {

class ConnectionWatch;

// Keeps the service's open connections within a cap, so that idle or
// dawdling clients cannot use up the program's file descriptors, and sees
// that each connection sends a whole request within a time limit. When a
// new connection would pass the cap, one already open is closed: one of the
// address that holds the most connections, one that waits for no answer
// before one that does, the longest silent first. So a client that floods
// the service closes its own connections, and the Web Connector still gets in.
class ConnectionLimiter : public QObject
{
    Q_OBJECT

public:
    ConnectionLimiter(int maxConnections, int requestTimeoutMs, int bodyBytesPerExtraSecond,
        QObject *parent = nullptr);

    // Called by a listener for each connection it accepted: watches the
    // socket and makes room for it.
    void admit(QTcpSocket *socket);
    // Called by a listener just before it accepts: makes room for one more.
    void makeRoom();
    int openConnections();


private:
    void prune();
    ConnectionWatch *evictionCandidate() const;

    int m_maxConnections;
    int m_requestTimeoutMs;
    int m_bodyBytesPerExtraSecond;
    QList<QPointer<ConnectionWatch>> m_watches;
};

} // namespace qb::webconnector
