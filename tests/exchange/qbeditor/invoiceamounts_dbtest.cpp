// Invoices read from QuickBooks keep QuickBooks' money through the invoice
// editor: opened and saved unchanged, every line amount, the tax and the
// total stay QuickBooks'; a discount, a free line and a line of no quantity
// reach QuickBooks as they stand here; an invoice left without lines is not
// sent; an emptied description is; a line added in QuickBooks keeps its place.
#include "qbeditorfixture.h"

#include "exchange/qbexport/runs/exportrun.h"
#include "masterdata/item/produdet.h"

#include <map>

using namespace tiz;

namespace {

// A discount item of a fixed amount.
const QString kLoyaltyDiscount = QStringLiteral(
    "<ItemDiscountRet><ListID>50035-1</ListID><EditSequence>4135</EditSequence><Name>Loyalty</Name>"
    "<FullName>Loyalty</FullName><IsActive>true</IsActive><ItemDesc>Loyalty discount</ItemDesc>"
    "<DiscountRate>5.00</DiscountRate></ItemDiscountRet>");

// An invoice with a percent discount, a markup, a fixed discount and sales
// tax on some lines, as QuickBooks computes it: 45 - 4.50 + 90 + 4.50 - 5 + 7
// = 137.00; tax 6.25 % of 45 - 4.50 - 5 + 7 = 42.50: 2.66.
const QString kMixedInvoice = QStringLiteral(
    "<InvoiceRet><TxnID>130-1</TxnID><EditSequence>5130</EditSequence><TxnNumber>5</TxnNumber>"
    "<CustomerRef><ListID>10000-1</ListID><FullName>Acme Supply</FullName></CustomerRef>"
    "<TxnDate>2005-09-01</TxnDate><RefNumber>1004</RefNumber><IsPending>false</IsPending>"
    "<Subtotal>137.00</Subtotal><ItemSalesTaxRef><ListID>50033-1</ListID><FullName>State Tax</FullName>"
    "</ItemSalesTaxRef><SalesTaxPercentage>6.25</SalesTaxPercentage><SalesTaxTotal>2.66</SalesTaxTotal>"
    "<BalanceRemaining>139.66</BalanceRemaining>"
    "<InvoiceLineRet><TxnLineID>131-1</TxnLineID><ItemRef><ListID>50011-1</ListID><FullName>Tools:Hammer</FullName>"
    "</ItemRef><Desc>Claw hammer, 16 oz</Desc><Quantity>3</Quantity><Rate>15.00</Rate><Amount>45.00</Amount>"
    "<SalesTaxCodeRef><FullName>Tax</FullName></SalesTaxCodeRef></InvoiceLineRet>"
    "<InvoiceLineRet><TxnLineID>132-1</TxnLineID><ItemRef><ListID>50031-1</ListID><FullName>Spring Discount</FullName>"
    "</ItemRef><Desc>Spring sale</Desc><RatePercent>-10.0</RatePercent><Amount>-4.50</Amount>"
    "<SalesTaxCodeRef><FullName>Tax</FullName></SalesTaxCodeRef></InvoiceLineRet>"
    "<InvoiceLineRet><TxnLineID>133-1</TxnLineID><ItemRef><ListID>50000-1</ListID><FullName>Installation</FullName>"
    "</ItemRef><Desc>Installation labour</Desc><Quantity>2</Quantity><Rate>45.00</Rate><Amount>90.00</Amount>"
    "<SalesTaxCodeRef><FullName>Non</FullName></SalesTaxCodeRef></InvoiceLineRet>"
    "<InvoiceLineRet><TxnLineID>134-1</TxnLineID><ItemRef><ListID>50002-1</ListID><FullName>Delivery</FullName>"
    "</ItemRef><Desc>Rush handling</Desc><RatePercent>5.0</RatePercent><Amount>4.50</Amount>"
    "<SalesTaxCodeRef><FullName>Non</FullName></SalesTaxCodeRef></InvoiceLineRet>"
    "<InvoiceLineRet><TxnLineID>135-1</TxnLineID><ItemRef><ListID>50035-1</ListID><FullName>Loyalty</FullName>"
    "</ItemRef><Desc>Loyalty discount</Desc><Rate>-5.00</Rate><Amount>-5.00</Amount>"
    "<SalesTaxCodeRef><FullName>Tax</FullName></SalesTaxCodeRef></InvoiceLineRet>"
    "<InvoiceLineRet><TxnLineID>136-1</TxnLineID><ItemRef><ListID>50001-1</ListID><FullName>Gift Wrap</FullName>"
    "</ItemRef><Desc>Gift wrapping</Desc><Quantity>2</Quantity><Rate>3.50</Rate><Amount>7.00</Amount>"
    "<SalesTaxCodeRef><FullName>Tax</FullName></SalesTaxCodeRef></InvoiceLineRet></InvoiceRet>");

QString childText(const QDomElement &element, const char *name)
{
    return element.firstChildElement(QLatin1String(name)).text();
}

class QbEditorTest : public test::QbEditorFixture
{
protected:
    void SetUp() override
    {
        QbEditorFixture::SetUp();
        if (HasFatalFailure())
            return;
        loadCompany(test::QbPeerCompany::starterRecords() + kLoyaltyDiscount + kMixedInvoice);
        ASSERT_EQ(column("SELECT InvNomer FROM Invoice ORDER BY InvNomer"), QStringList({ "1001", "1002", "1004" }));
    }

