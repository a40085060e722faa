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

TEST_F(LostLink, AnInvoiceRunSaysWhatItSentOfTheItemsAndOfTheInvoices)
{
    int invoiceAdds = 0;
    client.setRequestHook([&](const QString &request) {
        if (request.contains(u"<InvoiceAddRq") && ++invoiceAdds == 2)
            client.setSilent(true);
    });
    ASSERT_TRUE(connection().execute(QStringLiteral("INSERT INTO Product (ProductCode, ProductName, FullName, ProdType) "
                                                    "VALUES ('Bolt', 'Bolt', 'Bolt', 1)")));
    const qint64 bolt = count(QStringLiteral("SELECT MAX(ProductKey) FROM Product"));
    const qint64 acme = count(QStringLiteral("SELECT CustomerKey FROM Customer WHERE CustomNomer = 'Acme'"));
    for (const char *number : { "5001", "5002", "5003" }) {
        ASSERT_TRUE(connection().execute(QStringLiteral("INSERT INTO Invoice (InvNomer, Customer, Date) VALUES (?, ?, ?)"),
            { QString::fromLatin1(number), int(acme), QDate(2026, 1, 10) }));
        ASSERT_TRUE(connection().execute(
            QStringLiteral("INSERT INTO InvoiceDetail (InvNomer, ProductKey, ProductCode, Quantity, UnitPrice) "
                           "VALUES (?, ?, 'Bolt', 2, 1.5)"),
            { QString::fromLatin1(number), int(bolt) }));
    }
    ASSERT_TRUE(modQuickBooks::OpenQbSession());
    qb::QbExportRun exportRun(connection(), QStringLiteral("Invoice"), {});
    const qb::ExportOutcome outcome = exportRun.run();
    modQuickBooks::CloseQbSession();

    ASSERT_EQ(prompts().size(), 1) << prompts().join(u'\n').toStdString();
    EXPECT_EQ(outcome.summary, prompts().first());
    // The reason, then each step in the order it ran: the items, then the invoices.
    const QStringList lines = prompts().first().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3) << prompts().first().toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("The QuickBooks Web Connector did not answer within 1 seconds."));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Added new "))) << lines[1].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("Updated 0   Added 1 invoices; 2 of the 3 listed invoices were not sent, "
                                       "from \"5002\" on."));
    EXPECT_EQ(invoiceAdds, 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Invoice WHERE TxnID IS NOT NULL AND TxnID <> ''")), 1);
    EXPECT_EQ(peer.company().records(QStringLiteral("InvoiceRet")).size(), 1);
}
