// The register's sale for a customer QuickBooks holds or will hold bills
// what QuickBooks bills: its discount is stored as lines of QuickBooks'
// discount item (the taxed share and the untaxed rest as the totals round
// them), and a customer made here is taxed by QuickBooks' tax item of the
// register's rate. The till never stops a sale: where QuickBooks holds no
// such item the sale is stored and the export names it in its report
// instead of sending what QuickBooks would bill otherwise. Driven through
// the register's own commands; the test peer bills as QuickBooks does.
#include "qbregisterfixture.h"

#include "support/balancewatch.h"

using namespace tiz;

namespace {

// A second discount item QuickBooks holds, read in after the starter's Spring Discount.
const QString kClubDiscount = QStringLiteral(
    "<ItemDiscountRet><ListID>60040-1</ListID><EditSequence>4240</EditSequence><Name>Club Discount</Name>"
    "<FullName>Club Discount</FullName><IsActive>true</IsActive><ItemDesc>Club members</ItemDesc>"
    "<DiscountRatePercent>5.0</DiscountRatePercent></ItemDiscountRet>");

class RegisterSalesTest : public test::QbRegisterTest
{
protected:
    void SetUp() override
    {
        QbRegisterTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(addRegisterItems());
    }
    // Two lanterns (40.00, taxed) and a crate (22.49) at the register giving
    // 10 %: 6.249 off, 6.25; the taxed lanterns' share 4.00064, 4.00, the
    // crate's 2.25; the tax is taken on 36.00.
    QString discountedSale(std::int32_t customer, double tax, double total)
    {
        auto screen = openRegister(customer, QStringLiteral("8.375"), QStringLiteral("Discount=10\n"));
        EXPECT_TRUE(screen->AddItem(2, itemKey("Lantern")));
        EXPECT_TRUE(screen->AddItem(1, itemKey("Crate")));
        EXPECT_NEAR(screen->totals().discount, -6.25, 1e-9);
        EXPECT_NEAR(screen->totals().tax, tax, 1e-9);
        EXPECT_NEAR(screen->totals().total, total, 1e-9);
        // Before the company chose its discount item the first discounted
        // sale asks for it; the first listed is taken here.
        const bool asks = count("Company WHERE QbDiscountItem <> ''") == 0
            && count("Product WHERE ProdType = 8 AND ListID <> '' AND HoldSales = 0") > 0;
        if (asks)
            responder.answerInput(QStringLiteral("1"));
        const qsizetype told = responder.messages().size();
        const qsizetype asked = responder.inputs().size();
        const QString number = payAndPrint(*screen, QStringLiteral("100"));
        EXPECT_EQ(responder.messages().size(), told) << "the till tells nothing: " << responder.lastPrompt().toStdString();
        EXPECT_EQ(responder.inputs().size(), asked + (asks ? 1 : 0));
        EXPECT_NEAR(stored("Tax", number), tax, 1e-9);
        EXPECT_NEAR(stored("Total", number), total, 1e-9);
        EXPECT_NEAR(stored("BalanceDue", number), 0.0, 1e-9) << "paid at the till";
        return number;
    }
    // The export's report names the invoice as not sent for `reason`, sends
    // nothing of it, and the next export neither.
    void expectNamedNotSent(const QString &number, const QString &reason, const QString &whatToDo)
    {
        for (int run = 0; run < 2; ++run) {
            const int before = sentCount();
            const QString report = exportInvoices();
            EXPECT_TRUE(report.contains(QStringLiteral("The invoice %1 was not sent: %2").arg(number, reason)))
                << report.toStdString();
            EXPECT_TRUE(report.contains(whatToDo)) << report.toStdString();
            for (const QString &sent : invoiceRequestsSince(before))
                EXPECT_FALSE(sent.contains(QStringLiteral("RefNumber=") + number)) << sent.toStdString();
            EXPECT_TRUE(heldByNumber(number).isNull());
        }
    }
};

// The discounted sale stores its discount as lines of QuickBooks' discount
// item: Mills Bakery taxed by Metro on 36.00, 2.25 + 0.405 (0.41) = 2.66,
// 58.90; the exempt Grace Church 56.24; a customer made here taxed by
// QuickBooks' County Tax of the register's 8.375 %, 3.015 (3.02), 59.26.
// QuickBooks bills each the same to the cent, and the next export sends
// nothing.
TEST_F(RegisterSalesTest, ADiscountedSaleGoesAsLinesOfQuickBooksDiscountItem)
{
    struct Case
    {
        const char *customer;
        bool madeHere;
        const char *terms;
        double tax, total;
    };
    const Case cases[] = {
        { "Mills Bakery", false, "Metro/Tax", 2.66, 58.90 },
        { "Grace Church", false, "County Tax/EXM", 0.00, 56.24 },
        { "Corner Deli", true, "County Tax/Tax", 3.02, 59.26 },
    };
    for (const Case &sale : cases) {
        SCOPED_TRACE(sale.customer);
        const QString name = QLatin1String(sale.customer);
        const std::int32_t customer = sale.madeHere ? customerMadeHere(name, "Tax") : customerKey(name);
        const QString number = discountedSale(customer, sale.tax, sale.total);
        EXPECT_EQ(stored("Discount", number), 0);
        EXPECT_EQ(stored("DiscountProc", number), 0);
        EXPECT_NEAR(stored("SubTotal", number), 56.24, 1e-9);
        EXPECT_EQ(storedLines(number), QStringList({ "Lantern Y 4000", "Crate N 2249", "Spring Discount Y -400",
                                           "Spring Discount N -225" }));
        EXPECT_EQ(storedDescriptions(number).mid(2),
            QStringList({ "Discount 10 % on taxable items", "Discount 10 % on non-taxable items" }));
        EXPECT_EQ(storedTaxTerms(number), QLatin1String(sale.terms));
        // The invoice editor shows the sale as the till took it.
        auto editor = openInvoice(number);
        EXPECT_NEAR(box(*editor, 16), sale.tax, 1e-9);
        EXPECT_NEAR(box(*editor, 17), sale.total, 1e-9);
        editor.reset();

        exportAndExpectBilled(number, QLatin1String(sale.terms), sale.total);
    }
}

// The discount's lines go in the save's one batch: a discounted sale of
// four items costs the round trips of one of two (after a first sale that
// reads what a connection reads once).
TEST_F(RegisterSalesTest, ADiscountedSaleCostsTheSameRoundTripsWhateverItsLines)
{
    const std::int32_t customer = customerKey(QStringLiteral("Mills Bakery"));
    responder.answerInput(QStringLiteral("1")); // the first sale asks for the company's discount item
    QList<long long> trips;
    for (const QStringList &items : { QStringList { "Lantern" }, QStringList { "Lantern", "Crate" },
             QStringList { "Lantern", "Crate", "Lamp", "Bolt" } }) {
        auto screen = openRegister(customer, QStringLiteral("8.375"), QStringLiteral("Discount=10\n"));
        for (const QString &item : items)
            ASSERT_TRUE(screen->AddItem(1, itemKey(item.toLatin1().constData())));
        pay(QStringLiteral("200"));
        const long long before = db().roundTrips();
        screen->cmdReceipt_Click();
        trips << db().roundTrips() - before;
        ASSERT_FALSE(screen->pbInvNomer.isEmpty()) << responder.lastPrompt().toStdString();
        EXPECT_EQ(count(QStringLiteral("InvoiceDetail WHERE InvNomer = '%1'").arg(screen->pbInvNomer)),
            items.size() + (items.size() > 1 ? 2 : 1));
    }
    EXPECT_EQ(trips[1], trips[2]);
}

// Where QuickBooks holds several discount items and none was chosen for the
// company yet, the first discounted sale asks which carries the discount,
// before the payment (the till takes no other item of its own accord, which
// would print and send another discount's words), and keeps the answer for
// the company: the next sale asks nothing. The lines say the discount the
// till showed.
TEST_F(RegisterSalesTest, OfSeveralDiscountItemsTheFirstSaleAsksWhichOnceForTheCompany)
{
    ASSERT_NO_FATAL_FAILURE(importItems(kClubDiscount));
    ASSERT_EQ(count("Product WHERE ProdType = 8 AND ListID <> ''"), 2);
    const std::int32_t customer = customerKey(QStringLiteral("Mills Bakery"));
    auto screen = openRegister(customer, QStringLiteral("8.375"), QStringLiteral("Discount=10\n"));
    ASSERT_TRUE(screen->AddItem(2, itemKey("Lantern")));
    ASSERT_TRUE(screen->AddItem(1, itemKey("Crate")));
    const qsizetype asked = responder.inputs().size();
    responder.answerInput(QStringLiteral("2"));
    const QString first = payAndPrint(*screen, QStringLiteral("100"));
    ASSERT_EQ(responder.inputs().size(), asked + 1);
    const QString prompt = responder.inputs().last().prompt;
    for (const char *listed : { "1  Spring Discount: Spring sale", "2  Club Discount: Club members" })
        EXPECT_TRUE(prompt.contains(QLatin1String(listed))) << prompt.toStdString();
    screen.reset();
    EXPECT_EQ(storedLines(first), QStringList({ "Lantern Y 4000", "Crate N 2249", "Club Discount Y -400",
                                      "Club Discount N -225" }));
    EXPECT_EQ(storedDescriptions(first).mid(2),
        QStringList({ "Discount 10 % on taxable items", "Discount 10 % on non-taxable items" }));

    const QString second = discountedSale(customer, 2.66, 58.90);
    EXPECT_EQ(responder.inputs().size(), asked + 1) << "asked once for the company";
    EXPECT_EQ(storedLines(second), storedLines(first).replaceInStrings(first, second));
    for (const QString &number : { first, second }) {
        exportAndCompare(number);
        EXPECT_NEAR(quickBooksTotal(number), 58.90, 1e-9);
    }
}

// Once the user chose the company's discount item (at an invoice's first
// header discount), the sale takes that one, without a question at the till.
TEST_F(RegisterSalesTest, OnceChosenTheCompanysDiscountItemIsTheSales)
{
    ASSERT_NO_FATAL_FAILURE(importItems(kClubDiscount));
    {
        auto editor = openNewInvoiceFor(QStringLiteral("Mills Bakery"));
        addLine(*editor, QStringLiteral("Lantern"));
        typeBox(*editor, 11, QStringLiteral("10"));
        responder.answerInput(QStringLiteral("2"));
        save(*editor);
        ASSERT_FALSE(editor->pbNew) << responder.lastPrompt().toStdString();
        EXPECT_TRUE(responder.inputs().last().prompt.contains(QStringLiteral("2  Club Discount: Club members")))
            << responder.inputs().last().prompt.toStdString();
    }
    const QString number = discountedSale(customerKey(QStringLiteral("Mills Bakery")), 2.66, 58.90);
    EXPECT_EQ(storedLines(number), QStringList({ "Lantern Y 4000", "Crate N 2249", "Club Discount Y -400",
                                       "Club Discount N -225" }));
    exportAndCompare(number);
    EXPECT_NEAR(quickBooksTotal(number), 58.90, 1e-9);
}

// Where QuickBooks holds no discount item the till still stores the sale,
// its discount in the header; the export names it and says what to do,
// and sends nothing of it.
TEST_F(RegisterSalesTest, WithNoDiscountItemTheSaleIsStoredAndNamedNotSent)
{
    {
        test::FixtureWrites fixture;
        run("UPDATE Product SET ListID = '' WHERE ProdType = 8");
    }
    const QString number = discountedSale(customerKey(QStringLiteral("Mills Bakery")), 2.66, 58.90);
    EXPECT_NEAR(stored("Discount", number), -6.25, 1e-9);
    EXPECT_EQ(storedLines(number), QStringList({ "Lantern Y 4000", "Crate N 2249" }));
    expectNamedNotSent(number, QStringLiteral("it bills a header discount"),
        QStringLiteral("QuickBooks must hold a discount item and an other charge item for them: add them in "
                       "QuickBooks and import the items first"));
}

// A sale for a customer made here is taxed by QuickBooks' tax item of the
// register's rate, a single item before a group of that rate: a lantern
// (20.00) and a crate at 8.375 %, County Tax, 1.675 (1.68); at 6.25 % the
// single State Tax, not the group Combined Tax; at 7.375 % the group Metro,
// 1.25 + 0.225 (0.23). QuickBooks bills each the same.
TEST_F(RegisterSalesTest, ASaleForACustomerMadeHereTakesQuickBooksTaxItemOfTheRate)
{
    struct Case
    {
        const char *customer;
        const char *rate;
        const char *terms;
        double tax, total;
    };
    const Case cases[] = {
        { "Corner Deli", "8.375", "County Tax/Tax", 1.68, 44.17 },
        { "Harbour Inn", "6.25", "State Tax/Tax", 1.25, 43.74 },
        { "Station Kiosk", "7.375", "Metro/Tax", 1.48, 43.97 },
    };
    for (const Case &sale : cases) {
        SCOPED_TRACE(sale.customer);
        auto screen = openRegister(customerMadeHere(QLatin1String(sale.customer), "Tax"), QLatin1String(sale.rate));
        ASSERT_TRUE(screen->AddItem(1, itemKey("Lantern")));
        ASSERT_TRUE(screen->AddItem(1, itemKey("Crate")));
        EXPECT_NEAR(screen->totals().tax, sale.tax, 1e-9);
        EXPECT_NEAR(screen->totals().total, sale.total, 1e-9);
        const QString number = payAndPrint(*screen, QStringLiteral("50"));
        screen.reset();
        EXPECT_NEAR(stored("Tax", number), sale.tax, 1e-9);
        EXPECT_NEAR(stored("Total", number), sale.total, 1e-9);
        EXPECT_EQ(storedTaxTerms(number), QLatin1String(sale.terms));

        exportAndExpectBilled(number, QLatin1String(sale.terms), sale.total);
    }
}

// At a rate QuickBooks holds no tax item of, the till still stores the sale
// for a customer made here (9.5 % of 20.00, 1.90); the export names it,
// says what to do, and never sends it to be taxed by QuickBooks' default.
TEST_F(RegisterSalesTest, AtARateQuickBooksHoldsNoItemOfTheSaleIsStoredAndNamedNotSent)
{
    auto screen = openRegister(customerMadeHere(QStringLiteral("Corner Deli"), "Tax"), QStringLiteral("9.5"));
    ASSERT_TRUE(screen->AddItem(1, itemKey("Lantern")));
    ASSERT_TRUE(screen->AddItem(1, itemKey("Crate")));
    EXPECT_NEAR(screen->totals().tax, 1.90, 1e-9);
    const QString number = payAndPrint(*screen, QStringLiteral("50"));
    screen.reset();
    EXPECT_NEAR(stored("Total", number), 44.39, 1e-9);
    EXPECT_NEAR(stored("TaxRate", number), 9.5, 1e-9);
    EXPECT_EQ(storedTaxTerms(number), QStringLiteral("-/Tax"));
    expectNamedNotSent(number, QStringLiteral("it bills a sales tax of 9.5 % and names no sales tax item QuickBooks holds"),
        QStringLiteral("Add a sales tax item of 9.5 % (a single item, not a group) in QuickBooks and import the "
                       "items: the next export sends the invoice with it, billed as it is here."));

    // Done as said: the paid sale goes with QuickBooks' new item, billed
    // 44.39 there too, and is kept here so; nothing is taxed again.
    ASSERT_NO_FATAL_FAILURE(importItems(QStringLiteral(
        "<ItemSalesTaxRet><ListID>60036-1</ListID><EditSequence>4236</EditSequence><Name>Harbor Tax</Name>"
        "<IsActive>true</IsActive><TaxRate>9.5</TaxRate></ItemSalesTaxRet>")));
    const QString report = exportInvoices();
    EXPECT_TRUE(report.contains(QStringLiteral("with the sales tax item Harbor Tax of that rate"))) << report.toStdString();
    EXPECT_NEAR(quickBooksTotal(number), 44.39, 1e-9);
    EXPECT_NEAR(stored("Total", number), 44.39, 1e-9);
    EXPECT_NEAR(stored("BalanceDue", number), 0.0, 1e-9);
    EXPECT_EQ(storedTaxTerms(number), QStringLiteral("Harbor Tax/Tax"));
    const int before = sentCount();
    exportInvoices();
    EXPECT_TRUE(invoiceRequestsSince(before).isEmpty()) << invoiceRequestsSince(before).join(u'\n').toStdString();
}

// A sale QuickBooks will not hold keeps its discount in its header and
// the register's rate: here the company holds none of QuickBooks' codes and
// items. 8.375 % of 36.00 is 3.015, 3.02.
TEST_F(RegisterSalesTest, ASaleQuickBooksWillNotHoldKeepsItsHeaderDiscount)
{
    {
        test::FixtureWrites fixture;
        run("UPDATE SalesTaxCode SET ListID = NULL");
        run("UPDATE Product SET ListID = NULL");
    }
    const QString number = discountedSale(customerMadeHere(QStringLiteral("Corner Shop"), "Tax"), 3.02, 59.26);
    EXPECT_NEAR(stored("Discount", number), -6.25, 1e-9);
    EXPECT_NEAR(stored("DiscountProc", number), 10, 1e-9);
    EXPECT_NEAR(stored("TaxRate", number), 8.375, 1e-9);
    EXPECT_EQ(storedLines(number), QStringList({ "Lantern Y 4000", "Crate N 2249" }));
    EXPECT_EQ(storedTaxTerms(number), QStringLiteral("-/-"));
}

} // namespace

