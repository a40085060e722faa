#include "exchange/webconnector/requestsizeguard.h"

#include "exchange/webconnector/guards/requestbudget.h"

#include <QList>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <sys/socket.h>

namespace qb::webconnector {

RequestSizeGuard::RequestSizeGuard(QTcpSocket *socket, qint64 bodyLimit, std::shared_ptr<RequestBudget> budget)
    : QObject(socket)
    , m_socket(socket)
    , m_bodyLimit(bodyLimit)
    , m_budget(std::move(budget))
{
    // Connected before the HTTP server's own reader, so it runs first and
    // sees exactly the bytes that arrived since the server last read all.
    connect(socket, &QTcpSocket::readyRead, this, &RequestSizeGuard::onReadyRead);
}

RequestSizeGuard::~RequestSizeGuard()
{
    for (const qint64 bytes : std::as_const(m_counted))
        m_budget->giveBack(bytes);
}

void RequestSizeGuard::requestAnswered()
{
    if (!m_counted.isEmpty())
        m_budget->giveBack(m_counted.takeFirst());
}

void RequestSizeGuard::onReadyRead()
{
    if (!m_socket)
        return;
    if (m_refused) {
        m_socket->readAll();
        return;
    }
    const QByteArray bytes = m_socket->peek(m_socket->bytesAvailable());
    if (!account(bytes))
        m_socket->readAll(); // nothing of it reaches the server
}

bool RequestSizeGuard::account(const QByteArray &bytes)
{
    qsizetype at = 0;
    while (at < bytes.size()) {
        if (m_bodyLeft > 0) {
            const qint64 taken = qMin<qint64>(m_bodyLeft, bytes.size() - at);
            m_bodyLeft -= taken;
            at += taken;
            emit bodyBytesReceived(taken);
            if (m_bodyLeft == 0)
                emit requestReceived();
            continue;
        }
        const qsizetype before = m_header.size();
        m_header += bytes.mid(at, kHeaderLimit + 4 - before);
        const qsizetype end = m_header.indexOf("\r\n\r\n");
        if (end < 0) {
            if (m_header.size() > kHeaderLimit) {
                refuse("The request's header is too large.");
                return false;
            }
            return true;
        }
        at += end + 4 - before;
        m_header.truncate(end);
        if (!headerComplete()) {
            keepBeginning(bytes.mid(at));
            return false;
        }
        m_header.clear();
        if (m_bodyLeft == 0)
            emit requestReceived();
    }
    return true;
}

bool RequestSizeGuard::headerComplete()
{
    const QList<QByteArray> lines = m_header.split('\n');
    QByteArray soapAction;
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (lines.at(i).trimmed().toLower().startsWith("soapaction:"))
            soapAction = lines.at(i).mid(lines.at(i).indexOf(':') + 1).trimmed();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "transfer-encoding") {
            refuse("A request must state its length.");
            return false;
        }
        if (name == "content-length") {
            bool ok = false;
            const qint64 length = value.toLongLong(&ok);
            if (!ok || length < 0) {
                refuse("The request's length cannot be read.");
                return false;
            }
            if (length > m_bodyLimit) {
                m_tooLarge = TooLarge { length, soapAction, {} };
                refuse("The request is larger than the " + QByteArray::number(m_bodyLimit)
                    + " bytes the service accepts.");
                return false;
            }
            m_bodyLeft = length;
        }
    }
    // Counted once its header is whole, so a request without a body (which
    // the server refuses) is counted as one of none.
    if (!m_budget->take(m_bodyLeft)) {
        refuse("The service is reading as much as it holds at once; send the request again shortly.",
            "503 Service Unavailable\r\nRetry-After: 5");
        return false;
    }
    m_counted.append(m_bodyLeft);
    return true;
}

void RequestSizeGuard::refuse(const QByteArray &reason, const QByteArray &status)
{
    m_refused = true;
    m_socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/plain; charset=utf-8\r\n"
                    "Connection: close\r\nContent-Length: "
        + QByteArray::number(reason.size()) + "\r\n\r\n" + reason);
    // What still comes while the connection closes is read in small steps and dropped.
    m_socket->setReadBufferSize(kHeaderLimit);
    emit requestRefused();
    closeOnceAnswerSent();
}

// A socket closed while bytes of the client wait unread makes the system
// reset the connection, and a client still sending its body would lose the
// answer with it. So once the answer is out only the sending side is shut:
// the client reads the answer and the end of the connection, what it still
// sends is dropped, and the connection closes when the client closes it
// (or after a while, for one that neither reads nor closes).
void RequestSizeGuard::closeOnceAnswerSent()
{
    QTcpSocket *socket = m_socket;
    // Nothing more of this connection reaches the HTTP server, whose read
    // transaction would keep every byte dropped here and stop the reading
    // once the read buffer is full.
    QObject::disconnect(socket, &QIODevice::readyRead, nullptr, nullptr);
    if (socket->isTransactionStarted())
        socket->commitTransaction();
    connect(socket, &QIODevice::readyRead, this, [this] {
        if (m_socket)
            keepBeginning(m_socket->readAll());
    });
    socket->readAll(); // what the guard has looked at already
    connect(socket, &QAbstractSocket::disconnected, this, &RequestSizeGuard::tellTooLarge);
    auto *tls = qobject_cast<QSslSocket *>(socket);
    auto shutSendingSide = [socket = m_socket, tls] {
        if (!socket || socket->bytesToWrite() > 0 || (tls && tls->encryptedBytesToWrite() > 0))
            return;
        if (socket->socketDescriptor() != -1)
            ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
    };
    connect(socket, &QIODevice::bytesWritten, this, shutSendingSide);
    if (tls)
        connect(tls, &QSslSocket::encryptedBytesWritten, this, shutSendingSide);
    QTimer::singleShot(kDrainMs, this, [this] {
        tellTooLarge();
        if (m_socket)
            m_socket->abort();
    });
    socket->flush();
    shutSendingSide();
}

void RequestSizeGuard::keepBeginning(const QByteArray &bytes)
{
    if (!m_tooLarge)
        return;
    const qint64 wanted = qMin(kBeginningBytes, m_tooLarge->length);
    m_tooLarge->beginning += bytes.left(wanted - m_tooLarge->beginning.size());
    if (m_tooLarge->beginning.size() >= wanted)
        tellTooLarge();
}

void RequestSizeGuard::tellTooLarge()
{
    if (!m_tooLarge)
        return;
    const TooLarge told = *m_tooLarge;
    m_tooLarge.reset();
    emit bodyTooLarge(told.length, told.soapAction, told.beginning);
}

} // namespace qb::webconnector
