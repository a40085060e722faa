// An invoice read from QuickBooks and edited in the invoice editor: each
// line keeps its QuickBooks line wherever the clerk's inserts, deletes and
// pastes move it, so the export names the lines that did not change by
// their ids alone, sends a new line once as "-1" and leaves a deleted one
// out; a percent line stays a percent line; and a line QuickBooks deleted
// is no change made here.
#include "documents/sales/invoicepaste.h"

#include "documents/frame/lines/linesfixture.h"
#include "exchange/modquickbooks.h"
#include "exchange/qbexport/runs/exportrun.h"
#include "exchange/qbimport/runs/qbimportrun.h"
#include "platform/ui/dialogs.h"
#include "qbpeer.h"

#include <QDomDocument>
#include <QPushButton>
#include <QSet>
#include <functional>

using tiz::Value;
using tiz::documents::DocumentEditor;

namespace {

// An invoice whose lines alternate tax codes and end with a percent discount.
const QString kAlternating = QStringLiteral(
    "<InvoiceRet><TxnID>130-1</TxnID><EditSequence>5130</EditSequence><TxnNumber>5</TxnNumber>"
    "<CustomerRef><ListID>10000-1</ListID><FullName>Acme Supply</FullName></CustomerRef>"
    "<TxnDate>2005-09-01</TxnDate><RefNumber>1003</RefNumber><IsPending>false</IsPending>"
    "<InvoiceLineRet><TxnLineID>131-1</TxnLineID><ItemRef><ListID>50011-1</ListID><FullName>Tools:Hammer</FullName>"
    "</ItemRef><Desc>Claw hammer, 16 oz</Desc><Quantity>1</Quantity><Rate>15.00</Rate><Amount>15.00</Amount>"
    "<SalesTaxCodeRef><ListID>F3000-1</ListID><FullName>Tax</FullName></SalesTaxCodeRef></InvoiceLineRet>"
    "<InvoiceLineRet><TxnLineID>132-1</TxnLineID><ItemRef><ListID>50000-1</ListID><FullName>Installation</FullName>"
    "</ItemRef><Desc>Installation labour</Desc><Quantity>1</Quantity><Rate>45.00</Rate><Amount>45.00</Amount>"
    "<SalesTaxCodeRef><ListID>F4000-1</ListID><FullName>Non</FullName></SalesTaxCodeRef></InvoiceLineRet>"
    "<InvoiceLineRet><TxnLineID>133-1</TxnLineID><ItemRef><ListID>50012-1</ListID><FullName>Tools:Saw</FullName>"
    "</ItemRef><Desc>Hand saw</Desc><Quantity>1</Quantity><Rate>22.00</Rate><Amount>22.00</Amount>"
    "<SalesTaxCodeRef><ListID>F3000-1</ListID><FullName>Tax</FullName></SalesTaxCodeRef></InvoiceLineRet>"
    "<InvoiceLineRet><TxnLineID>134-1</TxnLineID><ItemRef><ListID>50031-1</ListID><FullName>Spring Discount</FullName>"
    "</ItemRef><Desc>Spring sale</Desc><RatePercent>-10.0</RatePercent><Amount>-8.20</Amount>"
    "<SalesTaxCodeRef><ListID>F4000-1</ListID><FullName>Non</FullName></SalesTaxCodeRef></InvoiceLineRet>"
    "</InvoiceRet>");

QString childText(const QDomElement &element, const char *name)
{
    return element.firstChildElement(QLatin1String(name)).text();
}

// "Name=Text" for each child of an element; an aggregate shows its own children in braces.
QString shownElement(const QDomElement &element)
{
    if (element.firstChildElement().isNull())
        return element.tagName() + u'=' + element.text();
    QStringList children;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        children << shownElement(child);
    return element.tagName() + u'{' + children.join(u',') + u'}';
}

class EditedQbInvoice : public tiz::test::LinesFixture
{
protected:
    void SetUp() override
    {
        LinesFixture::SetUp();
        if (HasFatalFailure())
            return;
        responder.setDefaultMessageAnswer(tiz::ui::vbOK);
        ASSERT_TRUE(modQuickBooks::OpenQbSession());
        run(QStringLiteral("DELETE FROM InvoiceDetail"));
        run(QStringLiteral("DELETE FROM Invoice"));
        peer.company().clear();
        ASSERT_TRUE(peer.company().addRecords(tiz::test::QbPeerCompany::starterRecords() + kAlternating));
        qb::QbImportRun(db(), { QStringLiteral("Invoice"), true, {}, {} }).run();
        modQuickBooks::ReleaseQbCollections();
        ASSERT_EQ(column(QStringLiteral("SELECT InvNomer FROM Invoice ORDER BY InvNomer")),
            QStringList({ "1001", "1002", "1003" }));
        ASSERT_TRUE(exportedNothing()) << "the company as read is QuickBooks' own";
    }
    void TearDown() override
    {
        modQuickBooks::CloseQbSession();
        modQuickBooks::ReleaseQbCollections();
        LinesFixture::TearDown();
    }

