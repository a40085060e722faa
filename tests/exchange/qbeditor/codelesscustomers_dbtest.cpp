// An invoice is judged by the sales-tax code QuickBooks taxes it by: its
// own, else its customer's, else (a customer QuickBooks holds without one)
// the company's default, taxable code; on every road: the invoice editor,
// the register, the export and an import after it. An invoice stored
// without a code (before codes were stored, or copied without one) is
// judged likewise. A save that bills no tax is refused only where
// QuickBooks would tax the invoice. Driven through the editor's and the
// register's own commands; the test peer taxes a customer without a code by
// the company's default tax item, as QuickBooks does.
#include "qbregisterfixture.h"

#include "support/balancewatch.h"

#include <QCheckBox>

using namespace tiz;

namespace {

// A customer QuickBooks holds with neither a sales-tax code nor a tax item.
const QString kPineDiner = QStringLiteral(
    "<CustomerRet><ListID>10013-1</ListID><EditSequence>2113</EditSequence><Name>Pine Diner</Name>"
    "<FullName>Pine Diner</FullName><IsActive>true</IsActive><Sublevel>0</Sublevel></CustomerRet>");

const QString kNoTaxRefusal = QStringLiteral(
    "This invoice is exchanged with QuickBooks. QuickBooks taxes its taxable lines by its customer's sales tax code, "
    "and it bills no tax on them. Tick Calc Tax, so that the invoice bills the tax QuickBooks bills, or make those "
    "lines not taxable.");

class CodelessCustomersTest : public test::QbRegisterTest
{
protected:
    static constexpr int kShippingBox = 14;
    static constexpr int kRateBox = 15;
    static constexpr int kTaxBox = 16;
    static constexpr int kTotalBox = 17;
    static constexpr int kCalcTax = 0;

