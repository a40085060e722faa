#include "exchange/webconnector/connectorservice.h"
#include "exchange/webconnector/connectorsession.h"
#include "exchange/webconnector/connectorsettings.h"
#include "exchange/webconnector/soapmessage.h"
#include "servicewaits.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace hostileclients_test {

using qb::webconnector::ConnectorService;
using qb::webconnector::ConnectorSession;
using qb::webconnector::ConnectorSettings;
using qb::webconnector::SoapCall;
namespace SoapReply = qb::webconnector::SoapReply;
using tiz::test::kNoAnswerMs;
using tiz::test::spinUntil;

const QString kUser = QStringLiteral("qbuser");
const QString kPassword = QStringLiteral("correct horse");

QByteArray httpPost(const QByteArray &body)
{
    return "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

QByteArray repeated(const QByteArray &piece, int times)
{
    QByteArray bytes;
    bytes.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        bytes += piece;
    return bytes;
}

// The resident memory of this process, in bytes.
qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

// One connection of a client written by hand: bytes out, the answer in.
class RawConnection
{
public:
    explicit RawConnection(quint16 port)
    {
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        QObject::connect(&m_socket, &QTcpSocket::readyRead, [this] { m_received += m_socket.readAll(); });
    }

    bool connected(int ms = 2000)
    {
        return spinUntil([this] { return m_socket.state() == QAbstractSocket::ConnectedState; }, ms);
    }
    void send(const QByteArray &bytes) { m_socket.write(bytes); }
    bool closedByService() const { return m_socket.state() == QAbstractSocket::UnconnectedState; }
    // Connected or closed again, no longer connecting.
    bool settled() const
    {
        return m_socket.state() == QAbstractSocket::ConnectedState || closedByService();
    }

    // The status of the first whole answer, waited for up to `ms`; 0 if none came.
    int answerStatus(int ms)
    {
        spinUntil([this] { return complete() || closedByService(); }, ms);
        return complete() ? m_received.mid(9, 3).toInt() : 0;
    }
    // Whether the first answer has come whole, without waiting.
    bool answered() const { return complete(); }
    // The first answer's body. Another answer may follow it on the same
    // connection: a connection left open after its answer is told 408 once
    // the time limit for a next request has passed.
    QByteArray body() const
    {
        const qsizetype end = m_received.indexOf("\r\n\r\n");
        return end < 0 ? QByteArray() : m_received.mid(end + 4, bodyLength());
    }

private:
    // The first answer's Content-Length; -1 while its header is incomplete.
    qint64 bodyLength() const
    {
        const qsizetype end = m_received.indexOf("\r\n\r\n");
        if (end < 0)
            return -1;
        const QByteArray header = m_received.left(end).toLower();
        const qsizetype at = header.indexOf("content-length:");
        if (at < 0)
            return -1;
        const qsizetype lineEnd = header.indexOf('\r', at);
        return header.mid(at + 15, lineEnd < 0 ? -1 : lineEnd - at - 15).trimmed().toLongLong();
    }
    bool complete() const
    {
        const qint64 length = bodyLength();
        return length >= 0 && m_received.size() - m_received.indexOf("\r\n\r\n") - 4 >= length;
    }

    QTcpSocket m_socket;
    QByteArray m_received;
};

class HostileClients : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings.port = 0;
        settings.limits.requestTimeoutMs = 400;
        settings.limits.loginDelayFirstMs = 150;
        settings.limits.loginDelayMostMs = 600;
    }

    void startService()
    {
        session = std::make_unique<ConnectorSession>(kUser, kPassword);
        session->setLoginDelays(settings.limits.loginDelayFirstMs, settings.limits.loginDelayMostMs);
        service = std::make_unique<ConnectorService>(*session);
        QString problem;
        ASSERT_TRUE(service->start(settings, &problem)) << problem.toStdString();
        session->awaitLogin();
    }

    // How long serverVersion took, or -1 when it was not answered (within a
    // wait no busy machine reaches: a service that stopped answering).
    qint64 serverVersionMs()
    {
        QElapsedTimer timer;
        timer.start();
        RawConnection connection(service->port());
        connection.send(httpPost(SoapReply::call(QStringLiteral("serverVersion"), {})));
        if (connection.answerStatus(kNoAnswerMs) != 200)
            return -1;
        if (!SoapReply::results(connection.body(), QStringLiteral("serverVersion")))
            return -1;
        return timer.elapsed();
    }

    QByteArray login(const QString &password)
    {
        return httpPost(SoapReply::call(
            QStringLiteral("authenticate"), { { "strUserName", kUser }, { "strPassword", password } }));
    }

    ConnectorSettings settings;
    std::unique_ptr<ConnectorSession> session;
    std::unique_ptr<ConnectorService> service;
};