    std::unique_ptr<DocumentEditor> openInvoice(const QString &number)
    {
        return open(QStringLiteral("Invoice"), keyOf(number));
    }
    std::int64_t keyOf(const QString &number)
    {
        return scalar(QStringLiteral("SELECT InvKey FROM Invoice WHERE InvNomer = ?"), { number }).toInteger();
    }
    void save(DocumentEditor &editor)
    {
        editor.SetChanged(true);
        editor.cmdUpdate_Click();
        ASSERT_FALSE(editor.cmdUpdate->isEnabled()) << responder.lastPrompt().toStdString();
    }
    qb::ExportOutcome exportInvoices()
    {
        modQuickBooks::ReleaseQbCollections();
        return qb::QbExportRun(db(), QStringLiteral("Invoice"), {}).run();
    }
    // The line elements of the invoice requests sent since request `from`.
    QList<QStringList> linesSentSince(qsizetype from) const
    {
        QList<QStringList> sent;
        const QList<tiz::test::PeerRequest> requests = peer.dataRequests();
        for (qsizetype i = from; i < requests.size(); ++i) {
            QDomDocument document;
            document.setContent(requests[i].text);
            const QDomElement mod = document.elementsByTagName(QStringLiteral("InvoiceMod")).item(0).toElement();
            if (mod.isNull())
                continue;
            QStringList lines;
            for (QDomElement child = mod.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
                if (child.tagName().startsWith(u"InvoiceLine"))
                    lines << shownElement(child);
            sent << lines;
        }
        return sent;
    }
    bool exportedNothing()
    {
        const qsizetype from = peer.dataRequests().size();
        const qb::ExportOutcome outcome = exportInvoices();
        EXPECT_EQ(outcome.summary, "Updated 0   Added 0 invoices");
        return linesSentSince(from).isEmpty();
    }
    QDomElement held(const QString &txnId) { return peer.company().find(QStringLiteral("InvoiceRet"), txnId); }
    // QuickBooks' lines of an invoice: "id item quantity price tax code",
    // a percent as "10.0%"; a line QuickBooks added since the test began
    // shows "new" for its id.
    QStringList heldLines(const QString &txnId)
    {
        QStringList shown;
        for (QDomElement line = held(txnId).firstChildElement(QStringLiteral("InvoiceLineRet")); !line.isNull();
             line = line.nextSiblingElement(QStringLiteral("InvoiceLineRet"))) {
            const QString id = childText(line, "TxnLineID");
            const QString percent = childText(line, "RatePercent");
            EXPECT_TRUE(percent.isEmpty() || line.firstChildElement(QStringLiteral("Rate")).isNull())
                << "a line has one price";
            shown << QStringList { startIds.contains(id) ? id : QStringLiteral("new"),
                childText(line.firstChildElement(QStringLiteral("ItemRef")), "ListID"), childText(line, "Quantity"),
                percent.isEmpty() ? childText(line, "Rate") : percent + u'%',
                childText(line.firstChildElement(QStringLiteral("SalesTaxCodeRef")), "FullName") }
                         .join(u' ')
                         .trimmed();
        }
        return shown;
    }
    // The local lines hold QuickBooks' ids, in QuickBooks' order.
    void expectLocalIdsAsHeld(const QString &number, const QString &txnId)
    {
        QStringList ids;
        for (QDomElement line = held(txnId).firstChildElement(QStringLiteral("InvoiceLineRet")); !line.isNull();
             line = line.nextSiblingElement(QStringLiteral("InvoiceLineRet")))
            ids << childText(line, "TxnLineID");
        EXPECT_EQ(column(QStringLiteral("SELECT TxnLineID FROM InvoiceDetail WHERE InvNomer = ? ORDER BY InvDetKey"),
                      { number }),
            ids);
    }
    // Exports the invoice edited here: one modification, with these lines.
    void expectOneModification(const QStringList &lines)
    {
        const qsizetype from = peer.dataRequests().size();
        const qb::ExportOutcome outcome = exportInvoices();
        EXPECT_EQ(outcome.summary, "Updated 1   Added 0 invoices");
        EXPECT_EQ(peer.lastRefusal(), "");
        const QList<QStringList> sent = linesSentSince(from);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0], lines);
    }

