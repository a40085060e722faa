// What QuickBooks would refuse is sent in an order it takes, or not sent
// and reported: components before what is built from them, parents before
// their jobs, no entry without a name; and a number QuickBooks cuts is named.
#include "exchange/qbexport/runs/exportrun.h"
#include "exchange/qbexport/runs/runlog.h"
#include "qbexportfixture.h"

using namespace tiz;

namespace {

class ExportRefusals : public test::QbExportTest
{
protected:
    ExportRefusals()
        : QbExportTest(Views::With) // the items and the parties come from views
    {
    }
    void SetUp() override
    {
        QbExportTest::SetUp();
        if (HasFatalFailure())
            return;
        peer.company().clear();
        run("DELETE FROM InvoiceDetail");
        run("DELETE FROM Invoice");
        run("DELETE FROM ProductSet");
        run("DELETE FROM Product");
        responder.setDefaultMessageAnswer(ui::vbOK);
    }
    void TearDown() override
    {
        QbExportTest::TearDown();
        modQuickBooks::ReleaseQbCollections();
    }
    qb::ExportOutcome exportKind(const QString &kind)
    {
        modQuickBooks::ReleaseQbCollections();
        qb::QbExportRun exportRun(db(), kind, {});
        exportRun.setReport([this](const QString &text) { report += text; });
        return exportRun.run();
    }
    std::int32_t product(const QString &fullName, int prodType, std::int32_t parent = 0)
    {
        const QString name = fullName.section(u':', -1);
        return insert("Product", "ProductKey",
            { { "ProductCode", name.isEmpty() ? QString("NN-%1").arg(prodType) : name }, { "ProductName", name },
                { "FullName", fullName }, { "ProdType", prodType }, { "Parent", int(parent) } });
    }
    void component(std::int32_t built, std::int32_t from)
    {
        run("INSERT INTO ProductSet (ProductGroup, Component, Quantity) VALUES (?, ?, 2)", { int(built), int(from) });
    }
    std::int32_t customer(const QString &fullName, std::int32_t parent = 0)
    {
        return insert("Customer", "CustomerKey",
            { { "CustomNomer", fullName.section(u':', -1) }, { "FullName", fullName }, { "Parent", int(parent) } });
    }
    // The entity names of the adds of one kind sent since that many requests.
    QStringList addsSince(int sent, const QString &kind) const
    {
        QStringList names;
        const QList<test::PeerRequest> requests = peer.dataRequests();
        for (qsizetype i = sent; i < requests.size(); ++i) {
            const test::SentRequest request(requests[i].text);
            if (request.request.tagName() == kind + "AddRq")
                names << request.entity.firstChildElement("Name").text();
        }
        return names;
    }

    QString report;
};

} // namespace

