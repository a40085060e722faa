// QuickBooks taxes an invoice by its customer: a customer whose own
// sales-tax code is not taxable pays no tax on any line, and the customer's
// tax item gives the rate, a tax group's components each taxed and rounded
// by themselves. The invoice editor shows and stores that tax for an invoice
// QuickBooks holds and for one made here for a customer QuickBooks knows;
// the test peer computes QuickBooks' own from what it was sent.
#include "qbeditorfixture.h"

#include "documents/sales/invoicepaste.h"

using namespace tiz;

namespace {

// An exempt code, a county tax of 8.375 %, a city tax of 1.125 % and the
// group Metro of the state's 6.25 % and the city's; Grace Church is exempt
// and taxed by the county, Mills Bakery by Metro; a taxable lamp and an
// untaxed bolt priced in tenths of a cent.
const QString kCustomerTaxCompany = QStringLiteral(
    "<SalesTaxCodeRet><ListID>F8000-1</ListID><EditSequence>1408</EditSequence><Name>EXM</Name><IsActive>true</IsActive>"
    "<IsTaxable>false</IsTaxable><Desc>Exempt</Desc></SalesTaxCodeRet>"
    "<ItemSalesTaxRet><ListID>60033-1</ListID><EditSequence>4233</EditSequence><Name>County Tax</Name>"
    "<IsActive>true</IsActive><TaxRate>8.375</TaxRate></ItemSalesTaxRet>"
    "<ItemSalesTaxRet><ListID>60034-1</ListID><EditSequence>4234</EditSequence><Name>City Tax</Name>"
    "<IsActive>true</IsActive><TaxRate>1.125</TaxRate></ItemSalesTaxRet>"
    "<ItemSalesTaxGroupRet><ListID>60035-1</ListID><EditSequence>4235</EditSequence><Name>Metro</Name>"
    "<IsActive>true</IsActive><ItemDesc>State and city</ItemDesc>"
    "<ItemSalesTaxRef><ListID>50033-1</ListID><FullName>State Tax</FullName></ItemSalesTaxRef>"
    "<ItemSalesTaxRef><ListID>60034-1</ListID><FullName>City Tax</FullName></ItemSalesTaxRef></ItemSalesTaxGroupRet>"
    "<CustomerRet><ListID>10010-1</ListID><EditSequence>2110</EditSequence><Name>Grace Church</Name>"
    "<FullName>Grace Church</FullName><IsActive>true</IsActive><Sublevel>0</Sublevel>"
    "<SalesTaxCodeRef><ListID>F8000-1</ListID><FullName>EXM</FullName></SalesTaxCodeRef>"
    "<ItemSalesTaxRef><ListID>60033-1</ListID><FullName>County Tax</FullName></ItemSalesTaxRef></CustomerRet>"
    "<CustomerRet><ListID>10011-1</ListID><EditSequence>2111</EditSequence><Name>Mills Bakery</Name>"
    "<FullName>Mills Bakery</FullName><IsActive>true</IsActive><Sublevel>0</Sublevel>"
    "<SalesTaxCodeRef><ListID>F3000-1</ListID><FullName>Tax</FullName></SalesTaxCodeRef>"
    "<ItemSalesTaxRef><ListID>60035-1</ListID><FullName>Metro</FullName></ItemSalesTaxRef></CustomerRet>"
    "<ItemInventoryRet><ListID>60001-1</ListID><EditSequence>4201</EditSequence><Name>Lamp</Name><FullName>Lamp</FullName>"
    "<IsActive>true</IsActive><SalesTaxCodeRef><ListID>F3000-1</ListID><FullName>Tax</FullName></SalesTaxCodeRef>"
    "<SalesDesc>Desk lamp</SalesDesc><SalesPrice>19.99</SalesPrice></ItemInventoryRet>"
    "<ItemInventoryRet><ListID>60002-1</ListID><EditSequence>4202</EditSequence><Name>Bolt</Name><FullName>Bolt</FullName>"
    "<IsActive>true</IsActive><SalesTaxCodeRef><ListID>F4000-1</ListID><FullName>Non</FullName></SalesTaxCodeRef>"
    "<SalesDesc>Hex bolt</SalesDesc><SalesPrice>3.333</SalesPrice></ItemInventoryRet>");

QString line(const char *id, const char *item, const char *listId, const char *quantity, const char *rate,
    const char *amount, const char *code)
{
    return QStringLiteral("<InvoiceLineRet><TxnLineID>%1</TxnLineID><ItemRef><ListID>%2</ListID><FullName>%3</FullName>"
                          "</ItemRef><Quantity>%4</Quantity><Rate>%5</Rate><Amount>%6</Amount>"
                          "<SalesTaxCodeRef><FullName>%7</FullName></SalesTaxCodeRef></InvoiceLineRet>")
        .arg(QLatin1String(id), QLatin1String(listId), QLatin1String(item), QLatin1String(quantity),
            QLatin1String(rate), QLatin1String(amount), QLatin1String(code));
}

// As QuickBooks holds it: the customer, its code, the tax item, the rate and
// the totals QuickBooks billed.
QString invoice(const char *txnId, const char *number, const char *customer, const char *customerId,
    const char *code, const char *codeId, const char *taxItem, const char *taxItemId, const char *rate, const char *subtotal,
    const char *tax, const QString &lines)
{
    return QStringLiteral("<InvoiceRet><TxnID>%1</TxnID><EditSequence>5%2</EditSequence>"
                          "<CustomerRef><ListID>%4</ListID><FullName>%3</FullName></CustomerRef>"
                          "<TxnDate>2006-03-01</TxnDate><RefNumber>%2</RefNumber><IsPending>false</IsPending>"
                          "<Subtotal>%9</Subtotal><ItemSalesTaxRef><ListID>%7</ListID><FullName>%6</FullName>"
                          "</ItemSalesTaxRef><SalesTaxPercentage>%8</SalesTaxPercentage>"
                          "<SalesTaxTotal>%10</SalesTaxTotal>"
                          "<CustomerSalesTaxCodeRef><ListID>%12</ListID><FullName>%5</FullName></CustomerSalesTaxCodeRef>%11"
                          "</InvoiceRet>")
        .arg(QLatin1String(txnId), QLatin1String(number), QLatin1String(customer), QLatin1String(customerId),
            QLatin1String(code), QLatin1String(taxItem), QLatin1String(taxItemId), QLatin1String(rate),
            QLatin1String(subtotal))
        .arg(QLatin1String(tax), lines, QLatin1String(codeId));
}

// Grace Church is exempt: 79.96 + 15.02 of taxable lines, no tax.
const QString kExempt = invoice("800-1", "3002", "Grace Church", "10010-1", "EXM", "F8000-1", "County Tax", "60033-1",
    "8.375", "94.98", "0.00",
    line("801-1", "Lamp", "60001-1", "4", "19.99", "79.96", "Tax")
        + line("802-1", "Lamp", "60001-1", "1", "15.02", "15.02", "Tax"));

// Mills Bakery, taxed by Metro: 10.12 taxable; 6.25 % is 0.6325 and 1.125 %
// is 0.11385, each to the cent 0.63 and 0.11: 0.74 (7.375 % whole would be
// 0.75); the bolts untaxed.
const QString kGroup = invoice("810-1", "3003", "Mills Bakery", "10011-1", "Tax", "F3000-1", "Metro", "60035-1", "7.375",
    "20.12", "0.74",
    line("811-1", "Lamp", "60001-1", "1", "10.12", "10.12", "Tax")
        + line("812-1", "Bolt", "60002-1", "3", "3.333", "10.00", "Non"));

class CustomerTaxTest : public test::QbEditorFixture
{
protected:
    void SetUp() override
    {
        QbEditorFixture::SetUp();
        if (HasFatalFailure())
            return;
        run("DELETE FROM InvoiceDetail");
        run("DELETE FROM Invoice");
        peer.company().clear();
        ASSERT_TRUE(peer.company().addRecords(test::QbPeerCompany::starterRecords() + kCustomerTaxCompany + kExempt + kGroup));
        // Items and codes, then the customers that name them, then the invoices.
        for (const char *mode : { "Item", "Customer", "Invoice" }) {
            qb::QbImportRun(db(), { QLatin1String(mode), true, {}, {} }).run();
            modQuickBooks::ReleaseQbCollections();
        }
        ASSERT_EQ(count("Invoice WHERE InvNomer IN ('3002', '3003')"), 2);
    }

