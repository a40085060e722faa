#pragma once

#include <QSslServer>
#include <QTcpServer>
#include <memory>

namespace qb::webconnector {

class ConnectionLimiter;
class RequestBudget;

// The listeners of the service: each accepts connections within the
// limiter's cap and time limit and hands them out with a RequestSizeGuard
// already watching them, all guards sharing the service's budget.
class GuardedTcpServer : public QTcpServer
{
    Q_OBJECT

public:
    GuardedTcpServer(ConnectionLimiter &limiter, qint64 bodyLimit, std::shared_ptr<RequestBudget> budget,
        QObject *parent = nullptr);
    QTcpSocket *nextPendingConnection() override;

signals:
    // A request of a connection was refused for its body's size (RequestSizeGuard).
    void bodyTooLarge(qint64 length, const QByteArray &soapAction, const QByteArray &beginning);

protected:
    void incomingConnection(qintptr handle) override;

private:
    ConnectionLimiter &m_limiter;
    qint64 m_bodyLimit;
    std::shared_ptr<RequestBudget> m_budget;
};

class GuardedSslServer : public QSslServer
{
    Q_OBJECT

public:
    GuardedSslServer(ConnectionLimiter &limiter, qint64 bodyLimit, std::shared_ptr<RequestBudget> budget,
        QObject *parent = nullptr);
    QTcpSocket *nextPendingConnection() override;

signals:
    void bodyTooLarge(qint64 length, const QByteArray &soapAction, const QByteArray &beginning);

protected:
    // Counted from the start, so connections still shaking hands are capped too.
    void incomingConnection(qintptr handle) override;

private:
    ConnectionLimiter &m_limiter;
    qint64 m_bodyLimit;
    std::shared_ptr<RequestBudget> m_budget;
};

} // namespace qb::webconnector
