#pragma once

#include <QSslServer>
#include <QTcpServer>

namespace qb::webconnector {

class ConnectionLimiter;

// The listeners of the service: each accepts connections within the
// limiter's cap and time limit and hands them out with a RequestSizeGuard
// already watching them.
class GuardedTcpServer : public QTcpServer
{
    Q_OBJECT

public:
    GuardedTcpServer(ConnectionLimiter &limiter, qint64 bodyLimit, QObject *parent = nullptr);
    QTcpSocket *nextPendingConnection() override;

protected:
    void incomingConnection(qintptr handle) override;

private:
    ConnectionLimiter &m_limiter;
    qint64 m_bodyLimit;
};

class GuardedSslServer : public QSslServer
{
    Q_OBJECT

public:
    GuardedSslServer(ConnectionLimiter &limiter, qint64 bodyLimit, QObject *parent = nullptr);
    QTcpSocket *nextPendingConnection() override;

protected:
    // Counted from the start, so connections still shaking hands are capped too.
    void incomingConnection(qintptr handle) override;

private:
    ConnectionLimiter &m_limiter;
    qint64 m_bodyLimit;
};

} // namespace qb::webconnector
