/*
 * Wraps a QSslSocket and turns its signals into the few that the SMTP conversation listens to. It
 * keeps the last error as a number from WSKSOCK::SocketErrorCode together with Qt's text. Both
 * plain and encrypted write notifications become bytesSent(), and incoming data is read out whole
 * on every readyRead.
 */
#include "mail/smtp/mailsocket.h"

#include "mail/smtp/wsksock.h"

namespace tiz::mail {

MailSocket::MailSocket(QObject *parent) : QObject(parent)
{
    connect(&m_socket, &QSslSocket::connected, this, &MailSocket::connected);
    connect(&m_socket, &QSslSocket::encrypted, this, &MailSocket::encrypted);
    connect(&m_socket, &QSslSocket::readyRead, this, [this] { emit dataArrived(m_socket.readAll()); });
    connect(&m_socket, &QSslSocket::bytesWritten, this, &MailSocket::bytesSent);
    connect(&m_socket, &QSslSocket::encryptedBytesWritten, this, &MailSocket::bytesSent);
    connect(&m_socket, &QSslSocket::errorOccurred, this, &MailSocket::onError);
}

void MailSocket::open(const QString &host, quint16 port)
{
    m_lastError = 0;
    m_lastErrorString.clear();
    m_socket.connectToHost(host, port);
}

bool MailSocket::isConnected() const
{
    return m_socket.state() == QAbstractSocket::ConnectedState;
}

bool MailSocket::isEncrypted() const
{
    return m_socket.isEncrypted();
}

bool MailSocket::send(const QByteArray &bytes)
{
    if (!isConnected()) {
        // Not being connected counts as OperationError, which maps to 10057.
        m_lastError = WSKSOCK::SocketErrorCode(QAbstractSocket::OperationError);
        m_lastErrorString = m_socket.errorString();
        return false;
    }
    // QIODevice::write returns -1 on failure, which also fails this check.
    if (m_socket.write(bytes) != bytes.size()) {
        m_lastError = WSKSOCK::SocketErrorCode(m_socket.error());
        m_lastErrorString = m_socket.errorString();
        return false;
    }
    return true;
}

qint64 MailSocket::pendingBytes() const
{
    // With TLS, both the encrypted queue and the not yet encrypted queue count.
    return m_socket.isEncrypted() ? m_socket.encryptedBytesToWrite() + m_socket.bytesToWrite()
                                  : m_socket.bytesToWrite();
}

void MailSocket::startTls(const QString &peerName)
{
    m_socket.setPeerVerifyName(peerName);
    m_socket.startClientEncryption();
}

void MailSocket::close()
{
    // Hand what is queued to the network now: the socket may be gone
    // before the closing handshake has run.
    m_socket.flush();
    m_socket.disconnectFromHost();
}

void MailSocket::abort()
{
    m_socket.abort();
}

void MailSocket::onError(QAbstractSocket::SocketError error)
{
    m_lastError = WSKSOCK::SocketErrorCode(error);
    m_lastErrorString = m_socket.errorString();
    // A close by the server is reported apart from other errors. An error with no entry in the
    // number table is reported as 0.
    if (error == QAbstractSocket::RemoteHostClosedError)
        emit closed();
    else
        emit failed(m_lastError);
}

}  // namespace tiz::mail