    QList<double> numbers(const QString &sql, const QList<Value> &values)
    {
        QList<double> found;
        for (const QString &text : column(sql, values))
            found << text.toDouble();
        return found;
    }

    qb::ExportOutcome exportInvoices()
    {
        modQuickBooks::ReleaseQbCollections();
        reportText.clear();
        qb::QbExportRun exportRun(db(), QStringLiteral("Invoice"), {});
        exportRun.setReport([this](const QString &text) { reportText += text; });
        const qb::ExportOutcome outcome = exportRun.run();
        modQuickBooks::ReleaseQbCollections();
        return outcome;
    }
    // The invoice requests sent since `sent` requests, each as its line elements.
    QList<test::SentRequest> invoiceRequestsSince(int sent) const
    {
        QList<test::SentRequest> found;
        const QList<test::PeerRequest> requests = peer.dataRequests();
        for (qsizetype i = sent; i < requests.size(); ++i)
            if (requests[i].text.contains(QStringLiteral("<InvoiceMod>")) || requests[i].text.contains(QStringLiteral("<InvoiceAdd>")))
                found.append(test::SentRequest(requests[i].text));
        return found;
    }
    static QStringList linesOf(const test::SentRequest &request)
    {
        QStringList lines;
        for (const QString &child : test::SentRequest::children(request.entity))
            if (child.startsWith(QStringLiteral("InvoiceLine")))
                lines << child;
        return lines;
    }

    // QuickBooks' amount of every line by its TxnLineID (a group's closing
    // line by its id and ":F").
    std::map<QString, double> quickBooksAmounts(const QString &txnId)
    {
        std::map<QString, double> amounts;
        const QDomElement invoice = peer.company().find(QStringLiteral("InvoiceRet"), txnId);
        for (QDomElement line = invoice.firstChildElement(); !line.isNull(); line = line.nextSiblingElement()) {
            if (line.tagName() == u"InvoiceLineRet")
                amounts[childText(line, "TxnLineID")] = childText(line, "Amount").toDouble();
            if (line.tagName() != u"InvoiceLineGroupRet")
                continue;
            amounts[childText(line, "TxnLineID") + QStringLiteral(":F")] = childText(line, "TotalAmount").toDouble();
            for (QDomElement component = line.firstChildElement(QStringLiteral("InvoiceLineRet")); !component.isNull();
                 component = component.nextSiblingElement(QStringLiteral("InvoiceLineRet")))
                amounts[childText(component, "TxnLineID")] = childText(component, "Amount").toDouble();
        }
        return amounts;
    }
    // The stored amounts of the invoice's lines QuickBooks prices.
    std::map<QString, double> storedAmounts(const QString &number)
    {
        std::map<QString, double> amounts;
        for (const QString &row : column("SELECT COALESCE(TxnLineID, '') || '|' || Extention || '|' || ItemType"
                                         " FROM InvoiceDetail WHERE InvNomer = ?",
                 { number })) {
            const QStringList fields = row.split(u'|');
            if (fields[2] != u"7") // a group's own line has no amount in QuickBooks
                amounts[fields[0]] = fields[1].toDouble();
        }
        return amounts;
    }

