#include "exchange/qbexport/runs/exportrun.h"
#include "qbexportfixture.h"

using namespace tiz;

namespace {

// Invoices of a local company sent to a peer company that holds only what a
// test gives it.
class InvoiceExport : public test::QbExportTest
{
protected:
    InvoiceExport()
        : QbExportTest(Views::With) // every item goes first, from the Stock view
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
        run("DELETE FROM Product");
        newco = insert("Customer", "CustomerKey", { { "CustomNomer", "Newco" }, { "FullName", "Newco" } });
        terms = insert("PaymentTerms", "PKey", { { "PaymentTerm", "Net 45" }, { "StdDueDays", 45 } });
        for (const char *code : { "Bolt", "Nut" })
            products[code] = insert("Product", "ProductKey",
                { { "ProductCode", code }, { "ProductName", code }, { "FullName", code }, { "ProdType", 1 } });
    }
    std::int32_t invoice(const QString &number, const QList<std::pair<QString, Value>> &more = {})
    {
        QList<std::pair<QString, Value>> columns { { "InvNomer", number }, { "Customer", int(newco) },
            { "Date", QDate(2026, 1, 10) }, { "TermPkey", int(terms) }, { "BillAddress1", "1 Main St" } };
        columns += more;
        const std::int32_t key = insert("Invoice", "InvKey", columns);
        insert("InvoiceDetail", "InvDetKey", { { "InvNomer", number }, { "ProductKey", int(products["Bolt"]) },
            { "ProductCode", "Bolt" }, { "Description", "Bolt 5mm" }, { "Quantity", 3 }, { "UnitPrice", 1.5 } });
        insert("InvoiceDetail", "InvDetKey", { { "InvNomer", number }, { "ProductKey", int(products["Nut"]) },
            { "ProductCode", "Nut" }, { "Quantity", 0 }, { "UnitPrice", 0 } });
        return key;
    }
    qb::ExportOutcome exportInvoices(const qb::RunHooks &hooks = {})
    {
        qb::QbExportRun exportRun(db(), "Invoice", {});
        exportRun.setHooks(hooks);
        exportRun.setReport([this](const QString &text) { reportText += text; });
        return exportRun.run();
    }
    QList<test::SentRequest> invoiceRequestsSince(int sent) const
    {
        QList<test::SentRequest> found;
        const QList<test::PeerRequest> requests = peer.dataRequests();
        for (qsizetype i = sent; i < requests.size(); ++i) {
            test::SentRequest request(requests[i].text);
            if (request.request.tagName().startsWith("Invoice") && !request.request.tagName().contains("Query"))
                found.append(std::move(request));
        }
        return found;
    }
    // Gives the local lines the ids QuickBooks holds for them, in order.
    void takeLineIds(const QString &number, const QString &txnId)
    {
        const QDomElement held = peer.company().find("InvoiceRet", txnId);
        QStringList ids;
        for (QDomElement line = held.firstChildElement("InvoiceLineRet"); !line.isNull();
             line = line.nextSiblingElement("InvoiceLineRet"))
            ids << line.firstChildElement("TxnLineID").text();
        const QStringList keys
            = column("SELECT InvDetKey FROM InvoiceDetail WHERE InvNomer = ? ORDER BY InvDetKey", { number });
        ASSERT_EQ(keys.size(), ids.size());
        for (qsizetype i = 0; i < keys.size(); ++i)
            run("UPDATE InvoiceDetail SET TxnLineID = ? WHERE InvDetKey = ?", { ids[i], keys[i].toInt() });
    }
    // The version queries between the first and the last invoice request since that many requests.
    int versionQueriesBetweenInvoices(qsizetype since) const
    {
        const QList<test::PeerRequest> &requests = peer.requests();
        qsizetype first = -1;
        qsizetype last = -1;
        for (qsizetype i = since; i < requests.size(); ++i)
            if (requests[i].text.contains("<InvoiceModRq") || requests[i].text.contains("<InvoiceAddRq")) {
                first = first < 0 ? i : first;
                last = i;
            }
        int versions = 0;
        for (qsizetype i = first + 1; first >= 0 && i < last; ++i)
            versions += test::QbPeer::isVersionQuery(requests[i].text) ? 1 : 0;
        return versions;
    }
    // The ItemRef of a line: the ListID QuickBooks gave the item when the run added it.
    QString itemRef(const QString &code)
    {
        return "ItemRef{ListID=" + scalar("SELECT ListID FROM Product WHERE ProductCode = ?", { code }).toText() + "}";
    }
    QString txnIdOf(std::int32_t key) { return scalar("SELECT TxnID FROM Invoice WHERE InvKey = ?", { int(key) }).toText(); }

