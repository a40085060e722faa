// QuickBooks keeps rates and quantities to five places: an invoice read from
// it keeps them on both engines, so that opened and saved it bills what
// QuickBooks bills, and a line changed here is computed as QuickBooks
// computes it.
#include "qbeditorfixture.h"

using namespace tiz;

namespace {

// 1000 pins at 0.14567 are 145.67; 2.12345 hours at 10.00 are 21.23.
const QString kPinInvoice = QStringLiteral(
    "<InvoiceRet><TxnID>300-9</TxnID><EditSequence>5309</EditSequence><TxnNumber>9</TxnNumber>"
    "<CustomerRef><ListID>10000-1</ListID><FullName>Acme Supply</FullName></CustomerRef>"
    "<TxnDate>2005-11-01</TxnDate><RefNumber>3009</RefNumber><IsPending>false</IsPending>"
    "<Subtotal>166.90</Subtotal><BalanceRemaining>166.90</BalanceRemaining>"
    "<InvoiceLineRet><TxnLineID>301-9</TxnLineID><ItemRef><ListID>50011-1</ListID><FullName>Tools:Hammer</FullName>"
    "</ItemRef><Desc>Pin</Desc><Quantity>1000</Quantity><Rate>0.14567</Rate><Amount>145.67</Amount>"
    "<SalesTaxCodeRef><FullName>Non</FullName></SalesTaxCodeRef></InvoiceLineRet>"
    "<InvoiceLineRet><TxnLineID>302-9</TxnLineID><ItemRef><ListID>50000-1</ListID><FullName>Installation</FullName>"
    "</ItemRef><Desc>Installation labour</Desc><Quantity>2.12345</Quantity><Rate>10.00</Rate><Amount>21.23</Amount>"
    "<SalesTaxCodeRef><FullName>Non</FullName></SalesTaxCodeRef></InvoiceLineRet></InvoiceRet>");

// An item QuickBooks prices at 0.14567.
const QString kWasher = QStringLiteral(
    "<ItemNonInventoryRet><ListID>50051-1</ListID><EditSequence>4151</EditSequence><Name>Washer</Name>"
    "<FullName>Washer</FullName><IsActive>true</IsActive><Sublevel>0</Sublevel><SalesTaxCodeRef><ListID>F4000-1"
    "</ListID><FullName>Non</FullName></SalesTaxCodeRef><SalesAndPurchase><SalesDesc>Washer</SalesDesc>"
    "<SalesPrice>0.14567</SalesPrice><PurchaseDesc>Washer</PurchaseDesc><PurchaseCost>0.1</PurchaseCost>"
    "</SalesAndPurchase></ItemNonInventoryRet>");

class FivePlaceRates : public test::QbEditorFixture
{
protected:
    void SetUp() override
    {
        QbEditorFixture::SetUp();
        if (HasFatalFailure())
            return;
        loadCompany(test::QbPeerCompany::starterRecords() + kWasher + kPinInvoice);
    }
    double stored(const char *sql) { return scalar(QLatin1String(sql)).toDouble(); }
    // QuickBooks' subtotal of the invoice.
    QString heldSubtotal()
    {
        return peer.company()
            .find(QStringLiteral("InvoiceRet"), QStringLiteral("300-9"))
            .firstChildElement(QStringLiteral("Subtotal"))
            .text();
    }
    int invoiceRequestCount() const { return int(invoiceRequestsSince(0).size()); }
};

} // namespace

