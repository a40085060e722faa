// QuickBooks taxes an invoice by its customer: a customer whose own
// sales-tax code is not taxable pays no tax on any line, and the customer's
// tax item gives the rate, a tax group's components each taxed and rounded
// by themselves. The invoice editor shows and stores that tax for an invoice
// QuickBooks holds and for one made here for a customer QuickBooks knows;
// the test peer computes QuickBooks' own from what it was sent.
#include "customertaxfixture.h"

#include "documents/sales/invoicepaste.h"

using namespace tiz;
using test::CustomerTaxTest;

namespace {

// The exempt customer's invoice shows, stores and owes QuickBooks' 94.98
// without tax; opened and saved unchanged it sends nothing; a taxable line
// added here is untaxed here as there.
TEST_F(CustomerTaxTest, AnExemptCustomersInvoiceCarriesNoTax)
{
    const QString number = QStringLiteral("3002");
    auto editor = openInvoice(number);
    EXPECT_NEAR(box(*editor, 16), 0.00, 1e-9);
    EXPECT_NEAR(box(*editor, 17), 94.98, 1e-9);
    save(*editor);
    editor.reset();
    EXPECT_NEAR(stored("Tax", number), 0.00, 1e-9);
    EXPECT_NEAR(stored("Total", number), 94.98, 1e-9);
    EXPECT_NEAR(stored("BalanceDue", number), 94.98, 1e-9);
    int before = sentCount();
    exportInvoices();
    EXPECT_TRUE(invoiceRequestsSince(before).isEmpty()) << invoiceRequestsSince(before).join(u'\n').toStdString();

    editor = openInvoice(number);
    addLine(*editor, QStringLiteral("Lamp"));
    save(*editor);
    EXPECT_NEAR(box(*editor, 16), 0.00, 1e-9);
    EXPECT_NEAR(box(*editor, 17), 114.97, 1e-9);
    editor.reset();
    before = sentCount();
    exportAndCompare(number);
}

// The group's tax is each component's, rounded by itself: 0.74, not 0.75.
TEST_F(CustomerTaxTest, ATaxGroupIsTaxedPerComponent)
{
    const QString number = QStringLiteral("3003");
    auto editor = openInvoice(number);
    EXPECT_NEAR(box(*editor, 16), 0.74, 1e-9);
    EXPECT_NEAR(box(*editor, 17), 20.86, 1e-9);
    save(*editor);
    editor.reset();
    EXPECT_NEAR(stored("Tax", number), 0.74, 1e-9);
    EXPECT_NEAR(stored("Total", number), 20.86, 1e-9);
    EXPECT_NEAR(stored("TaxRate", number), 7.375, 1e-9);
    const int before = sentCount();
    exportInvoices();
    EXPECT_TRUE(invoiceRequestsSince(before).isEmpty()) << invoiceRequestsSince(before).join(u'\n').toStdString();
}

// An invoice made here takes its customer's tax when the customer is
// chosen; sent, QuickBooks bills what is stored here. The lamp at 10.12 and
// three bolts of 10.00: no tax for Grace Church; 0.74 by Metro's components
// for Mills Bakery.
TEST_F(CustomerTaxTest, AnInvoiceMadeHereIsTaxedAsQuickBooksTaxesItsCustomer)
{
    struct Case
    {
        const char *customer;
        const char *code;
        const char *taxItem;
        double tax;
        double total;
    };
    const Case cases[] = {
        { "Grace Church", "EXM", "County Tax", 0.00, 20.12 },
        { "Mills Bakery", "Tax", "Metro", 0.74, 20.86 },
    };
    for (const Case &made : cases) {
        SCOPED_TRACE(made.customer);
        auto editor = newInvoice(QLatin1String(made.customer), QStringLiteral("10.12"));
        save(*editor);
        EXPECT_NEAR(box(*editor, 16), made.tax, 1e-9);
        EXPECT_NEAR(box(*editor, 17), made.total, 1e-9);
        const QString number = editor->pbInvNomer;
        editor.reset();
        EXPECT_NEAR(stored("Tax", number), made.tax, 1e-9);
        EXPECT_NEAR(stored("Total", number), made.total, 1e-9);

        const int before = sentCount();
        exportInvoices();
        const QStringList sent = invoiceRequestsSince(before);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_TRUE(sent[0].contains(QStringLiteral("ItemSalesTaxRef{FullName=%1}").arg(QLatin1String(made.taxItem))))
            << sent[0].toStdString();
        EXPECT_TRUE(
            sent[0].contains(QStringLiteral("CustomerSalesTaxCodeRef{FullName=%1}").arg(QLatin1String(made.code))))
            << sent[0].toStdString();
        EXPECT_NEAR(quickBooksTotal(number), made.total, 1e-9);
        EXPECT_NEAR(fieldOf(heldByNumber(number), "SalesTaxTotal").toDouble(), made.tax, 1e-9);
        // Nothing changes at export: opened again it stands as it was.
        EXPECT_NEAR(box(*openInvoice(number), 17), made.total, 1e-9);
    }
}

// Every road that sets the customer of a new invoice brings the customer's
// tax as the customer list's choice does: a customer preset by the window
// that opens the invoice, and the customer of an invoice pasted into a new
// one without a customer. Each invoice so made is billed by QuickBooks as
// it stands here.
TEST_F(CustomerTaxTest, EveryRoadSettingTheCustomerOfANewInvoiceBringsItsTax)
{
    struct Case
    {
        const char *customer;
        const char *source; // the QuickBooks invoice of that customer
        const char *terms;  // tax item / customer code
        double presetTax, presetTotal; // the lamp at 10.12 and three bolts
        double pastedTax, pastedTotal; // the source's lines
    };
    const Case cases[] = {
        { "Grace Church", "3002", "County Tax/EXM", 0.00, 20.12, 0.00, 94.98 },
        { "Mills Bakery", "3003", "Metro/Tax", 0.74, 20.86, 0.74, 20.86 },
    };
    for (const Case &made : cases) {
        SCOPED_TRACE(made.customer);
        auto preset = openNewInvoice(customerKey(QLatin1String(made.customer)));
        addLampAndBolts(*preset, QStringLiteral("10.12"));
        QString number = saveAndExportNew(std::move(preset), made.presetTax, made.presetTotal);
        EXPECT_EQ(storedTaxTerms(number), QLatin1String(made.terms));

        auto pasted = openNewInvoice();
        auto *paste = documents::InvoicePaste::of(*pasted);
        ASSERT_NE(paste, nullptr);
        const std::int32_t source = std::int32_t(
            scalar("SELECT InvKey FROM Invoice WHERE InvNomer = ?", { QString::fromLatin1(made.source) }).toInteger());
        EXPECT_TRUE(paste->paste(source));
        number = saveAndExportNew(std::move(pasted), made.pastedTax, made.pastedTotal);
        EXPECT_EQ(storedTaxTerms(number), QLatin1String(made.terms));
        EXPECT_EQ(scalar("SELECT c.FullName FROM Invoice i INNER JOIN Customer c ON c.CustomerKey = i.Customer"
                         " WHERE i.InvNomer = ?",
                      { number })
                      .toText(),
            QLatin1String(made.customer));
    }
}

// A customer chosen again on a new invoice brings its own tax, and leaves
// none of the earlier customer's: Grace Church's exemption goes with her.
TEST_F(CustomerTaxTest, ACustomerChosenAgainBringsItsOwnTax)
{
    insert("Customer", "CustomerKey",
        { { "FullName", "Walk-in" }, { "CompanyName", "Walk-in" }, { "CustomNomer", "W-1" } });
    struct Case
    {
        const char *first;
        const char *second;
        const char *terms;
        double tax, total;
    };
    // The walk-in customer QuickBooks does not know keeps the tax item
    // chosen before (8.375 % of 10.12 is 0.8475, 0.85) and takes the code
    // QuickBooks will hold him by, a taxable one as he has none.
    const Case cases[] = {
        { "Grace Church", "Mills Bakery", "Metro/Tax", 0.74, 20.86 },
        { "Mills Bakery", "Grace Church", "County Tax/EXM", 0.00, 20.12 },
        { "Grace Church", "Walk-in", "County Tax/Tax", 0.85, 20.97 },
    };
    for (const Case &made : cases) {
        SCOPED_TRACE(std::string(made.first) + " then " + made.second);
        auto editor = newInvoice(QLatin1String(made.first), QStringLiteral("10.12"));
        EXPECT_TRUE(editor->party()->takeParty(customerKey(QLatin1String(made.second))));
        save(*editor);
        EXPECT_NEAR(box(*editor, 16), made.tax, 1e-9);
        EXPECT_NEAR(box(*editor, 17), made.total, 1e-9);
        const QString number = editor->pbInvNomer;
        editor.reset();
        EXPECT_EQ(storedTaxTerms(number), QLatin1String(made.terms));
        EXPECT_NEAR(stored("Tax", number), made.tax, 1e-9);
        EXPECT_NEAR(stored("Total", number), made.total, 1e-9);
        if (QLatin1String(made.second) != QLatin1String("Walk-in")) {
            exportAndCompare(number);
            EXPECT_NEAR(quickBooksTotal(number), made.total, 1e-9);
        }
    }
}

// A rate typed here on QuickBooks' invoice takes QuickBooks' tax item of
// that rate, which the export sends; a rate QuickBooks has no item of is
// refused at the save, saying why, and nothing of it is stored.
TEST_F(CustomerTaxTest, ATaxRateChangedHereGoesAsQuickBooksTaxItemOrIsRefused)
{
    const QString number = QStringLiteral("3003");
    auto editor = openInvoice(number);
    typeBox(*editor, 15, QStringLiteral("8.375"));
    save(*editor);
    // 8.375 % of 10.12 is 0.8475: 0.85.
    EXPECT_NEAR(box(*editor, 16), 0.85, 1e-9);
    EXPECT_NEAR(box(*editor, 17), 20.97, 1e-9);
    editor.reset();
    EXPECT_EQ(scalar("SELECT p.FullName FROM Invoice i INNER JOIN Product p ON p.ProductKey = i.TaxCode "
                     "WHERE i.InvNomer = '3003'")
                  .toText(),
        QStringLiteral("County Tax"));
    EXPECT_NEAR(stored("TaxRate", number), 8.375, 1e-9);
    EXPECT_NEAR(stored("Total", number), 20.97, 1e-9);
    int before = sentCount();
    exportInvoices();
    const QStringList sent = invoiceRequestsSince(before);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].contains(QStringLiteral("ItemSalesTaxRef{FullName=County Tax}"))) << sent[0].toStdString();
    EXPECT_NEAR(quickBooksTotal(number), 20.97, 1e-9);

    editor = openInvoice(number);
    typeBox(*editor, 15, QStringLiteral("9.5"));
    editor->SetChanged(true);
    editor->cmdUpdate_Click();
    EXPECT_TRUE(responder.lastPrompt().contains(QStringLiteral("no sales tax item of 9.5 %")))
        << responder.lastPrompt().toStdString();
    editor.reset();
    EXPECT_NEAR(stored("TaxRate", number), 8.375, 1e-9);
    EXPECT_NEAR(stored("Total", number), 20.97, 1e-9);
    before = sentCount();
    exportInvoices();
    EXPECT_TRUE(invoiceRequestsSince(before).isEmpty()) << invoiceRequestsSince(before).join(u'\n').toStdString();
}

} // namespace

