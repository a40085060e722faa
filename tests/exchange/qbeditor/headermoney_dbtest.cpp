// An invoice QuickBooks holds or will hold bills here what QuickBooks bills,
// its header's money too: the shipping and the discount typed in the
// header go to QuickBooks as lines of its items (the starter company's
// other charge Delivery and discount Spring Discount), a second tax and a
// tax typed over the computed one are refused at the save with a sentence
// saying why, and nothing is stored. Driven through the invoice editor's
// own boxes and Save; the test peer bills as QuickBooks does.
#include "qbeditorfixture.h"

#include "support/balancewatch.h"

#include <QCheckBox>
#include <functional>

using namespace tiz;

namespace {

// A taxable lamp, an untaxed bolt priced in tenths of a cent, the county's
// 8.375 %; Harbor Cafe is taxable and taxed by the county.
const QString kHeaderMoneyCompany = test::qbrecords::kCountyTax
    + test::qbrecords::kHarborCafe
    + test::qbrecords::lamp("19.99")
    + test::qbrecords::kUntaxedBolt
    + QStringLiteral(
    // As QuickBooks holds it: 79.96 taxable and 23.33 not, 103.29; 8.375 %
    // of 79.96 is 6.6967: 6.70; 109.99 in all.
    "<InvoiceRet><TxnID>900-1</TxnID><EditSequence>5900</EditSequence>"
    "<CustomerRef><ListID>10012-1</ListID><FullName>Harbor Cafe</FullName></CustomerRef>"
    "<TxnDate>2006-04-01</TxnDate><RefNumber>3001</RefNumber><IsPending>false</IsPending><Subtotal>103.29</Subtotal>"
    "<ItemSalesTaxRef><ListID>60033-1</ListID><FullName>County Tax</FullName></ItemSalesTaxRef>"
    "<SalesTaxPercentage>8.375</SalesTaxPercentage><SalesTaxTotal>6.70</SalesTaxTotal>"
    "<CustomerSalesTaxCodeRef><ListID>F3000-1</ListID><FullName>Tax</FullName></CustomerSalesTaxCodeRef>"
    "<InvoiceLineRet><TxnLineID>901-1</TxnLineID><ItemRef><ListID>60001-1</ListID><FullName>Lamp</FullName></ItemRef>"
    "<Quantity>4</Quantity><Rate>19.99</Rate><Amount>79.96</Amount>"
    "<SalesTaxCodeRef><FullName>Tax</FullName></SalesTaxCodeRef></InvoiceLineRet>"
    "<InvoiceLineRet><TxnLineID>902-1</TxnLineID><ItemRef><ListID>60002-1</ListID><FullName>Bolt</FullName></ItemRef>"
    "<Quantity>7</Quantity><Rate>3.333</Rate><Amount>23.33</Amount>"
    "<SalesTaxCodeRef><FullName>Non</FullName></SalesTaxCodeRef></InvoiceLineRet></InvoiceRet>");

constexpr int kDiscountPercentBox = 11;
constexpr int kShippingBox = 14;
constexpr int kTaxBox = 16;
constexpr int kTotalBox = 17;
constexpr int kSecondRateBox = 24;
constexpr int kCalcTax = 0;
constexpr int kTaxShipping = 1;
constexpr int kCalcTax2 = 5;

using Edit = std::function<void(documents::DocumentEditor &)>;

class HeaderMoneyTest : public test::QbEditorFixture
{
protected:
    void SetUp() override
    {
        QbEditorFixture::SetUp();
        if (HasFatalFailure())
            return;
        loadCompany();
    }
    void loadCompany()
    {
        loadCompanyWithCustomers(test::QbPeerCompany::starterRecords() + kHeaderMoneyCompany);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(count("Invoice WHERE InvNomer = '3001'"), 1);
    }
    // QuickBooks' company read in afresh, its invoice opened and edited.
    std::unique_ptr<documents::DocumentEditor> editedAfresh(const QString &number, const Edit &edit)
    {
        loadCompany();
        auto editor = openInvoice(number);
        edit(*editor);
        return editor;
    }
    // Sent once, QuickBooks bills what is stored here; sent again, nothing goes.
    void exportAndCompare(const QString &number, double total)
    {
        int before = sentCount();
        exportInvoices();
        EXPECT_EQ(invoiceRequestsSince(before).size(), 1);
        EXPECT_NEAR(quickBooksTotal(number), total, 1e-9);
        EXPECT_NEAR(fieldOf(heldByNumber(number), "SalesTaxTotal").toDouble(), stored("Tax", number), 1e-9);
        before = sentCount();
        exportInvoices();
        EXPECT_TRUE(invoiceRequestsSince(before).isEmpty()) << invoiceRequestsSince(before).join(u'\n').toStdString();
        importInvoices();
        EXPECT_NEAR(stored("Total", number), total, 1e-9);
        EXPECT_NEAR(box(*openInvoice(number), kTotalBox), total, 1e-9);
    }
};

// The shipping and the discount typed in the header of QuickBooks' invoice:
// the total shown before the save stays, stored and owed, the header's
// money now stands in lines of QuickBooks' items, and QuickBooks bills the
// same to the cent.
TEST_F(HeaderMoneyTest, ShippingAndDiscountGoAsLinesOfQuickBooksItems)
{
    struct Case
    {
        const char *what;
        Edit edit;
        double total; // worked out by hand
        QStringList lines; // code, taxed, cents
    };
    const QStringList held { "Lamp Y 7996", "Bolt N 2333" };
    const Case cases[] = {
        { "shipping 10.00 untaxed: 103.29 + 10.00 + 6.70",
            [](documents::DocumentEditor &editor) { typeBox(editor, kShippingBox, QStringLiteral("10")); }, 119.99,
            held + QStringList { "Delivery N 1000" } },
        { "shipping 10.00 taxed: 103.29 + 10.00 + 8.375 % of 89.96 = 7.53",
            [](documents::DocumentEditor &editor) {
                editor.chkFields[kTaxShipping]->click();
                typeBox(editor, kShippingBox, QStringLiteral("10"));
            },
            120.82, held + QStringList { "Delivery Y 1000" } },
        { "5 % off 103.29 is 5.16, 3.99 of it off the taxed 79.96: 98.13 + 8.375 % of 75.97 = 6.36",
            [](documents::DocumentEditor &editor) { typeBox(editor, kDiscountPercentBox, QStringLiteral("5")); },
            104.49, held + QStringList { "Spring Discount Y -399", "Spring Discount N -117" } },
    };
    for (const Case &change : cases) {
        SCOPED_TRACE(change.what);
        const QString number = QStringLiteral("3001");
        auto editor = editedAfresh(number, change.edit);
        EXPECT_NEAR(box(*editor, kTotalBox), change.total, 1e-9);
        save(*editor);
        EXPECT_NEAR(box(*editor, kTotalBox), change.total, 1e-9);
        EXPECT_NEAR(box(*editor, kShippingBox), 0, 1e-9);
        editor.reset();
        EXPECT_EQ(storedLines(number), change.lines);
        EXPECT_NEAR(stored("Total", number), change.total, 1e-9);
        EXPECT_NEAR(stored("BalanceDue", number), change.total, 1e-9);
        for (const char *header : { "Shipping", "Discount", "DiscountProc" })
            EXPECT_EQ(stored(header, number), 0) << header;
        exportAndCompare(number, change.total);
    }
}

// A new invoice for QuickBooks' customer: the shipping goes with the add.
TEST_F(HeaderMoneyTest, ANewInvoicesShippingGoesWithItsAdd)
{
    auto editor = openNewInvoiceFor(QStringLiteral("Harbor Cafe"));
    addLine(*editor, QStringLiteral("Lamp"));
    typeBox(*editor, kShippingBox, QStringLiteral("10"));
    // 19.99 + 10.00 + 8.375 % of 19.99 = 1.67
    EXPECT_NEAR(box(*editor, kTotalBox), 31.66, 1e-9);
    save(*editor);
    const QString number = editor->pbInvNomer;
    editor.reset();
    EXPECT_EQ(storedLines(number), QStringList({ "Lamp Y 1999", "Delivery N 1000" }));
    EXPECT_NEAR(stored("Total", number), 31.66, 1e-9);
    exportAndCompare(number, 31.66);
}

// What QuickBooks has no way to hold is refused at the save, saying why:
// nothing is stored, and the export sends nothing.
TEST_F(HeaderMoneyTest, WhatQuickBooksCannotHoldIsRefusedAtTheSave)
{
    struct Case
    {
        const char *what;
        Edit edit;
        const char *reason;
    };
    const Case cases[] = {
        { "a second tax of 2 %",
            [](documents::DocumentEditor &editor) {
                editor.chkFields[kCalcTax2]->click();
                typeBox(editor, kSecondRateBox, QStringLiteral("2"));
            },
            "keeps no second tax" },
        { "a tax of 5.00 typed over the computed one",
            [](documents::DocumentEditor &editor) {
                editor.chkFields[kCalcTax]->click();
                typeBox(editor, kTaxBox, QStringLiteral("5"));
            },
            "keeps no tax typed over it" },
        { "calc tax cleared, then a lamp more: the tax stays 6.70 where QuickBooks taxes 99.95",
            [](documents::DocumentEditor &editor) {
                editor.chkFields[kCalcTax]->click();
                ASSERT_TRUE(type(editor, 0, "Quantity", QStringLiteral("5")));
            },
            "keeps no tax typed over it" },
    };
    for (const Case &change : cases) {
        SCOPED_TRACE(change.what);
        const QString number = QStringLiteral("3001");
        auto editor = editedAfresh(number, change.edit);
        const qsizetype asked = responder.messages().size();
        save(*editor);
        ASSERT_EQ(responder.messages().size(), asked + 1);
        EXPECT_TRUE(responder.lastPrompt().contains(QLatin1String(change.reason))) << responder.lastPrompt().toStdString();
        editor.reset();
        EXPECT_NEAR(stored("Total", number), 109.99, 1e-9);
        EXPECT_EQ(stored("Tax2", number), 0);
        EXPECT_EQ(storedLines(number), QStringList({ "Lamp Y 7996", "Bolt N 2333" }));
        const int before = sentCount();
        exportInvoices();
        EXPECT_TRUE(invoiceRequestsSince(before).isEmpty()) << invoiceRequestsSince(before).join(u'\n').toStdString();
    }
}

// An invoice stored carrying shipping in its header (before the save moved
// it, or on another road) is named in the export's report and not sent
// without it; opened and saved, its shipping goes as a line.
TEST_F(HeaderMoneyTest, AStoredInvoiceCarryingHeaderMoneyIsNamedNotSentWithoutIt)
{
    const QString number = QStringLiteral("3001");
    {
        test::FixtureWrites fixture;
        run("UPDATE Invoice SET Shipping = 10, Total = 119.99, BalanceDue = 119.99 WHERE InvNomer = '3001'");
    }
    const int before = sentCount();
    const QString report = exportInvoices();
    EXPECT_TRUE(invoiceRequestsSince(before).isEmpty()) << invoiceRequestsSince(before).join(u'\n').toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("The invoice 3001 was not sent: it bills shipping in its header")))
        << report.toStdString();

    auto editor = openInvoice(number);
    EXPECT_NEAR(box(*editor, kTotalBox), 119.99, 1e-9);
    save(*editor);
    editor.reset();
    EXPECT_EQ(storedLines(number), QStringList({ "Lamp Y 7996", "Bolt N 2333", "Delivery N 1000" }));
    exportAndCompare(number, 119.99);
}

