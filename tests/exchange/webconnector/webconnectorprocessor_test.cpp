#include "exchange/webconnector/processorrunscope.h"
#include "exchange/webconnector/soapmessage.h"
#include "exchange/webconnector/webconnectorprocessor.h"
#include "qbpeer.h"
#include "qbpeerprocessor.h"
#include "testcertificate.h"
#include "webconnectorclient.h"

#include <QDomDocument>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tiz;
using qb::webconnector::ConnectorSettings;
using qb::webconnector::WebConnectorProcessor;

namespace {

const QString kUser = QStringLiteral("qbuser");
const QString kPassword = QStringLiteral("Pa55 w<rd&\"x");
const QString kCustomerQuery = QStringLiteral(
    "<?xml version=\"1.0\" ?><?qbxml version=\"2.0\"?><QBXML><QBXMLMsgsRq onError=\"stopOnError\">"
    "<CustomerQueryRq requestID=\"1\"/></QBXMLMsgsRq></QBXML>");

// Runs events until the condition holds or the time is up.
bool spinUntil(const std::function<bool()> &done, int ms = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

class WebConnectorProcessorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings.enabled = true;
        settings.port = 0;
        settings.userName = kUser;
        settings.password = kPassword;
        settings.timeoutSeconds = 20;
        settings.appId = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
        settings.ownerId = QStringLiteral("{66666666-7777-8888-9999-000000000000}");
        settings.fileId = QStringLiteral("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");
        settings.qwcPath = folder.filePath(QStringLiteral("Izeziv.qwc"));
        // Failed logins here are few and deliberate: short delays keep the tests quick.
        settings.limits.loginDelayFirstMs = 20;
        settings.limits.loginDelayMostMs = 80;
        client.setLogin(kUser, kPassword);
    }

    WebConnectorProcessor &makeProcessor()
    {
        processor = std::make_unique<WebConnectorProcessor>(settings);
        client.setUrlSource([this] { return processor->serviceUrl(); });
        return *processor;
    }

    // A session the client opened; its ticket.
    QString openSession()
    {
        WebConnectorProcessor &link = makeProcessor();
        link.setLoginWaitHook([this] { client.start(); });
        EXPECT_FALSE(link.openConnection({}, {}).has_value());
        const qb::ProcessorResult<QString> ticket = link.beginSession({}, 2);
        EXPECT_TRUE(ticket.ok()) << (ticket.ok() ? "" : ticket.error->description.toStdString());
        return ticket.value;
    }

    // The peer's own answer to a request, on a session of its own.
    QString peerAnswer(const QString &request)
    {
        test::QbPeerProcessor direct(peer);
        direct.openConnection({}, {});
        const QString ticket = direct.beginSession({}, 2).value;
        const QString answer = direct.processRequest(ticket, request).value;
        direct.endSession(ticket);
        direct.closeConnection();
        return answer;
    }

    QTemporaryDir folder;
    test::QbPeer peer;
    ConnectorSettings settings;
    test::WebConnectorClient client { peer };
    std::unique_ptr<WebConnectorProcessor> processor;
};

// The whole conversation, once over plain HTTP on the loopback address and
// once over HTTPS with a certificate made for the test.
class Transport : public WebConnectorProcessorTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(Transport, RequestsReachThePeerAndTheSessionEndsCleanly)
{
    test::TestCertificate certificate;
    if (GetParam()) {
        ASSERT_TRUE(certificate.isReady()) << certificate.problem().toStdString();
        settings.certificate = certificate.certificatePath();
        settings.key = certificate.keyPath();
        client.setTrustedCertificate(certificate.certificate());
    }
    const QString ticket = openSession();
    ASSERT_FALSE(ticket.isEmpty());
    EXPECT_EQ(ticket, client.ticket());
    EXPECT_EQ(ticket.size(), 32); // 128 bits
    EXPECT_TRUE(processor->serviceUrl().startsWith(GetParam() ? u"https://127.0.0.1:" : u"http://127.0.0.1:"));
    EXPECT_EQ(processor->companyFileName(ticket).value, peer.companyFile());
    EXPECT_EQ(processor->qbXmlVersionsForSession(ticket).value, QStringList { "13.0" });

