// Invoices read from QuickBooks and sent back: an export with no local change
// sends nothing, and a change sends only itself, in requests QuickBooks takes
// (groups by their own line ids, items by their ListIDs).
#include "exchange/records/qbcollections.h"
#include "exchange/qbexport/runs/exportrun.h"
#include "exchange/qbimport/runs/qbimportrun.h"
#include "qbexportfixture.h"

#include <QRegularExpression>

using namespace tiz;

namespace {

const QString kLongName = QStringLiteral("Replacement blade for the long-handled hedge trimmer set");

// One invoice as QuickBooks holds it: a sub-item, a group of two, an item
// whose name is longer than a line's code column, and the print flag set.
const QString kHeldInvoice = QStringLiteral(
    "<ItemServiceRet><ListID>50099-1</ListID><EditSequence>4199</EditSequence><Name>%1</Name>"
    "<FullName>%1</FullName><IsActive>true</IsActive></ItemServiceRet>"
    "<InvoiceRet><TxnID>500-1</TxnID><EditSequence>5500</EditSequence><TxnNumber>5</TxnNumber>"
    "<CustomerRef><ListID>10000-1</ListID><FullName>Acme Supply</FullName></CustomerRef>"
    "<TxnDate>2025-11-03</TxnDate><RefNumber>2001</RefNumber><IsPending>false</IsPending>"
    "<Subtotal>190.00</Subtotal><IsToBePrinted>true</IsToBePrinted>"
    "<InvoiceLineRet><TxnLineID>501-1</TxnLineID><ItemRef><ListID>50011-1</ListID><FullName>Tools:Hammer</FullName>"
    "</ItemRef><Desc>Claw hammer, 16 oz</Desc><Quantity>2</Quantity><Rate>15.00</Rate><Amount>30.00</Amount></InvoiceLineRet>"
    "<InvoiceLineGroupRet><TxnLineID>502-1</TxnLineID><ItemGroupRef><ListID>50040-1</ListID><FullName>Starter Set</FullName>"
    "</ItemGroupRef><Desc>Starter set with installation</Desc><Quantity>1</Quantity><TotalAmount>130.00</TotalAmount>"
    "<InvoiceLineRet><TxnLineID>503-1</TxnLineID><ItemRef><ListID>50011-1</ListID><FullName>Tools:Hammer</FullName></ItemRef>"
    "<Desc>Claw hammer, 16 oz</Desc><Quantity>1</Quantity><Rate>15.00</Rate><Amount>15.00</Amount></InvoiceLineRet>"
    "<InvoiceLineRet><TxnLineID>504-1</TxnLineID><ItemRef><ListID>50000-1</ListID><FullName>Installation</FullName></ItemRef>"
    "<Desc>Installation labour</Desc><Quantity>2</Quantity><Rate>57.50</Rate><Amount>115.00</Amount></InvoiceLineRet>"
    "</InvoiceLineGroupRet>"
    "<InvoiceLineRet><TxnLineID>505-1</TxnLineID><ItemRef><ListID>50099-1</ListID><FullName>%1</FullName></ItemRef>"
    "<Desc>Blade</Desc><Quantity>1</Quantity><Rate>30.00</Rate><Amount>30.00</Amount></InvoiceLineRet>"
    "</InvoiceRet>").arg(kLongName);

class HeldInvoices : public test::QbExportTest
{
protected:
    HeldInvoices()
        : QbExportTest(Views::With)
    {
    }
    void SetUp() override
    {
        QbExportTest::SetUp();
        if (HasFatalFailure())
            return;
        responder.setDefaultMessageAnswer(ui::vbOK);
        run("DELETE FROM InvoiceDetail");
        run("DELETE FROM Invoice");
        // The peer's company without its own invoices, with the one above.
        QString records = test::QbPeerCompany::starterRecords();
        records.remove(QRegularExpression(QStringLiteral("<InvoiceRet>.*?</InvoiceRet>")));
        peer.company().clear();
        ASSERT_TRUE(peer.company().addRecords(records + kHeldInvoice));
        qb::QbImportRun(db(), { QStringLiteral("Invoice"), true, {}, {} }).run();
        modQuickBooks::ReleaseQbCollections();
        ASSERT_EQ(count("Invoice"), 1);
    }
    void TearDown() override
    {
        QbExportTest::TearDown();
        modQuickBooks::ReleaseQbCollections();
    }
    qb::ExportOutcome exportInvoices()
    {
        modQuickBooks::ReleaseQbCollections();
        qb::QbExportRun exportRun(db(), QStringLiteral("Invoice"), {});
        exportRun.setReport([this](const QString &text) { reportText += text; });
        return exportRun.run();
    }
    // The invoice requests sent since the given count of requests.
    QList<test::SentRequest> invoiceRequestsSince(int sent) const
    {
        QList<test::SentRequest> found;
        const QList<test::PeerRequest> requests = peer.dataRequests();
        for (qsizetype i = sent; i < requests.size(); ++i) {
            test::SentRequest request(requests[i].text);
            if (request.request.tagName().startsWith(u"Invoice") && !request.request.tagName().contains(u"Query"))
                found.append(std::move(request));
        }
        return found;
    }
    std::int32_t lineKey(const QString &txnLineId)
    {
        return std::int32_t(scalar("SELECT InvDetKey FROM InvoiceDetail WHERE TxnLineID = ?", { txnLineId }).toInteger());
    }
    QDomElement heldInvoice() { return peer.company().find(QStringLiteral("InvoiceRet"), QStringLiteral("500-1")); }

