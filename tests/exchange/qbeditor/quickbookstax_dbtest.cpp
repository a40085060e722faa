// An invoice QuickBooks holds shows and stores QuickBooks' own tax and
// cents through the invoice editor: a line is taxable as its QuickBooks
// sales-tax code is (not by the letters of its name), a line typed here is
// taxed as QuickBooks taxes a line of its item, a taxability changed here
// reaches QuickBooks, and every line's amount is rounded to the cent. The
// test peer computes QuickBooks' amounts and tax from what it was sent.
#include "qbeditorfixture.h"

#include <functional>

using namespace tiz;

namespace {

// Codes whose names mislead a letter rule: "Out" and "Res" are not
// taxable, "IN" is; a county tax of 8.375 %; a lamp, a bolt priced in tenths
// of a cent, freight, and a discount of 10 % that is taxable.
const QString kTaxCompany = QStringLiteral(
    "<SalesTaxCodeRet><ListID>F5000-1</ListID><EditSequence>1405</EditSequence><Name>Out</Name><IsActive>true</IsActive>"
    "<IsTaxable>false</IsTaxable><Desc>Out of state</Desc></SalesTaxCodeRet>"
    "<SalesTaxCodeRet><ListID>F6000-1</ListID><EditSequence>1406</EditSequence><Name>Res</Name><IsActive>true</IsActive>"
    "<IsTaxable>false</IsTaxable><Desc>Resale</Desc></SalesTaxCodeRet>"
    "<SalesTaxCodeRet><ListID>F7000-1</ListID><EditSequence>1407</EditSequence><Name>IN</Name><IsActive>true</IsActive>"
    "<IsTaxable>true</IsTaxable><Desc>Indiana</Desc></SalesTaxCodeRet>"
    "<ItemSalesTaxRet><ListID>60033-1</ListID><EditSequence>4233</EditSequence><Name>County Tax</Name><IsActive>true</IsActive>"
    "<TaxRate>8.375</TaxRate></ItemSalesTaxRet>"
    "<ItemInventoryRet><ListID>60001-1</ListID><EditSequence>4201</EditSequence><Name>Lamp</Name><FullName>Lamp</FullName>"
    "<IsActive>true</IsActive><SalesTaxCodeRef><ListID>F3000-1</ListID><FullName>Tax</FullName></SalesTaxCodeRef>"
    "<SalesDesc>Desk lamp</SalesDesc><SalesPrice>19.99</SalesPrice></ItemInventoryRet>"
    "<ItemInventoryRet><ListID>60002-1</ListID><EditSequence>4202</EditSequence><Name>Bolt</Name><FullName>Bolt</FullName>"
    "<IsActive>true</IsActive><SalesTaxCodeRef><ListID>F5000-1</ListID><FullName>Out</FullName></SalesTaxCodeRef>"
    "<SalesDesc>Hex bolt</SalesDesc><SalesPrice>3.333</SalesPrice></ItemInventoryRet>"
    "<ItemOtherChargeRet><ListID>60003-1</ListID><EditSequence>4203</EditSequence><Name>Freight</Name>"
    "<FullName>Freight</FullName><IsActive>true</IsActive><SalesTaxCodeRef><ListID>F7000-1</ListID><FullName>IN</FullName>"
    "</SalesTaxCodeRef><SalesOrPurchase><Desc>Freight</Desc><Price>12.50</Price></SalesOrPurchase></ItemOtherChargeRet>"
    "<ItemDiscountRet><ListID>60004-1</ListID><EditSequence>4204</EditSequence><Name>Promo</Name><FullName>Promo</FullName>"
    "<IsActive>true</IsActive><ItemDesc>Promotion</ItemDesc><SalesTaxCodeRef><ListID>F3000-1</ListID>"
    "<FullName>Tax</FullName></SalesTaxCodeRef><DiscountRatePercent>10.0</DiscountRatePercent></ItemDiscountRet>");

QString taxLine(const char *id, const char *item, const char *quantity, const char *rate, const char *amount,
    const char *code)
{
    const QString quantityElement
        = *quantity ? QStringLiteral("<Quantity>%1</Quantity>").arg(QLatin1String(quantity)) : QString();
    // QuickBooks names each item by its ListID as well.
    const char *listId = qstrcmp(item, "Lamp") == 0 ? "60001-1" : (qstrcmp(item, "Bolt") == 0 ? "60002-1" : "60003-1");
    return QStringLiteral("<InvoiceLineRet><TxnLineID>%1</TxnLineID><ItemRef><ListID>%7</ListID><FullName>%2</FullName>"
                          "</ItemRef>%3"
                          "<Rate>%4</Rate><Amount>%5</Amount><SalesTaxCodeRef><FullName>%6</FullName></SalesTaxCodeRef>"
                          "</InvoiceLineRet>")
        .arg(QLatin1String(id), QLatin1String(item), quantityElement, QLatin1String(rate), QLatin1String(amount),
            QLatin1String(code), QLatin1String(listId));
}

QString taxInvoice(const char *txnId, const char *number, const QString &lines, const char *subtotal, const char *tax)
{
    return QStringLiteral("<InvoiceRet><TxnID>%1</TxnID><EditSequence>5%2</EditSequence>"
                          "<CustomerRef><ListID>10000-1</ListID><FullName>Acme Supply</FullName></CustomerRef>"
                          "<TxnDate>2006-02-01</TxnDate><RefNumber>%2</RefNumber><IsPending>false</IsPending>"
                          "<Subtotal>%3</Subtotal><ItemSalesTaxRef><ListID>60033-1</ListID><FullName>County Tax</FullName>"
                          "</ItemSalesTaxRef><SalesTaxPercentage>8.375</SalesTaxPercentage>"
                          "<SalesTaxTotal>%4</SalesTaxTotal>%5</InvoiceRet>")
        .arg(QLatin1String(txnId), QLatin1String(number), QLatin1String(subtotal), QLatin1String(tax), lines);
}

// As QuickBooks holds it: 79.96 + 23.33 + 18.75 + 12.50 = 134.54; the
// taxable lines (Tax and IN) 92.46 at 8.375 %: 7.74; total 142.28.
const QString kMixedCodes = taxInvoice("700-1", "5010",
    taxLine("701-1", "Lamp", "4", "19.99", "79.96", "Tax") + taxLine("702-1", "Bolt", "7", "3.333", "23.33", "Out")
        + taxLine("703-1", "Lamp", "", "18.75", "18.75", "Res") + taxLine("704-1", "Freight", "", "12.50", "12.50", "IN"),
    "134.54", "7.74");

// Six lines of 3 x 3.333, each 10.00 in QuickBooks: 60.00, untaxed.
QString sixBolts(const char *txnId, const char *number)
{
    QString lines;
    for (int i = 1; i <= 6; ++i)
        lines += taxLine(QStringLiteral("%1-%2").arg(QLatin1String(number)).arg(i).toLatin1().constData(), "Bolt", "3",
            "3.333", "10.00", "Out");
    return taxInvoice(txnId, number, lines, "60.00", "0.00");
}

class QbTaxTest : public test::QbEditorFixture
{
protected:
    void SetUp() override
    {
        QbEditorFixture::SetUp();
        if (HasFatalFailure())
            return;
        loadCompany();
    }

