#include "exchange/webconnector/replychannel.h"

#include "exchange/webconnector/connectorservice.h"

#include <QTcpSocket>

namespace qb::webconnector {

ReplyChannel::ReplyChannel(const QHttpServerRequest *request, QTcpSocket *socket)
    : m_request(request)
    , m_socket(socket)
{
}

bool ReplyChannel::isOpen() const
{
    return !m_sent && m_request && m_socket
        && m_socket->state() == QAbstractSocket::ConnectedState;
}

QHostAddress ReplyChannel::peerAddress() const
{
    return m_socket ? m_socket->peerAddress() : QHostAddress();
}

void ReplyChannel::send(const QByteArray &envelope, bool fault)
{
    if (!isOpen())
        return;
    m_sent = true;
    ConnectorService::answer(
        *m_request, m_socket, envelope, QByteArrayLiteral("text/xml; charset=utf-8"), fault ? 500 : 200);
}

void ReplyChannel::refuse(const QByteArray &reason)
{
    if (!isOpen())
        return;
    m_sent = true;
    ConnectorService::answer(
        *m_request, m_socket, reason, QByteArrayLiteral("text/plain; charset=utf-8"), 400);
}

} // namespace qb::webconnector