    QString reportText;
};

TEST_F(HeldInvoices, TheImportKeepsThePrintFlagAndLinksEachLineToItsItem)
{
    EXPECT_NE(scalar("SELECT TOBEPRINTED FROM Invoice").toInteger(), 0) << "the print flag is set";
    const QList<std::pair<QString, QString>> lines { { "501-1", "50011-1" }, { "503-1", "50011-1" },
        { "504-1", "50000-1" }, { "505-1", "50099-1" } };
    for (const auto &[line, listId] : lines)
        EXPECT_EQ(scalar("SELECT p.ListID FROM InvoiceDetail d JOIN Product p ON p.ProductKey = d.ProductKey "
                         "WHERE d.TxnLineID = ?",
                      { line })
                      .toText(),
            listId)
            << line.toStdString();
    // The line's code is the item's own name, cut to the column.
    EXPECT_EQ(scalar("SELECT ProductCode FROM InvoiceDetail WHERE TxnLineID = '501-1'").toText(), "Hammer");
    EXPECT_EQ(scalar("SELECT ProductCode FROM InvoiceDetail WHERE TxnLineID = '505-1'").toText(), kLongName.left(50));
}

TEST_F(HeldInvoices, AnUnchangedInvoiceIsNotSent)
{
    const int sent = sentCount();
    const qb::ExportOutcome outcome = exportInvoices();
    EXPECT_EQ(outcome.summary, "Updated 0   Added 0 invoices");
    const QList<test::SentRequest> requests = invoiceRequestsSince(sent);
    EXPECT_TRUE(requests.isEmpty()) << (requests.isEmpty() ? std::string() : requests[0].document.toString().toStdString());
    EXPECT_EQ(peer.lastRefusal(), "");
}

TEST_F(HeldInvoices, AChangeSendsOnlyItselfAndQuickBooksKeepsTheRest)
{
    run("UPDATE InvoiceDetail SET Quantity = 3 WHERE TxnLineID = '504-1'");
    run("UPDATE InvoiceDetail SET Description = 'Claw hammer, 20 oz' WHERE TxnLineID = '501-1'");
    const int sent = sentCount();
    const qb::ExportOutcome outcome = exportInvoices();
    EXPECT_EQ(outcome.summary, "Updated 1   Added 0 invoices") << reportText.toStdString();
    const QList<test::SentRequest> requests = invoiceRequestsSince(sent);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].entity.tagName(), "InvoiceMod");
    EXPECT_EQ(test::SentRequest::children(requests[0].entity),
        QStringList({ "TxnID=500-1", "EditSequence=5500", "InvoiceLineMod{TxnLineID=501-1,Desc=Claw hammer, 20 oz}",
            "InvoiceLineGroupMod{TxnLineID=502-1,InvoiceLineMod{TxnLineID=503-1},InvoiceLineMod{TxnLineID=504-1,Quantity=3}}",
            "InvoiceLineMod{TxnLineID=505-1}" }));
    EXPECT_EQ(peer.lastRefusal(), "");
    // QuickBooks' copy: the change made, the print flag and the group kept.
    const QDomElement held = heldInvoice();
    EXPECT_EQ(held.firstChildElement("IsToBePrinted").text(), "true");
    const QDomElement group = held.firstChildElement("InvoiceLineGroupRet");
    ASSERT_FALSE(group.isNull());
    QStringList components;
    for (QDomElement line = group.firstChildElement("InvoiceLineRet"); !line.isNull();
         line = line.nextSiblingElement("InvoiceLineRet"))
        components << line.firstChildElement("TxnLineID").text() + "=" + line.firstChildElement("Quantity").text();
    EXPECT_EQ(components, QStringList({ "503-1=1", "504-1=3" }));
    EXPECT_EQ(held.firstChildElement("InvoiceLineRet").firstChildElement("Desc").text(), "Claw hammer, 20 oz");
}

TEST_F(HeldInvoices, ANewLineNamesASubItemByItsListId)
{
    const std::int32_t hammer
        = std::int32_t(scalar("SELECT ProductKey FROM Product WHERE ListID = '50011-1'").toInteger());
    insert("InvoiceDetail", "InvDetKey", { { "InvNomer", "2001" }, { "ProductKey", int(hammer) },
        { "ProductCode", "Hammer" }, { "Quantity", 1 }, { "UnitPrice", 15 } });
    const int sent = sentCount();
    const qb::ExportOutcome outcome = exportInvoices();
    EXPECT_EQ(outcome.summary, "Updated 1   Added 0 invoices") << reportText.toStdString();
    const QList<test::SentRequest> requests = invoiceRequestsSince(sent);
    ASSERT_EQ(requests.size(), 1);
    const QStringList children = test::SentRequest::children(requests[0].entity);
    EXPECT_EQ(children.last(), "InvoiceLineMod{TxnLineID=-1,ItemRef{ListID=50011-1},Quantity=1,Rate=15}");
    EXPECT_EQ(peer.lastRefusal(), "");
    EXPECT_EQ(heldInvoice().elementsByTagName("InvoiceLineRet").size(), 5);
}

TEST_F(HeldInvoices, AQuickBooksWithoutInvoiceModificationsIsToldSoAndSentNothing)
{
    peer.setVersions({ "1.0", "1.1", "2.0" });
    run("UPDATE InvoiceDetail SET Quantity = 5 WHERE TxnLineID = '501-1'");
    const int sent = sentCount();
    const qb::ExportOutcome outcome = exportInvoices();
    EXPECT_EQ(outcome.summary, "Updated 0   Added 0 invoices");
    EXPECT_TRUE(invoiceRequestsSince(sent).isEmpty());
    EXPECT_TRUE(reportText.contains("too old for modifying invoices")) << reportText.toStdString();
    EXPECT_EQ(reportText.count("too old"), 1);
}

} // namespace
