/*
 * Tests how ConnectorSettings reads the QuickBooks section of the settings file, falls back to
 * defaults, and builds the address the Web Connector is given. Each test writes a settings file
 * into a temporary app folder, reads it back and checks the fields. One test also checks the
 * stored file after reading: a clear password is rewritten in scrambled form, and later reads
 * leave the file unchanged. Two tests also check that the same file chooses the request processor
 * and the waiting text.
 */
#include "exchange/processor/missingprocessor.h"
#include "exchange/processor/requestprocessor.h"
#include "exchange/webconnector/connectorsettings.h"
#include "exchange/webconnector/defaultprocessor.h"
#include "exchange/webconnector/webconnectorprocessor.h"
#include "exchange/webconnector/servicehost.h"
#include "support/temporaryappfolder.h"
#include "testcertificate.h"

#include <QFile>
#include <typeinfo>
#include <gtest/gtest.h>

using namespace tiz;
using qb::webconnector::ConnectorSettings;

namespace {

// With no QuickBooks section, every field keeps its default and the connector stays disabled.
TEST(ConnectorSettings, DefaultsWithoutTheSection)
{
    test::TemporaryAppFolder folder;
    folder.writeFile(QStringLiteral("Pradmoor.ini"), "[InventoryMain]\r\nServer=db\r\n");
    const ConnectorSettings settings = ConnectorSettings::read(folder.settingsPath());
    EXPECT_FALSE(settings.enabled);
    EXPECT_EQ(settings.listenAddress, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(settings.port, 8085);
    EXPECT_EQ(settings.timeoutSeconds, 300);
    EXPECT_FALSE(settings.usesTls());
    EXPECT_EQ(settings.qwcPath, folder.filePath(QStringLiteral("Izeziv.qwc")));
    // Nothing is written for a processor that is not chosen.
    EXPECT_FALSE(folder.readFile(QStringLiteral("Pradmoor.ini")).contains("QuickBooks"));
    // With no processor named, the factory gives a MissingProcessor and there is no waiting text
    // to show.
    EXPECT_NE(dynamic_cast<qb::MissingProcessor *>(qb::webconnector::processorFromSettings().get()), nullptr);
    EXPECT_EQ(qb::webconnector::waitingTextFromSettings(), QString());
}

TEST(ConnectorSettings, PasswordWrittenInClearIsStoredScrambledAndIdentifiersStay)
{
    test::TemporaryAppFolder folder;
    folder.writeFile(QStringLiteral("Pradmoor.ini"),
        "[QuickBooks]\r\nProcessor=WebConnector\r\nListenAddress=10.0.0.5\r\nPort=9443\r\nUserName=clerk\r\n"
        "Password=Open Sesame 42\r\nCertificate=/etc/izeziv/service.crt\r\nKey=/etc/izeziv/service.key\r\n"
        "TimeoutSeconds=60\r\n");
    // Processor=WebConnector enables it; a certificate and a key together make usesTls true, so
    // the URL starts with https.
    const ConnectorSettings first = ConnectorSettings::read(folder.settingsPath());
    EXPECT_TRUE(first.enabled);
    EXPECT_EQ(first.listenAddress, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(first.port, 9443);
    EXPECT_EQ(first.userName, QStringLiteral("clerk"));
    EXPECT_EQ(first.password, QStringLiteral("Open Sesame 42"));
    EXPECT_EQ(first.timeoutSeconds, 60);
    EXPECT_TRUE(first.usesTls());
    EXPECT_EQ(first.serviceUrl(9443), QStringLiteral("https://10.0.0.5:9443/"));
    // Each identifier is generated on the first read and must start with a brace and be 38
    // characters long.
    for (const QString &id : { first.appId, first.ownerId, first.fileId })
        EXPECT_TRUE(id.startsWith(u'{') && id.size() == 38) << id.toStdString();

    // The first read has already rewritten the file, so the clear password must be gone from it.
    const QByteArray stored = folder.readFile(QStringLiteral("Pradmoor.ini"));
    EXPECT_FALSE(stored.contains("Open Sesame")) << stored.toStdString();
    EXPECT_TRUE(stored.contains("Password=scrambled:"));

    // A second read must decode the scrambled password back to the same text and keep the stored
    // identifiers. Comparing the file byte for byte shows that reading settings that are already
    // stored does not rewrite them.
    const ConnectorSettings second = ConnectorSettings::read(folder.settingsPath());
    EXPECT_EQ(second.password, first.password);
    EXPECT_EQ(second.appId, first.appId);
    EXPECT_EQ(second.ownerId, first.ownerId);
    EXPECT_EQ(second.fileId, first.fileId);
    EXPECT_EQ(folder.readFile(QStringLiteral("Pradmoor.ini")), stored);

    // The main settings file chooses the processor, and the waiting text
    // names the address and the application file, never the password.
    const std::unique_ptr<qb::RequestProcessor> chosen = qb::createRequestProcessor();
    EXPECT_NE(dynamic_cast<qb::webconnector::WebConnectorProcessor *>(chosen.get()), nullptr)
        << typeid(*chosen).name();
    const QString waiting = qb::webconnector::waitingTextFromSettings();
    EXPECT_EQ(waiting,
        QStringLiteral("Waiting for the QuickBooks Web Connector at https://10.0.0.5:9443/. Add Izeziv.qwc "
                       "to it once, then press Update Selected."));
}

// A port of 99999 is out of range and a negative timeout is refused, so both fall back to 8085 and
// 300; Processor=missing leaves the connector disabled.
TEST(ConnectorSettings, UnreadableNumbersFallBackToTheirDefaults)
{
    test::TemporaryAppFolder folder;
    folder.writeFile(QStringLiteral("Pradmoor.ini"),
        "[QuickBooks]\r\nProcessor=missing\r\nPort=99999\r\nTimeoutSeconds=-5\r\n");
    const ConnectorSettings settings = ConnectorSettings::read(folder.settingsPath());
    EXPECT_FALSE(settings.enabled);
    EXPECT_EQ(settings.port, 8085);
    EXPECT_EQ(settings.timeoutSeconds, 300);
}

TEST(ConnectorSettings, AnAddressForEveryInterfaceIsCalledByANameThatReachesIt)
{
    const test::TestCertificate byAddress;
    const test::TestCertificate byName(QStringLiteral("/CN=izeziv.test"), QStringLiteral("DNS:izeziv.test"));
    const test::TestCertificate byWildcard(QStringLiteral("/CN=*.example.test"), QString());
    for (const test::TestCertificate *certificate : { &byAddress, &byName, &byWildcard })
        ASSERT_TRUE(certificate->isReady()) << certificate->problem().toStdString();
    // The wildcard case puts the machine name into its expected URL, so an empty name would make
    // that case meaningless.
    const QString machine = qb::webconnector::ServiceHost::machineName();
    ASSERT_FALSE(machine.isEmpty());
    struct Case
    {
        QString address;
        const test::TestCertificate *certificate;
        QString url;
    };
    const QList<Case> cases {
        { "0.0.0.0", &byAddress, "https://127.0.0.1:9443/" },
        { "::", &byName, "https://izeziv.test:9443/" },
        { "0:0:0:0:0:0:0:0", &byName, "https://izeziv.test:9443/" },
        { "0.0.0.0", &byWildcard, "https://" + machine + ":9443/" },
        { "192.168.1.20", &byName, "https://192.168.1.20:9443/" }, // the address set
        { "::1", &byName, "https://[::1]:9443/" },
        { "127.0.0.1", nullptr, "http://127.0.0.1:9443/" },
    };
    for (const Case &item : cases) {
        ConnectorSettings settings;
        settings.listenAddress = item.address;
        if (item.certificate) {
            settings.certificate = item.certificate->certificatePath();
            settings.key = item.certificate->keyPath();
        }
        // The port is passed explicitly, so settings.port plays no part in the URL.
        EXPECT_EQ(settings.serviceUrl(9443), item.url) << item.address.toStdString();
    }
}

} // namespace