namespace {

// Sales of lamps (19.99 each, taxed) and an hour of installation (45.00,
// untaxed) at the register, for customers QuickBooks holds or will hold.
class RegisterTaxTest : public test::QbRegisterTest
{
protected:
    // The register of the customer at the rate with `options`, the lamps and
    // the installation added, the till showing `tax` and `total`.
    std::unique_ptr<documents::frmPOS> lampsAndInstallation(std::int32_t customer, const QString &rate,
        const QString &options, int lamps, double tax, double total)
    {
        auto screen = openRegister(customer, rate, options);
        EXPECT_TRUE(screen->AddItem(lamps, itemKey("Lamp")));
        EXPECT_TRUE(screen->AddItem(1, itemKey("Installation")));
        EXPECT_NEAR(screen->totals().tax, tax, 1e-9);
        EXPECT_NEAR(screen->totals().total, total, 1e-9);
        return screen;
    }
    // Paid at the till: stored with its tax and total, owing nothing, and the
    // invoice editor opens it as the till took it.
    QString paidAndStored(documents::frmPOS &screen, double tax, double total)
    {
        const QString number = payAndPrint(screen, QStringLiteral("100"));
        EXPECT_NEAR(stored("Tax", number), tax, 1e-9);
        EXPECT_NEAR(stored("Total", number), total, 1e-9);
        EXPECT_NEAR(stored("BalanceDue", number), 0.0, 1e-9) << "paid at the till";
        auto editor = openInvoice(number);
        EXPECT_NEAR(box(*editor, 16), tax, 1e-9);
        EXPECT_NEAR(box(*editor, 17), total, 1e-9);
        EXPECT_NEAR(box(*editor, 18), 0.0, 1e-9);
        return number;
    }
    qsizetype quickBooksMessages() { return peer.company().records(QStringLiteral("CustomerMsgRet")).size(); }
};

// Prices that include the tax are stored and sent as QuickBooks holds them:
// the lamps at a rate net of the tax (of five places, the nearest 19.99 net
// of the tax that gives the amount), the tax item's tax on them, the total
// what the prices make. Harbor Cafe at the county's 8.375 %: 2 x 18.44521 =
// 36.89, 3.0895 (3.09), 84.98; Mills Bakery by Metro: 2 x 18.617 = 37.23,
// 2.33 + 0.42 = 2.75, 84.98; the exempt Grace Church: the prices as they
// are. One lamp at 8.375 %: no net amount makes 19.99 (18.44 + 1.54 =
// 19.98, 18.45 + 1.55 = 20.00), so the till shows and takes a cent less,
// 64.98, the lamp at 18.44499. QuickBooks bills each what the till took and gets no message.
TEST_F(RegisterTaxTest, ATaxIncludedSaleGoesAtNetRatesWithItsTaxItemsTax)
{
    struct Case
    {
        const char *customer;
        int lamps;
        const char *terms;
        double lampRate, tax, total;
        const char *lampLine;
    };
    const Case cases[] = {
        { "Harbor Cafe", 2, "County Tax/Tax", 18.44521, 3.09, 84.98, "Lamp Y 3689" },
        { "Mills Bakery", 2, "Metro/Tax", 18.617, 2.75, 84.98, "Lamp Y 3723" },
        { "Grace Church", 2, "County Tax/EXM", 19.99, 0.00, 84.98, "Lamp Y 3998" },
        { "Harbor Cafe", 1, "County Tax/Tax", 18.44499, 1.54, 64.98, "Lamp Y 1844" },
    };
    for (const Case &sale : cases) {
        SCOPED_TRACE(std::string(sale.customer) + " " + std::to_string(sale.lamps));
        auto screen = lampsAndInstallation(customerKey(QLatin1String(sale.customer)), QStringLiteral("8.375"),
            QStringLiteral("InclTax=1\n"), sale.lamps, sale.tax, sale.total);
        const QString number = paidAndStored(*screen, sale.tax, sale.total);
        EXPECT_EQ(storedLines(number), QStringList({ QLatin1String(sale.lampLine), "Installation N 4500" }));
        EXPECT_NEAR(scalar("SELECT UnitPrice FROM InvoiceDetail WHERE InvNomer = ? AND ProductCode = 'Lamp'", { number })
                        .toDouble(),
            sale.lampRate, 1e-9);
        EXPECT_NE(stored("CalcTax", number), 0) << "Calc Tax ticked";
        EXPECT_EQ(storedTaxTerms(number), QLatin1String(sale.terms));
        const qsizetype messages = quickBooksMessages();
        const int before = sentCount();
        exportAndExpectBilled(number, QLatin1String(sale.terms), sale.total);
        EXPECT_NEAR(fieldOf(heldByNumber(number), "SalesTaxTotal").toDouble(), sale.tax, 1e-9);
        EXPECT_EQ(quickBooksMessages(), messages);
        for (const QString &sent : invoiceRequestsSince(before))
            EXPECT_FALSE(sent.contains(QStringLiteral("CustomerMsgRef"))) << sent.toStdString();
    }
}

// A sale that bills no tax (the register set to none, and QuickBooks holds no
// item of 0 %) for a customer made here or one QuickBooks holds without a tax
// item goes with QuickBooks' code that taxes nothing: QuickBooks bills the
// 84.98 taken, not its default county tax on top (88.33).
TEST_F(RegisterTaxTest, ASaleThatBillsNoTaxGoesSoThatQuickBooksBillsNone)
{
    struct Case
    {
        const char *customer;
        bool madeHere;
    };
    for (const Case &sale : { Case { "Corner Deli", true }, Case { "Acme Supply", false } }) {
        SCOPED_TRACE(sale.customer);
        const QString name = QLatin1String(sale.customer);
        const std::int32_t customer = sale.madeHere ? customerMadeHere(name, "Tax") : customerKey(name);
        auto screen = lampsAndInstallation(customer, QStringLiteral("0"), QString(), 2, 0.00, 84.98);
        const QString number = paidAndStored(*screen, 0.00, 84.98);
        EXPECT_EQ(storedTaxTerms(number), QStringLiteral("-/Non"));
        const int before = sentCount();
        exportAndCompare(number);
        const QStringList sent = invoiceRequestsSince(before);
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_TRUE(sent[0].contains(QStringLiteral("CustomerSalesTaxCodeRef{FullName=Non}"))) << sent[0].toStdString();
        EXPECT_NEAR(quickBooksTotal(number), 84.98, 1e-9);
    }
}

// Such a sale stored before with the customer's taxable code goes with the
// code that taxes nothing, kept here too and said in the report.
TEST_F(RegisterTaxTest, AnUntaxedSaleStoredWithATaxableCodeGoesWithTheCodeThatTaxesNothing)
{
    auto screen = lampsAndInstallation(customerMadeHere(QStringLiteral("Corner Deli"), "Tax"), QStringLiteral("0"),
        QString(), 2, 0.00, 84.98);
    const QString number = paidAndStored(*screen, 0.00, 84.98);
    {
        test::FixtureWrites fixture;
        run(QStringLiteral("UPDATE Invoice SET TaxCodeCust = %1 WHERE InvNomer = '%2'").arg(codeKey("Tax")).arg(number));
    }
    const QString report = exportInvoices();
    EXPECT_TRUE(report.contains(QStringLiteral("The invoice %1 bills no sales tax: it went to QuickBooks, and is kept "
                                               "here, with the sales tax code Non, which taxes nothing")
                                    .arg(number)))
        << report.toStdString();
    EXPECT_EQ(storedTaxTerms(number), QStringLiteral("-/Non"));
    EXPECT_NEAR(quickBooksTotal(number), 84.98, 1e-9);
    const int before = sentCount();
    exportInvoices();
    EXPECT_TRUE(invoiceRequestsSince(before).isEmpty()) << invoiceRequestsSince(before).join(u'\n').toStdString();
}

// A sale at or below the register's discount threshold takes no discount
// and stores none: 84.98 with the county's 3.35 is 88.33, shown, taken,
// stored, opened in the editor owing nothing, saved again and billed so.
TEST_F(RegisterTaxTest, ASaleBelowItsDiscountThresholdStoresWhatTheTillTook)
{
    auto screen = lampsAndInstallation(customerKey(QStringLiteral("Harbor Cafe")), QStringLiteral("8.375"),
        QStringLiteral("Discount=10\nAmountDiscount=100\n"), 2, 3.35, 88.33);
    EXPECT_NEAR(screen->totals().discount, 0.0, 1e-9);
    const QString number = paidAndStored(*screen, 3.35, 88.33);
    EXPECT_EQ(stored("DiscountProc", number), 0);
    EXPECT_EQ(stored("Discount", number), 0);
    EXPECT_NE(stored("CalcTax", number), 0) << "Calc Tax ticked";
    {
        auto editor = openInvoice(number);
        const qsizetype asked = responder.messages().size();
        save(*editor);
        EXPECT_EQ(responder.messages().size(), asked) << responder.lastPrompt().toStdString();
        EXPECT_NEAR(box(*editor, 17), 88.33, 1e-9);
        EXPECT_NEAR(box(*editor, 18), 0.0, 1e-9);
    }
    EXPECT_NEAR(stored("Total", number), 88.33, 1e-9);
    EXPECT_NEAR(stored("BalanceDue", number), 0.0, 1e-9);
    exportAndExpectBilled(number, QStringLiteral("County Tax/Tax"), 88.33);
}

// A sale the register stored with Calc Tax cleared (as it stored them
// before), opened and saved: the refusal says what to do for such a sale,
// not that a tax was typed.
TEST_F(RegisterTaxTest, ARegisterSaleStoredWithCalcTaxClearedIsToldWhatToDo)
{
    auto screen = lampsAndInstallation(customerKey(QStringLiteral("Harbor Cafe")), QStringLiteral("8.375"), QString(), 2,
        3.35, 88.33);
    const QString number = paidAndStored(*screen, 3.35, 88.33);
    {
        test::FixtureWrites fixture;
        run(QStringLiteral("UPDATE Invoice SET CalcTax = 0 WHERE InvNomer = '%1'").arg(number));
    }
    auto editor = openInvoice(number);
    save(*editor);
    EXPECT_TRUE(responder.lastPrompt().contains(QStringLiteral("Its sales tax was stored with Calc Tax cleared, as the "
                                                               "register stored its sales")))
        << responder.lastPrompt().toStdString();
    EXPECT_FALSE(responder.lastPrompt().contains(QStringLiteral("typed"))) << responder.lastPrompt().toStdString();
    // What it says can be done: the sale closed unsaved, as paid, goes to
    // QuickBooks as stored and is billed what the till took.
    EXPECT_TRUE(responder.lastPrompt().contains(QStringLiteral("Close the invoice without saving it: it stays as it was "
                                                               "paid, and the export sends it as it is stored.")))
        << responder.lastPrompt().toStdString();
    EXPECT_FALSE(responder.lastPrompt().contains(QStringLiteral("Tick Calc Tax"))) << responder.lastPrompt().toStdString();
    EXPECT_NEAR(stored("Total", number), 88.33, 1e-9);
    EXPECT_NEAR(stored("BalanceDue", number), 0.0, 1e-9);
    editor.reset();
    exportAndExpectBilled(number, QStringLiteral("County Tax/Tax"), 88.33);
    // Ticking Calc Tax, where it computes the tax stored, saves.
    editor = openInvoice(number);
    editor->chkFields[0]->setChecked(true); // "Calc Tax"
    save(*editor);
    EXPECT_NEAR(box(*editor, 17), 88.33, 1e-9);
    EXPECT_NE(stored("CalcTax", number), 0) << "Calc Tax ticked";
}

} // namespace
