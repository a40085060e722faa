// A Web Connector that goes away in the middle of an export ends the run at
// the first request it leaves unanswered, with one message.
#include "exchange/qbexport/runs/exportrun.h"
#include "webconnectorrun.h"

#include <QDomElement>
#include <QRegularExpression>
#include <QTextStream>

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

    // Invoices 5001 to 5003 of Acme, each of two bolts.
    void addInvoices()
    {
        ASSERT_TRUE(connection().execute(QStringLiteral("INSERT INTO Product (ProductCode, ProductName, FullName, "
                                                        "ProdType) VALUES ('Bolt', 'Bolt', 'Bolt', 1)")));
        const qint64 bolt = count(QStringLiteral("SELECT MAX(ProductKey) FROM Product"));
        const qint64 acme = count(QStringLiteral("SELECT CustomerKey FROM Customer WHERE CustomNomer = 'Acme'"));
        for (const char *number : { "5001", "5002", "5003" }) {
            ASSERT_TRUE(connection().execute(
                QStringLiteral("INSERT INTO Invoice (InvNomer, Customer, Date) VALUES (?, ?, ?)"),
                { QString::fromLatin1(number), int(acme), QDate(2026, 1, 10) }));
            ASSERT_TRUE(connection().execute(
                QStringLiteral("INSERT INTO InvoiceDetail (InvNomer, ProductKey, ProductCode, Quantity, UnitPrice) "
                               "VALUES (?, ?, 'Bolt', 2, 1.5)"),
                { QString::fromLatin1(number), int(bolt) }));
        }
    }

    // An invoice export through the window's run, in a session of its own.
    qb::ExportOutcome exportInvoices()
    {
        modQuickBooks::ReleaseQbCollections();
        EXPECT_TRUE(modQuickBooks::OpenQbSession());
        qb::QbExportRun exportRun(connection(), QStringLiteral("Invoice"), {});
        const qb::ExportOutcome outcome = exportRun.run();
        modQuickBooks::CloseQbSession();
        return outcome;
    }

    // The peer's invoices of that number.
    QList<QDomElement> heldInvoices(const QString &number)
    {
        QList<QDomElement> found;
        for (const QDomElement &invoice : peer.company().records(QStringLiteral("InvoiceRet")))
            if (invoice.firstChildElement(QStringLiteral("RefNumber")).text() == number)
                found << invoice;
        return found;
    }

    void unansweredAddThenNextExport(bool carriedOut)
    {
        int invoiceAdds = 0;
        client.setRequestHook([&](const QString &request) {
            if (request.contains(u"<InvoiceAddRq") && ++invoiceAdds == 2) {
                if (carriedOut)
                    client.setLosingAnswers(true);
                else
                    client.setSilent(true);
            }
        });
        addInvoices();
        exportInvoices();
        ASSERT_EQ(prompts().size(), 1) << prompts().join(u'\n').toStdString();
        EXPECT_TRUE(prompts().first().contains(QStringLiteral("invoice \"5002\": sent, no answer: look in QuickBooks")))
            << prompts().first().toStdString();
        EXPECT_EQ(heldInvoices(QStringLiteral("5002")).size(), carriedOut ? 1 : 0);

        // The next export, with a Web Connector that answers.
        client.setSilent(false);
        client.setLosingAnswers(false);
        QStringList asked;
        client.setRequestHook([&](const QString &request) {
            if (request.contains(u"<InvoiceQueryRq") && request.contains(u"<RefNumber>"))
                asked << request.section(QStringLiteral("<RefNumber>"), 1).section(u'<', 0, 0);
        });
        const qb::ExportOutcome outcome = exportInvoices();
        EXPECT_EQ(asked, QStringList { QStringLiteral("5002") });
        EXPECT_EQ(outcome.added, carriedOut ? 1 : 2);
        EXPECT_EQ(outcome.summary.contains(QStringLiteral("Found in QuickBooks, sent before with no answer, and not "
                                                          "added again: 5002.")),
            carriedOut)
            << outcome.summary.toStdString();
        // Each invoice once in QuickBooks, and here with QuickBooks' TxnID and line id.
        for (const char *number : { "5001", "5002", "5003" }) {
            const QList<QDomElement> held = heldInvoices(QString::fromLatin1(number));
            ASSERT_EQ(held.size(), 1) << number;
            EXPECT_EQ(connection()
                          .scalar(QStringLiteral("SELECT TxnID FROM Invoice WHERE InvNomer = ?"),
                              { QString::fromLatin1(number) })
                          .toText(),
                held.first().firstChildElement(QStringLiteral("TxnID")).text())
                << number;
            EXPECT_EQ(connection()
                          .scalar(QStringLiteral("SELECT TxnLineID FROM InvoiceDetail WHERE InvNomer = ?"),
                              { QString::fromLatin1(number) })
                          .toText(),
                held.first()
                    .firstChildElement(QStringLiteral("InvoiceLineRet"))
                    .firstChildElement(QStringLiteral("TxnLineID"))
                    .text())
                << number;
        }
        // A third export sends nothing: QuickBooks holds each as it stands here.
        const qb::ExportOutcome third = exportInvoices();
        EXPECT_EQ(third.added + third.updated, 0) << third.summary.toStdString();
        EXPECT_EQ(asked.size(), 1);
        EXPECT_EQ(peer.company().records(QStringLiteral("InvoiceRet")).size(), 3);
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
    addInvoices();
    const qb::ExportOutcome outcome = exportInvoices();

    ASSERT_EQ(prompts().size(), 1) << prompts().join(u'\n').toStdString();
    EXPECT_EQ(outcome.summary, prompts().first());
    // The reason, then each step in the order it ran: the items, then the invoices.
    const QStringList lines = prompts().first().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3) << prompts().first().toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("The QuickBooks Web Connector did not answer within 1 seconds."));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Added new "))) << lines[1].toStdString();
    // The invoice whose add went unanswered may be in QuickBooks: it is named apart.
    EXPECT_EQ(lines[2], QStringLiteral("Updated 0   Added 1 invoices; invoice \"5002\": sent, no answer: look in "
                                       "QuickBooks; 1 of the 3 listed invoices were not sent, from \"5003\" on."));
    EXPECT_EQ(invoiceAdds, 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Invoice WHERE TxnID IS NOT NULL AND TxnID <> ''")), 1);
    EXPECT_EQ(peer.company().records(QStringLiteral("InvoiceRet")).size(), 1);
}

