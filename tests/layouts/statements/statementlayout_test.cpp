// The fixed statement layout on the display list with a monospace measurer:
// the head's places and captions, the switches, the document rows with
// their cut comments, the continuation pages and the footer.

#include "../documents/layoutfixture.h"
#include "core/connection/companysettings.h"
#include "layouts/statements/fixedstatement.h"
#include "layouts/statements/statementbodylayout.h"
#include "layouts/statements/statementheadlayout.h"

using namespace tiz;
using namespace tiz::layouts;

namespace {

class StatementLayoutTest : public test::LayoutFixture
{
protected:
    static FixedStatement statement(bool vendor, int documents)
    {
        FixedStatement result;
        result.vendor = vendor;
        result.from = QDate(2024, 3, 1);
        result.to = QDate(2024, 3, 31);
        result.opening = 40;
        result.current = 125.5;
        result.party = LayoutRow{{QStringLiteral("CompanyName"), Value(QStringLiteral("Party Co"))},
                                 {QStringLiteral("FullName"), Value(QStringLiteral("Pat Party"))},
                                 {QStringLiteral("BillingAddress1"), Value(QStringLiteral("1 Road"))}};
        result.company = LayoutRow{{QStringLiteral("CompanyName"), Value(QStringLiteral("Our Co"))},
                                   {QStringLiteral("Phone1"), Value(QStringLiteral("555"))}};
        for (int i = 1; i <= documents; ++i)
            result.documents.push_back(document(QStringLiteral("D-%1").arg(i), 100, Value(30.0), QString()));
        return result;
    }
    static LayoutRow document(const QString &number, const Value &total, const Value &paid, const QString &notes)
    {
        return LayoutRow{{QStringLiteral("Date"), Value(QDate(2024, 3, 5))},
                         {QStringLiteral("InvNomer"), Value(number)},
                         {QStringLiteral("Total"), total},
                         {QStringLiteral("Paid"), paid},
                         {QStringLiteral("Notes"), Value(notes)}};
    }
    // A statement as the program reads it, whose balances agree with its
    // rows: nothing came before and nothing was paid apart from them.
    static FixedStatement agreeing(FixedStatement s)
    {
        core::Money owed;
        for (const LayoutRow &row : s.documents)
            owed += core::Money::fromDouble(FixedLayoutKit::numberOrZero(row.value(QStringLiteral("Total"))))
                    - core::Money::fromDouble(FixedLayoutKit::numberOrZero(row.value(QStringLiteral("Paid"))));
        s.opening = 0;
        s.current = owed.toDouble();
        return s;
    }
    // Lays the statement out as one record; answers its last page. Unless
    // `asGiven`, its balances are made to agree with its rows, so that no
    // row of a balance brought forward or of unapplied payments is laid out.
    int layOutStatement(const FixedStatement &given, bool asGiven = false)
    {
        const FixedStatement s = asGiven ? given : agreeing(given);
        print::FixedLayoutContext context(list, 12240, pageHeight);
        context.startRecord();
        const LayoutSettings settings(core::DocumentPrintSection(
            s.vendor ? QStringLiteral("Vendor") : QStringLiteral("Customer"), settingsEntries));
        FixedLayoutKit kit(context, measurer, settings);
        StatementHeadLayout(kit, s).PrintStatementHeader();
        StatementBodyLayout body(kit, s);
        body.PrintStatementInvoices();
        body.PrintStatementFooter();
        return context.LayoutPage;
    }
    bool hasLine(double x1, double y1, double x2, double y2, double pen, int page = 1) const
    {
        for (const print::PageShapeItem &shape : list.shapes())
            if (shape.x1 == x1 && shape.y1 == y1 && shape.x2 == x2 && shape.y2 == y2 && shape.penWidth == pen
                && shape.page == page)
                return true;
        return false;
    }
    static QString day(int d) { return FixedLayoutKit::date(Value(QDate(2024, 3, d))); }
    static constexpr double kRow = 340;  // 240 + 100
    static constexpr double kO = 700;    // the margins
};

// Each element placed "after" another stands 300 twips past the other's
// trimmed text, measured in its own group's font; the seeded captions with
// their blanks move nothing but are printed as they stand.
TEST_F(StatementLayoutTest, PeriodAndBalancesStandAfterTheirCaptions)
{
    const struct
    {
        const char *name;
        bool seeded;
        const char *to;
        const char *opening;
    } cases[] = {{"defaults", false, "to:", "Begining balance:"}, {"seeded", true, " to:", "Begining balance: "}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        list.clear();
        settingsEntries.clear();
        if (c.seeded) {
            set("Label1", QStringLiteral(" to:"));
            set("Label2", QStringLiteral("Begining balance: "));
        }
        layOutStatement(statement(false, 0), true);
        const double fromX = 4800 + 10 * 100 + 300;  // "Date from:"
        const print::PageTextItem *from = text(day(1));
        ASSERT_NE(from, nullptr);
        EXPECT_EQ(from->left, kO + fromX);
        EXPECT_EQ(from->top, kO + 800);
        const double toX = fromX + day(1).size() * 100 + 300;
        const print::PageTextItem *to = text(QLatin1String(c.to));
        ASSERT_NE(to, nullptr);
        EXPECT_EQ(to->left, kO + toX);
        EXPECT_TRUE(to->bold);
        EXPECT_EQ(text(day(31))->left, kO + toX + 3 * 100 + 300);
        ASSERT_NE(text(QLatin1String(c.opening)), nullptr);
        EXPECT_EQ(text(QStringLiteral("40.00"))->left, kO + 4800 + 17 * 100 + 300);
        EXPECT_EQ(text(QStringLiteral("40.00"))->top, kO + 1100);
        EXPECT_EQ(text(QStringLiteral("125.50"))->left, kO + 4800 + 16 * 100 + 300);  // "Current balance:"
        EXPECT_EQ(text(QStringLiteral("125.50"))->top, kO + 1400);
    }
}

TEST_F(StatementLayoutTest, TheHeadOfACustomerWithItsDefaults)
{
    layOutStatement(statement(false, 0));
    const print::PageTextItem *title = text(QStringLiteral("Statement"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->left, kO + 5000);
    EXPECT_EQ(title->top, kO + 405);
    EXPECT_EQ(title->fontSize, 14);
    EXPECT_TRUE(title->bold);
    EXPECT_EQ(text(QStringLiteral("Customer :  Party Co"))->top, kO + 1900);
    EXPECT_EQ(text(QStringLiteral("1 Road "))->top, kO + 2150);
    EXPECT_EQ(text(QStringLiteral("Our Co"))->left, kO + 50);
    EXPECT_EQ(text(QStringLiteral("Phone: 555"))->top, kO + 1600);
    for (const char *caption : {"Date", "Invoice #", "Comment", "Total", "Paid Amount", "Balance Due"}) {
        const print::PageTextItem *item = text(QLatin1String(caption));
        ASSERT_NE(item, nullptr) << caption;
        EXPECT_EQ(item->top, kO + 3450) << caption;
        EXPECT_TRUE(item->bold) << caption;
    }
    for (double y : {1850.0, 3400.0, 3800.0})
        EXPECT_TRUE(hasRule(kO, kO + 9600, kO + y)) << y;
    for (double x : {1250.0, 2450.0, 5160.0, 6600.0, 8100.0})
        EXPECT_TRUE(hasLine(kO + x, kO + 3400, kO + x, kO + 3800, 2)) << x;
    EXPECT_EQ(list.images().size(), 1u);
}

// A party whose company name is blank is named by its full name; a vendor's
// number column is "Receipt #" on every page.
TEST_F(StatementLayoutTest, PartyNameAndTheVendorsNumberCaption)
{
    FixedStatement s = statement(true, 60);
    s.party.set(QStringLiteral("CompanyName"), Value(QStringLiteral("   ")));
    EXPECT_EQ(layOutStatement(s), 2);
    EXPECT_NE(text(QStringLiteral("Vendor :  Pat Party")), nullptr);
    ASSERT_NE(text(QStringLiteral("Receipt #"), 1), nullptr);
    EXPECT_EQ(text(QStringLiteral("Receipt #"), 2)->top, kO + 300);
}

// Check0 empties the number caption and drops its divider; Check7 drops
// the logo; the rest keeps its places.
TEST_F(StatementLayoutTest, SwitchesOfTheHead)
{
    set("Check0", QStringLiteral("1"));
    set("Check7", QStringLiteral("1"));
    layOutStatement(statement(false, 1));
    EXPECT_EQ(text(QStringLiteral("Invoice #")), nullptr);
    EXPECT_EQ(text(QStringLiteral("D-1")), nullptr);
    EXPECT_NE(text(QStringLiteral("Date")), nullptr);
    EXPECT_FALSE(hasLine(kO + 2450, kO + 3400, kO + 2450, kO + 3800, 2));
    EXPECT_TRUE(hasLine(kO + 1250, kO + 3400, kO + 1250, kO + 3800, 2));
    EXPECT_TRUE(list.images().empty());
    EXPECT_EQ(text(QStringLiteral("Statement"))->left, kO + 5000);
}

// Rows: total, paid and the rest; a total that is empty counts as 0 and
// the rows go on; the "Total" row sums them.
TEST_F(StatementLayoutTest, RowsAndTheTotalRow)
{
    FixedStatement s = statement(false, 0);
    s.documents.push_back(document(QStringLiteral("A-1"), Value(100.0), Value(30.0), QStringLiteral("first")));
    s.documents.push_back(document(QStringLiteral("A-2"), Value::null(), Value::null(), QString()));
    s.documents.push_back(document(QStringLiteral("A-3"), Value(50.0), Value::null(), QString()));
    layOutStatement(s);
    const double y0 = 3800;
    EXPECT_EQ(text(QStringLiteral("A-1"))->left, kO + 1300);
    EXPECT_EQ(text(QStringLiteral("A-1"))->top, kO + y0 + 50);
    EXPECT_EQ(text(QStringLiteral("first"))->left, kO + 2500);
    EXPECT_EQ(text(QStringLiteral("70.00"))->left, kO + 9500);
    EXPECT_EQ(text(QStringLiteral("A-3"))->top, kO + y0 + 50 + 2 * kRow);
    const print::PageTextItem *total = textAt(kO + 1500, kO + y0 + 50 + 3 * kRow);
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->text, QStringLiteral("Total"));
    EXPECT_TRUE(total->bold);
    EXPECT_NE(textAt(kO + 6500, kO + y0 + 50 + 3 * kRow), nullptr);
    EXPECT_EQ(textAt(kO + 6500, kO + y0 + 50 + 3 * kRow)->text, QStringLiteral("150.00"));
    EXPECT_EQ(textAt(kO + 8000, kO + y0 + 50 + 3 * kRow)->text, QStringLiteral("30.00"));
    EXPECT_EQ(textAt(kO + 9500, kO + y0 + 50 + 3 * kRow)->text, QStringLiteral("120.00"));
    // The row dividers and the footer's top rule.
    EXPECT_TRUE(hasLine(kO, kO + y0 + kRow, kO + 9750, kO + y0 + kRow, 1));
    EXPECT_TRUE(hasRule(kO, kO + 9600, kO + y0 + 4 * kRow + 400));
}

// A row's balance is the exact difference of its stored total and what was
// paid, rounded once as every amount: 10.075 paid 5.01 leaves 5.065, 5.07,
// never the 5.06 of a binary difference; the total row's too.
TEST_F(StatementLayoutTest, ARowsBalanceIsTheExactDifference)
{
    FixedStatement s = statement(false, 0);
    s.documents.push_back(document(QStringLiteral("E-1"), Value(10.075), Value(5.01), QString()));
    s.documents.push_back(document(QStringLiteral("E-2"), Value(0.3), Value(0.1), QString()));
    layOutStatement(s);
    const double y0 = kO + 3800 + 50;
    ASSERT_NE(textAt(kO + 9500, y0), nullptr);
    EXPECT_EQ(textAt(kO + 9500, y0)->text, QStringLiteral("5.07"));
    ASSERT_NE(textAt(kO + 9500, y0 + kRow), nullptr);
    EXPECT_EQ(textAt(kO + 9500, y0 + kRow)->text, QStringLiteral("0.20"));
    // Total 10.375, paid 5.11: 5.265 left, 5.27.
    ASSERT_NE(textAt(kO + 9500, y0 + 2 * kRow), nullptr);
    EXPECT_EQ(textAt(kO + 9500, y0 + 2 * kRow)->text, QStringLiteral("5.27"));
}

// Money prints at the places it holds, with the amount format the program
// takes at 2 places: a total of 0.38 paid 1.015 (stored at 3 places by
// another workstation or an earlier build) leaves -0.635, printed so in its
// row and the total row, never -0.64 beside the 0.38 and 1.015 it sums.
TEST_F(StatementLayoutTest, StoredAmountsPrintAtThePlacesTheyHold)
{
    Module1::BuildNumberFormats(2, 2, true);
    FixedStatement s = statement(false, 0);
    s.documents.push_back(document(QStringLiteral("E-1"), Value(0.38), Value(1.015), QString()));
    layOutStatement(s);
    const double y0 = kO + 3800 + 50;
    for (const double y : { y0, y0 + kRow }) {
        SCOPED_TRACE(y);
        ASSERT_NE(textAt(kO + 6500, y), nullptr);
        EXPECT_EQ(textAt(kO + 6500, y)->text, QStringLiteral("0.38"));
        ASSERT_NE(textAt(kO + 8000, y), nullptr);
        EXPECT_EQ(textAt(kO + 8000, y)->text, QStringLiteral("1.015"));
        ASSERT_NE(textAt(kO + 9500, y), nullptr);
        EXPECT_EQ(textAt(kO + 9500, y)->text, QStringLiteral("-0.635"));
    }
}

TEST_F(StatementLayoutTest, WithoutDocumentsOnlyTheTotalRowOfZeros)
{
    layOutStatement(statement(false, 0));
    ASSERT_NE(textAt(kO + 1500, kO + 3800 + 50), nullptr);
    EXPECT_EQ(textAt(kO + 1500, kO + 3800 + 50)->text, QStringLiteral("Total"));
    EXPECT_EQ(textAt(kO + 6500, kO + 3850)->text, QStringLiteral("0.00"));
    EXPECT_EQ(textAt(kO + 9500, kO + 3850)->text, QStringLiteral("0.00"));
    EXPECT_TRUE(hasRule(kO, kO + 9600, kO + 3800 + kRow + 400));
}

TEST_F(StatementLayoutTest, CommentsCutAtTheLastBlankOrSemicolonThatFits)
{
    const struct
    {
        const char *comment;
        int budget;
        const char *first;
        const char *rest;
    } cases[] = {
        {"abcdefghijklmnop", 10, "", "abcdefghijklmnop"},         // no blank or ";": all on the next line
        {"abc def #12 xyz tail", 8, "abc ", "def #12 xyz tail"}, // never before "#"
        {"abc;def ghi jkl", 9, "abc;def ", "ghi jkl"},
        {"abc;defghijkl", 6, "abc;", "defghijkl"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.comment);
        const StatementBodyLayout::CommentCut cut =
            StatementBodyLayout::cutComment(QLatin1String(c.comment), c.budget);
        EXPECT_EQ(cut.first, QLatin1String(c.first));
        EXPECT_EQ(cut.rest, QLatin1String(c.rest));
    }
}

// A comment wider than 2700 twips takes a continuation line (at X 75 when
// the number column is off) and the row's rules move below it.
TEST_F(StatementLayoutTest, ACutCommentTakesTwoLines)
{
    for (const bool numberOff : {false, true}) {
        SCOPED_TRACE(numberOff);
        list.clear();
        settingsEntries.clear();
        if (numberOff)
            set("Check0", QStringLiteral("1"));
        FixedStatement s = statement(false, 0);
        // 35 characters: 3500 twips, 27 fit.
        s.documents.push_back(document(QStringLiteral("A-1"), Value(1.0), Value(0.0),
                                       QStringLiteral("alpha beta gamma delta epsilon zeta")));
        s.documents.push_back(document(QStringLiteral("A-2"), Value(1.0), Value(0.0), QString()));
        layOutStatement(s);
        const double y0 = 3800;
        EXPECT_EQ(text(QStringLiteral("alpha beta gamma delta "))->left, kO + 2500);
        const print::PageTextItem *rest = text(QStringLiteral("epsilon zeta"));
        ASSERT_NE(rest, nullptr);
        EXPECT_EQ(rest->left, kO + (numberOff ? 75 : 2500));
        EXPECT_EQ(rest->top, kO + y0 + 50 + kRow);
        EXPECT_TRUE(hasLine(kO, kO + y0 + 2 * kRow, kO + 9750, kO + y0 + 2 * kRow, 1));
        EXPECT_TRUE(hasLine(kO + 6600, kO + y0, kO + 6600, kO + y0 + 2 * kRow, 1));
        EXPECT_EQ(textAt(kO + 0, kO + y0 + 50 + 2 * kRow)->text, day(5));  // the next row
    }
}

// A full page continues under the smaller head whose number line is
// "      Page  2"; the first page has none.
TEST_F(StatementLayoutTest, ContinuationPagesHaveTheirOwnHead)
{
    EXPECT_EQ(layOutStatement(statement(false, 60)), 2);
    const print::PageTextItem *number = text(QStringLiteral("      Page  2"));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->page, 2);
    EXPECT_EQ(number->left, kO + 9600);
    EXPECT_EQ(number->top, kO + 0);
    EXPECT_EQ(number->fontSize, 8);
    EXPECT_EQ(number->alignment, 1);
    for (const print::PageTextItem &item : list.texts())
        EXPECT_FALSE(item.page == 1 && item.text.contains(QStringLiteral("Page"))) << item.text.toStdString();
    const print::PageTextItem *caption = text(QStringLiteral("Invoice #"), 2);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->top, kO + 300);
    EXPECT_TRUE(caption->bold);
    EXPECT_TRUE(hasRule(kO, kO + 9750, kO + 250, 2));
    EXPECT_TRUE(hasRule(kO, kO + 9750, kO + 650, 2));
    // Every document is there, once.
    int rows = 0;
    for (const print::PageTextItem &item : list.texts())
        rows += item.text.startsWith(QStringLiteral("D-")) ? 1 : 0;
    EXPECT_EQ(rows, 60);
}

