#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

class QTcpSocket;

namespace qb::webconnector {

class RequestBudget;

// Watches the bytes of one connection before the HTTP server reads them and
// refuses, with HTTP 400 and a closed connection, a request whose header
// passes 64 KiB, whose body is announced larger than the limit, or that does
// not announce its length (chunked): the server never gathers more than the
// limit of one request. Of a body over the limit, the first few KiB that
// arrive while the connection closes are kept to tell whose call it was. A body that does not fit in the budget the service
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
    // How much of a refused body is kept to tell whose call it was: the
    // Web Connector's ticket comes within its first few hundred bytes.
    static constexpr qint64 kBeginningBytes = 4 * 1024;

signals:
    void bodyBytesReceived(qint64 bytes);
    void requestReceived();
    // The request was refused and answered here: the connection closes.
    void requestRefused();
    // A body larger than the limit was refused; soapAction is the header's
    // (which call it claimed to be) and beginning what came of the body, at
    // most kBeginningBytes: told once that much came, or the connection ended.
    void bodyTooLarge(qint64 length, const QByteArray &soapAction, const QByteArray &beginning);

private:
    void onReadyRead();
    // Reads the new bytes; false when the request is refused.
    bool account(const QByteArray &bytes);
    bool headerComplete();
    void refuse(const QByteArray &reason, const QByteArray &status = "400 Bad Request");
    void closeOnceAnswerSent();
    // Keeps the first bytes of a body refused for its size.
    void keepBeginning(const QByteArray &bytes);
    void tellTooLarge();

    QPointer<QTcpSocket> m_socket;
    qint64 m_bodyLimit;
    std::shared_ptr<RequestBudget> m_budget; // shared: a connection may outlive its listener
    QList<qint64> m_counted; // the bodies of the requests not answered yet, oldest first
    QByteArray m_header; // the header of the request being read
    qint64 m_bodyLeft = 0; // bytes of the body still to come
    bool m_refused = false;
    // The body refused for its size, until told.
    struct TooLarge
    {
        qint64 length = 0;
        QByteArray soapAction;
        QByteArray beginning;
    };
    std::optional<TooLarge> m_tooLarge;
};

} // namespace qb::webconnector