    void SetUp() override
    {
        QbRegisterTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(addRegisterItems());
        ASSERT_TRUE(peer.company().addRecords(kPineDiner));
        qb::QbImportRun(db(), { QStringLiteral("Customer"), true, {}, {} }).run();
        modQuickBooks::ReleaseQbCollections();
        ASSERT_GT(customerKey(QStringLiteral("Pine Diner")), 0);
        ASSERT_EQ(scalar("SELECT COALESCE(SalesTaxCode, 0) FROM Customer WHERE FullName = 'Pine Diner'").toInteger(), 0);
    }
    // Answers the question for the company's item of shipping or a
    // discount with the first listed, where it will be asked.
    void answerItemQuestion(const char *column)
    {
        if (count(QStringLiteral("Company WHERE %1 <> ''").arg(QLatin1String(column))) == 0)
            responder.answerInput(QStringLiteral("1"));
    }
    // Stored afresh with the customer's two lamps (39.98, taxable), no tax
    // and no code, as an invoice copied without its code is.
    QString storedWithoutCode(const QString &customer)
    {
        auto editor = openNewInvoiceFor(customer);
        const int lamp = addLine(*editor, QStringLiteral("Lamp"));
        EXPECT_TRUE(type(*editor, lamp, "Quantity", QStringLiteral("2")));
        editor->chkFields[kCalcTax]->setChecked(true);
        typeBox(*editor, kRateBox, QStringLiteral("8.375"));
        save(*editor);
        const QString number = editor->pbInvNomer;
        EXPECT_FALSE(number.isEmpty()) << responder.lastPrompt().toStdString();
        editor.reset();
        test::FixtureWrites fixture;
        run(QStringLiteral("UPDATE Invoice SET TaxCodeCust = NULL, TaxCode = NULL, CalcTax = 0, TaxRate = 0, Tax = 0,"
                           " Total = 39.98, BalanceDue = 39.98 WHERE InvNomer = '%1'")
                .arg(number));
        return number;
    }
};

// Pine Diner, whom QuickBooks holds without a code, is taxed by QuickBooks'
// default: the editor's new invoice of two lamps (39.98) with its defaults
// (Calc Tax cleared) is refused, saying why, and with the county's rate
// bills 43.33; the register's sale of two lanterns and a crate at the
// county's rate takes 40.00 + 22.49 + 3.35 = 65.84, and discounted by 10 %
// (6.25, 4.00 of it off the lanterns) 56.24 + 8.375 % of 36.00 (3.02) =
// 59.26, its discount as lines of QuickBooks' item. Each stores the
// company's taxable code and QuickBooks bills the same.
TEST_F(CodelessCustomersTest, ACustomerQuickBooksHoldsWithoutACodeIsTaxedByTheDefaultCode)
{
    const std::int32_t diner = customerKey(QStringLiteral("Pine Diner"));
    auto editor = openNewInvoiceFor(QStringLiteral("Pine Diner"));
    const int lamp = addLine(*editor, QStringLiteral("Lamp"));
    ASSERT_TRUE(type(*editor, lamp, "Quantity", QStringLiteral("2")));
    EXPECT_FALSE(editor->chkFields[kCalcTax]->isChecked()) << "the editor's default";
    const int invoices = count("Invoice");
    save(*editor);
    EXPECT_EQ(responder.lastPrompt(), kNoTaxRefusal);
    EXPECT_EQ(count("Invoice"), invoices);
    editor->chkFields[kCalcTax]->setChecked(true);
    typeBox(*editor, kRateBox, QStringLiteral("8.375"));
    save(*editor);
    const QString invoice = editor->pbInvNomer;
    ASSERT_FALSE(invoice.isEmpty()) << responder.lastPrompt().toStdString();
    EXPECT_NEAR(box(*editor, kTotalBox), 43.33, 1e-9);
    editor.reset();
    EXPECT_EQ(storedTaxTerms(invoice), QStringLiteral("County Tax/Tax"));
    exportAndExpectBilled(invoice, QStringLiteral("County Tax/Tax"), 43.33);

    struct Sale
    {
        const char *what;
        const char *options;
        double tax, total;
        QStringList lines;
    };
    const Sale sales[] = {
        { "at the county's rate", "", 3.35, 65.84, { "Lantern Y 4000", "Crate N 2249" } },
        { "discounted by 10 %", "Discount=10\n", 3.02, 59.26,
            { "Lantern Y 4000", "Crate N 2249", "Spring Discount Y -400", "Spring Discount N -225" } },
    };
    for (const Sale &sale : sales) {
        SCOPED_TRACE(sale.what);
        auto screen = openRegister(diner, QStringLiteral("8.375"), QLatin1String(sale.options));
        ASSERT_TRUE(screen->AddItem(2, itemKey("Lantern")));
        ASSERT_TRUE(screen->AddItem(1, itemKey("Crate")));
        EXPECT_NEAR(screen->totals().tax, sale.tax, 1e-9);
        EXPECT_NEAR(screen->totals().total, sale.total, 1e-9);
        answerItemQuestion("QbDiscountItem");
        const QString number = payAndPrint(*screen, QStringLiteral("100"));
        screen.reset();
        EXPECT_NEAR(stored("Total", number), sale.total, 1e-9);
        EXPECT_NEAR(stored("BalanceDue", number), 0.0, 1e-9);
        EXPECT_EQ(storedLines(number), sale.lines);
        EXPECT_EQ(storedTaxTerms(number), QStringLiteral("County Tax/Tax"));
        exportAndExpectBilled(number, QStringLiteral("County Tax/Tax"), sale.total);
    }
}

// Pine Diner's sales at the till with the prices holding the tax: the till
// takes what the prices make, of it the tax the taxed prices held at the
// county's rate (two lamps 39.98: 36.89 + 3.09; two lanterns 40.00: 36.91
// + 3.09); the sale is stored net with that tax computed, as any sale
// QuickBooks taxes, and goes with the company's taxable code and no message
// of the tax the prices held; QuickBooks bills what the till took.
TEST_F(CodelessCustomersTest, ATaxIncludedSaleBillsTheTaxItsPricesHeldByTheDefaultCode)
{
    struct Sale
    {
        const char *taxed, *untaxed;
        double tax, total;
        QStringList lines;
    };
    const Sale sales[] = {
        { "Lamp", "Installation", 3.09, 84.98, { "Lamp Y 3689", "Installation N 4500" } },
        { "Lantern", "Crate", 3.09, 62.49, { "Lantern Y 3691", "Crate N 2249" } },
    };
    for (const Sale &sale : sales) {
        SCOPED_TRACE(sale.taxed);
        auto screen = openRegister(customerKey(QStringLiteral("Pine Diner")), QStringLiteral("8.375"),
            QStringLiteral("InclTax=1\n"));
        ASSERT_TRUE(screen->AddItem(2, itemKey(sale.taxed)));
        ASSERT_TRUE(screen->AddItem(1, itemKey(sale.untaxed)));
        EXPECT_NEAR(screen->totals().tax, sale.tax, 1e-9);
        EXPECT_NEAR(screen->totals().total, sale.total, 1e-9);
        EXPECT_NEAR(screen->totals().pricesTotal, sale.total, 1e-9) << "what the prices make";
        const QString number = payAndPrint(*screen, QStringLiteral("100"));
        screen.reset();
        EXPECT_NEAR(stored("Tax", number), sale.tax, 1e-9);
        EXPECT_NEAR(stored("Total", number), sale.total, 1e-9);
        EXPECT_NEAR(stored("BalanceDue", number), 0.0, 1e-9) << "paid at the till";
        EXPECT_NE(stored("CalcTax", number), 0) << "Calc Tax ticked";
        EXPECT_NEAR(stored("TaxRate", number), 8.375, 1e-9);
        EXPECT_EQ(storedLines(number), sale.lines);
        // Each line's price makes its amount.
        EXPECT_EQ(column("SELECT CAST(ROUND(Quantity * UnitPrice * 100) AS INTEGER) - CAST(ROUND(Extention * 100)"
                         " AS INTEGER) FROM InvoiceDetail WHERE InvNomer = ? ORDER BY InvDetKey",
                      { number }),
            QStringList({ "0", "0" }));
        EXPECT_EQ(scalar("SELECT COALESCE(Comments, '') FROM Invoice WHERE InvNomer = ?", { number }).toText(),
            QString());
        EXPECT_EQ(storedTaxTerms(number), QStringLiteral("County Tax/Tax"));

        const int before = sentCount();
        exportAndExpectBilled(number, QStringLiteral("County Tax/Tax"), sale.total);
        const QStringList sent = invoiceRequestsSince(before);
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_FALSE(sent[0].contains(QStringLiteral("CustomerMsgRef"))) << sent[0].toStdString();
        const QDomElement held = heldByNumber(number);
        EXPECT_NEAR(fieldOf(held, "SalesTaxTotal").toDouble(), sale.tax, 1e-9);
        EXPECT_TRUE(held.firstChildElement(QStringLiteral("CustomerMsgRef")).isNull());
    }
}

// An invoice stored without a code and billing no tax on its two lamps
// (39.98): opened, its shipping typed goes as a line of QuickBooks' item, as
// on any invoice QuickBooks will hold; exported, it goes with QuickBooks'
// code that taxes nothing where its customer's would tax it (his own, or
// the default for one without), so that QuickBooks bills the 49.98 billed
// here, and an import after leaves it so, owing the same. An exempt
// customer's goes as it is.
TEST_F(CodelessCustomersTest, AnInvoiceStoredWithoutACodeIsJudgedByItsCustomers)
{
    struct Case
    {
        const char *customer;
        const char *keptCode; // after the export
    };
    const Case cases[] = {
        { "Harbor Cafe", "Non" },
        { "Pine Diner", "Non" },
        { "Grace Church", "-" },
    };
    for (const Case &invoiceCase : cases) {
        SCOPED_TRACE(invoiceCase.customer);
        const QString number = storedWithoutCode(QLatin1String(invoiceCase.customer));
        auto editor = openInvoice(number);
        EXPECT_NEAR(box(*editor, kTotalBox), 39.98, 1e-9);
        typeBox(*editor, kShippingBox, QStringLiteral("10"));
        answerItemQuestion("QbShippingItem");
        save(*editor);
        EXPECT_NEAR(box(*editor, kTotalBox), 49.98, 1e-9);
        editor.reset();
        EXPECT_EQ(storedLines(number), QStringList({ "Lamp Y 3998", "Delivery N 1000" }));
        EXPECT_EQ(stored("Shipping", number), 0);

        const QString report = exportInvoices();
        EXPECT_NEAR(quickBooksTotal(number), 49.98, 1e-9) << report.toStdString();
        EXPECT_EQ(storedTaxTerms(number).section(u'/', 1), QLatin1String(invoiceCase.keptCode));
        importInvoices();
        EXPECT_NEAR(stored("Total", number), 49.98, 1e-9);
        EXPECT_NEAR(stored("BalanceDue", number), 49.98, 1e-9);
        const int before = sentCount();
        exportInvoices();
        EXPECT_TRUE(invoiceRequestsSince(before).isEmpty()) << invoiceRequestsSince(before).join(u'\n').toStdString();
    }
}

// A save that bills no tax, Calc Tax cleared, is refused where QuickBooks
// would tax a line of it, wherever that line stands in the grid, and saved
// where it would not: no line taxable, or an exempt customer (whose invoice
// bills nothing either way, though it names his tax item). QuickBooks bills
// what is saved.
TEST_F(CodelessCustomersTest, ANoTaxSaveIsRefusedOnlyWhereQuickBooksWouldTax)
{
    struct Case
    {
        const char *what;
        const char *customer;
        QStringList items;
        bool refused;
        double total;
    };
    const Case cases[] = {
        { "the taxed lamp in the first row", "Acme Supply", { "Lamp", "Bolt" }, true, 0 },
        { "the taxed lamp in the last row", "Acme Supply", { "Bolt", "Lamp" }, true, 0 },
        { "no taxed line", "Acme Supply", { "Bolt" }, false, 3.33 },
        { "an exempt customer", "Grace Church", { "Lamp", "Bolt" }, false, 23.32 },
    };
    for (const Case &change : cases) {
        SCOPED_TRACE(change.what);
        auto editor = openNewInvoiceFor(QLatin1String(change.customer));
        // The first item goes into the new invoice's own first line.
        ASSERT_EQ(editor->rsD.recordCount(), 1);
        ASSERT_TRUE(type(*editor, 0, "ProductCode", change.items.first()));
        for (const QString &item : change.items.mid(1))
            addLine(*editor, item);
        if (editor->chkFields[kCalcTax]->isChecked())
            editor->chkFields[kCalcTax]->click();
        EXPECT_NEAR(box(*editor, kTaxBox), 0, 1e-9);
        const int invoices = count("Invoice");
        const qsizetype told = responder.messages().size();
        save(*editor);
        if (change.refused) {
            EXPECT_EQ(responder.lastPrompt(), kNoTaxRefusal);
            EXPECT_EQ(count("Invoice"), invoices);
            continue;
        }
        EXPECT_EQ(responder.messages().size(), told) << responder.lastPrompt().toStdString();
        const QString number = editor->pbInvNomer;
        ASSERT_EQ(count("Invoice"), invoices + 1) << responder.lastPrompt().toStdString();
        editor.reset();
        EXPECT_NEAR(stored("Total", number), change.total, 1e-9);
        exportAndCompare(number);
        EXPECT_NEAR(quickBooksTotal(number), change.total, 1e-9);
    }
}

// Where QuickBooks holds no code that taxes nothing, an untaxed sale of
// taxable goods is named, not sent, with advice the user can follow without
// taxing the paid sale again: done (the items imported, which brings
// QuickBooks' codes), the next export sends it billed as it was taken.
TEST_F(CodelessCustomersTest, AnUntaxedSaleWaitsForQuickBooksUntaxedCodeAsTheExportSays)
{
    {
        test::FixtureWrites fixture;
        run("UPDATE SalesTaxCode SET ListID = NULL WHERE Taxable = 0");
    }
    const QString number = storedWithoutCode(QStringLiteral("Harbor Cafe"));
    const QString report = exportInvoices();
    EXPECT_TRUE(report.contains(QStringLiteral(
        "The invoice %1 was not sent: it bills no sales tax, and QuickBooks would tax it by its customer's taxable "
        "code, as it holds no sales tax code that taxes nothing. Add a sales tax code that taxes nothing in "
        "QuickBooks and import the items (their import brings the codes): the next export sends the invoice with "
        "it, billed as it is here.")
                                    .arg(number)))
        << report.toStdString();
    EXPECT_TRUE(heldByNumber(number).isNull());

    // QuickBooks' untaxed codes (its Non and EXM) read in with the items.
    ASSERT_NO_FATAL_FAILURE(importItems(QString()));
    exportInvoices();
    EXPECT_NEAR(quickBooksTotal(number), 39.98, 1e-9);
    EXPECT_NEAR(stored("Total", number), 39.98, 1e-9);
    EXPECT_EQ(storedTaxTerms(number).section(u'/', 1), QStringLiteral("Non"));
}

} // namespace