// When the footer does not fit below the rows it opens a page whose number
// line names the title; a long closing text keeps every line.
TEST_F(StatementLayoutTest, TheFooterMovesToANewPageAndKeepsItsWholeText)
{
    // 28 rows fit on the first page and leave less than 1940 twips below.
    FixedStatement s = statement(false, 28);
    QString closing;
    for (int i = 1; i <= 30; ++i)
        closing += QStringLiteral("word%1 ").arg(i, 2, 10, QLatin1Char('0'));
    set("Label17", closing.trimmed());
    EXPECT_EQ(layOutStatement(s), 2);
    const print::PageTextItem *number = text(QStringLiteral("Customer #       Page  2"));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->page, 2);
    QString laidOut;
    for (const print::PageTextItem &item : list.texts())
        if (item.text.startsWith(QStringLiteral("word")))
            laidOut += item.text;
    EXPECT_EQ(laidOut.trimmed(), closing.trimmed());
    EXPECT_NE(laidOut.indexOf(QStringLiteral("word30")), -1);
}

TEST_F(StatementLayoutTest, AShortClosingTextStandsBelowTheTopRule)
{
    set("Label17", QStringLiteral("Thanks"));
    layOutStatement(statement(false, 0));
    const double y = 3800 + kRow + 400;
    EXPECT_EQ(text(QStringLiteral("Thanks"))->top, kO + y + 450);
    EXPECT_TRUE(hasRule(kO, kO + 9600, kO + y + 1000));
}

}  // namespace