    QString reportText;
};

// Every invoice, opened and saved with no change, shows and stores
// QuickBooks' line amounts, tax and total, and the next export sends nothing.
TEST_F(QbEditorTest, AnInvoiceOpenedAndSavedUnchangedKeepsQuickBooksAmounts)
{
    struct Expected
    {
        const char *number;
        const char *txnId;
        double tax;
        double total;
    };
    for (const Expected &invoice : { Expected { "1001", "100-1", 10.00, 170.00 }, Expected { "1002", "110-1", 0, 81.00 },
             Expected { "1004", "130-1", 2.66, 139.66 } }) {
        SCOPED_TRACE(invoice.number);
        const QString number = QLatin1String(invoice.number);
        const QDomElement held = peer.company().find(QStringLiteral("InvoiceRet"), QLatin1String(invoice.txnId));
        ASSERT_NEAR(childText(held, "Subtotal").toDouble() + childText(held, "SalesTaxTotal").toDouble(), invoice.total, 1e-9);
        auto editor = openInvoice(number);
        EXPECT_NEAR(box(*editor, 16), invoice.tax, 1e-9);
        EXPECT_NEAR(box(*editor, 17), invoice.total, 1e-9);
        save(*editor);
        EXPECT_EQ(storedAmounts(number), quickBooksAmounts(QLatin1String(invoice.txnId)));
        // A computed tax is stored whole, as the program's own invoices keep it; the total took it rounded.
        EXPECT_NEAR(scalar("SELECT Tax FROM Invoice WHERE InvNomer = ?", { number }).toDouble(), invoice.tax, 0.005);
        EXPECT_NEAR(scalar("SELECT Total FROM Invoice WHERE InvNomer = ?", { number }).toDouble(), invoice.total, 1e-9);
    }
    const int before = sentCount();
    exportInvoices();
    EXPECT_TRUE(invoiceRequestsSince(before).isEmpty());
}

// QuickBooks' discount item reads in as the percent it takes off; a new
// line of it and of the program's own discount item shows here what
// QuickBooks computes from the request's RatePercent, and goes without a
// quantity, which QuickBooks refuses on a discount line.
TEST_F(QbEditorTest, NewDiscountLinesShowWhatTheirRatePercentGivesInQuickBooks)
{
    EXPECT_EQ(scalar("SELECT SalesPrice FROM Product WHERE ListID = '50031-1'").toDouble(), -10);
    run("INSERT INTO Product (ProductName, FullName, InvDescription, ProdType, SalesPrice, NonStock, NonDepleting)"
        " VALUES ('Clearance', 'Clearance', 'Clearance sale', 8, -20, 1, 0)");
    auto editor = openInvoice(QStringLiteral("1002"));
    const int installation = addLine(*editor, QStringLiteral("Installation"));
    const int spring = addLine(*editor, QStringLiteral("Spring Discount"));
    const int wrap = addLine(*editor, QStringLiteral("Gift Wrap"));
    const int clearance = addLine(*editor, QStringLiteral("Clearance"));
    ASSERT_EQ(clearance, 5);
    save(*editor);
    const QString number = QStringLiteral("1002");
    EXPECT_EQ(column("SELECT ProductCode FROM InvoiceDetail WHERE InvNomer = ? ORDER BY InvDetKey", { number }),
        QStringList({ "Installation", "Spring Discount", "Installation", "Spring Discount", "Gift Wrap", "Clearance" }));
    const QList<double> amounts = numbers("SELECT Extention FROM InvoiceDetail WHERE InvNomer = ? ORDER BY InvDetKey", { number });
    ASSERT_EQ(amounts.size(), 6);
    EXPECT_NEAR(amounts[installation], 45, 1e-9);
    EXPECT_NEAR(amounts[spring], -4.5, 1e-9);
    EXPECT_NEAR(amounts[wrap], 3.5, 1e-9);
    EXPECT_NEAR(amounts[clearance], -0.7, 1e-9);

    const int before = sentCount();
    exportInvoices();
    const QList<test::SentRequest> requests = invoiceRequestsSince(before);
    ASSERT_EQ(requests.size(), 1);
    const QStringList lines = linesOf(requests[0]);
    ASSERT_EQ(lines.size(), 6) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines[spring], "InvoiceLineMod{TxnLineID=-1,ItemRef{ListID=50031-1},Desc=Spring sale,RatePercent=-10}");
    EXPECT_TRUE(lines[clearance].startsWith("InvoiceLineMod{TxnLineID=-1,ItemRef{")) << lines[clearance].toStdString();
    EXPECT_TRUE(lines[clearance].endsWith(",Desc=Clearance sale,RatePercent=-20}")) << lines[clearance].toStdString();
    // QuickBooks took both, and holds the program's own discount item as 20 % off.
    EXPECT_TRUE(reportText.contains(QStringLiteral("update"))) << reportText.toStdString();
    EXPECT_EQ(childText(peer.company().find(QStringLiteral("ItemDiscountRet"), QStringLiteral("Clearance")),
                  "DiscountRatePercent")
                  .toDouble(),
        20);
    // Read back, each is the same percent.
    qb::QbImportRun(db(), { QStringLiteral("Invoice"), true, {}, {} }).run();
    modQuickBooks::ReleaseQbCollections();
    EXPECT_EQ(numbers("SELECT UnitPrice FROM InvoiceDetail WHERE InvNomer = ? ORDER BY InvDetKey", { number }),
        QList<double>({ 45, -10, 45, -10, 3.5, -20 }));
    EXPECT_EQ(numbers("SELECT ItemType FROM InvoiceDetail WHERE InvNomer = ? ORDER BY InvDetKey", { number }),
        QList<double>({ 1, 100, 1, 100, 3, 100 }));
}