    // QuickBooks' company afresh, read in as the import window reads it.
    void loadCompany()
    {
        QbEditorFixture::loadCompany(test::QbPeerCompany::starterRecords() + kTaxCompany + kMixedCodes
            + sixBolts("710-1", "5011") + sixBolts("720-1", "5012"));
        ASSERT_EQ(count("Invoice WHERE InvNomer IN ('5010', '5011', '5012')"), 3);
    }
    double stored(const char *column, const QString &number)
    {
        return scalar(QStringLiteral("SELECT %1 FROM Invoice WHERE InvNomer = ?").arg(QLatin1String(column)), { number })
            .toDouble();
    }
    QList<double> storedAmounts(const QString &number)
    {
        QList<double> amounts;
        for (const QString &text : column("SELECT Extention FROM InvoiceDetail WHERE InvNomer = ? ORDER BY InvDetKey",
                 { number }))
            amounts << text.toDouble();
        return amounts;
    }
    QDomElement held(const char *txnId)
    {
        return peer.company().find(QStringLiteral("InvoiceRet"), QLatin1String(txnId));
    }

};

// Opened and saved with no change, the invoice of misleading code names
// shows and stores QuickBooks' tax and total to the cent, each line's
// amount as QuickBooks holds it, and the export sends nothing.
TEST_F(QbTaxTest, AnInvoiceOfMisleadingCodeNamesKeepsQuickBooksTax)
{
    EXPECT_EQ(column("SELECT Taxable FROM InvoiceDetail WHERE InvNomer = '5010' ORDER BY InvDetKey"),
        QStringList({ "Y", "N", "N", "Y" }));
    auto editor = openInvoice(QStringLiteral("5010"));
    EXPECT_NEAR(box(*editor, 16), 7.74, 1e-9);
    EXPECT_NEAR(box(*editor, 17), 142.28, 1e-9);
    save(*editor);
    EXPECT_EQ(storedAmounts(QStringLiteral("5010")), QList<double>({ 79.96, 23.33, 18.75, 12.50 }));
    EXPECT_NEAR(stored("Tax", QStringLiteral("5010")), 7.74, 1e-9);
    EXPECT_NEAR(stored("SubTotal", QStringLiteral("5010")), 134.54, 1e-9);
    EXPECT_NEAR(stored("Total", QStringLiteral("5010")), 142.28, 1e-9);
    const int before = sentCount();
    exportInvoices();
    EXPECT_TRUE(invoiceRequestsSince(before).isEmpty()) << invoiceRequestsSince(before).join(u'\n').toStdString();
}

// Items read from QuickBooks are taxed here as their codes are there; one
// without a code as a line without one is read: taxed.
TEST_F(QbTaxTest, ItemsCarryTheirCodesTaxability)
{
    EXPECT_EQ(column("SELECT FullName || '=' || TaxInv FROM Product WHERE ListID IN ('60001-1', '60002-1', "
                     "'60003-1', '60004-1', '50000-1', '50001-1') ORDER BY ListID"),
        QStringList({ "Installation=0", "Gift Wrap=1", "Lamp=1", "Bolt=0", "Freight=1", "Promo=1" }));
}

// Each change made here to the invoice, sent to QuickBooks: the total and
// tax shown and stored here are those QuickBooks computes from the request,
// and read back from QuickBooks the invoice stands as it was saved here.
TEST_F(QbTaxTest, ChangesMadeHereGiveQuickBooksTotal)
{
    struct Case
    {
        const char *what;
        std::function<void(documents::DocumentEditor &)> edit;
        double total; // worked out by hand, as QuickBooks bills it
    };
    const Case cases[] = {
        { "a new taxable line: 154.53 + 9.42",
            [](documents::DocumentEditor &editor) { addLine(editor, QStringLiteral("Lamp")); }, 163.95 },
        { "a new taxable discount under the freight: 133.29 + 7.64",
            [](documents::DocumentEditor &editor) { addLine(editor, QStringLiteral("Promo")); }, 140.93 },
        { "the lamps made not taxable here: 134.54 + 1.05",
            [](documents::DocumentEditor &editor) { ASSERT_TRUE(type(editor, 0, "Taxable", QStringLiteral("N"))); },
            135.59 },
        { "the freight made not taxable above a taxable discount: 133.29 + 6.59",
            [](documents::DocumentEditor &editor) {
                addLine(editor, QStringLiteral("Promo"));
                ASSERT_TRUE(type(editor, 3, "Taxable", QStringLiteral("N")));
            },
            139.88 },
        { "the bolts made taxable here: 134.54 + 9.70",
            [](documents::DocumentEditor &editor) { ASSERT_TRUE(type(editor, 1, "Taxable", QStringLiteral("Y"))); },
            144.24 },
    };
    for (const Case &change : cases) {
        SCOPED_TRACE(change.what);
        loadCompany();
        const QString number = QStringLiteral("5010");
        auto editor = openInvoice(number);
        change.edit(*editor);
        save(*editor);
        const double shown = box(*editor, 17);
        EXPECT_NEAR(shown, change.total, 1e-9);
        EXPECT_NEAR(stored("Total", number), shown, 1e-9);
        editor.reset();

        int before = sentCount();
        exportInvoices();
        ASSERT_EQ(invoiceRequestsSince(before).size(), 1);
        const QDomElement invoice = held("700-1");
        const double quickBooksTax = fieldOf(invoice, "SalesTaxTotal").toDouble();
        EXPECT_NEAR(box(*openInvoice(number), 16), quickBooksTax, 1e-9);
        EXPECT_NEAR(fieldOf(invoice, "Subtotal").toDouble() + quickBooksTax, shown, 1e-9);
        EXPECT_NEAR(stored("Tax", number), quickBooksTax, 1e-9);

        // Sent once: the exchange recorded the taxability QuickBooks holds.
        before = sentCount();
        exportInvoices();
        EXPECT_TRUE(invoiceRequestsSince(before).isEmpty()) << invoiceRequestsSince(before).join(u'\n').toStdString();
        importInvoices();
        EXPECT_NEAR(stored("Total", number), shown, 1e-9);
        EXPECT_NEAR(box(*openInvoice(number), 17), shown, 1e-9);
    }
}

// A taxability changed here goes as a code QuickBooks holds of that
// taxability; a line typed here of the item's own taxability goes without.
TEST_F(QbTaxTest, AChangedTaxabilityGoesAsACodeOfThatTaxability)
{
    auto editor = openInvoice(QStringLiteral("5010"));
    ASSERT_TRUE(type(*editor, 0, "Taxable", QStringLiteral("N")));
    const int lamp = addLine(*editor, QStringLiteral("Lamp"));
    const int bolt = addLine(*editor, QStringLiteral("Bolt"));
    ASSERT_TRUE(type(*editor, bolt, "Taxable", QStringLiteral("Y")));
    save(*editor);
    const int before = sentCount();
    exportInvoices();
    const QStringList requests = invoiceRequestsSince(before);
    ASSERT_EQ(requests.size(), 1);
    const QStringList fields = requests[0].split(u'|');
    const QStringList lines = fields.filter(QStringLiteral("InvoiceLineMod"));
    ASSERT_EQ(lines.size(), 6) << requests[0].toStdString();
    EXPECT_EQ(lines[0], "InvoiceLineMod{TxnLineID=701-1,SalesTaxCodeRef{FullName=Non}}");
    EXPECT_EQ(lines[lamp], "InvoiceLineMod{TxnLineID=-1,ItemRef{ListID=60001-1},Desc=Desk lamp,Quantity=1,Rate=19.99}");
    EXPECT_EQ(lines[bolt],
        "InvoiceLineMod{TxnLineID=-1,ItemRef{ListID=60002-1},Desc=Hex bolt,Quantity=1,Rate=3.333,SalesTaxCodeRef{FullName=Tax}}");
}

// QuickBooks rounds each line to the cent: six lines of 3 x 3.333 are six
// amounts of 10.00 and 60.00 in all, shown and stored so. An invoice
// QuickBooks does not hold is computed by the same rule.
TEST_F(QbTaxTest, EachLineIsRoundedToTheCentAsQuickBooksRoundsIt)
{
    run("UPDATE Invoice SET TxnID = NULL, QbCopy = NULL WHERE InvNomer = '5012'");
    struct Expected
    {
        const char *number;
        double line;
        double total;
    };
    for (const Expected &invoice : { Expected { "5011", 10.00, 60.00 }, Expected { "5012", 10.00, 60.00 } }) {
        SCOPED_TRACE(invoice.number);
        const QString number = QLatin1String(invoice.number);
        auto editor = openInvoice(number);
        EXPECT_NEAR(box(*editor, 17), invoice.total, 0.005);
        save(*editor);
        EXPECT_EQ(storedAmounts(number), QList<double>(6, invoice.line));
        EXPECT_NEAR(stored("SubTotal", number), invoice.total, 1e-9);
        EXPECT_NEAR(stored("Total", number), invoice.total, 1e-9);
    }
    // A quantity changed here: 4 x 3.333 = 13.33, as QuickBooks has it.
    auto editor = openInvoice(QStringLiteral("5011"));
    ASSERT_TRUE(type(*editor, 2, "Quantity", QStringLiteral("4")));
    save(*editor);
    EXPECT_NEAR(stored("Total", QStringLiteral("5011")), 63.33, 1e-9);
    exportInvoices();
    EXPECT_EQ(fieldOf(held("710-1"), "Subtotal"), QStringLiteral("63.33"));
}

} // namespace