TEST_F(ExportRefusals, ComponentsAndParentsGoBeforeWhatNeedsThemAtAnyDepth)
{
    // By kind and name alone the table would go before its top, and the
    // bracket (a service) before the assembly it is filed under.
    const std::int32_t leg = product("Leg", 2);
    const std::int32_t top = product("B Top", 12);
    const std::int32_t table = product("A Table", 12);
    const std::int32_t kit = product("C Kit", 7);
    const std::int32_t frame = product("Z Frame", 12);
    product("Z Frame:Bracket", 1, frame);
    component(top, leg);
    component(table, top);
    component(table, leg);
    component(kit, table);
    component(frame, top);
    const int sent = sentCount();
    EXPECT_EQ(modQuickBooks::ExportItems(db(), {}, true), "Added new 6 items and updated 0 items.");
    EXPECT_EQ(peer.lastRefusal(), "");
    const QStringList assemblies = addsSince(sent, "ItemInventoryAssembly");
    ASSERT_EQ(assemblies.size(), 3);
    EXPECT_LT(assemblies.indexOf("B Top"), assemblies.indexOf("A Table"));
    EXPECT_LT(assemblies.indexOf("B Top"), assemblies.indexOf("Z Frame"));
    for (const char *fullName : { "Leg", "B Top", "A Table", "C Kit", "Z Frame", "Z Frame:Bracket" }) {
        bool held = false;
        for (const QDomElement &record : peer.company().allRecords())
            held = held || record.firstChildElement("FullName").text() == QLatin1String(fullName);
        EXPECT_TRUE(held) << fullName;
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Product WHERE ListID IS NULL OR ListID = ''").toInteger(), 0);
}

TEST_F(ExportRefusals, AssembliesBuiltFromEachOtherEndTheRunWithTheirProblems)
{
    const std::int32_t first = product("Egg", 12);
    const std::int32_t second = product("Hen", 12);
    component(first, second);
    component(second, first);
    EXPECT_EQ(modQuickBooks::ExportItems(db(), {}, true),
        "Problem with exporting of the item: Hen\r\nProblem with exporting of the item: Egg\r\n"
        "Added new 0 items and updated 0 items.");
}

TEST_F(ExportRefusals, AnEntryWithoutANameIsReportedAndNotSent)
{
    product("", 1);
    product("Widget", 1);
    int sent = sentCount();
    qsizetype boxes = responder.messages().size();
    exportKind("Item");
    EXPECT_EQ(addsSince(sent, "ItemService"), QStringList { "Widget" });
    EXPECT_TRUE(report.contains("The item with code \"NN-1\" has no name, which QuickBooks requires; it was not sent."))
        << report.toStdString();
    EXPECT_EQ(peer.lastRefusal(), "");
    // That line is the one message: no question naming nothing, only the summary.
    ASSERT_EQ(responder.messages().size(), boxes + 1);
    EXPECT_EQ(responder.messages().last().prompt, "Added new 1 items and updated 0 items.");
    // Without a report to write in, the line is the one box before the summary.
    run("UPDATE Product SET ListID = NULL");
    peer.company().clear();
    boxes = responder.messages().size();
    EXPECT_EQ(modQuickBooks::ExportItems(db(), {}, false), "");
    ASSERT_EQ(responder.messages().size(), boxes + 2);
    EXPECT_EQ(responder.messages()[boxes].prompt,
        "The item with code \"NN-1\" has no name, which QuickBooks requires; it was not sent.");
    // In the invoice run's collected report the item is named once, by its code.
    report.clear();
    run("UPDATE Product SET ListID = NULL");
    peer.company().clear();
    const QString collected = [this] {
        const qb::RunLog::Scope log([this](const QString &text) { report += text; });
        return modQuickBooks::ExportItems(db(), {}, true);
    }();
    EXPECT_EQ(collected, "Added new 1 items and updated 0 items.");
    EXPECT_EQ(report.count("NN-1"), 1) << report.toStdString();

    // Nor a customer whose name is blanks alone.
    insert("Customer", "CustomerKey", { { "CustomNomer", "   " }, { "FullName", "Orphan Co" } });
    customer("Dover");
    report.clear();
    sent = sentCount();
    const qb::ExportOutcome outcome = exportKind("Customer");
    EXPECT_EQ(addsSince(sent, "Customer"), QStringList { "Dover" });
    EXPECT_EQ(outcome.added, 1);
    EXPECT_TRUE(report.contains("The customer \"Orphan Co\" has no name, which QuickBooks requires; it was not sent."))
        << report.toStdString();
}

TEST_F(ExportRefusals, AJobWhoseParentIsNotInQuickBooksIsNotSent)
{
    const QString longName = "Northwind Parts and Fittings of the Lower Valley";
    const std::int32_t parent = customer(longName);
    customer(longName + ":Roof", parent);
    const int sent = sentCount();
    const qb::ExportOutcome outcome = exportKind("Customer");
    EXPECT_EQ(outcome.added, 0);
    EXPECT_TRUE(addsSince(sent, "Customer").isEmpty());
    EXPECT_TRUE(report.contains(QString("Customer \"%1\" is longer than QuickBooks allows (41 characters)").arg(longName)))
        << report.toStdString();
    EXPECT_TRUE(report.contains(
        QString("The job \"%1:Roof\" was not sent: its parent \"%1\" is not in QuickBooks.").arg(longName)))
        << report.toStdString();
}

TEST_F(ExportRefusals, TheInvoiceExportAddsAJobWithTheParentsQuickBooksLacks)
{
    const std::int32_t dover = customer("Dover");
    const std::int32_t roof = customer("Dover:Roof", dover);
    const std::int32_t gutter = customer("Dover:Roof:Gutter", roof);
    const std::int32_t bolt = product("Bolt", 1);
    insert("Invoice", "InvKey", { { "InvNomer", "5001" }, { "Customer", int(gutter) }, { "Date", QDate(2026, 1, 10) } });
    insert("InvoiceDetail", "InvDetKey", { { "InvNomer", "5001" }, { "ProductKey", int(bolt) },
        { "ProductCode", "Bolt" }, { "Quantity", 2 }, { "UnitPrice", 3 } });
    const int sent = sentCount();
    const qb::ExportOutcome outcome = exportKind("Invoice");
    EXPECT_EQ(outcome.summary, "Updated 0   Added 1 invoices") << report.toStdString();
    EXPECT_EQ(peer.lastRefusal(), "");
    EXPECT_EQ(addsSince(sent, "Customer"), (QStringList { "Dover", "Roof", "Gutter" }));
    const QDomElement job = peer.company().find("CustomerRet", "Dover:Roof:Gutter");
    ASSERT_FALSE(job.isNull());
    EXPECT_EQ(job.firstChildElement("ParentRef").firstChildElement("FullName").text(), "Dover:Roof");
    ASSERT_EQ(peer.company().records("InvoiceRet").size(), 1);
    EXPECT_EQ(peer.company().records("InvoiceRet")[0].firstChildElement("CustomerRef").firstChildElement("FullName").text(),
        "Dover:Roof:Gutter");
    for (const std::int32_t key : { dover, roof, gutter })
        EXPECT_FALSE(listId("Customer", "CustomerKey", key).isEmpty()) << key;
}

TEST_F(ExportRefusals, AParentQuickBooksRefusesStopsTheJobAndItsInvoiceSaysWhy)
{
    const QString longName = "Northwind Parts and Fittings of the Lower Valley";
    const std::int32_t parent = customer(longName);
    const std::int32_t job = customer(longName + ":Roof", parent);
    insert("Invoice", "InvKey", { { "InvNomer", "5002" }, { "Customer", int(job) }, { "Date", QDate(2026, 1, 10) } });
    const int sent = sentCount();
    const qb::ExportOutcome outcome = exportKind("Invoice");
    EXPECT_EQ(outcome.summary, "Updated 0   Added 0 invoices");
    EXPECT_TRUE(addsSince(sent, "Customer").isEmpty());
    EXPECT_TRUE(report.contains(
        QString("The job \"%1:Roof\" was not sent: its parent \"%1\" is not in QuickBooks.").arg(longName)))
        << report.toStdString();
    EXPECT_TRUE(report.contains("Invoice # 5002 - " + longName + ":Roof error")) << report.toStdString();
}

TEST_F(ExportRefusals, AnInvoiceNumberQuickBooksCutsIsNamedInTheReport)
{
    const std::int32_t dover = customer("Dover");
    for (const char *number : { "INV-2026-000123", "INV-2026-000124", "INV-77" })
        insert("Invoice", "InvKey", { { "InvNomer", number }, { "Customer", int(dover) }, { "Date", QDate(2026, 1, 10) } });
    const qb::ExportOutcome outcome = exportKind("Invoice");
    EXPECT_EQ(outcome.added, 3);
    for (const char *number : { "INV-2026-000123", "INV-2026-000124" })
        EXPECT_TRUE(report.contains(QString("The invoice number \"%1\" is longer than QuickBooks allows (11 characters); "
                                            "it was sent as \"INV-2026-00\".")
                                        .arg(number)))
            << report.toStdString();
    EXPECT_EQ(report.count("is longer than QuickBooks allows"), 2);
    QStringList held;
    for (const QDomElement &invoice : peer.company().records("InvoiceRet"))
        held << invoice.firstChildElement("RefNumber").text();
    EXPECT_EQ(held, (QStringList { "INV-2026-00", "INV-2026-00", "INV-77" }));
}

TEST_F(ExportRefusals, AQuickBooksOfQbXml21TakesInvoiceModifications)
{
    peer.setVersions({ "1.0", "1.1", "2.0", "2.1" });
    const std::int32_t dover = customer("Dover");
    const std::int32_t key
        = insert("Invoice", "InvKey", { { "InvNomer", "6001" }, { "Customer", int(dover) }, { "Date", QDate(2026, 1, 10) } });
    ASSERT_EQ(exportKind("Invoice").added, 1);
    run("UPDATE Invoice SET Statement = 'Second visit' WHERE InvKey = ?", { int(key) });
    report.clear();
    const qb::ExportOutcome outcome = exportKind("Invoice");
    EXPECT_EQ(outcome.summary, "Updated 1   Added 0 invoices") << report.toStdString();
    EXPECT_EQ(peer.lastRefusal(), "");
    EXPECT_FALSE(report.contains("too old")) << report.toStdString();
    EXPECT_EQ(peer.company().records("InvoiceRet")[0].firstChildElement("Memo").text(), "Second visit");
}

TEST_F(ExportRefusals, InvoicesNamingAnItemLeftOutOfQuickBooksAreListedInTheOneReportAndNotSent)
{
    const std::int32_t dover = customer("Dover");
    const QString longName = "Stainless Hex Bolt M8 x 40 Zinc Plated"; // longer than an item's name may be
    const std::int32_t refused = product(longName, 1);
    const std::int32_t bolt = product("Bolt", 1);
    for (const auto &[number, item] : { std::pair { "5001", refused }, std::pair { "5002", bolt },
             std::pair { "5003", refused } }) {
        insert("Invoice", "InvKey", { { "InvNomer", number }, { "Customer", int(dover) }, { "Date", QDate(2026, 1, 10) } });
        insert("InvoiceDetail", "InvDetKey", { { "InvNomer", number }, { "ProductKey", int(item) },
            { "ProductCode", item == bolt ? "Bolt" : "Hex" }, { "Quantity", 2 }, { "UnitPrice", 3 } });
    }
    const qsizetype boxes = responder.messages().size();
    const qb::ExportOutcome outcome = exportKind("Invoice");
    // One box, the run's summary, naming the invoices left out and their item.
    ASSERT_EQ(responder.messages().size(), boxes + 1);
    EXPECT_EQ(responder.messages().last().prompt, outcome.summary);
    EXPECT_EQ(outcome.summary,
        QString("Updated 0   Added 1 invoices\r\nNot sent, as each uses an item QuickBooks lacks and this export could "
                "not add to it: 5001 uses \"%1\", 5003 uses \"%1\".")
            .arg(longName));
    EXPECT_TRUE(report.contains(QString("\"%1\" is longer than QuickBooks allows").arg(longName)))
        << report.toStdString();
    QStringList held;
    for (const QDomElement &invoice : peer.company().records("InvoiceRet"))
        held << invoice.firstChildElement("RefNumber").text();
    EXPECT_EQ(held, QStringList { "5002" });
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Invoice WHERE TxnID IS NOT NULL AND TxnID <> ''").toInteger(), 1);
}
