// The totals block: its lines per kind and switch, blank lines for zero
// values, the amount paid, the comment and where the closing rule goes, and
// the page break before the block.

#include "layoutfixture.h"

using namespace tiz;
using namespace tiz::layouts;

namespace {

// money() fills every header amount. valueAt() and captionAt() read the text at an exact position
// measured from the margin and from the block top.
class DocumentTotalsLayoutTest : public test::LayoutFixture
{
protected:
    // The block of a document without rows starts at 4200.
    static constexpr double kTop = 700 + 4200;

    // The document has no rows, so its block starts at kTop. TaxRate2 is 0 so that the rate line
    // under Tax2 prints empty.
    FixedDocument money(const char *kind)
    {
        FixedDocument doc = document(kind, QStringLiteral("D-1"));
        // Each column name is converted through QLatin1String before it is set.
        for (const auto &[column, value] : std::initializer_list<std::pair<const char *, double>>{
                 {"DiscountProc", 12.5}, {"Discount", 1.25}, {"Subtotal", 100}, {"Shipping", 7},
                 {"Tax", 8.25}, {"TaxRate", 8.25}, {"Tax2", 2}, {"TaxRate2", 0}, {"Total", 116.25},
                 {"BalanceDue", 99}})
            doc.header.set(QLatin1String(column), Value(value));
        return doc;
    }
    QString valueAt(double right, double offset) const
    {
        const print::PageTextItem *item = textAt(700 + right, kTop + offset);
        return item ? item->text : QStringLiteral("<none>");
    }
    // Uses the same lookup, kept under its own name so the tables read as caption and value.
    QString captionAt(double x, double offset) const { return valueAt(x, offset); }
};

// With no paid row the paid amount prints 0.00, and Balance Due prints the stored BalanceDue of
// 99.
TEST_F(DocumentTotalsLayoutTest, TheLinesOfAnInvoiceWithBlankRatesAndUnpaidAmount)
{
    // Lines step 235 apart from 50: 50 + 5 × 235 = 1225 for Total, and 1695 for Balance Due.
    layOut(money("Invoice"));
    const struct
    {
        double captionX;
        const char *caption;
        double valueRight;
        const char *value;
        double offset;
    } lines[] = {
        {4800, "Discount %:", 7000, "12.5 %", 50},
        {7185, "Discount:", 9750, "1.25", 50},
        {7185, "Sub Total:", 9750, "100.00", 285},
        {7185, "Shipping:", 9750, "7.00", 520},
        {7185, "Tax:", 9750, "8.25", 755},
        {4800, "Tax Rate %:", 7000, "8.250 %", 755},
        {7185, "Tax2:", 9750, "2.00", 990},
        {4800, "", 7000, "", 990},  // a rate of 0: neither caption nor value
        {7185, "Total:", 9750, "116.25", 1225},
        {7000, "Paid Amount:", 9750, "0.00", 1460},  // no paid row
        {7000, "Balance Due:", 9750, "99.00", 1695},  // as stored
    };
    // The trace names each line's caption, so a failure points to that line.
    for (const auto &l : lines) {
        SCOPED_TRACE(l.caption);
        EXPECT_EQ(captionAt(l.captionX, l.offset), QLatin1String(l.caption));
        EXPECT_EQ(valueAt(l.valueRight, l.offset), QLatin1String(l.value));
    }
    const print::PageTextItem *total = text(QStringLiteral("Total:"));
    // Only the Total caption is bold. Its value is plain, with alignment 1.
    EXPECT_TRUE(total->bold);
    EXPECT_FALSE(text(QStringLiteral("116.25"))->bold);
    EXPECT_EQ(text(QStringLiteral("116.25"))->alignment, 1);
    // A full-width rule opens the block at its top. A rule from 7000 at 1940 closes it, below
    // Balance Due at 1695.
    EXPECT_TRUE(hasRule(700, 10450, kTop));
    EXPECT_TRUE(hasRule(700 + 7000, 10450, kTop + 1940));
}

// A rate prints its own places, three at least: 8.3755 is not rounded to
// 8.376, 6 shows as 6.000.
TEST_F(DocumentTotalsLayoutTest, ATaxRatePrintsItsOwnPlaces)
{
    // Each rate replaces money()'s TaxRate. The printed rate stands at 7000 on the Tax line, 755
    // down.
    const struct
    {
        double rate;
        const char *printed;
    } rates[] = { { 8.3755, "8.3755 %" }, { 6, "6.000 %" }, { 7.12345, "7.12345 %" }, { 0.5, "0.500 %" } };
    for (const auto &r : rates) {
        SCOPED_TRACE(r.printed);
        // Each layout appends to the list, so it is cleared before every rate.
        list.clear();
        FixedDocument doc = money("Invoice");
        doc.header.set(QStringLiteral("TaxRate"), Value(r.rate));
        layOut(doc);
        // 7.12345 keeps all five places, and 0.5 is padded to 0.500.
        EXPECT_EQ(valueAt(7000, 755), QLatin1String(r.printed));
    }
}

TEST_F(DocumentTotalsLayoutTest, SwitchesKindsAndZeroValuesEmptyTheirLines)
{
    // A Receiver drops Sub Total, the discount, the rate, paid and balance lines even when paid is
    // 5. Check9 drops Total for both kinds, and a rate of 0 without Check13 drops only the rate
    // line.
    const struct
    {
        const char *name;
        const char *kind;
        const char *key;
        double discountProc, taxRate, paid;
        // These texts are searched on any page, not at a position.
        QStringList shown, absent;
    } cases[] = {
        {"receipt", "Receiver", nullptr, 12.5, 8.25, 5,
         {"Comments:", "Total:"}, {"Sub Total:", "Discount:", "8.25", "Paid Amount:", "Balance Due:", "5.00"}},
        {"no discount", "Invoice", nullptr, 0, 8.25, 0, {"Sub Total:"}, {"Discount %:", "Discount:", "1.25"}},
        {"Check13 with rate 0", "Invoice", "Check13", 12.5, 0, 0, {"Shipping:"}, {"Tax Rate %:", "8.25"}},
        {"rate 0 alone", "Invoice", nullptr, 12.5, 0, 0, {"Tax:", "8.25"}, {"Tax Rate %:"}},
        {"Check9", "Invoice", "Check9", 12.5, 8.25, 0, {"Sub Total:"}, {"Total:", "116.25"}},
        {"Check9 receipt", "Receiver", "Check9", 0, 0, 0, {"Comments:"}, {"Total:", "116.25"}},
        {"Check3 and paid", "Invoice", "Check3", 12.5, 8.25, 5, {"Balance Due:"}, {"Paid Amount:", "5.00"}},
        {"paid", "Invoice", nullptr, 12.5, 8.25, 5, {"Paid Amount:", "5.00"}, {}},
        {"Check4", "Invoice", "Check4", 12.5, 8.25, 0, {"Paid Amount:"}, {"Balance Due:", "99.00"}},
        {"Check14", "Invoice", "Check14", 12.5, 8.25, 0, {"Total:"}, {"Shipping:", "7.00"}},
        {"Check8", "Invoice", "Check8", 12.5, 8.25, 0, {"Tax:"}, {"Tax2:", "2.00"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The list and the switches are both reset for every case.
        list.clear();
        settingsEntries.clear();
        if (c.key)
            set(c.key, QStringLiteral("1"));
        FixedDocument doc = money(c.kind);
        doc.header.set(QStringLiteral("DiscountProc"), Value(c.discountProc));
        // Zeroing the percentage alone would leave money()'s 1.25 discount, so the amount is
        // zeroed as well.
        if (c.discountProc == 0)
            doc.header.set(QStringLiteral("Discount"), Value(0.0));
        doc.header.set(QStringLiteral("TaxRate"), Value(c.taxRate));
        // A paid amount of 0 becomes a null value, which acts the same as a document without a
        // paid row.
        doc.paid = c.paid ? Value(c.paid) : Value::null();
        layOut(doc);
        // Each failure streams its text, so the case and the text show together.
        for (const QString &shown : c.shown)
            EXPECT_NE(text(shown), nullptr) << shown.toStdString();
        for (const QString &absent : c.absent)
            EXPECT_EQ(text(absent), nullptr) << absent.toStdString();
    }
    // Under Check13 the tax caption is empty too.
    list.clear();
    settingsEntries.clear();
    set("Check13", QStringLiteral("1"));
    layOut(money("Invoice"));
    EXPECT_EQ(captionAt(7185, 755), QString());
    EXPECT_EQ(valueAt(9750, 755), QString());

    // A receipt's total stands on the sub-total line.
    list.clear();
    settingsEntries.clear();
    // In a receipt, Total moves up to 285, where Sub Total stands on an invoice.
    layOut(money("Receiver"));
    EXPECT_EQ(valueAt(9750, 285), QStringLiteral("116.25"));
    EXPECT_EQ(captionAt(7185, 285), QStringLiteral("Total:"));
}

// A single-line comment is one text 450 below the block top, while wrapped lines step 300 from
// 300. The full-width closing rule stays at 1940 for two lines (900 + 200) and moves to 2700 + 200
// = 2900 for eight.
TEST_F(DocumentTotalsLayoutTest, TheClosingRuleFollowsALongComment)
{
    const struct
    {
        const char *name;
        QString comment;
        int lines;
        double closing;
    } cases[] = {
        {"empty", QString(), 0, 1940},
        {"short", QStringLiteral("Thank you"), 0, 1940},
        // Wrapped although it fits: two lines, a height of 3 x 300.
        {"CR LF", QStringLiteral("ab\r\ncd"), 2, 1940},
        // Eight lines of 300: a height of 2700.
        {"eight lines", QStringLiteral("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8"), 8, 2900},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        list.clear();
        // There are no rows, so the block starts at kTop.
        FixedDocument doc = document("Invoice", QStringLiteral("INV-1"));
        doc.header.set(QStringLiteral("Comments"), Value(c.comment));
        layOut(doc);
        EXPECT_TRUE(hasRule(700, 10450, kTop + c.closing));
        EXPECT_TRUE(hasRule(700 + 7000, 10450, kTop + 1940));
        // An unwrapped comment prints whole, even when empty, as one text at 450.
        if (c.lines == 0) {
            const print::PageTextItem *single = textAt(700, kTop + 450);
            ASSERT_NE(single, nullptr);
            EXPECT_EQ(single->text, c.comment);
        }
        // After the wrapped lines are checked, the last check makes sure nothing follows the final
        // line.
        for (int k = 1; k <= c.lines; ++k)
            EXPECT_NE(textAt(700, kTop + k * 300), nullptr) << k;
        EXPECT_EQ(textAt(700, kTop + (c.lines + 1) * 300), nullptr);
    }
}

// Once the block moves, it starts under the page-number line at 300, so Sub Total lands at 300 +
// 285 and the opening rule lies at 300.
TEST_F(DocumentTotalsLayoutTest, ABlockThatReachesTheBottomMarginMovesToANewPage)
{
    set("Font4Color", QStringLiteral("128"));
    // 4200 + 1940 + 700 = 6840 = page height - 700: the block moves.
    pageHeight = 7540;
    ASSERT_EQ(layOut(money("Invoice")), 2);
    const print::PageTextItem *number = text(QStringLiteral("Invoice # D-1      Page  2"), 2);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->foreColor, 128);
    EXPECT_EQ(text(QStringLiteral("Sub Total:"))->top, 700 + 300 + 285);
    EXPECT_EQ(text(QStringLiteral("116.25"))->page, 2);
    EXPECT_TRUE(hasRule(700, 10450, 700 + 300, 2));

    // With one twip more the block stays on page 1.
    list.clear();
    pageHeight = 7541;
    EXPECT_EQ(layOut(money("Invoice")), 1);
}

// The comment's 20 lines at 300 apart cannot fit under 7300, so the break falls inside the comment
// while the amounts stay on page 1.
TEST_F(DocumentTotalsLayoutTest, ACommentReachingTheBottomMarginGoesOnOnANewPage)
{
    pageHeight = 8000;  // the block fits; a comment of 20 lines does not
    FixedDocument doc = money("Invoice");
    QStringList lines;
    for (int i = 1; i <= 20; ++i)
        lines << QStringLiteral("Line %1").arg(i);
    doc.header.set(QStringLiteral("Comments"), Value(lines.join(QStringLiteral("\r\n"))));
    ASSERT_EQ(layOut(doc), 2);
    EXPECT_EQ(text(QStringLiteral("116.25"))->page, 1);  // the values stay with their captions
    const print::PageTextItem *last = nullptr;
    // Lines carry blanks left by the CR LF breaks, so they are compared trimmed. The loop keeps
    // the last match.
    for (const print::PageTextItem &item : list.texts())
        if (item.text.trimmed() == QLatin1String("Line 20"))
            last = &item;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->page, 2);
    // No text on either page lies below the bottom limit of pageHeight − 700.
    for (const print::PageTextItem &item : list.texts())
        EXPECT_LE(item.top, pageHeight - 700) << item.text.toStdString();
    EXPECT_NE(text(QStringLiteral("Invoice # D-1      Page  2"), 2), nullptr);
}

}  // namespace