    std::int32_t newco = 0;
    std::int32_t terms = 0;
    QMap<QString, std::int32_t> products;
    QString reportText;
};

} // namespace

TEST_F(InvoiceExport, AddedThenModifiedWithOnlyWhatDiffers)
{
    const std::int32_t first = invoice("1001");
    const std::int32_t second = invoice("1002", { { "DateShip", QDate(2026, 1, 12) }, { "TOBEPRINTED", 1 } });
    int sent = sentCount();
    qb::ExportOutcome outcome = exportInvoices();
    EXPECT_EQ(peer.lastRefusal(), "");
    EXPECT_EQ(outcome.summary, "Updated 0   Added 2 invoices");
    ASSERT_EQ(peer.company().records("CustomerRet").size(), 1) << "the new customer is added once";
    EXPECT_EQ(peer.company().records("StandardTermsRet").size(), 1);

    const QList<test::SentRequest> adds = invoiceRequestsSince(sent);
    ASSERT_EQ(adds.size(), 2);
    EXPECT_NE(adds[0].request.attribute("requestID"), adds[1].request.attribute("requestID"));
    EXPECT_TRUE(adds[1].messages.attribute("newMessageSetID").endsWith(adds[1].request.attribute("requestID")));
    EXPECT_EQ(test::SentRequest::children(adds[1].entity),
        (QStringList { "CustomerRef{FullName=Newco}", "TxnDate=2026-01-10", "RefNumber=1002",
            "BillAddress{Addr1=1 Main St}", "TermsRef{FullName=Net 45}", "ShipDate=2026-01-12", "IsToBePrinted=true",
            "InvoiceLineAdd{" + itemRef("Bolt") + ",Desc=Bolt 5mm,Quantity=3,Rate=1.5}",
            "InvoiceLineAdd{" + itemRef("Nut") + ",Quantity=0,Rate=0}" }));
    // Each TxnID is the one QuickBooks gave.
    const QList<QDomElement> held = peer.company().records("InvoiceRet");
    ASSERT_EQ(held.size(), 2);
    EXPECT_EQ(txnIdOf(first), held[0].firstChildElement("TxnID").text());
    EXPECT_EQ(txnIdOf(second), held[1].firstChildElement("TxnID").text());
    EXPECT_NE(reportText.indexOf("\r\nInvoice # 1001 - Newco added"), -1) << reportText.toStdString();
    EXPECT_TRUE(reportText.endsWith("\r\nUpdated 0   Added 2 invoices"));

    // Each line keeps the id QuickBooks gave it.
    for (const auto &[number, key] : { std::pair { "1001", first }, std::pair { "1002", second } }) {
        QStringList ids;
        const QDomElement invoice = peer.company().find("InvoiceRet", txnIdOf(key));
        for (QDomElement line = invoice.firstChildElement("InvoiceLineRet"); !line.isNull();
             line = line.nextSiblingElement("InvoiceLineRet"))
            ids << line.firstChildElement("TxnLineID").text();
        EXPECT_EQ(column("SELECT TxnLineID FROM InvoiceDetail WHERE InvNomer = ? ORDER BY InvDetKey", { number }), ids);
    }

    // The first invoice changes only its second bill line; the second gains
    // a line with neither quantity nor rate.
    run("UPDATE Invoice SET BillAddress2 = 'Suite 4' WHERE InvKey = ?", { int(first) });
    insert("InvoiceDetail", "InvDetKey", { { "InvNomer", "1002" }, { "ProductKey", int(products["Nut"]) },
        { "ProductCode", "Nut" }, { "Quantity", 0 }, { "UnitPrice", 0 } });
    const QString sequence = held[0].firstChildElement("EditSequence").text();
    sent = sentCount();
    reportText.clear();
    const qsizetype requestsBefore = peer.requests().size();
    outcome = exportInvoices();
    EXPECT_EQ(peer.lastRefusal(), "");
    EXPECT_EQ(outcome.summary, "Updated 2   Added 0 invoices");
    EXPECT_EQ(versionQueriesBetweenInvoices(requestsBefore), 0) << "QuickBooks' version is asked once a run, not per invoice";
    const QList<test::SentRequest> mods = invoiceRequestsSince(sent);
    ASSERT_EQ(mods.size(), 2);
    const QDomElement lines = peer.company().find("InvoiceRet", txnIdOf(first));
    EXPECT_NE(mods[0].request.attribute("requestID"), mods[1].request.attribute("requestID"));
    const QStringList lineIds
        = column("SELECT TxnLineID FROM InvoiceDetail WHERE InvNomer = '1001' ORDER BY InvDetKey");
    EXPECT_EQ(test::SentRequest::children(mods[0].entity),
        (QStringList { "TxnID=" + txnIdOf(first), "EditSequence=" + sequence, "BillAddress{Addr2=Suite 4}",
            "InvoiceLineMod{TxnLineID=" + lineIds[0] + "}", "InvoiceLineMod{TxnLineID=" + lineIds[1] + "}" }));
    EXPECT_EQ(lines.firstChildElement("BillAddress").firstChildElement("Addr1").text(), "1 Main St");
    EXPECT_EQ(lines.firstChildElement("BillAddress").firstChildElement("Addr2").text(), "Suite 4");
    // A new line of a modification carries its zero quantity and rate:
    // QuickBooks would fill in the item's own.
    const QStringList secondIds
        = column("SELECT TxnLineID FROM InvoiceDetail WHERE InvNomer = '1002' ORDER BY InvDetKey");
    EXPECT_EQ(test::SentRequest::children(mods[1].entity).mid(2),
        (QStringList { "InvoiceLineMod{TxnLineID=" + secondIds[0] + "}", "InvoiceLineMod{TxnLineID=" + secondIds[1] + "}",
            "InvoiceLineMod{TxnLineID=-1," + itemRef("Nut") + ",Quantity=0,Rate=0}" }));
    EXPECT_EQ(peer.company().find("InvoiceRet", txnIdOf(second)).elementsByTagName("InvoiceLineRet").size(), 3);
    EXPECT_FALSE(secondIds[2].isEmpty()) << "the new line keeps the id QuickBooks gave it";
    EXPECT_NE(reportText.indexOf("Invoice # 1002 - Newco update"), -1);

    // Nothing changed since: nothing is sent.
    sent = sentCount();
    reportText.clear();
    outcome = exportInvoices();
    EXPECT_TRUE(invoiceRequestsSince(sent).isEmpty());
    EXPECT_EQ(outcome.summary, "Updated 0   Added 0 invoices");
}