    tiz::test::QbPeer peer;
    const QSet<QString> startIds { "101-1", "102-1", "103-1", "104-1", "105-1", "111-1", "112-1", "131-1", "132-1",
        "133-1", "134-1" };
};

TEST_F(EditedQbInvoice, ALineInsertedAtTheTopGoesOnceAsNewAndTheOthersKeepTheirLines)
{
    auto editor = openInvoice(QStringLiteral("1002"));
    ASSERT_TRUE(editor->rsD.setCurrentRow(0));
    editor->lines()->cmdInsert_Click();
    ASSERT_TRUE(type(*editor, 0, "ProductCode", QStringLiteral("Tools")));
    ASSERT_TRUE(type(*editor, 0, "Quantity", QStringLiteral("3")));
    ASSERT_TRUE(type(*editor, 0, "UnitPrice", QStringLiteral("4")));
    save(*editor);

    expectOneModification({ "InvoiceLineMod{TxnLineID=-1,ItemRef{ListID=50010-1},Desc=Tools,Quantity=3,Rate=4}",
        "InvoiceLineMod{TxnLineID=111-1}", "InvoiceLineMod{TxnLineID=112-1}" });
    EXPECT_EQ(heldLines(QStringLiteral("110-1")),
        QStringList({ "new 50010-1 3 4", "111-1 50000-1 2 45.00", "112-1 50031-1  -10.0%" }));
    EXPECT_EQ(childText(held(QStringLiteral("110-1")).lastChildElement(QStringLiteral("InvoiceLineRet")), "Desc"),
        "Spring sale");
    expectLocalIdsAsHeld(QStringLiteral("1002"), QStringLiteral("110-1"));
    EXPECT_TRUE(exportedNothing());
}

TEST_F(EditedQbInvoice, DeletingTheFirstLineLeavesEveryOtherLineItsTaxCodeAndPercent)
{
    auto editor = openInvoice(QStringLiteral("1003"));
    ASSERT_TRUE(editor->rsD.setCurrentRow(0));
    editor->lines()->cmdDelete_Click();
    save(*editor);

    expectOneModification(
        { "InvoiceLineMod{TxnLineID=132-1}", "InvoiceLineMod{TxnLineID=133-1}", "InvoiceLineMod{TxnLineID=134-1}" });
    EXPECT_EQ(heldLines(QStringLiteral("130-1")),
        QStringList({ "132-1 50000-1 1 45.00 Non", "133-1 50012-1 1 22.00 Tax", "134-1 50031-1  -10.0% Non" }));
    expectLocalIdsAsHeld(QStringLiteral("1003"), QStringLiteral("130-1"));
    EXPECT_TRUE(exportedNothing());
}

// The editor moves a line by deleting it and typing it where it belongs:
// QuickBooks' line goes, a new one comes, the lines between stay as they are.
TEST_F(EditedQbInvoice, AMovedLineIsANewLineAndTheLinesItPassedStay)
{
    auto editor = openInvoice(QStringLiteral("1003"));
    ASSERT_TRUE(editor->rsD.setCurrentRow(1));
    editor->lines()->cmdDelete_Click(); // Installation, from between the tools
    ASSERT_TRUE(editor->rsD.setCurrentRow(0));
    editor->lines()->cmdInsert_Click();
    ASSERT_TRUE(type(*editor, 0, "ProductCode", QStringLiteral("Installation")));
    ASSERT_TRUE(type(*editor, 0, "Quantity", QStringLiteral("1")));
    ASSERT_TRUE(type(*editor, 0, "UnitPrice", QStringLiteral("45")));
    save(*editor);

    expectOneModification({ "InvoiceLineMod{TxnLineID=-1,ItemRef{ListID=50000-1},Desc=Installation labour,"
                            "Quantity=1,Rate=45}",
        "InvoiceLineMod{TxnLineID=131-1}", "InvoiceLineMod{TxnLineID=133-1}", "InvoiceLineMod{TxnLineID=134-1}" });
    EXPECT_EQ(heldLines(QStringLiteral("130-1")),
        QStringList({ "new 50000-1 1 45 Non", "131-1 50011-1 1 15.00 Tax", "133-1 50012-1 1 22.00 Tax",
            "134-1 50031-1  -10.0% Non" }));
    expectLocalIdsAsHeld(QStringLiteral("1003"), QStringLiteral("130-1"));
    EXPECT_TRUE(exportedNothing());
}