    // A new invoice; preset: the customer its opener sets, as a window
    // opening an invoice for a customer passes it (-1: none).
    std::unique_ptr<documents::DocumentEditor> openNewInvoice(std::int32_t preset = -1)
    {
        auto editor = std::make_unique<documents::DocumentEditor>(db());
        editor->pbRegim = QStringLiteral("Invoice");
        editor->pbNew = true;
        editor->pbCustomer = preset;
        EXPECT_TRUE(editor->Form_Load()) << responder.lastPrompt().toStdString();
        return editor;
    }
    // A lamp at the price typed and three bolts.
    void addLampAndBolts(documents::DocumentEditor &editor, const QString &lampPrice)
    {
        const int lamp = addLine(editor, QStringLiteral("Lamp"));
        EXPECT_TRUE(type(editor, lamp, "UnitPrice", lampPrice));
        const int bolt = addLine(editor, QStringLiteral("Bolt"));
        EXPECT_TRUE(type(editor, bolt, "Quantity", QStringLiteral("3")));
    }
    // A new invoice for the customer, chosen as the customer list's choice
    // is taken, with a lamp and three bolts; the lamp's price as typed.
    std::unique_ptr<documents::DocumentEditor> newInvoice(const QString &customer, const QString &lampPrice)
    {
        auto editor = openNewInvoice();
        EXPECT_TRUE(editor->party()->takeParty(customerKey(customer)));
        addLampAndBolts(*editor, lampPrice);
        return editor;
    }
    // Saves the new invoice, checks what it shows and stores, exports it
    // and checks QuickBooks bills the same; its number.
    QString saveAndExportNew(std::unique_ptr<documents::DocumentEditor> editor, double tax, double total)
    {
        save(*editor);
        EXPECT_NEAR(box(*editor, 16), tax, 1e-9);
        EXPECT_NEAR(box(*editor, 17), total, 1e-9);
        const QString number = editor->pbInvNomer;
        editor.reset();
        EXPECT_NEAR(stored("Tax", number), tax, 1e-9);
        EXPECT_NEAR(stored("Total", number), total, 1e-9);
        EXPECT_NEAR(stored("BalanceDue", number), total, 1e-9);
        exportAndCompare(number);
        EXPECT_NEAR(quickBooksTotal(number), total, 1e-9);
        return number;
    }
    // The tax item and the customer's code an invoice stores, by name.
    QString storedTaxTerms(const QString &number)
    {
        return scalar("SELECT COALESCE(p.FullName, '-') || '/' || COALESCE(c.TaxCode, '-') FROM Invoice i"
                      " LEFT JOIN Product p ON p.ProductKey = i.TaxCode LEFT JOIN SalesTaxCode c ON c.PKey = i.TaxCodeCust"
                      " WHERE i.InvNomer = ?",
            { number })
            .toText();
    }
    // Exports what stands here and checks QuickBooks now bills what is
    // stored here, and that a second export sends nothing.
    void exportAndCompare(const QString &number)
    {
        exportInvoices();
        EXPECT_NEAR(quickBooksTotal(number), stored("Total", number), 1e-9);
        EXPECT_NEAR(fieldOf(heldByNumber(number), "SalesTaxTotal").toDouble(), stored("Tax", number), 1e-9);
        const int before = sentCount();
        exportInvoices();
        EXPECT_TRUE(invoiceRequestsSince(before).isEmpty()) << invoiceRequestsSince(before).join(u'\n').toStdString();
    }
};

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
    // chosen before: 8.375 % of 10.12 is 0.8475, 0.85.
    const Case cases[] = {
        { "Grace Church", "Mills Bakery", "Metro/Tax", 0.74, 20.86 },
        { "Mills Bakery", "Grace Church", "County Tax/EXM", 0.00, 20.12 },
        { "Grace Church", "Walk-in", "County Tax/-", 0.85, 20.97 },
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