    const QString expected = peerAnswer(kCustomerQuery);
    ASSERT_FALSE(expected.isEmpty());
    for (int round = 0; round < 2; ++round) {
        const qb::ProcessorResult<QString> answer = processor->processRequest(ticket, kCustomerQuery);
        ASSERT_TRUE(answer.ok()) << answer.error->description.toStdString();
        EXPECT_EQ(answer.value, expected);
    }
    EXPECT_EQ(client.requestsAnswered(), 2);

    const QString url = processor->serviceUrl();
    EXPECT_FALSE(processor->endSession(ticket).has_value());
    EXPECT_FALSE(processor->closeConnection().has_value());
    ASSERT_TRUE(spinUntil([this] { return client.finished(); }));
    // The answer to the last request says the run is complete, and the Web Connector closes.
    EXPECT_EQ(client.log().value(client.log().size() - 2), QStringLiteral("receiveResponseXML: 100"));
    EXPECT_EQ(client.log().last(), QStringLiteral("closeConnection: done"));
    // The listener is gone with the session.
    EXPECT_FALSE(processor->isListening());
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, QUrl(url).port());
    EXPECT_FALSE(probe.waitForConnected(2000));
    EXPECT_FALSE(processor->processRequest(ticket, kCustomerQuery).ok());
}

INSTANTIATE_TEST_SUITE_P(HttpAndHttps, Transport, ::testing::Bool());

TEST_F(WebConnectorProcessorTest, AuthenticationAnswersOnlyTheRightLoginAndOneSessionAtATime)
{
    struct Case
    {
        const char *name;
        QString user;
        QString password;
        QString verdict; // the second string; "" with a ticket
    };
    const QList<Case> cases {
        { "wrong password", kUser, kPassword + u'x', "nvu" },
        { "wrong user", QStringLiteral("QBUSER"), kPassword, "nvu" },
        { "empty login", QString(), QString(), "nvu" },
        { "good", kUser, kPassword, "" },
        { "second session", kUser, kPassword, "busy" },
        { "second session, wrong password", kUser, QStringLiteral("guess"), "nvu" },
    };
    WebConnectorProcessor &link = makeProcessor();
    QString granted;
    link.setLoginWaitHook([&] {
        for (const Case &item : cases) {
            const test::WebConnectorClient::HttpAnswer answer = client.call(
                QStringLiteral("authenticate"), { { "strUserName", item.user }, { "strPassword", item.password } });
            const QStringList results
                = qb::webconnector::SoapReply::results(answer.body, QStringLiteral("authenticate")).value_or(QStringList {});
            EXPECT_EQ(results.size(), 2) << item.name;
            EXPECT_EQ(results.value(1), item.verdict) << item.name;
            if (item.verdict.isEmpty()) {
                granted = results.value(0);
            } else {
                EXPECT_EQ(results.value(0), QString()) << item.name << ": no ticket";
            }
            EXPECT_FALSE(answer.body.contains(kPassword.toUtf8())) << item.name;
        }
        client.continueWith(granted);
    });
    const qb::ProcessorResult<QString> ticket = link.beginSession({}, 2);
    ASSERT_TRUE(ticket.ok());
    EXPECT_EQ(ticket.value, granted);
    EXPECT_FALSE(link.endSession(ticket.value).has_value());
}