TEST_F(HostileClients, HugeOrDeepEnvelopesAreRefusedAndTheServiceAnswersAtOnceAfterwards)
{
    startService();
    const QByteArray open = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                            "<serverVersion xmlns=\"http://developer.intuit.com/\">";
    const QByteArray close = "</serverVersion></s:Body></s:Envelope>";
    QByteArray manyAttributes = "<a";
    for (int i = 0; i < 200000; ++i)
        manyAttributes += " n" + QByteArray::number(i) + "=\"\"";
    manyAttributes += "/>";
    const QList<std::pair<const char *, QByteArray>> bodies {
        { "200,000 nested elements", open + repeated("<a>", 200000) + repeated("</a>", 200000) + close },
        { "200,000 attributes on one element", open + manyAttributes + close },
        { "two million empty elements", open + repeated("<a/>", 2000000) + close },
    };
    const qint64 before = residentBytes();
    for (const auto &[name, body] : bodies) {
        QElapsedTimer timer;
        timer.start();
        RawConnection connection(service->port());
        connection.send(httpPost(body));
        // Refused by the reader's limits (a reader without them would take
        // minutes on these or run out of memory).
        EXPECT_EQ(connection.answerStatus(kNoAnswerMs), 400) << name;
        const qint64 afterwards = serverVersionMs();
        EXPECT_GE(afterwards, 0) << name << ": serverVersion was not answered";
    }
    // A body announced beyond the limit is refused before it is sent.
    RawConnection oversized(service->port());
    oversized.send("POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: "
        + QByteArray::number(settings.limits.bodyLimit + 1) + "\r\n\r\n<s:Envelope");
    EXPECT_EQ(oversized.answerStatus(kNoAnswerMs), 400);
    // Nothing of the refused envelopes stays: what grew is about the size of the bodies.
    const qint64 grown = residentBytes() - before;
    EXPECT_LT(grown, qint64(200) * 1024 * 1024) << grown;
    EXPECT_GE(serverVersionMs(), 0);
}

