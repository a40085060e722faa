#include "db/databasebuilder.h"
#include "exchange/modquickbooks.h"
#include "exchange/records/qbcollections.h"
#include "exchange/qbimport/runs/qbimportrun.h"
#include "platform/db/statement.h"
#include "platform/ui/dialogs.h"
#include "qbpeergenerated.h"
#include "support/testdatabase.h"
#include "webconnectorlink.h"

#include <gtest/gtest.h>

using namespace tiz;

namespace {

// Every table the "Invoice" import writes, with its key.
const QList<std::pair<QString, QString>> kInvoiceTables {
    { "CustomerType", "PKey" }, { "JobType", "PKey" }, { "PaymentTerms", "PKey" },
    { "SalesTaxCode", "PKey" }, { "ShipMethod", "PKey" }, { "Customer", "CustomerKey" },
    { "Product", "ProductKey" }, { "ProductSet", "Pkey" }, { "Invoice", "InvKey" },
    { "InvoiceDetail", "InvDetKey" },
};

// A generated company in the qbXML peer, imported into fresh company
// databases on the engine of the run, once against the peer directly and
// once through the program's Web Connector service with a client playing
// the Web Connector in front of the same peer.
class WebConnectorImport : public test::WebConnectorLink
{
protected:
    void SetUp() override
    {
        WebConnectorLink::SetUp();
        settings.appId = settings.ownerId = settings.fileId = QStringLiteral("{00000000-0000-0000-0000-000000000001}");
        responder.setDefaultMessageAnswer(ui::vbOK);
        test::GeneratedCompanySize size;
        size.customers = 40;
        size.vendors = 10;
        size.items = 50;
        size.invoices = 120;
        size.bills = 10;
        size.purchaseOrders = 10;
        test::generateCompany(peer.company(), size);
    }

    static bool prepare(db::Connection &connection)
    {
        schema::DatabaseBuilder builder(connection, {});
        return builder.createTables() && builder.addDefaultRows();
    }

    qb::RunOutcome importInvoices(db::Connection &connection, const qb::RunHooks &hooks = {})
    {
        modQuickBooks::ReleaseQbCollections();
        EXPECT_TRUE(modQuickBooks::OpenQbSession());
        qb::QbImportRun importRun(connection, { QStringLiteral("Invoice"), true, {}, {} });
        importRun.setHooks(hooks);
        const qb::RunOutcome outcome = importRun.run();
        modQuickBooks::CloseQbSession();
        return outcome;
    }

    static QMap<QString, QStringList> dump(db::Connection &connection)
    {
        QMap<QString, QStringList> tables;
        for (const auto &[table, key] : kInvoiceTables) {
            db::Statement query
                = connection.prepare(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, key));
            EXPECT_TRUE(query.exec({})) << table.toStdString();
            while (query.next()) {
                QStringList columns;
                for (int i = 0; i < query.columnCount(); ++i)
                    columns << query.value(i).toText();
                tables[table] << columns.join(u'|');
            }
        }
        return tables;
    }
};

TEST_F(WebConnectorImport, StoresTheSameRowsAsAgainstThePeer)
{
    test::TestDatabase direct;
    test::TestDatabase connected;
    ASSERT_TRUE(direct.isReady() && connected.isReady());
    ASSERT_TRUE(prepare(direct.connection()) && prepare(connected.connection()));

    const qb::RunOutcome peerOutcome = importInvoices(direct.connection());
    ASSERT_TRUE(peerOutcome.read);
    const QStringList peerMessages = [this] {
        QStringList prompts;
        for (const ui::MessageRequest &message : responder.messages())
            prompts << message.prompt;
        return prompts;
    }();

    useWebConnector();
    const qb::RunOutcome outcome = importInvoices(connected.connection());
    EXPECT_TRUE(outcome.read);
    EXPECT_EQ(outcome.count, peerOutcome.count);
    EXPECT_EQ(outcome.failures, peerOutcome.failures);
    EXPECT_GT(client.requestsAnswered(), 1);
    // The answer to its closeConnection reaches the client on the next events.
    EXPECT_TRUE(spinEventsUntil([this] { return client.finished(); }));
    EXPECT_EQ(client.log().last(), QStringLiteral("closeConnection: done"));

    const QMap<QString, QStringList> expected = dump(direct.connection());
    const QMap<QString, QStringList> actual = dump(connected.connection());
    EXPECT_FALSE(expected.value(QStringLiteral("InvoiceDetail")).isEmpty());
    for (const auto &[table, key] : kInvoiceTables)
        EXPECT_EQ(actual.value(table), expected.value(table)) << table.toStdString();
    // The same messages, the second run's after the first's.
    QStringList prompts;
    for (const ui::MessageRequest &message : responder.messages())
        prompts << message.prompt;
    EXPECT_EQ(prompts.mid(peerMessages.size()), peerMessages);
}

TEST_F(WebConnectorImport, CompanyFileErrorReachesTheUser)
{
    client.failToOpenCompany(QStringLiteral("0x80040408"),
        QStringLiteral("QuickBooks Web Connector could not open the company file."));
    useWebConnector();
    EXPECT_FALSE(modQuickBooks::OpenQbSession());
    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_TRUE(responder.messages().first().prompt.contains(
        u"QuickBooks Web Connector could not open the company file."))
        << responder.messages().first().prompt.toStdString();
    EXPECT_FALSE(modQuickBooks::gQbRequestProcessor);
}

TEST_F(WebConnectorImport, StopWhileWaitingImportsNothing)
{
    test::TestDatabase database;
    ASSERT_TRUE(database.isReady() && prepare(database.connection()));
    bool stop = false;
    // The Web Connector takes the invoice query and Stop is pressed before it answers.
    client.setRequestHook([this, &stop](const QString &request) {
        if (request.contains(u"InvoiceQueryRq")) {
            client.setSilent(true);
            stop = true;
        }
    });
    settings.timeoutSeconds = 5;
    useWebConnector();
    qb::RunHooks hooks;
    hooks.stopRequested = [&stop] { return stop; };
    const qb::RunOutcome outcome = importInvoices(database.connection(), hooks);
    EXPECT_FALSE(outcome.read);
    EXPECT_EQ(outcome.count, 0);
    EXPECT_EQ(database.connection().scalar(QStringLiteral("SELECT COUNT(*) FROM Invoice")).toInteger(), 0);
    QStringList prompts;
    for (const ui::MessageRequest &message : responder.messages())
        prompts << message.prompt;
    // One message, as for a lost link: why the run ended and what it had imported.
    EXPECT_TRUE(prompts.contains(QStringLiteral("Stopped while waiting for the QuickBooks Web Connector's answer.\r\n"
                                                "0 records were imported before; the rest were not read.")))
        << prompts.join(u'\n').toStdString();
}

} // namespace