TEST_F(WebConnectorProcessorTest, StopEndsTheWaitForAnAnswer)
{
    settings.timeoutSeconds = 5; // the silent client never closes the session
    client.setSilent(true);
    const QString ticket = openSession();
    ASSERT_FALSE(ticket.isEmpty());
    bool stop = false;
    qb::RunHooks hooks;
    hooks.stopRequested = [&stop] { return stop; };
    client.setRequestHook([&stop](const QString &) { QTimer::singleShot(100, [&stop] { stop = true; }); });
    qb::ProcessorResult<QString> answer;
    {
        const qb::webconnector::ProcessorRunScope scope(hooks);
        answer = processor->processRequest(ticket, kCustomerQuery);
    }
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error->hresult, WebConnectorProcessor::kErrorStopped);
    EXPECT_TRUE(answer.error->description.contains(u"Stopped"));
    // The late answer to the stopped request is taken and dropped.
    const test::WebConnectorClient::HttpAnswer late = client.call(QStringLiteral("receiveResponseXML"),
        { { "ticket", ticket }, { "response", "<late/>" }, { "hresult", "" }, { "message", "" } });
    EXPECT_EQ(late.status, 200);
    EXPECT_FALSE(processor->endSession(ticket).has_value());
}

TEST_F(WebConnectorProcessorTest, TimeoutsEndTheWaits)
{
    settings.timeoutSeconds = 1;
    {
        // Nobody logs in.
        WebConnectorProcessor &link = makeProcessor();
        const qb::ProcessorResult<QString> ticket = link.beginSession({}, 2);
        ASSERT_FALSE(ticket.ok());
        EXPECT_EQ(ticket.error->hresult, WebConnectorProcessor::kErrorTimeout);
        EXPECT_EQ(ticket.error->description,
            QStringLiteral("The QuickBooks Web Connector did not call within 1 seconds."));
        EXPECT_FALSE(link.isListening());
    }
    // The Web Connector takes a request and never answers it.
    settings.timeoutSeconds = 3;
    client.setSilent(true);
    const QString ticket = openSession();
    ASSERT_FALSE(ticket.isEmpty());
    const qb::ProcessorResult<QString> answer = processor->processRequest(ticket, kCustomerQuery);
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error->hresult, WebConnectorProcessor::kErrorTimeout);
    EXPECT_EQ(answer.error->description,
        QStringLiteral("The QuickBooks Web Connector did not answer within 3 seconds."));
}

TEST_F(WebConnectorProcessorTest, ConnectionErrorBecomesTheSessionsError)
{
    client.failToOpenCompany(QStringLiteral("0x80040408"),
        QStringLiteral("QuickBooks could not open the company file."));
    WebConnectorProcessor &link = makeProcessor();
    link.setLoginWaitHook([this] { client.start(); });
    const qb::ProcessorResult<QString> ticket = link.beginSession({}, 2);
    ASSERT_FALSE(ticket.ok());
    EXPECT_EQ(ticket.error->hresult, qint32(0x80040408u));
    EXPECT_EQ(ticket.error->description, QStringLiteral("QuickBooks could not open the company file."));
    EXPECT_FALSE(link.isListening());
    ASSERT_TRUE(spinUntil([this] { return client.finished(); }));
    EXPECT_TRUE(client.log().contains(QStringLiteral("connectionError: done"))) << client.log().join(u'\n').toStdString();
}