TEST_F(LostLink, AWebConnectorThatClosesTheSessionMidExportEndsTheRunWithOneMessage)
{
    // The Web Connector takes the second add and closes the session instead of answering it.
    adds = 0;
    client.setRequestHook([this](const QString &request) {
        if (request.contains(u"<CustomerAddRq") && ++adds == 2)
            client.setClosingInsteadOfAnswering(true);
    });
    ASSERT_TRUE(modQuickBooks::OpenQbSession());
    qb::QbExportRun exportRun(connection(), QStringLiteral("Customer"), {});
    const qb::ExportOutcome outcome = exportRun.run();
    modQuickBooks::CloseQbSession();

    ASSERT_EQ(prompts().size(), 1) << prompts().join(u'\n').toStdString();
    EXPECT_EQ(outcome.summary, prompts().first());
    const QStringList lines = prompts().first().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 2) << prompts().first().toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("The QuickBooks Web Connector closed the connection."));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Added 1 customers; 2 of the 3 listed customers were not sent, "
                                                   "from \"")))
        << lines[1].toStdString();
    EXPECT_EQ(adds, 2);
    EXPECT_EQ(peer.company().records(QStringLiteral("CustomerRet")).size(), 1);
}

// QuickBooks carried out the add and its answer was lost, or the request never
// reached QuickBooks: the next export asks for the invoice by its number and
// takes the one, adds the other; no invoice is held twice.
TEST_F(LostLink, AnAddWhoseAnswerWasLostIsTakenByItsNumberAtTheNextExport)
{
    unansweredAddThenNextExport(true);
}

