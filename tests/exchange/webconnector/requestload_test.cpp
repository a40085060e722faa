// Many large or hostile requests at once: each costs the service time that
// grows with its length only, they are read apart from the rest of the
// program, and together they hold no more memory than the service allows;
// the Web Connector's own calls are answered all the while.
#include "exchange/webconnector/connectorservice.h"
#include "exchange/webconnector/connectorsession.h"
#include "exchange/webconnector/connectorsettings.h"
#include "exchange/webconnector/soapmessage.h"
#include "servicewaits.h"

#include <QTcpSocket>
#include <arpa/inet.h>
#include <cerrno>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace requestload_test {

using qb::webconnector::ConnectorService;
using qb::webconnector::ConnectorSession;
using qb::webconnector::ConnectorSettings;
namespace SoapReply = qb::webconnector::SoapReply;
using tiz::test::kNoAnswerMs;
using tiz::test::spinUntil;

QByteArray header(qint64 length)
{
    return "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: "
        + QByteArray::number(length) + "\r\n\r\n";
}

// A client writing raw bytes and reading the status of the first answer.
class Client
{
public:
    explicit Client(quint16 port)
    {
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        QObject::connect(&m_socket, &QTcpSocket::readyRead, [this] { m_received += m_socket.readAll(); });
    }
    void send(const QByteArray &bytes) { m_socket.write(bytes); }
    bool closed() const { return m_socket.state() == QAbstractSocket::UnconnectedState; }
    bool answered() const { return m_received.indexOf("\r\n\r\n") >= 0 && m_received.startsWith("HTTP/1.1 "); }
    // The status of the first answer; 0 when none came.
    int status()
    {
        spinUntil([this] { return answered() || closed(); }, kNoAnswerMs);
        return answered() ? m_received.mid(9, 3).toInt() : 0;
    }
    QByteArray received() const { return m_received; }

private:
    QTcpSocket m_socket;
    QByteArray m_received;
};

class RequestLoad : public ::testing::Test
{
protected:
    void startService()
    {
        settings.port = 0;
        session = std::make_unique<ConnectorSession>(QStringLiteral("qbuser"), QStringLiteral("secret"));
        service = std::make_unique<ConnectorService>(*session);
        QString problem;
        ASSERT_TRUE(service->start(settings, &problem)) << problem.toStdString();
        session->awaitLogin();
    }
    // A call of serverVersion whose ticket holds `text`.
    static QByteArray serverVersion(const QByteArray &text = {})
    {
        return SoapReply::call(QStringLiteral("serverVersion"), { { "ticket", QString::fromLatin1(text) } });
    }
    bool serverVersionAnswered()
    {
        Client client(service->port());
        const QByteArray body = serverVersion();
        client.send(header(body.size()) + body);
        return client.status() == 200;
    }
    // Runs events until the service has counted in exactly `bytes` of large
    // bodies (each from its header on): a request's header is read then.
    bool holdsBodyBytes(qint64 bytes)
    {
        return spinUntil([&] { return service->bodyBytesHeld() == bytes; }, kNoAnswerMs);
    }

    ConnectorSettings settings;
    std::unique_ptr<ConnectorSession> session;
    std::unique_ptr<ConnectorService> service;
};

TEST_F(RequestLoad, ServerVersionIsAnsweredWhileSixteenLongTokensAreRead)
{
    startService();
    const qint64 tokenBytes = settings.limits.bodyLimit - 8 * 1024;
    const QByteArray open = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                            "<serverVersion xmlns=\"http://developer.intuit.com/\">";
    const QByteArray close = "</serverVersion></s:Body></s:Envelope>";
    const QByteArray filler(tokenBytes, 'x');
    const QList<QByteArray> tokens { "<!--" + filler + "-->", "<![CDATA[" + filler + "]]>",
        "<?pi " + filler + "?>", "<a b=\"" + filler + "\"/>" };
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < settings.limits.maxConnections; ++i) {
        const QByteArray body = open + tokens[i % tokens.size()] + close;
        clients.push_back(std::make_unique<Client>(service->port()));
        clients.back()->send(header(body.size()) + body);
    }
    // The Web Connector's call comes while they are sent and read.
    EXPECT_TRUE(serverVersionAnswered());
    int refusedForTheirToken = 0;
    for (auto &client : clients) {
        // Refused for its token (400), for want of room (503), or closed to
        // let the Web Connector in; never read as a call.
        const int status = client->status();
        EXPECT_TRUE(status == 400 || status == 503 || (status == 0 && client->closed())) << status;
        if (status == 400) {
            ++refusedForTheirToken;
            EXPECT_TRUE(client->received().contains("longer than 16384 bytes")) << client->received().left(300).toStdString();
        }
    }
    EXPECT_GE(refusedForTheirToken, 1);
    EXPECT_TRUE(serverVersionAnswered());
}