// QuickBooks refuses a reference without a name, and with it every later
// change of the invoice: terms emptied here are not sent, a memo emptied
// here clears QuickBooks' memo.
TEST_F(InvoiceExport, AnUnknownTxnIdIsAddedAndBlankTermsAreNotSent)
{
    const std::int32_t key = invoice("2001", { { "TxnID", "GONE-1" }, { "Statement", "Rush" } });
    exportInvoices();
    const QString txnId = txnIdOf(key);
    EXPECT_NE(txnId, "GONE-1");
    EXPECT_FALSE(peer.company().find("InvoiceRet", txnId).isNull());

    // The terms go blank locally while QuickBooks' invoice keeps them.
    run("UPDATE Invoice SET TermPkey = NULL WHERE InvKey = ?", { int(key) });
    int sent = sentCount();
    exportInvoices();
    EXPECT_TRUE(invoiceRequestsSince(sent).isEmpty());

    run("UPDATE Invoice SET Statement = NULL WHERE InvKey = ?", { int(key) });
    sent = sentCount();
    exportInvoices();
    const QList<test::SentRequest> mods = invoiceRequestsSince(sent);
    ASSERT_EQ(mods.size(), 1);
    EXPECT_EQ(test::SentRequest::children(mods[0].entity).value(2), "Memo=");
    EXPECT_EQ(peer.lastRefusal(), "");
    const QDomElement held = peer.company().find("InvoiceRet", txnId);
    EXPECT_TRUE(held.firstChildElement("Memo").isNull()) << "the empty memo cleared QuickBooks' memo";
    EXPECT_EQ(held.firstChildElement("TermsRef").firstChildElement("FullName").text(), "Net 45");
}

