#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>

class QTcpSocket;

namespace qb::webconnector {

// Watches the bytes of one connection before the HTTP server reads them and
// refuses, with HTTP 400 and a closed connection, a request whose header
// passes 64 KiB, whose body is announced larger than the limit, or that does
// not announce its length (chunked): the server never gathers more than the
// limit of one request. It also tells when a whole request has arrived.
class RequestSizeGuard : public QObject
{
    Q_OBJECT

public:
    RequestSizeGuard(QTcpSocket *socket, qint64 bodyLimit);

    static constexpr qint64 kHeaderLimit = 64 * 1024;

signals:
    void bodyBytesReceived(qint64 bytes);
    void requestReceived();

private:
    void onReadyRead();
    // Reads the new bytes; false when the request is refused.
    bool account(const QByteArray &bytes);
    bool headerComplete();
    void refuse(const QByteArray &reason);

    QPointer<QTcpSocket> m_socket;
    qint64 m_bodyLimit;
    QByteArray m_header; // the header of the request being read
    qint64 m_bodyLeft = 0; // bytes of the body still to come
    bool m_refused = false;
};

} // namespace qb::webconnector