TEST_F(HostileClients, WrongPasswordsAreAnsweredAfterAGrowingDelayAndLogged)
{
    static QStringList logged;
    // When each failure was logged, on this clock: the throttle logs it as
    // it counts it, and the delay it earns runs from then.
    static QElapsedTimer clock;
    static QList<qint64> loggedAtMs;
    logged.clear();
    loggedAtMs.clear();
    clock.start();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &context, const QString &message) {
            if (QByteArray(context.category) == "izeziv.webconnector.login") {
                logged << message;
                loggedAtMs << clock.elapsed();
            }
        });
    startService();
    // Each wrong login is answered; the next one from the address only
    // after the delay its predecessors earned: none, 150, 300, 600, 600 ms
    // from the failure before it. The throttle's log states the delay each
    // failure earns; the answer never comes before it (how much later is
    // the machine's business, and so is how late this test sends the next
    // guess).
    const QList<int> earned { 0, 150, 300, 600, 600 };
    const QStringList earnedText { "0.15 s", "0.3 s", "0.6 s", "0.6 s", "0.6 s" };
    for (int attempt = 0; attempt < earned.size(); ++attempt) {
        RawConnection guess(service->port());
        guess.send(login(QStringLiteral("guess %1").arg(attempt)));
        // Meanwhile the service answers other calls.
        if (earned.at(attempt) > 0) {
            EXPECT_GE(serverVersionMs(), 0) << attempt;
        }
        ASSERT_EQ(guess.answerStatus(earned.at(attempt) + kNoAnswerMs), 200) << attempt;
        // Whole milliseconds on two clocks: one of rounding either way.
        if (attempt > 0) {
            EXPECT_GE(clock.elapsed() - loggedAtMs.at(attempt - 1), earned.at(attempt) - 2) << attempt;
        }
        const QStringList results = SoapReply::results(guess.body(), QStringLiteral("authenticate")).value_or(QStringList {});
        EXPECT_EQ(results.value(1), QStringLiteral("nvu")) << attempt;
        ASSERT_EQ(logged.size(), attempt + 1);
        EXPECT_TRUE(logged.last().contains(QStringLiteral("(%1 failed in a row)").arg(attempt + 1)))
            << logged.last().toStdString();
        EXPECT_TRUE(logged.last().endsWith(QStringLiteral("answered after %1.").arg(earnedText.at(attempt))))
            << logged.last().toStdString();
    }
    ASSERT_EQ(logged.size(), earned.size()) << logged.join(u'\n').toStdString();
    EXPECT_TRUE(logged.first().contains(u"127.0.0.1")) << logged.first().toStdString();
    EXPECT_TRUE(logged.last().contains(u"5 failed in a row")) << logged.last().toStdString();
    for (const QString &line : logged)
        EXPECT_FALSE(line.contains(u"guess")) << line.toStdString();

    // A login given up while it waits is dropped; the good one after the
    // delay gets its ticket and clears the delay.
    {
        RawConnection impatient(service->port());
        impatient.send(login(QStringLiteral("guess 6")));
        ASSERT_TRUE(impatient.connected());
        spinUntil([] { return false; }, 50); // sent whole, then given up
    }
    RawConnection good(service->port());
    good.send(login(kPassword));
    ASSERT_EQ(good.answerStatus(kNoAnswerMs), 200);
    EXPECT_EQ(SoapReply::results(good.body(), QStringLiteral("authenticate")).value_or(QStringList {}).value(0).size(), 32);
    EXPECT_EQ(logged.size(), earned.size());
    // The good login cleared the count: the next failure is the first again.
    RawConnection after(service->port());
    after.send(login(QStringLiteral("guess 7")));
    EXPECT_EQ(after.answerStatus(kNoAnswerMs), 200);
    ASSERT_EQ(logged.size(), earned.size() + 1);
    EXPECT_TRUE(logged.last().contains(u"(1 failed in a row)")) << logged.last().toStdString();
    qInstallMessageHandler(previous);
}

TEST_F(HostileClients, IdleAndDawdlingConnectionsAreCappedAndClosed)
{
    startService();
    const int cap = settings.limits.maxConnections;
    // Opened in groups the listen queue takes at once: what the kernel
    // holds back is not the service's doing.
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int group = 0; group < 5; ++group) {
        for (int i = 0; i < 40; ++i)
            idle.push_back(std::make_unique<RawConnection>(service->port()));
        spinUntil([&] { return std::all_of(idle.begin(), idle.end(), [](const auto &c) { return c->settled(); }); },
            3000);
        EXPECT_LE(service->openConnections(), cap);
    }
    // The Web Connector still gets in while the flood stands.
    EXPECT_GE(serverVersionMs(), 0);

    // Clients sending a byte now and then never finish a request: closed
    // once the time limit has passed, like the idle ones.
    std::vector<std::unique_ptr<RawConnection>> dawdling;
    for (int i = 0; i < 8; ++i) {
        dawdling.push_back(std::make_unique<RawConnection>(service->port()));
        ASSERT_TRUE(dawdling.back()->connected());
    }
    const QByteArray request = httpPost(SoapReply::call(QStringLiteral("serverVersion"), {}));
    qsizetype sent = 0;
    QTimer drip;
    QObject::connect(&drip, &QTimer::timeout, [&] {
        for (auto &connection : dawdling)
            connection->send(request.mid(sent, 1));
        ++sent;
    });
    drip.start(20);
    EXPECT_TRUE(spinUntil(
        [&] {
            return std::all_of(dawdling.begin(), dawdling.end(), [](const auto &c) { return c->closedByService(); });
        },
        settings.limits.requestTimeoutMs + 1500));
    drip.stop();
    EXPECT_LT(sent, request.size());
    EXPECT_TRUE(spinUntil(
        [&] { return std::all_of(idle.begin(), idle.end(), [](const auto &c) { return c->closedByService(); }); },
        settings.limits.requestTimeoutMs + 1500))
        << std::count_if(idle.begin(), idle.end(), [](const auto &c) { return !c->closedByService(); })
        << " idle connections open, " << service->openConnections() << " in the service";
    EXPECT_TRUE(spinUntil([&] { return service->openConnections() == 0; }, 1000)) << service->openConnections();
    EXPECT_GE(serverVersionMs(), 0);
}