namespace {

// One statement, one balance: what came before the period (40) and the
// payments no row shows (a deposit of 12.50) stand on rows of their own
// below the documents, and the Total row states the current balance the
// head states: 40 + 150 - 30 - 12.50 = 147.50.
TEST_F(StatementLayoutTest, TheTotalRowStatesTheCurrentBalanceOfTheHead)
{
    FixedStatement s = statement(false, 0);
    s.documents.push_back(document(QStringLiteral("A-1"), Value(100.0), Value(30.0), QString()));
    s.documents.push_back(document(QStringLiteral("A-2"), Value(50.0), Value::null(), QString()));
    s.opening = 40;
    s.current = 147.5;
    layOutStatement(s, true);
    const double y = kO + 3800 + 50;
    ASSERT_NE(textAt(kO + 2500, y + 2 * kRow), nullptr);
    EXPECT_EQ(textAt(kO + 2500, y + 2 * kRow)->text, QStringLiteral("Balance forward"));
    EXPECT_EQ(textAt(kO + 6500, y + 2 * kRow)->text, QStringLiteral("40.00"));
    EXPECT_EQ(textAt(kO + 9500, y + 2 * kRow)->text, QStringLiteral("40.00"));
    ASSERT_NE(textAt(kO + 2500, y + 3 * kRow), nullptr);
    EXPECT_EQ(textAt(kO + 2500, y + 3 * kRow)->text, QStringLiteral("Unapplied payments"));
    EXPECT_EQ(textAt(kO + 8000, y + 3 * kRow)->text, QStringLiteral("12.50"));
    EXPECT_EQ(textAt(kO + 9500, y + 3 * kRow)->text, QStringLiteral("-12.50"));
    ASSERT_NE(textAt(kO + 1500, y + 4 * kRow), nullptr);
    EXPECT_EQ(textAt(kO + 1500, y + 4 * kRow)->text, QStringLiteral("Total"));
    EXPECT_EQ(textAt(kO + 6500, y + 4 * kRow)->text, QStringLiteral("190.00"));
    EXPECT_EQ(textAt(kO + 8000, y + 4 * kRow)->text, QStringLiteral("42.50"));
    EXPECT_EQ(textAt(kO + 9500, y + 4 * kRow)->text, QStringLiteral("147.50"));
    EXPECT_EQ(text(QStringLiteral("147.50"))->top, kO + 1400);  // "Current balance:"
}

}  // namespace
