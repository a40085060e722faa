// An invoice QuickBooks holds or will hold bills here what QuickBooks bills,
// its header's money too: the shipping and the discount typed in the
// header go to QuickBooks as lines of the items the user chose for them
// the first time, among QuickBooks' active ones, kept for the company (the
// starter company's other charge Delivery and discount Spring Discount),
// printed as "Shipping" and "Discount 5 %"; the shipping box then shows the
// shipping line and changes it. A second tax and a tax typed over the
// computed one are refused at the save with a sentence saying why, and
// nothing is stored. Driven through the invoice editor's own boxes and
// Save; the test peer bills as QuickBooks does.
#include "qbeditorfixture.h"

#include "admin/company.h"
#include "db/upgrade/columnupdater.h"
#include "documents/sales/invoicepaste.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "support/balancewatch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <functional>

using namespace tiz;

namespace {

// Beside the starter company's Delivery and Spring Discount: another other
// charge and another discount item, and one of each QuickBooks marks
// inactive.
const QString kMoreHeaderItems = QStringLiteral(
    "<ItemOtherChargeRet><ListID>60050-1</ListID><EditSequence>4250</EditSequence><Name>Bottle deposit</Name>"
    "<FullName>Bottle deposit</FullName><IsActive>true</IsActive>"
    "<SalesOrPurchase><Desc>Deposit on bottles</Desc><Price>0.10</Price></SalesOrPurchase></ItemOtherChargeRet>"
    "<ItemOtherChargeRet><ListID>60051-1</ListID><EditSequence>4251</EditSequence><Name>Freight</Name>"
    "<FullName>Freight</FullName><IsActive>false</IsActive>"
    "<SalesOrPurchase><Desc>Old freight</Desc><Price>0.00</Price></SalesOrPurchase></ItemOtherChargeRet>"
    "<ItemDiscountRet><ListID>60052-1</ListID><EditSequence>4252</EditSequence><Name>Ten percent off</Name>"
    "<FullName>Ten percent off</FullName><IsActive>true</IsActive><ItemDesc>Ten percent off</ItemDesc>"
    "<DiscountRatePercent>10.0</DiscountRatePercent></ItemDiscountRet>"
    "<ItemDiscountRet><ListID>60053-1</ListID><EditSequence>4253</EditSequence><Name>Old promo</Name>"
    "<FullName>Old promo</FullName><IsActive>false</IsActive><ItemDesc>Old promotion</ItemDesc>"
    "<DiscountRatePercent>15.0</DiscountRatePercent></ItemDiscountRet>");

// An item the shop sells that may also be chosen to carry shipping, and
// QuickBooks' invoice 3007 refunding a deposit by it: a lamp (19.99, taxed)
// and 1.10 back, 18.89 + 8.375 % of 19.99 (1.67) = 20.56.
const QString kDepositItemAndRefund = QStringLiteral(
    "<ItemOtherChargeRet><ListID>60050-1</ListID><EditSequence>4250</EditSequence><Name>Bottle deposit</Name>"
    "<FullName>Bottle deposit</FullName><IsActive>true</IsActive>"
    "<SalesTaxCodeRef><ListID>F4000-1</ListID><FullName>Non</FullName></SalesTaxCodeRef>"
    "<SalesOrPurchase><Desc>Deposit on bottles</Desc><Price>0.125</Price></SalesOrPurchase></ItemOtherChargeRet>"
    "<InvoiceRet><TxnID>907-1</TxnID><EditSequence>5907</EditSequence>"
    "<CustomerRef><ListID>10012-1</ListID><FullName>Harbor Cafe</FullName></CustomerRef>"
    "<TxnDate>2006-04-07</TxnDate><RefNumber>3007</RefNumber><IsPending>false</IsPending><Subtotal>18.89</Subtotal>"
    "<ItemSalesTaxRef><ListID>60033-1</ListID><FullName>County Tax</FullName></ItemSalesTaxRef>"
    "<SalesTaxPercentage>8.375</SalesTaxPercentage><SalesTaxTotal>1.67</SalesTaxTotal>"
    "<CustomerSalesTaxCodeRef><ListID>F3000-1</ListID><FullName>Tax</FullName></CustomerSalesTaxCodeRef>"
    "<InvoiceLineRet><TxnLineID>971-1</TxnLineID><ItemRef><ListID>60001-1</ListID><FullName>Lamp</FullName></ItemRef>"
    "<Quantity>1</Quantity><Rate>19.99</Rate><Amount>19.99</Amount>"
    "<SalesTaxCodeRef><FullName>Tax</FullName></SalesTaxCodeRef></InvoiceLineRet>"
    "<InvoiceLineRet><TxnLineID>972-1</TxnLineID><ItemRef><ListID>60050-1</ListID><FullName>Bottle deposit</FullName>"
    "</ItemRef><Desc>Deposit refund</Desc><Quantity>1</Quantity><Rate>-1.10</Rate><Amount>-1.10</Amount>"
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
    void loadCompany(const QString &more = {})
    {
        loadCompanyWithCustomers(test::QbPeerCompany::starterRecords() + test::qbrecords::kHarborCafeInvoice3001 + more);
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
    // The invoice opened, shipping typed and saved: it goes as a line of the
    // first item offered (the first shipping asks which).
    std::unique_ptr<documents::DocumentEditor> savedWithShipping(const QString &number, const QString &amount)
    {
        auto editor = openInvoice(number);
        typeBox(*editor, kShippingBox, amount);
        responder.answerInput(QStringLiteral("1"));
        save(*editor);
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
    // The item a choice's prompt lists under `number`, by its name.
    static QString listedAs(const QString &prompt, int number)
    {
        const QString mark = QStringLiteral("%1  ").arg(number);
        for (const QString &line : prompt.split(u'\n'))
            if (line.startsWith(mark))
                return line.mid(mark.size()).section(u':', 0, 0);
        return {};
    }
    // QuickBooks' lines of the invoice as "item: description".
    QStringList quickBooksLines(const QString &number)
    {
        QStringList lines;
        const QDomElement held = heldByNumber(number);
        for (QDomElement line = held.firstChildElement(QStringLiteral("InvoiceLineRet")); !line.isNull();
             line = line.nextSiblingElement(QStringLiteral("InvoiceLineRet")))
            lines << fieldOf(line.firstChildElement(QStringLiteral("ItemRef")), "FullName") + QStringLiteral(": ")
                    + fieldOf(line, "Desc");
        return lines;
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
        double shippingShown; // by the box after the save: the shipping line's
        bool asked; // the first shipping or discount: which item carries it
    };
    const QStringList held { "Lamp Y 7996", "Bolt N 2333" };
    const Case cases[] = {
        { "shipping 10.00 untaxed: 103.29 + 10.00 + 6.70",
            [](documents::DocumentEditor &editor) { typeBox(editor, kShippingBox, QStringLiteral("10")); }, 119.99,
            held + QStringList { "Delivery N 1000" }, 10, true },
        { "shipping 10.00 taxed: 103.29 + 10.00 + 8.375 % of 89.96 = 7.53",
            [](documents::DocumentEditor &editor) {
                editor.chkFields[kTaxShipping]->click();
                typeBox(editor, kShippingBox, QStringLiteral("10"));
            },
            120.82, held + QStringList { "Delivery Y 1000" }, 10, false },
        { "5 % off 103.29 is 5.16, 3.99 of it off the taxed 79.96: 98.13 + 8.375 % of 75.97 = 6.36",
            [](documents::DocumentEditor &editor) { typeBox(editor, kDiscountPercentBox, QStringLiteral("5")); },
            104.49, held + QStringList { "Spring Discount Y -399", "Spring Discount N -117" }, 0, true },
    };
    for (const Case &change : cases) {
        SCOPED_TRACE(change.what);
        const QString number = QStringLiteral("3001");
        auto editor = editedAfresh(number, change.edit);
        EXPECT_NEAR(box(*editor, kTotalBox), change.total, 1e-9);
        const qsizetype asked = responder.inputs().size();
        if (change.asked)
            responder.answerInput(QStringLiteral("1"));
        save(*editor);
        EXPECT_EQ(responder.inputs().size(), asked + (change.asked ? 1 : 0));
        EXPECT_NEAR(box(*editor, kTotalBox), change.total, 1e-9);
        EXPECT_NEAR(box(*editor, kShippingBox), change.shippingShown, 1e-9);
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
    responder.answerInput(QStringLiteral("1"));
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
    responder.answerInput(QStringLiteral("1"));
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

// The first shipping and the first header discount ask which of
// QuickBooks' active items carries each, listed by name and description,
// the inactive ones left out, even where QuickBooks holds one; the choice is
// kept for the company, so that another clerk's invoice takes it without a
// question, and the lines print as the user knows them.
TEST_F(HeaderMoneyTest, TheFirstHeaderMoneyAsksWhichActiveItemCarriesItOnceForTheCompany)
{
    loadCompany(kMoreHeaderItems);
    const QString number = QStringLiteral("3001");
    auto editor = openInvoice(number);
    typeBox(*editor, kDiscountPercentBox, QStringLiteral("5"));
    typeBox(*editor, kShippingBox, QStringLiteral("10"));
    // 104.49 as above, and 10.00 of untaxed shipping.
    EXPECT_NEAR(box(*editor, kTotalBox), 114.49, 1e-9);
    const qsizetype asked = responder.inputs().size();
    responder.answerInput(QStringLiteral("2"));
    responder.answerInput(QStringLiteral("2"));
    save(*editor);
    ASSERT_EQ(responder.inputs().size(), asked + 2);
    const QString discountPrompt = responder.inputs()[asked].prompt;
    const QString shippingPrompt = responder.inputs()[asked + 1].prompt;
    for (const char *listed : { "Spring Discount: Spring sale", "Ten percent off: Ten percent off" })
        EXPECT_TRUE(discountPrompt.contains(QLatin1String(listed))) << discountPrompt.toStdString();
    for (const char *listed : { "Delivery: Delivery charge", "Bottle deposit: Deposit on bottles" })
        EXPECT_TRUE(shippingPrompt.contains(QLatin1String(listed))) << shippingPrompt.toStdString();
    EXPECT_FALSE(discountPrompt.contains(QStringLiteral("Old promo"))) << discountPrompt.toStdString();
    EXPECT_FALSE(shippingPrompt.contains(QStringLiteral("Freight"))) << shippingPrompt.toStdString();
    const QString discountItem = listedAs(discountPrompt, 2);
    const QString shippingItem = listedAs(shippingPrompt, 2);
    ASSERT_FALSE(discountItem.isEmpty());
    ASSERT_FALSE(shippingItem.isEmpty());
    EXPECT_NEAR(box(*editor, kTotalBox), 114.49, 1e-9);
    editor.reset();

    EXPECT_EQ(storedLines(number),
        QStringList({ "Lamp Y 7996", "Bolt N 2333", discountItem + " Y -399", discountItem + " N -117",
            shippingItem + " N 1000" }));
    EXPECT_EQ(storedDescriptions(number).mid(2),
        QStringList({ "Discount 5 % on taxable items", "Discount 5 % on non-taxable items", "Shipping" }));
    EXPECT_NEAR(stored("Total", number), 114.49, 1e-9);
    exportAndCompare(number, 114.49);
    EXPECT_EQ(quickBooksLines(number).mid(2),
        QStringList({ discountItem + ": Discount 5 % on taxable items",
            discountItem + ": Discount 5 % on non-taxable items", shippingItem + ": Shipping" }));

    // Another clerk, on a connection of her own, bills shipping: the
    // company's choice is taken without a question.
    std::unique_ptr<db::Connection> otherClerk = database.openAnother();
    ASSERT_TRUE(otherClerk && otherClerk->isOpen());
    {
        documents::DocumentEditor other(*otherClerk);
        other.pbRegim = QStringLiteral("Invoice");
        other.pbNew = true;
        ASSERT_TRUE(other.Form_Load()) << responder.lastPrompt().toStdString();
        ASSERT_TRUE(other.party()->takeParty(customerKey(QStringLiteral("Harbor Cafe"))));
        addLine(other, QStringLiteral("Lamp"));
        typeBox(other, kShippingBox, QStringLiteral("4"));
        const qsizetype before = responder.inputs().size();
        save(other);
        EXPECT_EQ(responder.inputs().size(), before);
        ASSERT_FALSE(other.pbNew) << responder.lastPrompt().toStdString();
        EXPECT_EQ(storedLines(other.pbInvNomer), QStringList({ "Lamp Y 1999", shippingItem + " N 400" }));
        EXPECT_EQ(storedDescriptions(other.pbInvNomer).last(), QStringLiteral("Shipping"));
    }
}

// An item QuickBooks marks inactive is neither taken nor offered: the
// choice kept names an item made inactive since, so the next shipping asks
// again among the active ones; QuickBooks refuses a line of an inactive
// item, and the export says so.
TEST_F(HeaderMoneyTest, AnItemMadeInactiveInQuickBooksIsNeitherTakenNorOffered)
{
    loadCompany(kMoreHeaderItems);
    auto first = openNewInvoiceFor(QStringLiteral("Harbor Cafe"));
    addLine(*first, QStringLiteral("Lamp"));
    typeBox(*first, kShippingBox, QStringLiteral("10"));
    responder.answerInput(QStringLiteral("2"));
    save(*first);
    const QString chosen = listedAs(responder.inputs().last().prompt, 2);
    const QString firstNumber = first->pbInvNomer;
    first.reset();
    ASSERT_FALSE(chosen.isEmpty());
    EXPECT_EQ(storedLines(firstNumber), QStringList({ "Lamp Y 1999", chosen + " N 1000" }));

    // Made inactive in QuickBooks before the invoice went there, and read in.
    for (QDomElement item : peer.company().records(QStringLiteral("ItemOtherChargeRet")))
        if (fieldOf(item, "Name") == chosen)
            test::QbPeerCompany::setField(item, QStringLiteral("IsActive"), QStringLiteral("false"));
    importInvoices();
    const int before = sentCount();
    const qsizetype told = responder.messages().size();
    const QString report = exportInvoices();
    QStringList said;
    for (qsizetype i = told; i < responder.messages().size(); ++i)
        said << responder.messages()[i].prompt;
    EXPECT_TRUE(said.join(u'\n').contains(QStringLiteral("The item is inactive"))) << said.join(u'\n').toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Invoice # %1 - Harbor Cafe error").arg(firstNumber))) << report.toStdString();
    EXPECT_TRUE(heldByNumber(firstNumber).isNull());
    EXPECT_EQ(invoiceRequestsSince(before).size(), 1);

    auto second = openNewInvoiceFor(QStringLiteral("Harbor Cafe"));
    addLine(*second, QStringLiteral("Lamp"));
    typeBox(*second, kShippingBox, QStringLiteral("5"));
    const qsizetype asked = responder.inputs().size();
    responder.answerInput(QStringLiteral("1"));
    save(*second);
    ASSERT_EQ(responder.inputs().size(), asked + 1);
    const QString prompt = responder.inputs().last().prompt;
    EXPECT_FALSE(prompt.contains(chosen)) << prompt.toStdString();
    EXPECT_FALSE(prompt.contains(QStringLiteral("Freight"))) << prompt.toStdString();
    const QString taken = listedAs(prompt, 1);
    EXPECT_EQ(storedLines(second->pbInvNomer), QStringList({ "Lamp Y 1999", taken + " N 500" }));
}

// After the save the shipping box shows what the invoice's shipping line
// carries; a correction typed there changes that line, never adds a second,
// and a change of the line shows in the box.
TEST_F(HeaderMoneyTest, TheShippingBoxShowsItsLineAndAChangeThereChangesThatLine)
{
    const QString number = QStringLiteral("3001");
    auto editor = savedWithShipping(number, QStringLiteral("10"));
    EXPECT_NEAR(box(*editor, kShippingBox), 10, 1e-9);
    EXPECT_NEAR(box(*editor, kTotalBox), 119.99, 1e-9);

    // 103.29 + 5.00 + 6.70
    typeBox(*editor, kShippingBox, QStringLiteral("5"));
    EXPECT_NEAR(box(*editor, kTotalBox), 114.99, 1e-9);
    save(*editor);
    EXPECT_NEAR(box(*editor, kShippingBox), 5, 1e-9);
    EXPECT_NEAR(box(*editor, kTotalBox), 114.99, 1e-9);
    editor.reset();
    EXPECT_EQ(storedLines(number), QStringList({ "Lamp Y 7996", "Bolt N 2333", "Delivery N 500" }));
    EXPECT_EQ(stored("Shipping", number), 0);
    EXPECT_NEAR(stored("Total", number), 114.99, 1e-9);
    exportAndCompare(number, 114.99);

    // Opened again it shows the line's shipping and changes nothing; the
    // line's amount typed in the grid shows in the box.
    editor = openInvoice(number);
    EXPECT_NEAR(box(*editor, kShippingBox), 5, 1e-9);
    EXPECT_NEAR(box(*editor, kTotalBox), 114.99, 1e-9);
    EXPECT_FALSE(editor->cmdUpdate->isEnabled());
    ASSERT_TRUE(type(*editor, 2, "UnitPrice", QStringLiteral("7")));
    EXPECT_NEAR(box(*editor, kShippingBox), 7, 1e-9);
    EXPECT_NEAR(box(*editor, kTotalBox), 116.99, 1e-9);
    save(*editor);
    editor.reset();
    EXPECT_EQ(storedLines(number), QStringList({ "Lamp Y 7996", "Bolt N 2333", "Delivery N 700" }));
    EXPECT_NEAR(stored("Total", number), 116.99, 1e-9);
}

// The item carrying shipping is changed in Our Company, where the
// company's QuickBooks settings are: the next shipping goes as the new one
// without a question. It is an item the shop also sells, and a line of it
// the user typed (24 bottles at 0.125), or QuickBooks' own refund line of
// it, stays the user's line: the shipping box neither shows it nor
// changes it, and an invoice opened and saved unchanged stays as it was.
// Only the line the box made is the shipping line, here, after the export,
// and after QuickBooks' invoice is read in again.
TEST_F(HeaderMoneyTest, OnlyTheLineTheShippingBoxMadeIsTheShippingLine)
{
    loadCompany(kDepositItemAndRefund);
    savedWithShipping(QStringLiteral("3001"), QStringLiteral("10"));
    EXPECT_EQ(storedLines(QStringLiteral("3001")).last(), QStringLiteral("Delivery N 1000"));
    exportInvoices();
    {
        Company settings(db());
        ASSERT_TRUE(settings.load());
        EXPECT_TRUE(settings.cboQbShippingItem->currentText().startsWith(QStringLiteral("Delivery")))
            << settings.cboQbShippingItem->currentText().toStdString();
        EXPECT_EQ(settings.cboQbDiscountItem->currentIndex(), 0) << "none chosen yet";
        const int deposit = settings.cboQbShippingItem->findText(QStringLiteral("Bottle deposit: Deposit on bottles"));
        ASSERT_GT(deposit, 0);
        settings.cboQbShippingItem->setCurrentIndex(deposit);
        settings.cmdSave_Click();
    }
    EXPECT_EQ(scalar("SELECT QbShippingItem FROM Company").toText(), QStringLiteral("60050-1"));
    EXPECT_EQ(scalar("SELECT QbDiscountItem FROM Company").toText(), QString()) << "a list not changed is not written";

    // QuickBooks' own invoice with its deposit refund: nothing is shipping.
    const QString refund = QStringLiteral("3007");
    auto editor = openInvoice(refund);
    EXPECT_NEAR(box(*editor, kShippingBox), 0, 1e-9);
    EXPECT_NEAR(box(*editor, kTotalBox), 20.56, 1e-9);
    save(*editor);
    editor.reset();
    EXPECT_EQ(storedLines(refund), QStringList({ "Lamp Y 1999", "Bottle deposit N -110" }));
    EXPECT_EQ(storedDescriptions(refund).last(), QStringLiteral("Deposit refund"));
    EXPECT_NEAR(stored("Total", refund), 20.56, 1e-9);

    // A new invoice selling bottles, then shipping typed.
    editor = openNewInvoiceFor(QStringLiteral("Harbor Cafe"));
    const int bottles = addLine(*editor, QStringLiteral("Bottle deposit"));
    ASSERT_TRUE(type(*editor, bottles, "Quantity", QStringLiteral("24")));
    ASSERT_TRUE(type(*editor, bottles, "UnitPrice", QStringLiteral("0.125")));
    EXPECT_NEAR(box(*editor, kShippingBox), 0, 1e-9) << "the bottles are no shipping";
    EXPECT_NEAR(box(*editor, kTotalBox), 3.00, 1e-9);
    typeBox(*editor, kShippingBox, QStringLiteral("5"));
    EXPECT_NEAR(box(*editor, kTotalBox), 8.00, 1e-9);
    const qsizetype asked = responder.inputs().size();
    save(*editor);
    EXPECT_EQ(responder.inputs().size(), asked) << "the item chosen in Our Company";
    EXPECT_NEAR(box(*editor, kShippingBox), 5, 1e-9);
    EXPECT_NEAR(box(*editor, kTotalBox), 8.00, 1e-9);
    const QString number = editor->pbInvNomer;
    editor.reset();
    EXPECT_EQ(storedLines(number), QStringList({ "Bottle deposit N 300", "Bottle deposit N 500" }));
    EXPECT_EQ(storedDescriptions(number).last(), QStringLiteral("Shipping"));
    exportAndCompare(number, 8.00);
    EXPECT_TRUE(quickBooksLines(refund) == QStringList({ "Lamp: ", "Bottle deposit: Deposit refund" }))
        << quickBooksLines(refund).join(u'|').toStdString();
    EXPECT_NEAR(quickBooksTotal(refund), 20.56, 1e-9);

    // Read in again from QuickBooks, the box still edits its own line only.
    editor = openInvoice(number);
    EXPECT_NEAR(box(*editor, kShippingBox), 5, 1e-9);
    typeBox(*editor, kShippingBox, QStringLiteral("6"));
    EXPECT_NEAR(box(*editor, kTotalBox), 9.00, 1e-9);
    save(*editor);
    editor.reset();
    EXPECT_EQ(storedLines(number), QStringList({ "Bottle deposit N 300", "Bottle deposit N 600" }));
    exportAndCompare(number, 9.00);
}

// The shipping line stays taxed as it is when an amount is typed into the
// box (here the line was taxed in its Tax cell), and "Tax shipping" shows
// the line's tax: it follows the cell, and an invoice stored with the
// opposite switch opens showing the line's, changing nothing; clearing or
// ticking "Tax shipping" taxes the line at once, so that the boxes show
// what the save will store.
TEST_F(HeaderMoneyTest, TheShippingLineKeepsItsTaxAndTaxShippingChangesItAtOnce)
{
    const QString number = QStringLiteral("3001");
    auto editor = savedWithShipping(number, QStringLiteral("10"));
    ASSERT_EQ(editor->rsD.recordCount(), 3);
    EXPECT_FALSE(editor->chkFields[kTaxShipping]->isChecked());
    // Taxed in its cell: 103.29 + 10.00 + 8.375 % of 89.96 (7.53).
    ASSERT_TRUE(type(*editor, 2, "Taxable", QStringLiteral("Y")));
    EXPECT_NEAR(box(*editor, kTotalBox), 120.82, 1e-9);
    EXPECT_TRUE(editor->chkFields[kTaxShipping]->isChecked()) << "the line's tax";
    // 5.00 typed: 103.29 + 5.00 + 8.375 % of 84.96 (7.12).
    typeBox(*editor, kShippingBox, QStringLiteral("5"));
    EXPECT_NEAR(box(*editor, kTotalBox), 115.41, 1e-9);
    save(*editor);
    EXPECT_NEAR(box(*editor, kTotalBox), 115.41, 1e-9);
    EXPECT_TRUE(editor->chkFields[kTaxShipping]->isChecked());
    editor.reset();
    EXPECT_EQ(storedLines(number), QStringList({ "Lamp Y 7996", "Bolt N 2333", "Delivery Y 500" }));
    EXPECT_NEAR(stored("Total", number), 115.41, 1e-9);
    EXPECT_NE(stored("TaxShipping", number), 0) << "stored as shown";
    exportAndCompare(number, 115.41);

    // An invoice an earlier build stored with the switch cleared beside its
    // taxed line opens showing the line's tax and is left as stored.
    run("UPDATE Invoice SET TaxShipping = 0 WHERE InvNomer = '3001'");
    editor = openInvoice(number);
    EXPECT_TRUE(editor->chkFields[kTaxShipping]->isChecked());
    EXPECT_NEAR(box(*editor, kTotalBox), 115.41, 1e-9);
    EXPECT_FALSE(editor->cmdUpdate->isEnabled()) << "opening changes nothing";
    editor.reset();
    EXPECT_EQ(stored("TaxShipping", number), 0);

    struct Step
    {
        const char *what;
        int clicks;
        const char *line;
        double tax, total;
    };
    const Step steps[] = {
        { "Tax shipping cleared: untaxed, 103.29 + 5.00 + 6.70", 1, "Delivery N 500", 6.70, 114.99 },
        { "ticked: taxed, 7.12", 1, "Delivery Y 500", 7.12, 115.41 },
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        editor = openInvoice(number);
        for (int click = 0; click < step.clicks; ++click)
            editor->chkFields[kTaxShipping]->click();
        EXPECT_NEAR(box(*editor, kTaxBox), step.tax, 1e-9);
        EXPECT_NEAR(box(*editor, kTotalBox), step.total, 1e-9);
        save(*editor);
        EXPECT_NEAR(box(*editor, kTotalBox), step.total, 1e-9);
        editor.reset();
        EXPECT_EQ(storedLines(number).last(), QLatin1String(step.line));
        exportAndCompare(number, step.total);
    }
}

// QuickBooks' invoice 3001 with the box's shipping of 10.00, pasted into a
// new invoice: the box shows the 10.00 its pasted line bills, and 12.00
// typed there changes that line, never adds a second; stored and billed by
// QuickBooks alike. Pasted again into that invoice, which bills its
// shipping already, the second shipping line is the user's own, beside it.
TEST_F(HeaderMoneyTest, APastedShippingLineIsTheNewInvoicesShippingLine)
{
    savedWithShipping(QStringLiteral("3001"), QStringLiteral("10"));
    exportInvoices();
    const auto source = std::int32_t(scalar("SELECT InvKey FROM Invoice WHERE InvNomer = '3001'").toInteger());
    auto editor = openNewInvoiceFor(QStringLiteral("Harbor Cafe"));
    ASSERT_TRUE(documents::InvoicePaste::of(*editor)->paste(source));
    EXPECT_NEAR(box(*editor, kShippingBox), 10, 1e-9);
    EXPECT_NEAR(box(*editor, kTotalBox), 119.99, 1e-9);
    typeBox(*editor, kShippingBox, QStringLiteral("12"));
    EXPECT_NEAR(box(*editor, kTotalBox), 121.99, 1e-9);
    save(*editor);
    EXPECT_NEAR(box(*editor, kShippingBox), 12, 1e-9);
    EXPECT_NEAR(box(*editor, kTotalBox), 121.99, 1e-9);
    const QString number = editor->pbInvNomer;
    editor.reset();
    EXPECT_EQ(storedLines(number), QStringList({ "Lamp Y 7996", "Bolt N 2333", "Delivery N 1200" }));
    EXPECT_EQ(stored("Shipping", number), 0);
    exportAndCompare(number, 121.99);

    // 2 × 103.29 + 12.00 + 10.00 + 8.375 % of 159.92 (13.39); 13.00 typed
    // changes the box's line only.
    editor = openInvoice(number);
    ASSERT_TRUE(documents::InvoicePaste::of(*editor)->paste(source));
    EXPECT_NEAR(box(*editor, kShippingBox), 12, 1e-9);
    EXPECT_NEAR(box(*editor, kTotalBox), 241.97, 1e-9);
    typeBox(*editor, kShippingBox, QStringLiteral("13"));
    EXPECT_NEAR(box(*editor, kTotalBox), 242.97, 1e-9);
    save(*editor);
    EXPECT_NEAR(box(*editor, kShippingBox), 13, 1e-9);
    editor.reset();
    EXPECT_EQ(storedLines(number), QStringList({ "Lamp Y 7996", "Bolt N 2333", "Delivery N 1300", "Lamp Y 7996",
                                       "Bolt N 2333", "Delivery N 1000" }));
    exportAndCompare(number, 242.97);
}

// The box keeps to its line wherever the clerk's commands move it: a line
// inserted above it, a paste into that blank line with more lines after
// it, a line above it deleted. Each amount typed in the box changes that
// line alone, the pasted invoice's own shipping line stays the user's, and
// the save stores what the boxes showed.
TEST_F(HeaderMoneyTest, TheShippingBoxKeepsToItsLineAsLinesAreInsertedPastedAndDeleted)
{
    savedWithShipping(QStringLiteral("3001"), QStringLiteral("10"));
    exportInvoices();
    const auto source = std::int32_t(scalar("SELECT InvKey FROM Invoice WHERE InvNomer = '3001'").toInteger());
    auto editor = openNewInvoiceFor(QStringLiteral("Harbor Cafe"));
    ASSERT_TRUE(documents::InvoicePaste::of(*editor)->paste(source));
    ASSERT_EQ(editor->rsD.recordCount(), 3);
    const auto current = [&editor](int row) {
        grid::RecordsetModel &model = *editor->grdDataGrid->recordsetModel();
        editor->grdDataGrid->setCurrentIndex(model.index(row, col(*editor, "Description")));
        ASSERT_EQ(editor->rsD.currentRow(), row);
    };
    const auto codes = [&editor] {
        QStringList lines;
        for (int row = 0; row < editor->rsD.recordCount(); ++row)
            lines << editor->rsD.valueAt(row, col(*editor, "ProductCode")).toText().trimmed() + u' '
                    + QString::number(editor->rsD.valueAt(row, col(*editor, "Extention")).toDouble());
        return lines;
    };

    // A blank line above the lamp: 103.29 + 12.00 + 8.375 % of 79.96 (6.70).
    current(0);
    editor->cmdInsert->click();
    typeBox(*editor, kShippingBox, QStringLiteral("12"));
    EXPECT_EQ(codes(), QStringList({ " 0", "Lamp 79.96", "Bolt 23.33", "Delivery 12" }));
    EXPECT_NEAR(box(*editor, kTotalBox), 121.99, 1e-9);

    // Pasted again into the blank line: the lamp there, the rest after the
    // box's line; 2 × 103.29 + 13.00 + 10.00 + 8.375 % of 159.92 (13.39).
    current(0);
    ASSERT_TRUE(documents::InvoicePaste::of(*editor)->paste(source));
    EXPECT_NEAR(box(*editor, kShippingBox), 12, 1e-9);
    typeBox(*editor, kShippingBox, QStringLiteral("13"));
    EXPECT_EQ(codes(), QStringList({ "Lamp 79.96", "Lamp 79.96", "Bolt 23.33", "Delivery 13", "Bolt 23.33",
                                     "Delivery 10" }));
    EXPECT_NEAR(box(*editor, kTotalBox), 242.97, 1e-9);

    // A lamp above it deleted: 23.33 × 2 + 79.96 + 14.00 + 10.00 + 6.70.
    current(1);
    editor->cmdDelete->click();
    typeBox(*editor, kShippingBox, QStringLiteral("14"));
    EXPECT_EQ(codes(), QStringList({ "Lamp 79.96", "Bolt 23.33", "Delivery 14", "Bolt 23.33", "Delivery 10" }));
    EXPECT_NEAR(box(*editor, kTotalBox), 157.32, 1e-9);
    save(*editor);
    EXPECT_NEAR(box(*editor, kShippingBox), 14, 1e-9);
    const QString number = editor->pbInvNomer;
    editor.reset();
    EXPECT_EQ(storedLines(number),
              QStringList({ "Lamp Y 7996", "Bolt N 2333", "Delivery N 1400", "Bolt N 2333", "Delivery N 1000" }));
    EXPECT_EQ(stored("Shipping", number), 0);
    EXPECT_NEAR(stored("Total", number), 157.32, 1e-9);
}

// A database of the build before lines kept their role, where the line the
// box made was renamed "Shipping by courier": the upgrade takes it by what
// the box wrote (the company's shipping item, once, for the shipping the
// header moved into it), not by its words, and the box goes on showing and
// changing that line, never adding a second.
TEST_F(HeaderMoneyTest, ALineTheBoxMadeAndTheUserRenamedStaysTheShippingLineAfterTheUpgrade)
{
    const QString number = QStringLiteral("3001");
    auto editor = savedWithShipping(number, QStringLiteral("10"));
    ASSERT_TRUE(type(*editor, 2, "Description", QStringLiteral("Shipping by courier")));
    save(*editor);
    editor.reset();
    run("ALTER TABLE InvoiceDetail DROP COLUMN LineRole");
    schema::ColumnUpdater updater(db());
    ASSERT_TRUE(updater.update()) << updater.lastError().toStdString();
    EXPECT_EQ(updater.changes(), 1);

    editor = openInvoice(number);
    EXPECT_NEAR(box(*editor, kShippingBox), 10, 1e-9);
    typeBox(*editor, kShippingBox, QStringLiteral("12"));
    EXPECT_NEAR(box(*editor, kTotalBox), 121.99, 1e-9);
    save(*editor);
    editor.reset();
    EXPECT_EQ(storedLines(number), QStringList({ "Lamp Y 7996", "Bolt N 2333", "Delivery N 1200" }));
    EXPECT_EQ(storedDescriptions(number).last(), QStringLiteral("Shipping by courier"));
    exportAndCompare(number, 121.99);
}

} // namespace