TEST_F(HostileClients, TheWindowKeepsAnsweringWhileALargeEnvelopeIsRead)
{
    // Clients here take as long as they need to send: a busy machine may
    // keep this thread, which also plays both clients, from reading the
    // small call for longer than the short limit the other tests use.
    settings.limits.requestTimeoutMs = kNoAnswerMs;
    startService();
    const QByteArray text(int(settings.limits.bodyLimit) - 4096, 'x');
    const QByteArray envelope = SoapReply::call(QStringLiteral("serverVersion"), { { "ticket", QString::fromLatin1(text) } });
    RawConnection large(service->port());
    large.send(httpPost(envelope));
    // The small call does not wait for the large envelope to be read: it is
    // answered while that one is still unanswered. However slow the machine,
    // the large body has to arrive whole and be read first.
    RawConnection small(service->port());
    small.send(httpPost(SoapReply::call(QStringLiteral("serverVersion"), {})));
    // This thread, the window's, goes on while the large envelope is read:
    // it sees it in a reader's hands, unanswered (read on this thread, the
    // envelope would be read and answered within one of its steps). Told by
    // what happened in which order, not by how long anything took.
    bool sawItBeingRead = false;
    const auto look = [&] {
        sawItBeingRead = sawItBeingRead || (service->envelopesBeingRead() > 0 && !large.answered());
    };
    ASSERT_TRUE(spinUntil(
        [&] {
            look();
            return small.answered() || large.answered() || small.closedByService();
        },
        kNoAnswerMs))
        << "neither call was answered";
    EXPECT_TRUE(small.answered()) << "the small call was not answered before the large one";
    EXPECT_FALSE(large.answered()) << "the small call waited for the large envelope";
    spinUntil(
        [&] {
            look();
            return large.answered() || large.closedByService();
        },
        kNoAnswerMs);
    EXPECT_TRUE(sawItBeingRead) << "the large envelope was never seen being read apart from the window";
    EXPECT_EQ(small.answerStatus(kNoAnswerMs), 200);
    EXPECT_TRUE(SoapReply::results(small.body(), QStringLiteral("serverVersion")).has_value())
        << small.body().left(300).toStdString();
    EXPECT_EQ(large.answerStatus(kNoAnswerMs), 200);
    EXPECT_TRUE(SoapReply::results(large.body(), QStringLiteral("serverVersion")).has_value());
    EXPECT_EQ(service->envelopesBeingRead(), 0);
}

TEST_F(HostileClients, AConnectionWaitingForItsAnswerIsNotTimedOut)
{
    // A login held by the throttle waits longer than the time limit for
    // whole requests: it is still answered.
    settings.limits.requestTimeoutMs = 100;
    settings.limits.loginDelayFirstMs = 500;
    startService();
    RawConnection first(service->port());
    first.send(login(QStringLiteral("wrong")));
    ASSERT_EQ(first.answerStatus(kNoAnswerMs), 200);
    RawConnection held(service->port());
    held.send(login(QStringLiteral("wrong again")));
    EXPECT_EQ(held.answerStatus(kNoAnswerMs), 200);
}

} // namespace hostileclients_test