namespace {

// An item made here without a code of its own goes to QuickBooks with a
// code of its taxability: a line of it is then untaxed there as here.
TEST_F(CustomerTaxTest, AnItemMadeHereGoesWithACodeOfItsTaxability)
{
    insert("Product", "ProductKey",
        { { "ProductCode", "Gasket" }, { "ProductName", "Gasket" }, { "FullName", "Gasket" }, { "ProdType", 3 },
            { "SalesPrice", 6.78 }, { "TaxInv", 0 }, { "InvDescription", "Rubber gasket" } });
    auto editor = newInvoice(QStringLiteral("Mills Bakery"), QStringLiteral("10.12"));
    addLine(*editor, QStringLiteral("Gasket"));
    save(*editor);
    // 20.12 + 6.78 untaxed; the lamp's 0.74.
    EXPECT_NEAR(box(*editor, 17), 27.64, 1e-9);
    const QString number = editor->pbInvNomer;
    editor.reset();
    exportAndCompare(number);
    const QDomElement gasket = peer.company().find(QStringLiteral("ItemNonInventoryRet"), QStringLiteral("Gasket"));
    ASSERT_FALSE(gasket.isNull());
    EXPECT_EQ(gasket.firstChildElement(QStringLiteral("SalesTaxCodeRef")).firstChildElement(QStringLiteral("FullName")).text(),
        QStringLiteral("Non"));
}

// A code the item import met before QuickBooks' codes were read stands in
// as not taxable; importing the codes gives its items their taxability.
TEST_F(CustomerTaxTest, ImportingTheCodesBringsTheirItemsTaxability)
{
    ASSERT_TRUE(peer.company().addRecord(QStringLiteral(
        "<ItemNonInventoryRet><ListID>60009-1</ListID><EditSequence>4209</EditSequence><Name>Clip</Name>"
        "<FullName>Clip</FullName><IsActive>true</IsActive><SalesTaxCodeRef><ListID>F9000-1</ListID>"
        "<FullName>GST</FullName></SalesTaxCodeRef><SalesOrPurchase><Desc>Clip</Desc><Price>0.50</Price>"
        "</SalesOrPurchase></ItemNonInventoryRet>")));
    qb::QbImportRun(db(), { QStringLiteral("Item"), true, {}, {} }).run();
    modQuickBooks::ReleaseQbCollections();
    const QString clip = QStringLiteral("SELECT s.TaxCode || '=' || p.TaxInv FROM Product p INNER JOIN SalesTaxCode s "
                                        "ON s.PKey = p.TaxCode WHERE p.ListID = '60009-1'");
    EXPECT_EQ(scalar(clip).toText(), QStringLiteral("GST=0"));

    ASSERT_TRUE(peer.company().addRecord(QStringLiteral(
        "<SalesTaxCodeRet><ListID>F9000-1</ListID><EditSequence>1409</EditSequence><Name>GST</Name>"
        "<IsActive>true</IsActive><IsTaxable>true</IsTaxable></SalesTaxCodeRet>")));
    qb::QbImportRun(db(), { QStringLiteral("CustomerTax"), true, {}, {} }).run();
    modQuickBooks::ReleaseQbCollections();
    EXPECT_EQ(scalar(clip).toText(), QStringLiteral("GST=1"));
    // The items whose codes did not change keep their taxability.
    EXPECT_EQ(column("SELECT FullName || '=' || TaxInv FROM Product WHERE ListID IN ('60001-1', '60002-1') "
                     "ORDER BY ListID"),
        QStringList({ "Lamp=1", "Bolt=0" }));
}

} // namespace