TEST_F(InvoiceExport, TaxCodeNamesAreReadOncePerRunAndAgainByTheNext)
{
    const std::int32_t code = insert("SalesTaxCode", "PKey", { { "TaxCode", "Tax" } });
    const std::int32_t first = invoice("3001", { { "TaxCodeCust", int(code) } });
    const std::int32_t second = invoice("3002", { { "TaxCodeCust", int(code) } });
    int sent = sentCount();
    exportInvoices();
    const QList<test::SentRequest> adds = invoiceRequestsSince(sent);
    ASSERT_EQ(adds.size(), 2);
    for (const test::SentRequest &add : adds)
        EXPECT_TRUE(test::SentRequest::children(add.entity).contains("CustomerSalesTaxCodeRef{FullName=Tax}"))
            << test::SentRequest::children(add.entity).join(u' ').toStdString();

    // Renamed between two runs: the next run sends the new name.
    run("UPDATE SalesTaxCode SET TaxCode = 'Exempt' WHERE PKey = ?", { int(code) });
    takeLineIds("3001", txnIdOf(first));
    takeLineIds("3002", txnIdOf(second));
    sent = sentCount();
    exportInvoices();
    const QList<test::SentRequest> mods = invoiceRequestsSince(sent);
    ASSERT_EQ(mods.size(), 2);
    for (const test::SentRequest &mod : mods)
        EXPECT_EQ(test::SentRequest::children(mod.entity).value(2), "CustomerSalesTaxCodeRef{FullName=Exempt}")
            << "the only header field that differs";
}

TEST_F(InvoiceExport, AFailedAddIsReportedAndTheNextAddCarriesItsOwnNumbers)
{
    invoice("3001");
    const std::int32_t failed = invoice("3002");
    const std::int32_t third = invoice("3003");
    qb::QbExportRun exportRun(db(), "Invoice", {});
    int yields = 0;
    exportRun.setHooks({ {}, {}, [&] {
                            // Two yields around the items, then one per invoice: the
                            // second invoice's add (its customer and terms are there) fails.
                            if (++yields == 4)
                                peer.answerNextWithStatus(3170, "Error", "There was an error when saving");
                        } });
    exportRun.setReport([this](const QString &text) { reportText += text; });
    const int sent = sentCount();
    const qb::ExportOutcome outcome = exportRun.run();
    const QList<test::SentRequest> adds = invoiceRequestsSince(sent);
    ASSERT_EQ(adds.size(), 3);
    EXPECT_EQ(outcome.summary, "Updated 0   Added 2 invoices");
    EXPECT_NE(adds[2].request.attribute("requestID"), adds[1].request.attribute("requestID"))
        << "the add after a refused one has its own number";
    EXPECT_NE(adds[2].messages.attribute("newMessageSetID"), adds[1].messages.attribute("newMessageSetID"));
    EXPECT_NE(reportText.indexOf("\r\nInvoice # 3002 - Newco error"), -1) << reportText.toStdString();
    EXPECT_EQ(txnIdOf(failed), "");
    EXPECT_FALSE(txnIdOf(third).isEmpty());
}

TEST_F(InvoiceExport, StopBeforeTheThirdInvoiceEndsWithTheCountsSoFar)
{
    for (const char *number : { "4001", "4002", "4003", "4004" })
        invoice(number);
    int position = 0;
    bool stop = false;
    const qb::ExportOutcome outcome = exportInvoices({ [&] { return stop; }, [&](int at, int) {
                                                          position = at;
                                                          stop = at == 3;
                                                      },
        {} });
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.summary, "Updated 0   Added 2 invoices");
    EXPECT_EQ(position, 3);
    EXPECT_EQ(peer.company().records("InvoiceRet").size(), 2);
}

TEST_F(InvoiceExport, AnEmptyListAndACompanyWithoutInvoicesGiveTheSummaryOfZeros)
{
    const qb::ExportOutcome outcome = exportInvoices();
    EXPECT_EQ(outcome.summary, "Updated 0   Added 0 invoices");
    EXPECT_EQ(responder.messages().last().prompt, "Updated 0   Added 0 invoices");
}

TEST_F(InvoiceExport, CustomersAndVendorsAreAddedWhenMissingAndNeverModified)
{
    insert("Vendor", "VendorKey", { { "FullName", "Swift" } });
    ASSERT_TRUE(peer.company().addRecords("<VendorRet><ListID>V-1</ListID><Name> SWIFT </Name></VendorRet>"));
    insert("Vendor", "VendorKey", { { "FullName", "Keel" } });
    struct Case
    {
        const char *mode;
        const char *report;
        const char *message;
    };
    for (const Case &kind : { Case { "Customer", "   Added 1 customers", "  Added 1 customers" },
             Case { "Vendor", "  Added 1 vendors", "   Added 1 vendors" } }) {
        SCOPED_TRACE(kind.mode);
        reportText.clear();
        qb::QbExportRun exportRun(db(), kind.mode, {});
        exportRun.setReport([this](const QString &text) { reportText += text; });
        const qb::ExportOutcome outcome = exportRun.run();
        EXPECT_EQ(reportText, kind.report);
        EXPECT_EQ(outcome.summary, kind.message);
    }
    EXPECT_FALSE(peer.company().find("CustomerRet", "Newco").isNull());
    EXPECT_FALSE(peer.company().find("VendorRet", "Keel").isNull());
}

