#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

class QTcpSocket;

namespace qb::webconnector {

class RequestBudget;

// Watches the bytes of one connection before the HTTP server reads them and
// refuses, with HTTP 400 and a closed connection, a request whose header
// passes 64 KiB, whose body is announced larger than the limit, or that does
// not announce its length (chunked): the server never gathers more than the
// limit of one request. A body that does not fit in the budget the service
// shares among all its connections is refused with HTTP 503 before it is
// sent; it stays counted until its request is answered. The guard also
// tells when a whole request has arrived.
class RequestSizeGuard : public QObject
{
    Q_OBJECT

public:
    RequestSizeGuard(QTcpSocket *socket, qint64 bodyLimit, std::shared_ptr<RequestBudget> budget);
    ~RequestSizeGuard() override;

    // The oldest request of the connection has been answered.
    void requestAnswered();

    static constexpr qint64 kHeaderLimit = 64 * 1024;
    // How long a refused client may go on sending before its connection is
    // cut off.
    static constexpr int kDrainMs = 30 * 1000;

signals:
    void bodyBytesReceived(qint64 bytes);
    void requestReceived();
    // The request was refused and answered here: the connection closes.
    void requestRefused();
    // A body larger than the limit was refused; soapAction is the header's
    // (which call it claimed to be).
    void bodyTooLarge(qint64 length, const QByteArray &soapAction);

private:
    void onReadyRead();
    // Reads the new bytes; false when the request is refused.
    bool account(const QByteArray &bytes);
    bool headerComplete();
    void refuse(const QByteArray &reason, const QByteArray &status = "400 Bad Request");
    void closeOnceAnswerSent();

    QPointer<QTcpSocket> m_socket;
    qint64 m_bodyLimit;
    std::shared_ptr<RequestBudget> m_budget; // shared: a connection may outlive its listener
    QList<qint64> m_counted; // the bodies of the requests not answered yet, oldest first
    QByteArray m_header; // the header of the request being read
    qint64 m_bodyLeft = 0; // bytes of the body still to come
    bool m_refused = false;
};

} // namespace qb::webconnector