// QuickBooks' discount item of a fixed amount reads in as that amount off,
// stays so when the item is saved in the item editor, and a new line of it
// takes the amount off here as QuickBooks does from the request's Rate,
// which goes without a quantity. Exported to a QuickBooks that lacks it, the
// item goes as the same fixed discount.
TEST_F(QbEditorTest, AFixedDiscountItemTakesItsAmountOffHereAndInQuickBooks)
{
    const QString loyalty = QStringLiteral("SELECT %1 FROM Product WHERE ListID = '50035-1'");
    EXPECT_EQ(scalar(loyalty.arg("SalesPrice")).toDouble(), -5);
    const QString method = scalar(loyalty.arg("MethodSales")).toText();
    {
        masterdata::ProduDet item(db());
        item.pbRegim = QStringLiteral("Product");
        item.pbNew = false;
        item.pbInvKey = int(scalar(loyalty.arg("ProductKey")).toInteger());
        ASSERT_TRUE(item.load());
        item.field(QStringLiteral("InvDescription"))->setText(QStringLiteral("Loyalty discount"));
        ASSERT_TRUE(item.okClicked()) << responder.lastPrompt().toStdString();
    }
    EXPECT_EQ(scalar(loyalty.arg("MethodSales")).toText(), method);
    EXPECT_EQ(scalar(loyalty.arg("SalesPrice")).toDouble(), -5);

    auto editor = openInvoice(QStringLiteral("1002"));
    const int installation = addLine(*editor, QStringLiteral("Installation"));
    const int fixed = addLine(*editor, QStringLiteral("Loyalty"));
    ASSERT_EQ(fixed, 3);
    save(*editor);
    // 90 - 9.00 + 45 - 5.00
    EXPECT_NEAR(box(*editor, 17), 121, 1e-9);
    const QString number = QStringLiteral("1002");
    const QList<double> amounts = numbers("SELECT Extention FROM InvoiceDetail WHERE InvNomer = ? ORDER BY InvDetKey", { number });
    ASSERT_EQ(amounts.size(), 4);
    EXPECT_NEAR(amounts[installation], 45, 1e-9);
    EXPECT_NEAR(amounts[fixed], -5, 1e-9);
    EXPECT_NEAR(scalar("SELECT Total FROM Invoice WHERE InvNomer = ?", { number }).toDouble(), 121, 1e-9);

    int before = sentCount();
    exportInvoices();
    const QList<test::SentRequest> requests = invoiceRequestsSince(before);
    ASSERT_EQ(requests.size(), 1);
    const QStringList lines = linesOf(requests[0]);
    ASSERT_EQ(lines.size(), 4) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines[fixed], "InvoiceLineMod{TxnLineID=-1,ItemRef{ListID=50035-1},Desc=Loyalty discount,Rate=-5}");
    // QuickBooks took it (it refuses a quantity on a discount line): a fixed
    // discount line's amount there is its rate, and the lines add up as here.
    EXPECT_TRUE(reportText.contains(QStringLiteral("update"))) << reportText.toStdString();
    double quickBooksTotal = 0;
    const QDomElement invoice = peer.company().find(QStringLiteral("InvoiceRet"), QStringLiteral("110-1"));
    QStringList held;
    for (QDomElement line = invoice.firstChildElement(QStringLiteral("InvoiceLineRet")); !line.isNull();
         line = line.nextSiblingElement(QStringLiteral("InvoiceLineRet"))) {
        held << childText(line, "Quantity") + u'|' + childText(line, "Rate") + u'|' + childText(line, "RatePercent");
        // A line without a quantity counts once.
        const QString amount = childText(line, "Amount");
        const QString quantity = childText(line, "Quantity");
        quickBooksTotal += amount.isEmpty()
            ? (quantity.isEmpty() ? 1.0 : quantity.toDouble()) * childText(line, "Rate").toDouble()
            : amount.toDouble();
    }
    EXPECT_EQ(held, QStringList({ "2|45.00|", "||-10.0", "1|45|", "|-5|" }));
    EXPECT_NEAR(quickBooksTotal, 90 - 9 + 45 - 5, 1e-9);

    // Read back, it is the same fixed discount (the test peer gives a line it
    // was sent no amount of its own).
    qb::QbImportRun(db(), { QStringLiteral("Invoice"), true, {}, {} }).run();
    modQuickBooks::ReleaseQbCollections();
    for (const auto &[field, value] : { std::pair { "Quantity", 1 }, std::pair { "UnitPrice", -5 }, std::pair { "ItemType", 101 } })
        EXPECT_EQ(numbers(QStringLiteral("SELECT %1 FROM InvoiceDetail WHERE InvNomer = ? AND ProductCode = 'Loyalty'")
                              .arg(QLatin1String(field)),
                      { number }),
            QList<double> { double(value) })
            << field;

    // A QuickBooks without the item takes it as 5.00 off.
    peer.company().clear();
    ASSERT_TRUE(peer.company().addRecords(test::QbPeerCompany::starterRecords()));
    before = sentCount();
    modQuickBooks::ReleaseQbCollections();
    qb::QbExportRun(db(), QStringLiteral("Item"), {}).run();
    modQuickBooks::ReleaseQbCollections();
    const QDomElement exported = peer.company().find(QStringLiteral("ItemDiscountRet"), QStringLiteral("Loyalty"));
    ASSERT_FALSE(exported.isNull());
    EXPECT_EQ(childText(exported, "DiscountRate").toDouble(), 5);
    EXPECT_TRUE(exported.firstChildElement(QStringLiteral("DiscountRatePercent")).isNull());
}

