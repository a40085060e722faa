// A Web Connector that goes away in the middle of an export ends the run at
// the first request it leaves unanswered, with one message.
#include "exchange/qbexport/exportrun.h"
#include "webconnectorrun.h"

using namespace tiz;

namespace {

class LostLink : public test::WebConnectorRun
{
protected:
    void SetUp() override
    {
        WebConnectorRun::SetUp();
        if (HasFatalFailure())
            return;
        responder.setDefaultMessageAnswer(ui::vbOK);
        peer.company().clear();
        for (const char *name : { "Acme", "Birch", "Cedar" })
            ASSERT_TRUE(connection().execute(QStringLiteral("INSERT INTO Customer (CustomNomer, FullName) VALUES (?, ?)"),
                { QString::fromLatin1(name), QString::fromLatin1(name) }));
        // The Web Connector takes the second add and is never heard of again.
        client.setRequestHook([this](const QString &request) {
            if (request.contains(u"<CustomerAddRq") && ++adds == 2)
                client.setSilent(true);
        });
        settings.timeoutSeconds = 1;
        useWebConnector();
    }

    int adds = 0;
};

} // namespace

TEST_F(LostLink, TheRunEndsAtTheFirstTimeOutWithOneMessageOfWhatWasSent)
{
    ASSERT_TRUE(modQuickBooks::OpenQbSession());
    qb::QbExportRun exportRun(connection(), QStringLiteral("Customer"), {});
    QString report;
    exportRun.setReport([&report](const QString &text) { report += text; });
    const qb::ExportOutcome outcome = exportRun.run();
    modQuickBooks::CloseQbSession();

    // One box, saying why the run ended, what was sent and what was not.
    ASSERT_EQ(prompts().size(), 1) << prompts().join(u'\n').toStdString();
    const QString expected = QStringLiteral("The QuickBooks Web Connector did not answer within 1 seconds.\r\n"
                                            "Added 1 customers; 2 of the 3 listed customers were not sent, from \"");
    EXPECT_TRUE(prompts().first().startsWith(expected)) << prompts().first().toStdString();
    EXPECT_EQ(outcome.summary, prompts().first());
    EXPECT_TRUE(report.endsWith(outcome.summary)) << report.toStdString();
    // Nothing was asked after the request left unanswered.
    EXPECT_EQ(adds, 2);
    // What QuickBooks took is stored with its ListID; nothing else is.
    EXPECT_EQ(peer.company().records(QStringLiteral("CustomerRet")).size(), 1);
    const QString added = peer.company().records(QStringLiteral("CustomerRet")).first().firstChildElement("Name").text();
    EXPECT_EQ(connection()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM Customer WHERE CustomNomer IN ('Acme', 'Birch', 'Cedar') "
                                         "AND ListID IS NOT NULL AND ListID <> ''"))
                  .toInteger(),
        1);
    EXPECT_FALSE(connection()
                     .scalar(QStringLiteral("SELECT ListID FROM Customer WHERE CustomNomer = ?"), { added })
                     .toText()
                     .isEmpty());
}
