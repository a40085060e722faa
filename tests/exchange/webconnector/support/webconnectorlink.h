#pragma once

#include "exchange/modquickbooks.h"
#include "exchange/records/qbcollections.h"
#include "exchange/webconnector/webconnectorprocessor.h"
#include "platform/ui/dialogs.h"
#include "qbpeer.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"
#include "webconnectorclient.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace tiz::test {

// The qbXML peer and a client playing the QuickBooks Web Connector in front
// of it, reached through the program's own service with the settings a test
// may change first. What a run learns of the link (the size of QuickBooks'
// answers) is kept in a settings store of the test's own.
class WebConnectorLink : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings.enabled = true;
        settings.port = 0;
        settings.userName = QStringLiteral("clerk");
        settings.password = QStringLiteral("s3cret");
        settings.timeoutSeconds = 30;
        settings.appId = settings.ownerId = settings.fileId = QStringLiteral("{00000000-0000-0000-0000-000000000003}");
        settings.qwcPath = folder.filePath(QStringLiteral("Izeziv.qwc"));
        client.setLogin(settings.userName, settings.password);
    }
    void TearDown() override
    {
        modQuickBooks::CloseQbSession();
        modQuickBooks::ReleaseQbCollections();
        qb::setRequestProcessorFactory({});
    }

    // Every session from now on goes through the service to the client.
    void useWebConnector()
    {
        qb::setRequestProcessorFactory([this] {
            auto made = std::make_unique<qb::webconnector::WebConnectorProcessor>(settings);
            qb::webconnector::WebConnectorProcessor *link = made.get();
            client.setUrlSource([link] { return link->serviceUrl(); });
            link->setLoginWaitHook([this] { client.start(); });
            return made;
        });
    }

    QStringList prompts() const
    {
        QStringList shown;
        for (const ui::MessageRequest &message : responder.messages())
            shown << message.prompt;
        return shown;
    }

    // Runs events until the condition holds or ten seconds have passed.
    static bool spinEventsUntil(const std::function<bool()> &done)
    {
        const QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired()) {
            QEventLoop loop;
            QTimer::singleShot(5, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return done();
    }

    TemporaryAppFolder appFolder;
    ScriptedResponder responder;
    QTemporaryDir folder;
    QbPeer peer;
    qb::webconnector::ConnectorSettings settings;
    WebConnectorClient client { peer };
};

} // namespace tiz::test