// A new line priced 0 and one of quantity 0 carry their 0: QuickBooks would
// fill in the item's price, and its own quantity.
TEST_F(QbEditorTest, AFreeLineAndALineOfNoQuantityGoWithTheirZero)
{
    auto editor = openInvoice(QStringLiteral("1002"));
    const int free = addLine(*editor, QStringLiteral("Installation"));
    ASSERT_TRUE(type(*editor, free, "UnitPrice", QStringLiteral("0")));
    const int none = addLine(*editor, QStringLiteral("Gift Wrap"));
    ASSERT_TRUE(type(*editor, none, "Quantity", QStringLiteral("0")));
    save(*editor);
    EXPECT_NEAR(box(*editor, 17), 81, 1e-9);
    const int before = sentCount();
    exportInvoices();
    const QList<test::SentRequest> requests = invoiceRequestsSince(before);
    ASSERT_EQ(requests.size(), 1);
    const QStringList lines = linesOf(requests[0]);
    ASSERT_EQ(lines.size(), 4) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines[2], "InvoiceLineMod{TxnLineID=-1,ItemRef{ListID=50000-1},Desc=Installation labour,Quantity=1,Rate=0}");
    EXPECT_EQ(lines[3], "InvoiceLineMod{TxnLineID=-1,ItemRef{ListID=50001-1},Desc=Gift wrapping,Quantity=0,Rate=3.5}");
    QStringList held;
    const QDomElement invoice = peer.company().find(QStringLiteral("InvoiceRet"), QStringLiteral("110-1"));
    for (QDomElement line = invoice.firstChildElement(QStringLiteral("InvoiceLineRet")); !line.isNull();
         line = line.nextSiblingElement(QStringLiteral("InvoiceLineRet")))
        held << childText(line, "Quantity") + u'|' + childText(line, "Rate");
    EXPECT_EQ(held, QStringList({ "2|45.00", "|", "1|0", "0|3.5" }));
}

