// Every road into an invoice QuickBooks holds or will hold taxes it by
// QuickBooks' rule: the register's sale by its customer's code and tax item,
// an invoice for a customer made here by the tax item of its rate with the
// customer added by the code of his taxability, and an invoice QuickBooks
// holds given another customer by that customer's tax. Each is billed by
// the test peer, from what it was sent, as it stands here, and the export
// after sends nothing.
#include "qbregisterfixture.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace tiz;

namespace {

class QuickBooksCustomersTest : public test::QbRegisterTest
{
protected:
    // The requests of that kind ("CustomerAdd") sent since `sent` requests, each as its fields.
    QStringList requestsSince(int sent, const QString &kind) const
    {
        QStringList found;
        const QList<test::PeerRequest> requests = peer.dataRequests();
        for (qsizetype i = sent; i < requests.size(); ++i)
            if (requests[i].text.contains(u'<' + kind + u'>'))
                found << test::SentRequest::children(test::SentRequest(requests[i].text).entity).join(u'|');
        return found;
    }
};

// Two lanterns (40.00, taxable) and two crates (44.98, untaxed) at a
// register set to 8.375 %: for Mills Bakery, taxed by Metro, 2.50 + 0.45 =
// 2.95 (8.375 % would be 3.35); for the exempt Grace Church nothing. The
// sale shows, stores and sends that tax with the customer's code and tax
// item, and QuickBooks bills the same.
TEST_F(QuickBooksCustomersTest, TheRegistersSaleIsTaxedByItsCustomersCodeAndTaxItem)
{
    ASSERT_NO_FATAL_FAILURE(addRegisterItems());
    struct Case
    {
        const char *customer;
        const char *terms; // tax item / customer code
        double tax, total;
    };
    const Case cases[] = {
        { "Mills Bakery", "Metro/Tax", 2.95, 87.93 },
        { "Grace Church", "County Tax/EXM", 0.00, 84.98 },
    };
    for (const Case &sale : cases) {
        SCOPED_TRACE(sale.customer);
        auto screen = openRegister(customerKey(QLatin1String(sale.customer)));
        ASSERT_TRUE(screen->AddItem(2, itemKey("Lantern")));
        ASSERT_TRUE(screen->AddItem(2, itemKey("Crate")));
        EXPECT_NEAR(screen->totals().tax, sale.tax, 1e-9);
        EXPECT_NEAR(screen->totals().total, sale.total, 1e-9);
        pay(QStringLiteral("100"));
        screen->cmdReceipt_Click();
        const QString number = screen->pbInvNomer;
        ASSERT_FALSE(number.isEmpty()) << responder.lastPrompt().toStdString();
        screen.reset();
        EXPECT_NEAR(stored("Tax", number), sale.tax, 1e-9);
        EXPECT_NEAR(stored("Total", number), sale.total, 1e-9);
        EXPECT_NEAR(stored("BalanceDue", number), 0.0, 1e-9) << "paid at the till";
        EXPECT_EQ(storedTaxTerms(number), QLatin1String(sale.terms));
        // The invoice editor shows the sale as the till took it.
        EXPECT_NEAR(box(*openInvoice(number), 17), sale.total, 1e-9);

        exportAndExpectBilled(number, QLatin1String(sale.terms), sale.total);
    }
}

// A customer made here and an invoice for him of two lamps (39.98) with
// 7.375 % typed: the save takes QuickBooks' item of that rate, the group
// Metro (2.50 + 0.45 = 2.95, 42.93), and the customer goes to QuickBooks
// with the code of his taxability, so that QuickBooks bills 42.93 too; the
// exempt one is billed 39.98 by both; one without a code of his own is
// taxable here and goes with a taxable code.
TEST_F(QuickBooksCustomersTest, ACustomerMadeHereAndHisInvoiceGoWithTheirTax)
{
    struct Case
    {
        const char *customer;
        const char *ownCode; // nullptr: none
        const char *sentCode;
        const char *terms;
        double tax, total;
    };
    const Case cases[] = {
        { "Corner Deli", "Tax", "Tax", "Metro/Tax", 2.95, 42.93 },
        { "Night Shelter", "EXM", "EXM", "Metro/EXM", 0.00, 39.98 },
        { "Walk-in", nullptr, "Tax", "Metro/Tax", 2.95, 42.93 },
    };
    for (const Case &made : cases) {
        SCOPED_TRACE(made.customer);
        const QString name = QLatin1String(made.customer);
        const std::int32_t customer = customerMadeHere(name, made.ownCode);
        auto editor = openNewInvoice();
        EXPECT_TRUE(editor->party()->takeParty(customer));
        const int lamp = addLine(*editor, QStringLiteral("Lamp"));
        EXPECT_TRUE(type(*editor, lamp, "Quantity", QStringLiteral("2")));
        editor->chkFields[0]->setChecked(true); // "Calc Tax"
        typeBox(*editor, 15, QStringLiteral("7.375"));
        save(*editor);
        EXPECT_NEAR(box(*editor, 16), made.tax, 1e-9);
        EXPECT_NEAR(box(*editor, 17), made.total, 1e-9);
        const QString number = editor->pbInvNomer;
        ASSERT_FALSE(number.isEmpty()) << responder.lastPrompt().toStdString();
        editor.reset();
        EXPECT_NEAR(stored("Total", number), made.total, 1e-9);
        EXPECT_EQ(storedTaxTerms(number), QLatin1String(made.terms));

        const int before = sentCount();
        exportAndCompare(number);
        const QStringList added = requestsSince(before, QStringLiteral("CustomerAdd"));
        ASSERT_EQ(added.size(), 1);
        EXPECT_TRUE(added[0].contains(QStringLiteral("SalesTaxCodeRef{FullName=%1}").arg(QLatin1String(made.sentCode))))
            << added[0].toStdString();
        const QStringList sent = invoiceRequestsSince(before);
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_TRUE(sent[0].contains(QStringLiteral("ItemSalesTaxRef{FullName=Metro}"))) << sent[0].toStdString();
        EXPECT_NEAR(quickBooksTotal(number), made.total, 1e-9);
    }
}

// A rate QuickBooks holds no item of is refused at the save of an invoice
// for a customer made here, saying why, and nothing is stored.
TEST_F(QuickBooksCustomersTest, ARateQuickBooksHasNoItemOfIsRefusedForACustomerMadeHere)
{
    const std::int32_t customer = customerMadeHere(QStringLiteral("Corner Deli"), "Tax");
    const int invoices = count("Invoice");
    auto editor = openNewInvoice();
    EXPECT_TRUE(editor->party()->takeParty(customer));
    addLine(*editor, QStringLiteral("Lamp"));
    editor->chkFields[0]->setChecked(true); // "Calc Tax"
    typeBox(*editor, 15, QStringLiteral("9.5"));
    save(*editor);
    EXPECT_TRUE(responder.lastPrompt().contains(QStringLiteral("no sales tax item of 9.5 %")))
        << responder.lastPrompt().toStdString();
    EXPECT_EQ(count("Invoice"), invoices);
}

// A customer changed on an invoice QuickBooks holds brings his code and
// tax item, as QuickBooks' own invoice window does: Mills Bakery's 3003
// given the exempt Grace Church is untaxed (20.12); Grace Church's 3002
// given Mills Bakery is taxed by Metro, 5.94 + 1.07 of 94.98 (101.99). The
// modification sends the customer with them, and QuickBooks bills the same.
TEST_F(QuickBooksCustomersTest, ACustomerChangedOnAnInvoiceQuickBooksHoldsBringsHisTax)
{
    struct Case
    {
        const char *number;
        const char *customer;
        const char *terms;
        double tax, total;
    };
    const Case cases[] = {
        { "3003", "Grace Church", "County Tax/EXM", 0.00, 20.12 },
        { "3002", "Mills Bakery", "Metro/Tax", 7.01, 101.99 },
    };
    for (const Case &changed : cases) {
        SCOPED_TRACE(changed.number);
        const QString number = QLatin1String(changed.number);
        auto editor = openInvoice(number);
        EXPECT_TRUE(editor->party()->takeParty(customerKey(QLatin1String(changed.customer))));
        save(*editor);
        EXPECT_NEAR(box(*editor, 16), changed.tax, 1e-9);
        EXPECT_NEAR(box(*editor, 17), changed.total, 1e-9);
        editor.reset();
        EXPECT_NEAR(stored("Tax", number), changed.tax, 1e-9);
        EXPECT_NEAR(stored("Total", number), changed.total, 1e-9);
        EXPECT_NEAR(stored("BalanceDue", number), changed.total, 1e-9);
        EXPECT_EQ(storedTaxTerms(number), QLatin1String(changed.terms));

        const int before = sentCount();
        exportAndCompare(number);
        const QStringList sent = invoiceRequestsSince(before);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_TRUE(sent[0].contains(QStringLiteral("CustomerRef{FullName=%1}").arg(QLatin1String(changed.customer))))
            << sent[0].toStdString();
        expectTaxTermsSent(sent[0], QLatin1String(changed.terms));
        EXPECT_NEAR(quickBooksTotal(number), changed.total, 1e-9);
    }
}

// Opened and saved with the same customer chosen again, an invoice
// QuickBooks holds keeps its own tax: nothing is sent.
TEST_F(QuickBooksCustomersTest, TheSameCustomerChosenAgainKeepsAHeldInvoicesTax)
{
    const QString number = QStringLiteral("3003");
    // QuickBooks taxes this invoice by the county, not by its customer's Metro.
    auto editor = openInvoice(number);
    typeBox(*editor, 15, QStringLiteral("8.375"));
    save(*editor);
    editor.reset();
    exportInvoices();
    editor = openInvoice(number);
    EXPECT_TRUE(editor->party()->takeParty(customerKey(QStringLiteral("Mills Bakery"))));
    save(*editor);
    EXPECT_NEAR(box(*editor, 16), 0.85, 1e-9);
    editor.reset();
    EXPECT_EQ(storedTaxTerms(number), QStringLiteral("County Tax/Tax"));
    const int before = sentCount();
    exportInvoices();
    EXPECT_TRUE(invoiceRequestsSince(before).isEmpty()) << invoiceRequestsSince(before).join(u'\n').toStdString();
}

// A new invoice with the editor's defaults (Calc Tax cleared) for a
// customer whose code QuickBooks taxes by and who has no tax item of his own
// (one made here, one QuickBooks holds so) would be taxed by QuickBooks'
// default county tax: its save is refused as a held customer's is, and
// nothing is stored; with Calc Tax ticked and the county's rate it bills
// 39.98 + 3.35 = 43.33 here and in QuickBooks. An exempt customer's invoice
// is billed 39.98 by both.
TEST_F(QuickBooksCustomersTest, ANewInvoiceThatBillsNoTaxIsRefusedWhereQuickBooksWouldTaxIt)
{
    struct Case
    {
        const char *customer;
        const char *madeHereWithCode; // nullptr: QuickBooks holds him
        bool refused;
        double total;
    };
    const Case cases[] = {
        { "Corner Deli", "Tax", true, 43.33 },
        { "Acme Supply", nullptr, true, 43.33 },
        { "Night Shelter", "EXM", false, 39.98 },
    };
    for (const Case &made : cases) {
        SCOPED_TRACE(made.customer);
        const QString name = QLatin1String(made.customer);
        const std::int32_t customer = made.madeHereWithCode ? customerMadeHere(name, made.madeHereWithCode) : customerKey(name);
        const int invoices = count("Invoice");
        auto editor = openNewInvoice();
        EXPECT_TRUE(editor->party()->takeParty(customer));
        const int lamp = addLine(*editor, QStringLiteral("Lamp"));
        EXPECT_TRUE(type(*editor, lamp, "Quantity", QStringLiteral("2")));
        EXPECT_FALSE(editor->chkFields[0]->isChecked()) << "the editor's default";
        EXPECT_NEAR(box(*editor, 17), 39.98, 1e-9);
        const qsizetype asked = responder.messages().size();
        save(*editor);
        if (made.refused) {
            EXPECT_EQ(responder.lastPrompt(),
                QStringLiteral("This invoice is exchanged with QuickBooks. QuickBooks taxes its taxable lines by "
                               "its customer's sales tax code, and it bills no tax on them. Tick Calc Tax, so that "
                               "the invoice bills the tax QuickBooks bills, or make those lines not taxable."));
            EXPECT_EQ(count("Invoice"), invoices);
            editor->chkFields[0]->setChecked(true); // "Calc Tax"
            typeBox(*editor, 15, QStringLiteral("8.375"));
            save(*editor);
        } else {
            EXPECT_EQ(responder.messages().size(), asked) << responder.lastPrompt().toStdString();
        }
        const QString number = editor->pbInvNomer;
        ASSERT_EQ(count("Invoice"), invoices + 1) << responder.lastPrompt().toStdString();
        EXPECT_NEAR(box(*editor, 17), made.total, 1e-9);
        editor.reset();
        EXPECT_NEAR(stored("Total", number), made.total, 1e-9);
        exportAndCompare(number);
        EXPECT_NEAR(quickBooksTotal(number), made.total, 1e-9);
    }
}

} // namespace
