// The fixed payment layout on the display list with a monospace measurer:
// the head and its places, the applications in the order they were stored,
// the switches, the continuation pages and the footer with a long comment.

#include "../documents/layoutfixture.h"
#include "layouts/payments/fixedpayment.h"
#include "layouts/payments/paymentlayout.h"

using namespace tiz;
using namespace tiz::layouts;

namespace {

// Each test lays payments out on the fixture's display list and then looks up the texts, rules and
// images that were drawn. Every expected position is written as 700 plus an offset.
class PaymentLayoutTest : public test::LayoutFixture
{
protected:
    // Builds a payment in memory. Its head has total 75 and deposit 5, and it has a party and a
    // company. It gets `applications` rows numbered D-1 upward, each with balance 100, paid 25 and
    // the note "note i". The vendor flag only changes the stored flag and each row's document
    // caption, from Invoice to Receive.
    static FixedPayment payment(bool vendor, int applications)
    {
        FixedPayment result;
        result.vendor = vendor;
        result.header = LayoutRow{{QStringLiteral("PaymentNomer"), Value(QStringLiteral("PAY-1"))},
                                  {QStringLiteral("PaymentKind"), Value(QStringLiteral("Cheque"))},
                                  {QStringLiteral("Total"), Value(75.0)},
                                  {QStringLiteral("Deposit"), Value(5.0)}};
        result.party = LayoutRow{{QStringLiteral("CustomNomer"), Value(QStringLiteral("ACC-9"))},
                                 {QStringLiteral("CompanyName"), Value(QStringLiteral("Party Co"))}};
        result.company = LayoutRow{{QStringLiteral("CompanyName"), Value(QStringLiteral("Our Co"))}};
        for (int i = 1; i <= applications; ++i)
            result.applications.push_back(
                LayoutRow{{QStringLiteral("Payment"), Value(QString::fromLatin1(vendor ? "Receive" : "Invoice"))},
                          {QStringLiteral("InvNomer"), Value(QStringLiteral("D-%1").arg(i))},
                          {QStringLiteral("BalanceDue"), Value(100.0)},
                          {QStringLiteral("PaidAmount"), Value(25.0)},
                          {QStringLiteral("Notes"), Value(QStringLiteral("note %1").arg(i))}});
        return result;
    }
    // Lays out one payment as a single record on a page 12240 wide and the fixture's height.
    // Switches are read from the PaymentVen or Payment section, chosen by the payment's vendor
    // flag. The return value is the context's LayoutPage after layout, which the tests read as the
    // last page used.
    int layOutPayment(const FixedPayment &p)
    {
        print::FixedLayoutContext context(list, 12240, pageHeight);
        context.startRecord();
        const LayoutSettings settings(core::DocumentPrintSection(
            p.vendor ? QStringLiteral("PaymentVen") : QStringLiteral("Payment"), settingsEntries));
        FixedLayoutKit kit(context, measurer, settings);
        // The layout writes straight into the fixture's list, so a second layout in the same test
        // adds to the first one's items unless the list is cleared.
        PaymentLayout(kit, p).layOut();
        return context.LayoutPage;
    }
    // Row height with the monospace measurer: 240 + 100.
    static constexpr double kRow = 340;
};

TEST_F(PaymentLayoutTest, HeadRowsInStoredOrderAndTheFooterOnTheLastRowRule)
{
    // Three rows fit under the head, so everything stays on page 1.
    EXPECT_EQ(layOutPayment(payment(true, 3)), 1);
    const print::PageTextItem *title = text(QStringLiteral("PaymentVen"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->left, 700 + 8000);
    EXPECT_EQ(title->top, 700 + 405);
    EXPECT_EQ(text(QStringLiteral("PAY-1"))->left, 700 + 9510);
    // A vendor payment's party and deposit are captioned as its screen
    // calls them, not as a customer payment's.
    EXPECT_NE(text(QStringLiteral("Vendor:")), nullptr);
    EXPECT_EQ(text(QStringLiteral("Customer:")), nullptr);
    EXPECT_EQ(text(QStringLiteral("ACC-9"))->left, 700 + 8500);
    EXPECT_EQ(text(QStringLiteral("Cheque"))->top, 700 + 2265);
    // These four full-width rules are checked under the head.
    for (double y : {1650.0, 3180.0, 3690.0, 4090.0})
        EXPECT_TRUE(hasRule(700, 700 + 9600, 700 + y)) << y;
    for (int i = 1; i <= 3; ++i) {
        const print::PageTextItem *number = text(QStringLiteral("D-%1").arg(i));
        ASSERT_NE(number, nullptr) << i;
        // Rows start 50 below the rule at 4090 and step by kRow. For i = 3 that is 700 + 4090 + 50
        // + 680 = 5520.
        EXPECT_EQ(number->top, 700 + 4090 + 50 + (i - 1) * kRow) << i;
        EXPECT_EQ(number->alignment, 1);
    }
    // The footer's top rule lies on the third row's rule.
    const double footerTop = 4090 + 3 * kRow;
    // With three rows, footerTop = 4090 + 1020 = 5110. That puts the footer rule at 5810, "Total:"
    // at 5860, "Credit:" at 6215 and the closing rule at 6810.
    EXPECT_TRUE(hasRule(700, 700 + 9600, 700 + footerTop));
    EXPECT_EQ(text(QStringLiteral("Total:"))->top, 700 + footerTop + 50);
    EXPECT_EQ(text(QStringLiteral("75.00"))->left, 700 + 6780);
    ASSERT_NE(text(QStringLiteral("Credit:")), nullptr);
    EXPECT_EQ(text(QStringLiteral("Credit:"))->top, 700 + footerTop + 405);
    EXPECT_EQ(text(QStringLiteral("Deposit:")), nullptr);
    EXPECT_TRUE(hasRule(700, 700 + 9600, 700 + footerTop + 1000));
    // With no switches set, exactly one image is drawn; Check7 removes it in the next test.
    EXPECT_EQ(list.images().size(), 1u);
}

TEST_F(PaymentLayoutTest, SwitchesLeaveTheirPartsOut)
{
    // Each case sets one switch alone for a customer payment with one row. It then names the texts
    // that must vanish and the texts that must stay.
    const struct
    {
        const char *key;
        QStringList absent;
        QStringList present;
    } cases[] = {
        {"Check0", {"Document", "Number", "D-1", "Invoice"}, {"Date", "Notes", "note 1"}},
        {"Check1", {"Balance Due", "100.00"}, {"Applied Amount", "25.00"}},
        {"Check2", {"Notes", "note 1"}, {"Applied Amount"}},
        {"Check3", {"Deposit:", "5.00"}, {"Total:", "75.00"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        // Both must be cleared: text() would otherwise find items left by the previous case, and
        // the switches would pile up across cases.
        list.clear();
        settingsEntries.clear();
        set(c.key, QStringLiteral("1"));
        layOutPayment(payment(false, 1));
        for (const QString &t : c.absent)
            EXPECT_EQ(text(t), nullptr) << t.toStdString();
        for (const QString &t : c.present)
            EXPECT_NE(text(t), nullptr) << t.toStdString();
    }
    // Check0: the head loses its divider at 2250, the rows keep it with no length.
    list.clear();
    settingsEntries.clear();
    set("Check0", QStringLiteral("1"));
    layOutPayment(payment(false, 1));
    // No visible line on either layer starts at x = 700 + 2250 once Check0 is set.
    for (const print::PageShapeItem &line : visibleLines(2))
        EXPECT_NE(line.x1, 700 + 2250);
    for (const print::PageShapeItem &line : visibleLines(1))
        EXPECT_NE(line.x1, 700 + 2250);
    // Check5: no dividers in the rows; Check6: rows without rules; Check7: no logo.
    list.clear();
    settingsEntries.clear();
    set("Check5", QStringLiteral("1"));
    set("Check6", QStringLiteral("1"));
    set("Check7", QStringLiteral("1"));
    // Two rows are laid out, so the count of lines below does not depend on how many rows there
    // are.
    layOutPayment(payment(false, 2));
    EXPECT_TRUE(visibleLines(1).empty());
    EXPECT_TRUE(list.images().empty());
    EXPECT_EQ(visibleLines(2).size(), 4u + 4u + 2u);  // head rules, head dividers, footer rules
}

TEST_F(PaymentLayoutTest, ManyApplicationsContinueUnderATableHeadWithThePageNumber)
{
    // Sixty rows of 340 each cannot fit under the head and footer of one page.
    const int last = layOutPayment(payment(false, 60));
    EXPECT_GE(last, 2);
    // The page line is matched as one exact string, spaces included. Its left edge equals the
    // right end of the full-width rules.
    const print::PageTextItem *pageLine = text(QStringLiteral("Payment # PAY-1      Page  2"));
    ASSERT_NE(pageLine, nullptr);
    EXPECT_EQ(pageLine->page, 2);
    EXPECT_EQ(pageLine->left, 700 + 9600);
    // Page 2 opens with its own table head between rules at 250 and 650, with the "Number" caption
    // at 300.
    EXPECT_TRUE(hasRule(700, 700 + 9600, 700 + 250, 2));
    EXPECT_TRUE(hasRule(700, 700 + 9600, 700 + 650, 2));
    EXPECT_EQ(text(QStringLiteral("Number"), 2)->top, 700 + 300);
    // The first row of page 2 stands 50 below the head; no row is lost.
    int firstOnTwo = 0;
    // Every D-i must be found, which proves that no row is lost at the break. firstOnTwo keeps the
    // first row that landed on page 2.
    for (int i = 1; i <= 60; ++i) {
        const print::PageTextItem *number = text(QStringLiteral("D-%1").arg(i));
        ASSERT_NE(number, nullptr) << i;
        if (number->page == 2 && firstOnTwo == 0)
            firstOnTwo = i;
    }
    ASSERT_GT(firstOnTwo, 1);
    // 700 + 650 + 50 = 1400, which is 50 below the second head rule.
    EXPECT_EQ(text(QStringLiteral("D-%1").arg(firstOnTwo))->top, 700 + 650 + 50);
    // The first page carries no page-number line.
    EXPECT_EQ(text(QStringLiteral("Payment # PAY-1      Page  1")), nullptr);
}

TEST_F(PaymentLayoutTest, ALongCommentIsKeptWholeAndGoesOnOverThePage)
{
    QStringList words;
    for (int i = 1; i <= 400; ++i)
        words << QStringLiteral("w%1").arg(i, 3, 10, QLatin1Char('0'));
    FixedPayment p = payment(false, 1);
    // The comment is put into the head row; only its printed lines are inspected below.
    p.header.set(QStringLiteral("Comments"), Value(words.join(QLatin1Char(' '))));
    const int last = layOutPayment(p);
    EXPECT_GE(last, 2);
    QString printed;
    // Only items at x = 700 that start with 'w' are comment lines. Joining them without separators
    // still contains each word if none was split or dropped.
    for (const print::PageTextItem &item : list.texts())
        if (item.left == 700 && item.text.startsWith(QLatin1Char('w')))
            printed += item.text;
    for (const QString &word : words)
        EXPECT_TRUE(printed.contains(word)) << word.toStdString();
    // Lines are about 3300 twips wide.
    for (const print::PageTextItem &item : list.texts()) {
        if (item.left == 700 && item.text.startsWith(QLatin1Char('w'))) {
            // Each character counts 100 wide, and the bound allows one character over 3300, so 34
            // at most. That is seven four-character words plus six spaces.
            EXPECT_LE(item.text.size() * 100, 3300 + 100) << item.text.toStdString();
        }
    }
}

}  // namespace