// Read in, the rate and the quantity keep their five places; opened and
// saved unchanged the invoice bills QuickBooks' 166.90, and the next export
// sends nothing.
TEST_F(FivePlaceRates, AnInvoiceOpenedAndSavedUnchangedKeepsQuickBooksMoney)
{
    EXPECT_DOUBLE_EQ(stored("SELECT UnitPrice FROM InvoiceDetail WHERE TxnLineID = '301-9'"), 0.14567);
    EXPECT_DOUBLE_EQ(stored("SELECT Quantity FROM InvoiceDetail WHERE TxnLineID = '302-9'"), 2.12345);
    EXPECT_DOUBLE_EQ(stored("SELECT Total FROM Invoice WHERE InvNomer = '3009'"), 166.90);
    // Stored as numbers, which the file's sums and comparisons take as such.
    if (db().engine() == db::Engine::Sqlite) {
        EXPECT_EQ(column("SELECT typeof(UnitPrice) || typeof(Quantity) FROM InvoiceDetail WHERE InvNomer = '3009'"),
            QStringList({ "realreal", "realreal" }));
    }
    {
        auto editor = openInvoice(QStringLiteral("3009"));
        EXPECT_NEAR(box(*editor, 17), 166.90, 1e-9);
        save(*editor);
    }
    if (db().engine() == db::Engine::Sqlite) {
        EXPECT_EQ(column("SELECT typeof(UnitPrice) || typeof(Quantity) FROM InvoiceDetail WHERE InvNomer = '3009'"),
            QStringList({ "realreal", "realreal" }));
    }
    EXPECT_DOUBLE_EQ(stored("SELECT Total FROM Invoice WHERE InvNomer = '3009'"), 166.90);
    EXPECT_DOUBLE_EQ(stored("SELECT Extention FROM InvoiceDetail WHERE TxnLineID = '301-9'"), 145.67);
    EXPECT_DOUBLE_EQ(stored("SELECT UnitPrice FROM InvoiceDetail WHERE TxnLineID = '301-9'"), 0.14567);
    EXPECT_DOUBLE_EQ(stored("SELECT Quantity FROM InvoiceDetail WHERE TxnLineID = '302-9'"), 2.12345);
    const int before = invoiceRequestCount();
    exportInvoices();
    EXPECT_EQ(invoiceRequestCount(), before);
}

// A quantity changed here is priced at the five-place rate, as QuickBooks
// prices it: 1010 x 0.14567 = 147.13, so both hold 168.36, and the export
// after that sends nothing.
TEST_F(FivePlaceRates, AChangedLineIsComputedAsQuickBooksComputesIt)
{
    {
        auto editor = openInvoice(QStringLiteral("3009"));
        ASSERT_TRUE(type(*editor, 0, "Quantity", QStringLiteral("1010")));
        EXPECT_NEAR(box(*editor, 17), 168.36, 1e-9);
        save(*editor);
    }
    EXPECT_DOUBLE_EQ(stored("SELECT Total FROM Invoice WHERE InvNomer = '3009'"), 168.36);
    EXPECT_DOUBLE_EQ(stored("SELECT Quantity FROM InvoiceDetail WHERE TxnLineID = '301-9'"), 1010);
    if (db().engine() == db::Engine::Sqlite) {
        EXPECT_EQ(scalar("SELECT typeof(UnitPrice) FROM InvoiceDetail WHERE TxnLineID = '301-9'").toText(), "real");
    }
    exportInvoices();
    EXPECT_EQ(peer.lastRefusal(), "");
    EXPECT_EQ(heldSubtotal(), "168.36");
    EXPECT_DOUBLE_EQ(stored("SELECT UnitPrice FROM InvoiceDetail WHERE TxnLineID = '301-9'"), 0.14567);
    const int before = invoiceRequestCount();
    exportInvoices();
    EXPECT_EQ(invoiceRequestCount(), before);
}

// The item's price read in keeps its five places: a new line of 1000 of it
// bills 145.67, what QuickBooks' price bills, and the invoice saved holds it.
TEST_F(FivePlaceRates, AnItemsPriceKeepsItsFivePlacesOnANewLine)
{
    EXPECT_DOUBLE_EQ(stored("SELECT SalesPrice FROM Product WHERE FullName = 'Washer'"), 0.14567);
    auto editor = openNewInvoiceFor(QStringLiteral("Acme Supply"));
    const int row = addLine(*editor, QStringLiteral("Washer"));
    ASSERT_TRUE(type(*editor, row, "Quantity", QStringLiteral("1000")));
    EXPECT_NEAR(box(*editor, 17), 145.67, 1e-9);
    save(*editor);
    EXPECT_DOUBLE_EQ(stored("SELECT UnitPrice FROM InvoiceDetail WHERE ProductKey = "
                            "(SELECT ProductKey FROM Product WHERE FullName = 'Washer')"),
                     0.14567);
    EXPECT_DOUBLE_EQ(stored("SELECT Total FROM Invoice WHERE InvNomer = (SELECT InvNomer FROM InvoiceDetail "
                            "WHERE ProductKey = (SELECT ProductKey FROM Product WHERE FullName = 'Washer'))"),
                     145.67);
}