// An invoice QuickBooks will not hold keeps its header's money as typed. In a
// company that exchanges with QuickBooks every customer's invoice goes there
// (a new customer takes the code QuickBooks will hold him by): here the
// company holds none of QuickBooks' codes and tax items.
TEST_F(HeaderMoneyTest, AnInvoiceNotExchangedKeepsItsHeaderMoney)
{
    run("UPDATE SalesTaxCode SET ListID = NULL");
    run("UPDATE Product SET ListID = NULL");
    run("INSERT INTO Customer (CustomNomer, FullName, CompanyName) VALUES ('LOCAL1', 'Corner Shop', 'Corner Shop')");
    auto editor = openNewInvoiceFor(QStringLiteral("Corner Shop"));
    addLine(*editor, QStringLiteral("Lamp"));
    typeBox(*editor, kShippingBox, QStringLiteral("10"));
    editor->chkFields[kCalcTax2]->click();
    typeBox(*editor, kSecondRateBox, QStringLiteral("2"));
    save(*editor);
    const QString number = editor->pbInvNomer;
    editor.reset();
    EXPECT_EQ(storedLines(number), QStringList({ "Lamp Y 1999" }));
    EXPECT_NEAR(stored("Shipping", number), 10, 1e-9);
    EXPECT_NEAR(stored("Tax2", number), 0.40, 1e-9);
}

} // namespace