// An invoice whose every line was deleted here is not sent: QuickBooks
// would keep its lines. The run says so and QuickBooks keeps the invoice.
TEST_F(QbEditorTest, AnInvoiceLeftWithoutLinesIsNotSentAndTheRunSaysSo)
{
    const QString before = peer.company().find(QStringLiteral("InvoiceRet"), QStringLiteral("110-1")).text();
    auto editor = openInvoice(QStringLiteral("1002"));
    while (editor->rsD.recordCount() > 0 && !editor->rsD.valueAt(0, col(*editor, "ProductCode")).toText().isEmpty()) {
        ASSERT_TRUE(editor->rsD.setCurrentRow(0));
        editor->lines()->cmdDelete_Click();
    }
    save(*editor);
    ASSERT_EQ(count("InvoiceDetail WHERE InvNomer = '1002' AND ProductCode <> ''"), 0);
    const int sent = sentCount();
    const qb::ExportOutcome outcome = exportInvoices();
    EXPECT_TRUE(invoiceRequestsSince(sent).isEmpty());
    EXPECT_EQ(outcome.updated, 0);
    EXPECT_TRUE(reportText.contains(QStringLiteral("The invoice 1002 was not sent: every line of it was deleted here")))
        << reportText.toStdString();
    EXPECT_EQ(peer.company().find(QStringLiteral("InvoiceRet"), QStringLiteral("110-1")).text(), before);
}

// A description the clerk empties reaches QuickBooks, once.
TEST_F(QbEditorTest, AnEmptiedDescriptionIsSentOnce)
{
    auto editor = openInvoice(QStringLiteral("1002"));
    ASSERT_TRUE(type(*editor, 0, "Description", QString()));
    save(*editor);
    int sent = sentCount();
    exportInvoices();
    QList<test::SentRequest> requests = invoiceRequestsSince(sent);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(linesOf(requests[0]), QStringList({ "InvoiceLineMod{TxnLineID=111-1,Desc=}", "InvoiceLineMod{TxnLineID=112-1}" }));
    const QDomElement invoice = peer.company().find(QStringLiteral("InvoiceRet"), QStringLiteral("110-1"));
    EXPECT_TRUE(invoice.firstChildElement(QStringLiteral("InvoiceLineRet")).firstChildElement(QStringLiteral("Desc")).isNull());
    sent = sentCount();
    exportInvoices();
    EXPECT_TRUE(invoiceRequestsSince(sent).isEmpty());
}

// A line added in QuickBooks between two lines stays between them when the
// invoice is modified here: the percent line below it applies to it.
TEST_F(QbEditorTest, ALineAddedInQuickBooksKeepsItsPlace)
{
    QDomElement invoice = peer.company().find(QStringLiteral("InvoiceRet"), QStringLiteral("110-1"));
    QDomDocument scratch;
    scratch.setContent(QStringLiteral("<InvoiceLineRet><TxnLineID>119-1</TxnLineID><ItemRef><ListID>50001-1</ListID>"
                                      "<FullName>Gift Wrap</FullName></ItemRef><Quantity>1</Quantity><Rate>3.50</Rate>"
                                      "<Amount>3.50</Amount></InvoiceLineRet>"));
    invoice.insertAfter(invoice.ownerDocument().importNode(scratch.documentElement(), true),
        invoice.firstChildElement(QStringLiteral("InvoiceLineRet")));
    auto editor = openInvoice(QStringLiteral("1002"));
    ASSERT_TRUE(type(*editor, 0, "Description", QStringLiteral("Installation, two hours")));
    save(*editor);
    const int sent = sentCount();
    exportInvoices();
    const QList<test::SentRequest> requests = invoiceRequestsSince(sent);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(linesOf(requests[0]),
        QStringList({ "InvoiceLineMod{TxnLineID=111-1,Desc=Installation, two hours}", "InvoiceLineMod{TxnLineID=119-1}",
            "InvoiceLineMod{TxnLineID=112-1}" }));
    QStringList held;
    invoice = peer.company().find(QStringLiteral("InvoiceRet"), QStringLiteral("110-1"));
    for (QDomElement line = invoice.firstChildElement(QStringLiteral("InvoiceLineRet")); !line.isNull();
         line = line.nextSiblingElement(QStringLiteral("InvoiceLineRet")))
        held << childText(line, "TxnLineID");
    EXPECT_EQ(held, QStringList({ "111-1", "119-1", "112-1" }));
}

} // namespace