TEST_F(LostLink, AnAddThatNeverReachedQuickBooksIsAddedAtTheNextExport)
{
    unansweredAddThenNextExport(false);
}

// QuickBooks keeps numbers that repeat: where it holds two invoices of the
// number for the customer, neither is taken for the unanswered add, nothing
// is sent for it, and the run says why.
TEST_F(LostLink, AnUnansweredAddWhoseNumberQuickBooksHoldsTwiceIsNeitherTakenNorSentAgain)
{
    int invoiceAdds = 0;
    client.setRequestHook([&](const QString &request) {
        if (request.contains(u"<InvoiceAddRq") && ++invoiceAdds == 2)
            client.setLosingAnswers(true);
    });
    addInvoices();
    exportInvoices();
    const QList<QDomElement> lost = heldInvoices(QStringLiteral("5002"));
    ASSERT_EQ(lost.size(), 1);
    // A clerk in QuickBooks enters another invoice 5002 of the customer.
    QString copy;
    QTextStream stream(&copy);
    lost.first().save(stream, -1);
    copy.replace(lost.first().firstChildElement(QStringLiteral("TxnID")).text(), QStringLiteral("9999-1"));
    copy.replace(QRegularExpression(QStringLiteral("<TxnLineID>[^<]*</TxnLineID>")),
        QStringLiteral("<TxnLineID>9999-2</TxnLineID>"));
    ASSERT_TRUE(peer.company().addRecord(copy));

    client.setSilent(false);
    client.setLosingAnswers(false);
    client.setRequestHook({});
    const qb::ExportOutcome outcome = exportInvoices();
    EXPECT_EQ(outcome.added, 1); // 5003
    EXPECT_EQ(heldInvoices(QStringLiteral("5002")).size(), 2);
    EXPECT_TRUE(connection()
                    .scalar(QStringLiteral("SELECT TxnID FROM Invoice WHERE InvNomer = '5002'"))
                    .toText()
                    .trimmed()
                    .isEmpty());
    const QString said = outcome.summary + prompts().join(u'\n');
    EXPECT_TRUE(said.contains(QStringLiteral("QuickBooks holds more than one invoice of that number for the customer")))
        << said.toStdString();
    // The closing box names it, as neither taken nor sent, and says why itself.
    EXPECT_TRUE(outcome.summary.contains(QStringLiteral(
        "\r\nSent before with no answer, and not sent again, as it is not known whether QuickBooks holds them "
        "once: 5002 (QuickBooks holds more than one invoice of that number for the customer). Look in QuickBooks.")))
        << outcome.summary.toStdString();
}

// A request the Web Connector never took cannot have reached QuickBooks: it is
// "not sent", and the next export adds it without asking for it first.
TEST_F(LostLink, AnAddTheWebConnectorNeverTookIsNotSentAndTheNextExportAddsItWithoutAsking)
{
    int invoiceAdds = 0;
    client.setRequestHook([&](const QString &request) {
        if (request.contains(u"<InvoiceAddRq") && ++invoiceAdds == 1)
            client.setAskingForRequests(false);
    });
    addInvoices();
    exportInvoices();
    ASSERT_EQ(prompts().size(), 1) << prompts().join(u'\n').toStdString();
    EXPECT_TRUE(prompts().first().endsWith(QStringLiteral("Updated 0   Added 1 invoices; 2 of the 3 listed invoices "
                                                          "were not sent, from \"5002\" on.")))
        << prompts().first().toStdString();

    client.setAskingForRequests(true);
    int queriesByNumber = 0;
    client.setRequestHook([&](const QString &request) {
        if (request.contains(u"<InvoiceQueryRq") && request.contains(u"<RefNumber>"))
            ++queriesByNumber;
    });
    const qb::ExportOutcome outcome = exportInvoices();
    EXPECT_EQ(queriesByNumber, 0);
    EXPECT_EQ(outcome.added, 2);
    for (const char *number : { "5001", "5002", "5003" })
        EXPECT_EQ(heldInvoices(QString::fromLatin1(number)).size(), 1) << number;
}