TEST_F(RequestLoad, LargeBodiesWaitForRoomAndSmallCallsNeverDo)
{
    settings.limits.bodyBytesInFlight = 1024 * 1024;
    startService();
    const QByteArray large = serverVersion(QByteArray(700 * 1024, 'x'));
    // The first large body is counted from its header, while it is still arriving.
    Client first(service->port());
    first.send(header(large.size()) + large.left(large.size() / 2));
    ASSERT_TRUE(spinUntil([&] { return service->openConnections() == 1; }, kNoAnswerMs));
    ASSERT_TRUE(holdsBodyBytes(large.size())) << service->bodyBytesHeld();
    // A second does not fit beside it: refused before it is sent.
    Client second(service->port());
    second.send(header(large.size()));
    EXPECT_EQ(second.status(), 503);
    EXPECT_TRUE(second.received().contains("Retry-After:")) << second.received().toStdString();
    // The Web Connector's small calls are let in all the same.
    EXPECT_TRUE(serverVersionAnswered());
    // Once the first is answered, its room is free again.
    first.send(large.mid(large.size() / 2));
    EXPECT_EQ(first.status(), 200);
    Client third(service->port());
    third.send(header(large.size()) + large);
    EXPECT_EQ(third.status(), 200);
    // A client that gives up halfway, its body counted in, gives its room
    // back as its connection closes.
    {
        Client dropped(service->port());
        dropped.send(header(large.size()) + large.left(1024));
        ASSERT_TRUE(holdsBodyBytes(large.size())) << service->bodyBytesHeld();
    }
    ASSERT_TRUE(spinUntil([&] { return service->openConnections() <= 2; }, kNoAnswerMs))
        << service->openConnections();
    Client fourth(service->port());
    fourth.send(header(large.size()) + large);
    EXPECT_EQ(fourth.status(), 200);
}

// A client that writes its whole request before it reads anything, as
// simple HTTP clients do, on a thread of its own (the service runs on this
// one): what it read back once it had sent all, or why it could not.
class SendAllThenRead
{
public:
    SendAllThenRead(quint16 port, QByteArray request)
        : m_thread([this, port, request = std::move(request)] { run(port, request); })
    {
    }
    ~SendAllThenRead() { m_thread.join(); }
    bool done() const { return m_done; }
    // Valid once done().
    const QByteArray &received() const { return m_received; }
    const QString &failure() const { return m_failure; }

private:
    void run(quint16 port, const QByteArray &request)
    {
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
            m_failure = QStringLiteral("connect: %1").arg(errno);
        } else {
            qsizetype sent = 0;
            while (sent < request.size()) {
                const ssize_t now = ::send(socket, request.constData() + sent, size_t(request.size() - sent), MSG_NOSIGNAL);
                if (now <= 0) {
                    m_failure = QStringLiteral("send after %1 bytes: %2").arg(sent).arg(errno);
                    break;
                }
                sent += now;
            }
            char buffer[4096];
            while (true) {
                const ssize_t now = ::recv(socket, buffer, sizeof buffer, 0);
                if (now < 0 && m_failure.isEmpty())
                    m_failure = QStringLiteral("recv: %1").arg(errno);
                if (now <= 0)
                    break;
                m_received.append(buffer, now);
            }
        }
        ::close(socket);
        m_done = true;
    }

    QByteArray m_received;
    QString m_failure;
    std::atomic<bool> m_done { false };
    std::thread m_thread;
};

// The budget is full: a client that sends its whole body before it reads
// still gets the refusal and when to come back, not a reset connection.
TEST_F(RequestLoad, AClientSendingItsWholeBodyBeforeReadingGetsTheRefusalWhenTheBudgetIsFull)
{
    settings.limits.bodyBytesInFlight = 1024 * 1024;
    startService();
    const QByteArray large = serverVersion(QByteArray(700 * 1024, 'x'));
    Client first(service->port());
    first.send(header(large.size()) + large.left(large.size() / 2));
    ASSERT_TRUE(holdsBodyBytes(large.size())) << service->bodyBytesHeld();
    // More than the system's buffers hold between the two ends: the client
    // is still sending when the refusal is written.
    const QByteArray body = serverVersion(QByteArray(12 * 1024 * 1024, 'x'));
    ASSERT_LE(body.size(), settings.limits.bodyLimit);
    SendAllThenRead impatient(service->port(), header(body.size()) + body);
    ASSERT_TRUE(spinUntil([&] { return impatient.done(); }, kNoAnswerMs));
    EXPECT_TRUE(impatient.failure().isEmpty()) << impatient.failure().toStdString();
    EXPECT_TRUE(impatient.received().startsWith("HTTP/1.1 503 ")) << impatient.received().left(300).toStdString();
    EXPECT_TRUE(impatient.received().contains("Retry-After: 5")) << impatient.received().left(300).toStdString();
    // The first is still served, and the room it held is free again after.
    first.send(large.mid(large.size() / 2));
    EXPECT_EQ(first.status(), 200);
    EXPECT_TRUE(holdsBodyBytes(0)) << service->bodyBytesHeld();
}

} // namespace requestload_test