TEST_F(WebConnectorProcessorTest, BadCallsAreRefusedAndTheSessionGoesOn)
{
    const QString ticket = openSession();
    ASSERT_FALSE(ticket.isEmpty());
    const QString other = QStringLiteral("0123456789abcdef0123456789abcdef");
    using Client = test::WebConnectorClient;
    struct Case
    {
        const char *name;
        QByteArray body;
        int status;
    };
    const QList<Case> cases {
        { "not XML", "<soap:Envelope", 400 },
        { "empty", "", 400 },
        { "document type",
            "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"aaaa\">]><x>&a;</x>", 400 },
        { "not an envelope", "<Envelope><Body><getLastError/></Body></Envelope>", 400 },
        { "empty body",
            "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body/></s:Envelope>", 400 },
        { "unknown operation", Client::envelope(QStringLiteral("deleteCompany"), { { "ticket", ticket } }), 500 },
        { "stale ticket, answer",
            Client::envelope(QStringLiteral("receiveResponseXML"),
                { { "ticket", other }, { "response", "<QBXML/>" }, { "hresult", "" }, { "message", "" } }),
            500 },
        { "stale ticket, error",
            Client::envelope(QStringLiteral("connectionError"),
                { { "ticket", other }, { "hresult", "0x1" }, { "message", "no" } }),
            500 },
        { "stale ticket, close", Client::envelope(QStringLiteral("closeConnection"), { { "ticket", other } }), 500 },
        { "answer to no request",
            Client::envelope(QStringLiteral("receiveResponseXML"),
                { { "ticket", ticket }, { "response", "<QBXML/>" }, { "hresult", "" }, { "message", "" } }),
            500 },
    };
    for (const Case &item : cases) {
        const Client::HttpAnswer answer = client.post(item.body);
        EXPECT_EQ(answer.status, item.status) << item.name;
        if (item.status == 500) {
            EXPECT_TRUE(qb::webconnector::SoapReply::faultText(answer.body).has_value()) << item.name;
        }
    }
    // Requests the size guard refuses before the server reads a body.
    const QUrl url(processor->serviceUrl());
    const QList<std::pair<const char *, QByteArray>> heads {
        { "oversized", "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\n"
                       "Content-Length: 67108865\r\n\r\n<soap:Envelope" },
        { "chunked", "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n<soap\r\n" },
        { "endless header", "POST / HTTP/1.1\r\nX-Filler: " + QByteArray(70000, 'a') },
    };
    for (const auto &[name, head] : heads) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(url.port()));
        ASSERT_TRUE(socket.waitForConnected(5000)) << name;
        socket.write(head);
        QByteArray received;
        spinUntil([&] {
            received += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        });
        EXPECT_TRUE(received.startsWith("HTTP/1.1 400")) << name << ": " << received.left(80).toStdString();
    }
    // The envelope that was running goes on unchanged.
    const qb::ProcessorResult<QString> answer = processor->processRequest(ticket, kCustomerQuery);
    ASSERT_TRUE(answer.ok()) << answer.error->description.toStdString();
    EXPECT_EQ(answer.value, peerAnswer(kCustomerQuery));
    EXPECT_FALSE(processor->endSession(ticket).has_value());
}

TEST_F(WebConnectorProcessorTest, ProgressFollowsTheRun)
{
    const QString ticket = openSession();
    ASSERT_FALSE(ticket.isEmpty());
    qb::RunHooks hooks;
    const qb::webconnector::ProcessorRunScope scope(hooks);
    // A response is answered with the progress once the run goes on to its
    // next request, and with 100 when the run ends after it.
    const QList<std::pair<int, int>> steps { { 0, 0 }, { 0, 0 }, { 3, 4 }, { 10, 10 } };
    for (const auto &[position, count] : steps) {
        hooks.progress(position, count);
        ASSERT_TRUE(processor->processRequest(ticket, kCustomerQuery).ok());
    }
    ASSERT_TRUE(spinUntil([&] { return client.percentages().size() == 3; }));
    EXPECT_EQ(client.percentages(), QList<int>({ 1, 75, 99 }));
    EXPECT_FALSE(processor->endSession(ticket).has_value());
    ASSERT_TRUE(spinUntil([&] { return client.finished(); }));
    EXPECT_EQ(client.percentages(), QList<int>({ 1, 75, 99, 100 }));
}

