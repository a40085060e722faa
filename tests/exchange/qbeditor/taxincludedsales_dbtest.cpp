// A register sale priced with its tax included, for customers QuickBooks
// holds: what the customer pays is what the prices make, never more; a cent
// under them is shown as rounding; a percent line follows its netted line
// and the tax the prices held is billed (an untaxed one, which cannot, is
// refused at the till); a return gives back what the item
// sells for. The till, the stored sale, the invoice editor and QuickBooks
// (the test peer, which computes by QuickBooks' rules) agree to the cent.
// Driven through the register's and the editor's own commands.
#include "qbregisterfixture.h"

#include "documents/frame/output/outputcommands.h"
#include "documents/pos/frmenteritem.h"
#include "layouts/documents/documentlayoutkind.h"
#include "layouts/documents/fixeddocument.h"
#include "layouts/documents/fixeddocumentreader.h"
#include "platform/print/fixedpitchmeasurer.h"
#include "platform/print/pagedisplaylist.h"
#include "preview/layout/templaterecordlayout.h"
#include "preview/loading/templatepreviewloader.h"

#include <QComboBox>
#include <QLabel>
#include <random>

using namespace tiz;

namespace {

// A taxable ream of 37.50, a taxable pencil of 0.99 and a taxed 10 % discount.
const QString kTillItems = QStringLiteral(
    "<ItemInventoryRet><ListID>60005-1</ListID><EditSequence>4205</EditSequence><Name>Ream</Name>"
    "<FullName>Ream</FullName><IsActive>true</IsActive><SalesTaxCodeRef><ListID>F3000-1</ListID>"
    "<FullName>Tax</FullName></SalesTaxCodeRef><SalesDesc>Ream</SalesDesc><SalesPrice>37.50</SalesPrice>"
    "</ItemInventoryRet>"
    "<ItemInventoryRet><ListID>60006-1</ListID><EditSequence>4206</EditSequence><Name>Pencil</Name>"
    "<FullName>Pencil</FullName><IsActive>true</IsActive><SalesTaxCodeRef><ListID>F3000-1</ListID>"
    "<FullName>Tax</FullName></SalesTaxCodeRef><SalesDesc>Pencil</SalesDesc><SalesPrice>0.99</SalesPrice>"
    "</ItemInventoryRet>"
    "<ItemDiscountRet><ListID>60041-1</ListID><EditSequence>4241</EditSequence><Name>Ten Off</Name>"
    "<FullName>Ten Off</FullName><IsActive>true</IsActive><SalesTaxCodeRef><ListID>F3000-1</ListID>"
    "<FullName>Tax</FullName></SalesTaxCodeRef><ItemDesc>Ten percent off</ItemDesc>"
    "<DiscountRatePercent>10.0</DiscountRatePercent></ItemDiscountRet>"
    "<ItemDiscountRet><ListID>60042-1</ListID><EditSequence>4242</EditSequence><Name>Staff Off</Name>"
    "<FullName>Staff Off</FullName><IsActive>true</IsActive><SalesTaxCodeRef><ListID>F4000-1</ListID>"
    "<FullName>Non</FullName></SalesTaxCodeRef><ItemDesc>Staff discount</ItemDesc>"
    "<DiscountRatePercent>10.0</DiscountRatePercent></ItemDiscountRet>");

// A taxed discount of a fixed 5.00.
const QString kFiveOff = QStringLiteral(
    "<ItemDiscountRet><ListID>60043-1</ListID><EditSequence>4243</EditSequence><Name>Five Off</Name>"
    "<FullName>Five Off</FullName><IsActive>true</IsActive><SalesTaxCodeRef><ListID>F3000-1</ListID>"
    "<FullName>Tax</FullName></SalesTaxCodeRef><ItemDesc>Five off</ItemDesc>"
    "<DiscountRate>5.00</DiscountRate></ItemDiscountRet>");

class TaxIncludedSalesTest : public test::QbRegisterTest
{
protected:
    void SetUp() override
    {
        QbRegisterTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(importItems(test::kRegisterItems + kTillItems));
    }
    // The register of the customer at the county's 8.375 %, prices holding the tax.
    std::unique_ptr<documents::frmPOS> till(const char *customer)
    {
        return openRegister(customerKey(QLatin1String(customer)), QStringLiteral("8.375"), QStringLiteral("InclTax=1\n"));
    }
    // What the screen shows as rounding: empty where it shows none.
    static QString rounding(documents::frmPOS &screen)
    {
        auto *label = screen.findChild<QLabel *>(QStringLiteral("lblRounding"));
        return label && !label->isHidden() ? label->text() : QString();
    }
    // The sale paid and stored as the till took it; the editor opens it as
    // stored, owing nothing, and saving it unchanged changes nothing.
    QString paidAndAgreed(documents::frmPOS &screen, const QString &payment)
    {
        const double tax = screen.totals().tax, total = screen.totals().total;
        const QString number = payAndPrint(screen, payment);
        EXPECT_NEAR(stored("Tax", number), tax, 1e-9);
        EXPECT_NEAR(stored("Total", number), total, 1e-9);
        EXPECT_NEAR(stored("BalanceDue", number), 0.0, 1e-9) << "paid at the till";
        for (bool saved : { false, true }) {
            SCOPED_TRACE(saved ? "saved unchanged" : "opened");
            auto editor = openInvoice(number);
            if (saved)
                save(*editor);
            EXPECT_NEAR(box(*editor, 16), tax, 1e-9);
            EXPECT_NEAR(box(*editor, 17), total, 1e-9);
            EXPECT_NEAR(box(*editor, 18), 0.0, 1e-9);
        }
        EXPECT_NEAR(stored("Total", number), total, 1e-9);
        EXPECT_NEAR(stored("BalanceDue", number), 0.0, 1e-9);
        return number;
    }
};

// An exempt customer pays the prices, however far they lie from the prices
// net of the tax: 4 reams 150.00, 20 reams 750.00, 5,000.00 of reams.
TEST_F(TaxIncludedSalesTest, AnExemptCustomerPaysThePrices)
{
    for (const int reams : { 4, 20, 134 }) {
        SCOPED_TRACE(reams);
        auto screen = till("Grace Church");
        ASSERT_TRUE(screen->AddItem(reams, itemKey("Ream")));
        if (reams == 134) {
            ASSERT_TRUE(screen->AddItem(1, itemKey("Crate")));
        }
        const double total = reams == 134 ? 5047.49 : reams * 37.5;
        EXPECT_NEAR(screen->totals().total, total, 1e-9);
        EXPECT_NEAR(screen->totals().tax, 0.0, 1e-9);
        EXPECT_EQ(rounding(*screen), QString());
        const QString number = paidAndAgreed(*screen, QStringLiteral("6000"));
        EXPECT_NEAR(scalar("SELECT UnitPrice FROM InvoiceDetail WHERE InvNomer = ? AND ProductCode = 'Ream'", { number })
                        .toDouble(),
            37.5, 1e-9);
        exportAndExpectBilled(number, QStringLiteral("County Tax/EXM"), total);
    }
}

// Two lamps, 10 % off them and an hour of installation (80.98): the lamps
// are netted and the percent follows them, as QuickBooks computes a percent
// line: 36.89 less 3.69 with 2.78 of tax, the tax the 35.98 held, billed and
// sent as taxed.
TEST_F(TaxIncludedSalesTest, APercentLineFollowsItsNettedLineAndItsTaxIsBilled)
{
    auto screen = till("Harbor Cafe");
    ASSERT_TRUE(screen->AddItem(2, itemKey("Lamp")));
    ASSERT_TRUE(screen->AddItem(1, itemKey("Ten Off")));
    ASSERT_TRUE(screen->AddItem(1, itemKey("Installation")));
    EXPECT_NEAR(screen->totals().tax, 2.78, 1e-9);
    EXPECT_NEAR(screen->totals().total, 80.98, 1e-9);
    EXPECT_EQ(rounding(*screen), QString());
    const QString number = paidAndAgreed(*screen, QStringLiteral("100"));
    EXPECT_EQ(storedLines(number), QStringList({ "Lamp Y 3689", "Ten Off Y -369", "Installation N 4500" }));
    EXPECT_NE(stored("CalcTax", number), 0) << "Calc Tax ticked";
    exportAndExpectBilled(number, QStringLiteral("County Tax/Tax"), 80.98);
    EXPECT_NEAR(fieldOf(heldByNumber(number), "SalesTaxTotal").toDouble(), 2.78, 1e-9);
}

// An untaxed percent line under a taxed line cannot follow its netted line
// (netting the line would change an untaxed amount), and kept as priced the
// sale would bill nowhere the tax its prices hold: the receipt command
// refuses it before the payment, saying what to do, and nothing is stored.
// Taken off, the sale bills its tax, and QuickBooks agrees. An exempt
// customer's sale bills no tax either way and is taken as priced.
TEST_F(TaxIncludedSalesTest, AnUntaxedPercentUnderATaxedLineIsRefusedBeforeThePayment)
{
    const auto basket = [this](const char *customer) {
        auto screen = till(customer);
        EXPECT_TRUE(screen->AddItem(2, itemKey("Lamp")));
        EXPECT_TRUE(screen->AddItem(1, itemKey("Staff Off")));
        EXPECT_TRUE(screen->AddItem(1, itemKey("Installation")));
        return screen;
    };
    {
        SCOPED_TRACE("exempt");
        auto screen = basket("Grace Church");
        EXPECT_NEAR(screen->totals().total, 80.98, 1e-9);
        const QString number = paidAndAgreed(*screen, QStringLiteral("100"));
        exportAndExpectBilled(number, QStringLiteral("County Tax/EXM"), 80.98);
    }
    // Under the lamps themselves, or under a fixed discount of theirs and
    // a percent one: a discount holds no tax of its own, the lamps' prices do.
    ASSERT_NO_FATAL_FAILURE(importItems(kFiveOff));
    for (const char *between : { "", "Five Off", "Ten Off" }) {
        SCOPED_TRACE(between);
        auto screen = till("Harbor Cafe");
        ASSERT_TRUE(screen->AddItem(2, itemKey("Lamp")));
        if (*between) {
            ASSERT_TRUE(screen->AddItem(1, itemKey(between)));
        }
        ASSERT_TRUE(screen->AddItem(1, itemKey("Staff Off")));
        ASSERT_TRUE(screen->AddItem(1, itemKey("Installation")));
        const int invoices = count("Invoice");
        const int lines = count("InvoiceDetail");
        const double total = screen->totals().total;
        screen->cmdReceipt_Click();
        EXPECT_EQ(responder.lastPrompt(),
            QStringLiteral("The sale was not taken: its prices include the tax, and the percent discount \"Staff Off\" "
                           "under \"Lamp\" is not taxed, so the tax the prices of \"Lamp\" hold would be billed "
                           "nowhere. Take the discount off the sale, or give it with a discount item that is taxed."));
        EXPECT_TRUE(screen->pbInvNomer.isEmpty());
        EXPECT_EQ(count("Invoice"), invoices);
        EXPECT_EQ(count("InvoiceDetail"), lines);
        EXPECT_NEAR(screen->totals().total, total, 1e-9) << "the receipt stays on the screen";
    }
    // The sale again without the discount, as the sentence says.
    auto screen = till("Harbor Cafe");
    ASSERT_TRUE(screen->AddItem(2, itemKey("Lamp")));
    ASSERT_TRUE(screen->AddItem(1, itemKey("Installation")));
    EXPECT_NEAR(screen->totals().tax, 3.09, 1e-9);
    EXPECT_NEAR(screen->totals().total, 84.98, 1e-9);
    const QString number = paidAndAgreed(*screen, QStringLiteral("100"));
    EXPECT_NE(stored("CalcTax", number), 0) << "Calc Tax ticked";
    exportAndExpectBilled(number, QStringLiteral("County Tax/Tax"), 84.98);
    EXPECT_NEAR(fieldOf(heldByNumber(number), "SalesTaxTotal").toDouble(), 3.09, 1e-9);
}

// Where no net amount makes the prices to the cent the sale takes a cent
// less and the screen and the printed receipt say so: 525 pencils of 519.75 are 479.58 + 40.16 =
// 519.74 (479.59 would take 519.76); one lamp 19.98. Two lamps make theirs.
TEST_F(TaxIncludedSalesTest, ACentUnderThePricesIsShownAsRounding)
{
    const struct
    {
        const char *item;
        int quantity;
        double tax, total;
        const char *shown;
    } cases[] = {
        { "Pencil", 525, 40.16, 519.74, "-0.01" },
        { "Lamp", 1, 1.54, 19.98, "-0.01" },
        { "Lamp", 2, 3.09, 39.98, "" },
    };
    QList<QStringList> printed;
    printReceiptsInto(printed);
    for (const auto &sale : cases) {
        SCOPED_TRACE(std::string(sale.item) + " " + std::to_string(sale.quantity));
        auto screen = till("Harbor Cafe");
        ASSERT_TRUE(screen->AddItem(sale.quantity, itemKey(sale.item)));
        EXPECT_NEAR(screen->totals().tax, sale.tax, 1e-9);
        EXPECT_NEAR(screen->totals().total, sale.total, 1e-9);
        EXPECT_EQ(rounding(*screen), QLatin1String(sale.shown));
        const qsizetype receipts = printed.size();
        const QString number = paidAndAgreed(*screen, QStringLiteral("600"));
        // The printed receipt says it as the screen does, beside the
        // stored lines, tax and total.
        ASSERT_EQ(printed.size(), receipts + 1);
        const QStringList &receipt = printed.last();
        EXPECT_TRUE(receipt.contains(QStringLiteral("%1").arg(sale.total, 0, 'f', 2))) << receipt.join(u'|').toStdString();
        const QString said = QStringLiteral("%1 (the prices make %2)").arg(QLatin1String(sale.shown))
                                 .arg(sale.total - QString::fromLatin1(sale.shown).toDouble(), 0, 'f', 2);
        EXPECT_EQ(receipt.contains(QStringLiteral("Rounding")), *sale.shown != 0) << receipt.join(u'|').toStdString();
        // The description column wraps it: its pieces joined.
        EXPECT_EQ(receipt.join(QString()).contains(said), *sale.shown != 0) << receipt.join(u'|').toStdString();
        exportAndExpectBilled(number, QStringLiteral("County Tax/Tax"), sale.total);
    }
}

// A lamp returned gives back the 19.98 a lamp sells for; a one-lamp sale
// edited to two lamps in the editor bills the 39.98 the till takes for two.
TEST_F(TaxIncludedSalesTest, AReturnAndAnEditedQuantityBillWhatTheTillSellsFor)
{
    {
        auto screen = till("Harbor Cafe");
        ASSERT_TRUE(screen->AddItem(-1, itemKey("Lamp")));
        EXPECT_NEAR(screen->totals().total, -19.98, 1e-9);
        const QString number = paidAndAgreed(*screen, QStringLiteral("0"));
        EXPECT_NEAR(stored("Tax", number), -1.54, 1e-9);
    }
    auto screen = till("Harbor Cafe");
    ASSERT_TRUE(screen->AddItem(1, itemKey("Lamp")));
    const QString number = paidAndAgreed(*screen, QStringLiteral("20"));
    auto editor = openInvoice(number);
    ASSERT_TRUE(type(*editor, 0, "Quantity", QStringLiteral("2")));
    save(*editor);
    EXPECT_NEAR(box(*editor, 17), 39.98, 1e-9) << responder.lastPrompt().toStdString();
    EXPECT_NEAR(stored("Total", number), 39.98, 1e-9);
    exportAndExpectBilled(number, QStringLiteral("County Tax/Tax"), 39.98);
}

// Seeded random baskets of lamps, reams, pencils (up to 600), the discount,
// crates and installation, some with the register's 10 % off past 100.00,
// for a taxed, a group-taxed and an exempt customer: each takes no more
// than its prices make, and the till, the stored sale, the editor and
// QuickBooks agree to the cent.
TEST_F(TaxIncludedSalesTest, RandomBasketsTakeNoMoreThanTheirPricesAndAgreeEverywhere)
{
    struct Item
    {
        const char *name;
        long long cents;
    };
    const Item items[] = { { "Lamp", 1999 }, { "Ream", 3750 }, { "Pencil", 99 }, { "Crate", 2249 },
        { "Installation", 4500 }, { "Lantern", 2000 } };
    const char *customers[] = { "Harbor Cafe", "Mills Bakery", "Grace Church" };
    std::mt19937 random(1216);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    QList<std::pair<QString, double>> sales;
    for (int basket = 0; basket < 12; ++basket) {
        SCOPED_TRACE(basket);
        const bool discount = pick(0, 2) == 0;
        auto screen = openRegister(customerKey(QLatin1String(customers[basket % 3])), QStringLiteral("8.375"),
            QStringLiteral("InclTax=1\n") + (discount ? QStringLiteral("Discount=10\nAmountDiscount=100\n") : QString()));
        long long prices = 0, above = 0;
        for (int line = pick(1, 4); line > 0; --line) {
            const Item &item = items[pick(0, 5)];
            const int quantity = item.cents < 100 ? pick(100, 600) : pick(1, 3);
            ASSERT_TRUE(screen->AddItem(quantity, itemKey(item.name)));
            above = quantity * item.cents;
            prices += above;
            if (item.cents == 1999 && pick(0, 1) == 0) {
                // 10 % off the lamps, half a cent away from zero.
                ASSERT_TRUE(screen->AddItem(1, itemKey("Ten Off")));
                prices -= (above + 5) / 10;
            }
        }
        if (discount && prices > 10000)
            prices -= (prices + 5) / 10;
        const double total = screen->totals().total;
        EXPECT_LE(std::llround(total * 100), prices);
        EXPECT_GE(std::llround(total * 100), prices - 2);
        // The first discounted sale asks for the company's discount item;
        // the first listed is taken.
        if (screen->totals().discount != 0 && count("Company WHERE QbDiscountItem <> ''") == 0)
            responder.answerInput(QStringLiteral("1"));
        const QString number = paidAndAgreed(*screen, QStringLiteral("5000"));
        sales.append({ number, total });
    }
    exportInvoices();
    for (const auto &[number, total] : sales) {
        SCOPED_TRACE(number.toStdString());
        EXPECT_NEAR(quickBooksTotal(number), total, 1e-9);
        EXPECT_NEAR(fieldOf(heldByNumber(number), "SalesTaxTotal").toDouble(), stored("Tax", number), 1e-9);
    }
}

// A sale printed again, from the invoice editor with the template it was
// printed with or in the fixed layout, says the rounding as its receipt
// did: the prices' 519.75, the 519.74 taken. Saved unchanged, exported and
// read back from QuickBooks it keeps it; saved here with another total it
// has none left to say.
TEST_F(TaxIncludedSalesTest, AReprintSaysTheRoundingAsTheReceiptDid)
{
    QList<QStringList> printed;
    printReceiptsInto(printed);
    auto screen = till("Harbor Cafe");
    ASSERT_TRUE(screen->AddItem(525, itemKey("Pencil")));
    const QString number = paidAndAgreed(*screen, QStringLiteral("600"));
    const QString said = QStringLiteral("-0.01 (the prices make 519.75)");
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(printed[0].join(QString()).contains(said)) << printed[0].join(u'|').toStdString();
    EXPECT_NEAR(stored("TillRounding", number), -0.01, 1e-9);
    exportAndExpectBilled(number, QStringLiteral("County Tax/Tax"), 519.74);
    importInvoices();
    EXPECT_NEAR(stored("TillRounding", number), -0.01, 1e-9) << "QuickBooks bills the same total";

    const auto reprinted = [&](const QString &invoice) {
        auto editor = openInvoice(invoice);
        editor->cmbTemplate->setCurrentIndex(1); // the sale's own template
        const qsizetype before = printed.size();
        editor->output()->cmdPrint_Click();
        EXPECT_EQ(printed.size(), before + 1);
        return printed.size() > before ? printed.last().join(QString()) : QString();
    };
    const QString again = reprinted(number);
    EXPECT_TRUE(again.contains(said)) << again.toStdString();
    EXPECT_TRUE(again.contains(QStringLiteral("Rounding"))) << again.toStdString();
    EXPECT_TRUE(again.contains(QStringLiteral("519.74"))) << again.toStdString();
    {
        layouts::FixedDocumentReader reader(db());
        layouts::FixedDocument document;
        bool complete = false;
        const layouts::DocumentLayoutKind *kind = layouts::DocumentLayoutKind::find(QStringLiteral("Invoice"));
        ASSERT_NE(kind, nullptr);
        ASSERT_EQ(reader.read(*kind, std::int32_t(scalar("SELECT InvKey FROM Invoice WHERE InvNomer = ?", { number }).toInteger()),
                      document, complete),
            layouts::FixedDocumentReader::Found::Row);
        ASSERT_EQ(document.lines.size(), 2u) << "the pencils and the rounding";
        EXPECT_EQ(document.lines[1].value(QStringLiteral("ProductCode")).toText(), QStringLiteral("Rounding"));
        EXPECT_EQ(document.lines[1].value(QStringLiteral("Description")).toText(), said);
    }

    // 524 pencils typed in the editor: another total, no rounding of the till's.
    auto editor = openInvoice(number);
    ASSERT_TRUE(type(*editor, 0, "Quantity", QStringLiteral("524")));
    save(*editor);
    editor.reset();
    EXPECT_NE(stored("Total", number), 519.74);
    EXPECT_EQ(stored("TillRounding", number), 0);
    EXPECT_FALSE(reprinted(number).contains(QStringLiteral("Rounding")));

    // A lamp's sale (19.98, a cent under its price) whose total QuickBooks
    // changes: read back, it has no rounding of the till's left to say.
    screen = till("Harbor Cafe");
    ASSERT_TRUE(screen->AddItem(1, itemKey("Lamp")));
    const QString lamp = paidAndAgreed(*screen, QStringLiteral("20"));
    EXPECT_NEAR(stored("TillRounding", lamp), -0.01, 1e-9);
    exportInvoices();
    QDomElement held = heldByNumber(lamp);
    test::QbPeerCompany::setField(held, QStringLiteral("Subtotal"),
        QString::number(fieldOf(held, "Subtotal").toDouble() + 1, 'f', 2));
    test::QbPeerCompany::setField(held, QStringLiteral("EditSequence"), QStringLiteral("9999"));
    importInvoices();
    EXPECT_NEAR(stored("Total", lamp), 20.98, 1e-9);
    EXPECT_EQ(stored("TillRounding", lamp), 0);
}

// A percent discount scanned under the lamps takes 10 % of them once, at
// quantity 1, however often it is scanned again there, even after a third
// lamp joins their line; scanned under the ream it is a line of its own
// that takes 10 % off the ream. Taken back, its last line goes to 0; a
// quantity other than 1 or 0 typed on its line is refused. The till, the
// stored sale, the editor and QuickBooks agree.
TEST_F(TaxIncludedSalesTest, APercentDiscountIsTakenOnceALine)
{
    auto screen = till("Harbor Cafe");
    for (const char *scanned :
        { "Lamp", "Lamp", "Ten Off", "Ten Off", "Ream", "Ten Off", "Lamp", "Ten Off", "Lantern", "Ten Off" })
        ASSERT_TRUE(screen->AddItem(1, itemKey(scanned))) << scanned;
    ASSERT_TRUE(screen->AddItem(-1, itemKey("Ten Off"))) << "the last scan taken back";
    QStringList shown;
    for (const documents::PosLine &line : screen->receipt().lines())
        shown << QStringLiteral("%1 %2").arg(line.fullName).arg(line.quantity);
    EXPECT_EQ(shown, QStringList({ "Lamp 3", "Ten Off 1", "Ream 1", "Ten Off 1", "Lantern 1", "Ten Off 0" }));
    // The prices: 59.97 - 6.00 + 37.50 - 3.75 + 20.00.
    EXPECT_NEAR(screen->totals().pricesTotal, 107.72, 1e-9);

    // The discount's line typed 2 is refused and stays 1.
    screen->receipt().rows().setCurrentRow(3);
    responder.answerModal([](QDialog &dialog) {
        auto *entry = dynamic_cast<documents::frmEnterItem *>(&dialog);
        if (!entry)
            return int(QDialog::Rejected);
        entry->txtQty->setText(QStringLiteral("2"));
        entry->cmdOK_Click();
        return entry->result();
    });
    screen->editLine();
    EXPECT_TRUE(responder.lastPrompt().startsWith(QStringLiteral("A percent discount is taken once a line")))
        << responder.lastPrompt().toStdString();
    EXPECT_EQ(screen->receipt().lines()[3].quantity, 1);

    const double total = screen->totals().total;
    EXPECT_LE(total, 107.72);
    EXPECT_GE(total, 107.70);
    const QString number = paidAndAgreed(*screen, QStringLiteral("200"));
    EXPECT_EQ(column("SELECT ProductCode || ' ' || CAST(Quantity AS INTEGER) FROM InvoiceDetail WHERE InvNomer = ?"
                     " ORDER BY InvDetKey",
                  { number }),
        QStringList({ "Lamp 3", "Ten Off 1", "Ream 1", "Ten Off 1", "Lantern 1" }));
    exportAndExpectBilled(number, QStringLiteral("County Tax/Tax"), total);
}

} // namespace
