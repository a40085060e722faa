#pragma once

#include <QByteArray>
#include <QObject>
#include <QSslSocket>
#include <QString>

namespace tiz::mail {

// The mail client's connection to its server: connect, send, receive with
// notifications, switch to TLS, close. Failures carry a socket error number
// (see WSKSOCK::SocketErrorText) and Qt's own description.
class MailSocket : public QObject
{
    Q_OBJECT
public:
    explicit MailSocket(QObject *parent = nullptr);

    // Starts connecting; connected() or failed() follows.
    void open(const QString &host, quint16 port);
    bool isConnected() const;
    bool isEncrypted() const;
    // Queues the bytes for sending; false (and lastError set) when the
    // connection cannot take them.
    bool send(const QByteArray &bytes);
    // Bytes queued but not yet handed to the network.
    qint64 pendingBytes() const;
    // Starts TLS on the open connection; encrypted() or failed() follows.
    // The server's certificate must be valid for peerName.
    void startTls(const QString &peerName);
    // Closes after sending what is queued.
    void close();
    // Drops the connection at once.
    void abort();

    int lastError() const { return m_lastError; }
    QString lastErrorString() const { return m_lastErrorString; }

signals:
    void connected();
    void encrypted();
    void dataArrived(const QByteArray &bytes);
    void bytesSent();
    // The server closed the connection.
    void closed();
    void failed(int errorCode);

private:
    void onError(QAbstractSocket::SocketError error);

    QSslSocket m_socket;
    int m_lastError = 0;
    QString m_lastErrorString;
};

}  // namespace tiz::mail