TEST_F(WebConnectorProcessorTest, ApplicationFileReadsBackWithoutThePassword)
{
    const QString ticket = openSession();
    ASSERT_FALSE(ticket.isEmpty());
    QFile file(settings.qwcPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    QDomDocument document;
    ASSERT_TRUE(document.setContent(content));
    const QDomElement root = document.documentElement();
    EXPECT_EQ(root.tagName(), QStringLiteral("QBWCXML"));
    const QList<std::pair<const char *, QString>> expected {
        { "AppName", "Izeziv" }, { "AppURL", processor->serviceUrl() }, { "AppID", settings.appId },
        { "OwnerID", settings.ownerId }, { "FileID", settings.fileId }, { "UserName", kUser },
        { "QBType", "QBFS" },
    };
    for (const auto &[name, value] : expected)
        EXPECT_EQ(root.firstChildElement(QString::fromLatin1(name)).text(), value) << name;
    EXPECT_TRUE(root.firstChildElement(QStringLiteral("Scheduler")).isNull());
    EXPECT_FALSE(content.contains(kPassword.toUtf8()));
    EXPECT_FALSE(content.contains("Pa55"));
    EXPECT_FALSE(processor->endSession(ticket).has_value());
}

TEST_F(WebConnectorProcessorTest, PlainHttpListensOnTheLoopbackAddressOnly)
{
    settings.listenAddress = QStringLiteral("0.0.0.0");
    WebConnectorProcessor &link = makeProcessor();
    const qb::ProcessorResult<QString> ticket = link.beginSession({}, 2);
    ASSERT_FALSE(ticket.ok());
    EXPECT_TRUE(ticket.error->description.contains(u"127.0.0.1")) << ticket.error->description.toStdString();
    EXPECT_FALSE(link.isListening());
    EXPECT_FALSE(QFile::exists(settings.qwcPath));
}

} // namespace

namespace {

TEST_F(WebConnectorProcessorTest, AnErrorReportedForARequestIsThatRequestsError)
{
    const QString ticket = openSession();
    ASSERT_FALSE(ticket.isEmpty());
    peer.failNextCall(test::PeerCall::Request, qb::kErrorSingleUserMode,
        QStringLiteral("The company file is open in single user mode."));
    const qb::ProcessorResult<QString> failed = processor->processRequest(ticket, kCustomerQuery);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error->hresult, qb::kErrorSingleUserMode);
    EXPECT_EQ(failed.error->description, QStringLiteral("The company file is open in single user mode."));
    // The next request is answered as before.
    const qb::ProcessorResult<QString> answer = processor->processRequest(ticket, kCustomerQuery);
    ASSERT_TRUE(answer.ok());
    EXPECT_EQ(answer.value, peerAnswer(kCustomerQuery));
    EXPECT_FALSE(processor->endSession(ticket).has_value());
}

// A port nobody listens on just now.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

TEST_F(WebConnectorProcessorTest, ApplicationFileFollowsTheAddressAndThePort)
{
    test::TestCertificate certificate;
    ASSERT_TRUE(certificate.isReady()) << certificate.problem().toStdString();
    bool stop = true; // each start writes the file, then the wait is stopped
    qb::RunHooks hooks;
    hooks.stopRequested = [&stop] { return stop; };
    const qb::webconnector::ProcessorRunScope scope(hooks);
    auto appUrl = [this] {
        QFile file(settings.qwcPath);
        QDomDocument document;
        if (!file.open(QIODevice::ReadOnly) || !document.setContent(file.readAll()))
            return QString();
        return document.documentElement().firstChildElement(QStringLiteral("AppURL")).text();
    };
    struct Case
    {
        const char *name;
        QString address;
        bool tls;
        QString host; // the host the file names
    };
    const QList<Case> cases {
        { "loopback", "127.0.0.1", false, "127.0.0.1" },
        { "another port", "127.0.0.1", false, "127.0.0.1" },
        { "every IPv4 interface", "0.0.0.0", true, "127.0.0.1" }, // the certificate's name
        { "every interface", "::", true, "127.0.0.1" },
    };
    for (const Case &item : cases) {
        settings.listenAddress = item.address;
        settings.port = freePort();
        settings.certificate = item.tls ? certificate.certificatePath() : QString();
        settings.key = item.tls ? certificate.keyPath() : QString();
        WebConnectorProcessor &link = makeProcessor();
        const qb::ProcessorResult<QString> ticket = link.beginSession({}, 2);
        ASSERT_FALSE(ticket.ok()) << item.name;
        ASSERT_EQ(ticket.error->hresult, WebConnectorProcessor::kErrorStopped)
            << item.name << ": " << ticket.error->description.toStdString();
        EXPECT_EQ(appUrl(),
            QStringLiteral("%1://%2:%3/").arg(item.tls ? "https" : "http", item.host).arg(settings.port))
            << item.name;
    }
}

} // namespace
