#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QPointer>

class QHttpServerRequest;
class QTcpSocket;

namespace qb::webconnector {

// The answer still owed to one HTTP request: sent at once for most calls,
// kept for later while the Web Connector's sendRequestXML waits for the
// next request. Sending over a connection the Web Connector has closed
// meanwhile does nothing.
class ReplyChannel
{
public:
    ReplyChannel() = default;
    ReplyChannel(const QHttpServerRequest *request, QTcpSocket *socket);

    bool isOpen() const;
    // Where the request came from (nothing once the connection is gone).
    QHostAddress peerAddress() const;
    // A SOAP envelope; a fault goes with HTTP 500, as SOAP 1.1 has it.
    void send(const QByteArray &envelope, bool fault = false);
    // HTTP 400 with a short plain text.
    void refuse(const QByteArray &reason);

private:
    const QHttpServerRequest *m_request = nullptr;
    QPointer<QTcpSocket> m_socket;
    bool m_sent = false;
};

} // namespace qb::webconnector