TEST_F(InvoiceExport, AVersionAnswerWithoutAUsableVersionIsAskedOnceARun)
{
    for (const char *number : { "2001", "2002", "2003", "2004" })
        invoice(number);
    peer.setVersions({}); // HostQueryRs names no version
    responder.setDefaultMessageAnswer(ui::vbOK); // the warning about an old QuickBooks, once
    const qsizetype before = peer.requests().size();
    const qb::ExportOutcome outcome = exportInvoices();
    EXPECT_EQ(peer.lastRefusal(), "");
    EXPECT_EQ(outcome.summary, "Updated 0   Added 4 invoices");
    EXPECT_EQ(invoiceRequestsSince(0).size(), 4);
    EXPECT_EQ(versionQueriesBetweenInvoices(before), 0) << "an answer without a version is not asked again per invoice";
}

// QuickBooks computes a subtotal line from the lines above it: an add sends
// the line's item alone, never a quantity or a rate.
TEST_F(InvoiceExport, AnAddSendsASubtotalLineWithoutQuantityOrRate)
{
    products["Subtotal"] = insert("Product", "ProductKey",
        { { "ProductCode", "Subtotal" }, { "ProductName", "Subtotal" }, { "FullName", "Subtotal" }, { "ProdType", 6 } });
    invoice("6001");
    insert("InvoiceDetail", "InvDetKey", { { "InvNomer", "6001" }, { "ProductKey", int(products["Subtotal"]) },
        { "ProductCode", "Subtotal" }, { "Description", "Parts" }, { "Quantity", 0 }, { "UnitPrice", 4.5 },
        { "Extention", 4.5 }, { "ItemType", 6 } });
    const int sent = sentCount();
    EXPECT_EQ(exportInvoices().summary, "Updated 0   Added 1 invoices");
    EXPECT_EQ(peer.lastRefusal(), "");
    const QList<test::SentRequest> adds = invoiceRequestsSince(sent);
    ASSERT_EQ(adds.size(), 1);
    const QStringList children = test::SentRequest::children(adds[0].entity);
    ASSERT_FALSE(children.isEmpty());
    EXPECT_EQ(children.last(), "InvoiceLineAdd{" + itemRef("Subtotal") + ",Desc=Parts}");
}

// An item without a name is refused before it is sent (QuickBooks requires
// one): the invoices using it are left out and listed with those of the
// other items QuickBooks lacks, never sent naming the item by its code.
TEST_F(InvoiceExport, AnInvoiceUsingAnItemWithoutANameIsLeftOutAndListed)
{
    products["NN-1"] = insert("Product", "ProductKey",
        { { "ProductCode", "NN-1" }, { "ProductName", "" }, { "FullName", "" }, { "ProdType", 1 } });
    invoice("3001");
    insert("InvoiceDetail", "InvDetKey", { { "InvNomer", "3001" }, { "ProductKey", int(products["NN-1"]) },
        { "ProductCode", "NN-1" }, { "Quantity", 1 }, { "UnitPrice", 2 } });
    invoice("3002");
    responder.setDefaultMessageAnswer(ui::vbOK);
    const int sent = sentCount();
    const qb::ExportOutcome outcome = exportInvoices();
    EXPECT_EQ(peer.lastRefusal(), "");
    // Each on a line of its own.
    EXPECT_TRUE(reportText.contains("The item with code \"NN-1\" has no name, which QuickBooks requires; it was not "
                                    "sent.\r\nAdded new "))
        << reportText.toStdString();
    EXPECT_EQ(outcome.summary,
        "Updated 0   Added 1 invoices\r\nNot sent, as each uses an item QuickBooks lacks and this export could not add "
        "to it: 3001 uses \"NN-1\".");
    const QList<test::SentRequest> requests = invoiceRequestsSince(sent);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].entity.firstChildElement("RefNumber").text(), "3002");
    for (const ui::MessageRequest &message : responder.messages())
        EXPECT_FALSE(message.prompt.contains("Error from QuickBooks")) << message.prompt.toStdString();
    EXPECT_TRUE(txnIdOf(std::int32_t(scalar("SELECT InvKey FROM Invoice WHERE InvNomer = '3001'").toInteger())).isEmpty());
}