TEST_F(EditedQbInvoice, APercentChangedHereGoesAsAPercent)
{
    auto editor = openInvoice(QStringLiteral("1002"));
    ASSERT_TRUE(type(*editor, 1, "UnitPrice", QStringLiteral("15")));
    save(*editor);

    expectOneModification({ "InvoiceLineMod{TxnLineID=111-1}", "InvoiceLineMod{TxnLineID=112-1,RatePercent=15}" });
    EXPECT_EQ(heldLines(QStringLiteral("110-1")), QStringList({ "111-1 50000-1 2 45.00", "112-1 50031-1  15%" }));
    EXPECT_EQ(childText(held(QStringLiteral("110-1")).lastChildElement(QStringLiteral("InvoiceLineRet")), "Desc"),
        "Spring sale");
    EXPECT_TRUE(exportedNothing());
}

// "&Paste Invoice" adds another invoice's lines: new lines here, whatever
// QuickBooks calls them on the other invoice, taxed as they were there (the
// installation, taxed there, goes with a taxable code, as QuickBooks would
// give it its item's).
TEST_F(EditedQbInvoice, PastedLinesGoAsNewLines)
{
    auto editor = openInvoice(QStringLiteral("1003"));
    ASSERT_TRUE(tiz::documents::InvoicePaste::of(*editor)->paste(std::int32_t(keyOf(QStringLiteral("1002")))));
    save(*editor);

    expectOneModification({ "InvoiceLineMod{TxnLineID=131-1}", "InvoiceLineMod{TxnLineID=132-1}",
        "InvoiceLineMod{TxnLineID=133-1}", "InvoiceLineMod{TxnLineID=134-1}",
        "InvoiceLineMod{TxnLineID=-1,ItemRef{ListID=50000-1},Desc=Installation labour,Quantity=2,Rate=45,"
        "SalesTaxCodeRef{FullName=Tax}}",
        "InvoiceLineMod{TxnLineID=-1,ItemRef{ListID=50031-1},Desc=Spring sale,RatePercent=-10}" });
    const QStringList lines = heldLines(QStringLiteral("130-1"));
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.mid(4), QStringList({ "new 50000-1 2 45 Tax", "new 50031-1  -10%" }));
    expectLocalIdsAsHeld(QStringLiteral("1003"), QStringLiteral("130-1"));
    EXPECT_TRUE(exportedNothing());
}

// A line deleted in QuickBooks is a change made there: an export sends
// nothing for it, alone or beside a change made here.
TEST_F(EditedQbInvoice, ALineDeletedInQuickBooksStaysDeleted)
{
    QDomElement invoice = held(QStringLiteral("110-1"));
    invoice.removeChild(invoice.lastChildElement(QStringLiteral("InvoiceLineRet"))); // the discount
    EXPECT_TRUE(exportedNothing());
    EXPECT_EQ(heldLines(QStringLiteral("110-1")), QStringList({ "111-1 50000-1 2 45.00" }));

    auto editor = openInvoice(QStringLiteral("1002"));
    ASSERT_TRUE(type(*editor, 0, "Quantity", QStringLiteral("4")));
    save(*editor);
    expectOneModification({ "InvoiceLineMod{TxnLineID=111-1,Quantity=4}" });
    EXPECT_EQ(heldLines(QStringLiteral("110-1")), QStringList({ "111-1 50000-1 4 45.00" }));
    EXPECT_TRUE(exportedNothing());
}

} // namespace
