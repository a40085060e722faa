/*
 * Tests TotalsEngine, which takes header boxes through setHeader and lines through recalculate,
 * writes each line's amount, and reports the lines and the header totals through lines() and
 * totals(). Table cases trace percent, fixed discount, subtotal and group lines, the
 * price-from-amount mode, and the discount, tax, shipping, paid and receipt boxes, with cents
 * rounded half away from zero. A seeded random test checks that changeLine, once canChangeLine
 * allows it, gives the same lines and totals as a new full pass and names every line it rewrote.
 * Other tests cover stored amounts kept on opening, which edits need a full pass, and a full pass
 * that leaves its own output unchanged.
 */
#include "documents/totals/totalsengine.h"

#include <gtest/gtest.h>
#include <random>

using namespace tiz::documents::totals;

namespace {

// Fields run quantity, unit price, amount, kind, taxable; the amount starts at 0, so any amount
// read afterwards is the one the pass wrote.
TotalsLine item(double quantity, double price, bool taxable = true, int kind = 0)
{
    return { quantity, price, 0, kind, taxable };
}
// The 99 is not expected to survive: each case lists the amount the pass writes for such a line
// instead.
TotalsLine kindLine(int kind, double quantity = 1, double price = 5) { return { quantity, price, 99, kind, true }; }

// written is every field of each line after the pass; lineSum and taxableSum are the sums the
// engine must report.
struct LineCase
{
    const char *what;
    bool calculatePrice;
    std::vector<TotalsLine> lines;
    std::vector<TotalsLine> written;
    double lineSum;
    double taxableSum;
};

// The line pass: prices or amounts, discount lines, subtotal and closing
// lines, and what counts in the document's sums.
TEST(TotalsEngine, LinePassWritesLinesAndSums)
{
    // In these cases a percent line takes its percentage of the line just above: -10 under 50.00
    // gives -5, under the fixed -5 gives 0.5, and 50 under a subtotal of 20 gives 10. Subtotal
    // lines sum from the last subtotal or kind 7 line (1 + 2 = 3), the kind 77 line sums the block
    // after kind 7 (1 + 2 + 3 = 6), and all of them are written untaxable with quantity and price
    // 0, outside lineSum.
    const LineCase cases[] = {
        { "discount line under 50.00", false, { item(1, 50), item(1, -10, true, 8) },
          { { 1, 50, 50, 0, true }, { 1, -10, -5, 8, true } }, 45, 45 },
        { "discount line first", false, { item(1, -10, true, 100) }, { { 1, -10, 0, 100, true } }, 0, 0 },
        { "fixed discount line under 50.00: its own amount", false,
          { item(1, 50), item(1, -5, true, FixedDiscountLine), item(1, -10, false, DiscountLine) },
          { { 1, 50, 50, 0, true }, { 1, -5, -5, FixedDiscountLine, true }, { 1, -10, 0.5, DiscountLine, false } },
          45.5, 45 },
        { "subtotal after 1, 2, 3, then another", false,
          { item(1, 1), item(1, 2), item(1, 3, false), kindLine(6), kindLine(6) },
          { { 1, 1, 1, 0, true }, { 1, 2, 2, 0, true }, { 1, 3, 3, 0, false }, { 0, 0, 6, 6, false },
            { 0, 0, 0, 6, false } },
          6, 3 },
        { "group: subtotal inside, closing line sums the block", false,
          { item(1, 4), item(1, 10, true, 7), item(1, 1), item(1, 2), kindLine(6), item(1, 3), kindLine(6),
            kindLine(77), item(1, 5), kindLine(6) },
          { { 1, 4, 4, 0, true }, { 1, 10, 10, 7, true }, { 1, 1, 1, 0, true }, { 1, 2, 2, 0, true },
            { 0, 0, 3, 6, false }, { 1, 3, 3, 0, true }, { 0, 0, 3, 6, false }, { 0, 0, 6, 77, false },
            { 1, 5, 5, 0, true }, { 0, 0, 5, 6, false } },
          25, 25 },
        { "discount line under a subtotal line", false, { item(2, 10), kindLine(6), item(1, 50, true, 8) },
          { { 2, 10, 20, 0, true }, { 0, 0, 20, 6, false }, { 1, 50, 10, 8, true } }, 30, 30 },
        { "calculate price", true, { { 4, 0, 10, 0, true }, { 0, 7, 10, 0, true } },
          { { 4, 2.5, 10, 0, true }, { 0, 0, 10, 0, true } }, 20, 20 },
        { "calculate price takes a typed amount at the amount decimals", true,
          { { 2, 0, 10.005, 0, true }, { 4, 0, -0.125, 0, false } },
          { { 2, 5.005, 10.01, 0, true }, { 4, -0.0325, -0.13, 0, false } }, 9.88, 10.01 },
        { "calculate price keeps a discount line's percentage", true,
          { { 1, 0, 50, 0, false }, { 1, -10, 3, 8, false } },
          { { 1, 50, 50, 0, false }, { 1, -10, -5, 8, false } }, 45, 0 },
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.what);
        TotalsEngine engine;
        TotalsHeaderInput header;
        header.calculatePrice = c.calculatePrice;
        engine.setHeader(header);
        engine.recalculate(c.lines);
        // Asserted, not expected, so a short result stops the case before the index loop reads
        // past its end.
        ASSERT_EQ(engine.lines().size(), c.written.size());
        for (std::size_t i = 0; i < c.written.size(); ++i) {
            const TotalsLine &got = engine.lines()[i];
            const TotalsLine &want = c.written[i];
            EXPECT_EQ(got, want) << "line " << i << ": " << got.quantity << " x " << got.unitPrice << " = "
                                 << got.amount << (got.taxable ? " Y" : " N");
        }
        // Exact equality on doubles: 9.88 is 10.01 - 0.13 and must come out as that very double.
        EXPECT_EQ(engine.totals().lineSum, c.lineSum);
        EXPECT_EQ(engine.totals().taxableSum, c.taxableSum);
    }
}

// want lists, in order, lineSum, taxableSum, discount, subTotal, tax, tax2, total, balanceDue and
// the three computed flags.
struct HeaderCase
{
    const char *what;
    TotalsHeaderInput input;
    double lineSum, taxableSum;
    HeaderTotals want;
};

TEST(TotalsEngine, HeaderTotalsFollowTheBoxes)
{
    // 10 % off lineSum 25 is -2.5, subTotal 22.5; the taxable 20 less its 10 % is 18, plus
    // shipping 3 is 21, and 8 % of that is 1.68, so the total is 22.5 + 3 + 1.68 = 27.18.
    TotalsHeaderInput usual;
    usual.discountPercent = 10;
    usual.shipping = 3;
    usual.taxRate = 8;
    usual.calcTax = true;
    usual.taxShipping = true;
    TotalsHeaderInput typedTax = usual;
    typedTax.calcTax = false;
    typedTax.typedTax = 4.5;
    TotalsHeaderInput paid = usual;
    paid.paid = 30;
    TotalsHeaderInput receipt = paid;
    receipt.salesReceipt = true;
    // With percent 0 the typed -4 stays; it is 20 % of lineSum 20, so taxable 10 becomes 8. Tax is
    // 5 % of 8 = 0.4, tax2 10 % of 8 + 2 shipping = 1.0, total 16 + 2 + 0.4 + 1.0 = 19.4.
    TotalsHeaderInput typedDiscount;
    typedDiscount.typedDiscount = -4;
    typedDiscount.taxRate = 5;
    typedDiscount.calcTax = true;
    typedDiscount.taxRate2 = 10;
    typedDiscount.calcTax2 = true;
    typedDiscount.taxShipping2 = true;
    typedDiscount.shipping = 2;
    // Two taxes of exactly 0.125 each are 0.13: the total is their sum.
    TotalsHeaderInput ties;
    ties.taxRate = ties.taxRate2 = 1.25;
    ties.calcTax = ties.calcTax2 = true;
    // 1.25 % of 10 is -0.125, rounded away from zero to -0.13, so subTotal and total are 9.87.
    TotalsHeaderInput negativeTie;
    negativeTie.discountPercent = 1.25;
    // A group of 6.25 % and 1.125 % on 10.12: 0.6325 and 0.11385 are 0.63
    // and 0.11, 0.74 (7.375 % of the whole would be 0.75).
    TotalsHeaderInput group;
    group.taxRate = 7.375;
    group.calcTax = true;
    group.taxComponentRates = { 6.25, 1.125 };
    // An exempt customer pays no first tax, on lines or shipping; the second stays.
    TotalsHeaderInput exempt = usual;
    // tax2 is 10 % of the discounted taxable 18 = 1.8; shipping stays out because taxShipping2 is
    // not set, so the total is 22.5 + 3 + 1.8 = 27.3.
    exempt.customerExempt = true;
    exempt.taxRate2 = 10;
    exempt.calcTax2 = true;

    // With no lines the first tax still falls on shipping: 8 % of 3 is 0.24 and the total 3.24.
    // Paid 30 against 27.18 leaves -2.82 owed; a sales receipt leaves 0.
    const HeaderCase cases[] = {
        { "discount, tax on shipping", usual, 25, 20, { 25, 20, -2.5, 22.5, 1.68, 0, 27.18, 27.18, true, true, false } },
        { "typed tax stays", typedTax, 25, 20, { 25, 20, -2.5, 22.5, 4.5, 0, 30, 30, true, false, false } },
        { "paid more than the total", paid, 25, 20, { 25, 20, -2.5, 22.5, 1.68, 0, 27.18, -2.82, true, true, false } },
        { "sales receipt", receipt, 25, 20, { 25, 20, -2.5, 22.5, 1.68, 0, 27.18, 0, true, true, false } },
        { "percent 0 keeps the typed discount", typedDiscount, 20, 10,
          { 20, 10, -4, 16, 0.4, 1.0, 19.4, 19.4, false, true, true } },
        { "no lines", usual, 0, 0, { 0, 0, 0, 0, 0.24, 0, 3.24, 3.24, true, true, false } },
        { "rounded taxes move the total", ties, 10, 10, { 10, 10, 0, 10, 0.13, 0.13, 10.26, 10.26, false, true, true } },
        { "rounded discount", negativeTie, 10, 10, { 10, 10, -0.13, 9.87, 0, 0, 9.87, 9.87, true, false, false } },
        { "a tax group per component", group, 20.12, 10.12,
          { 20.12, 10.12, 0, 20.12, 0.74, 0, 20.86, 20.86, false, true, false } },
        { "an exempt customer", exempt, 25, 20, { 25, 20, -2.5, 22.5, 0, 1.8, 27.3, 27.3, true, true, true } },
    };
    for (const HeaderCase &c : cases) {
        SCOPED_TRACE(c.what);
        TotalsEngine engine;
        engine.setHeader(c.input);
        std::vector<TotalsLine> lines;
        // Builds a document whose sums are the case's: an untaxable line of the difference and a
        // taxable line of taxableSum, skipping either one when it would be zero.
        if (c.lineSum != c.taxableSum)
            lines.push_back(item(1, c.lineSum - c.taxableSum, false));
        if (c.taxableSum != 0)
            lines.push_back(item(1, c.taxableSum, true));
        engine.recalculate(lines);
        const HeaderTotals &got = engine.totals();
        EXPECT_DOUBLE_EQ(got.lineSum, c.want.lineSum);
        EXPECT_DOUBLE_EQ(got.discount, c.want.discount);
        EXPECT_DOUBLE_EQ(got.subTotal, c.want.subTotal);
        EXPECT_DOUBLE_EQ(got.tax, c.want.tax);
        EXPECT_DOUBLE_EQ(got.tax2, c.want.tax2);
        // Total and balance are checked within 1e-9; the other amounts with EXPECT_DOUBLE_EQ.
        EXPECT_NEAR(got.total, c.want.total, 1e-9);
        EXPECT_NEAR(got.balanceDue, c.want.balanceDue, 1e-9);
        EXPECT_EQ(got.discountComputed, c.want.discountComputed);
        EXPECT_EQ(got.taxComputed, c.want.taxComputed);
        EXPECT_EQ(got.tax2Computed, c.want.tax2Computed);
    }
}

// Same boxes as the usual header case, reached through ordinary lines: 2 x 10 taxable and 1 x 5
// untaxable give sums 25 and 20.
TEST(TotalsEngine, TheSpecimenDocumentEndToEnd)
{
    TotalsHeaderInput header;
    header.discountPercent = 10;
    header.shipping = 3;
    header.taxRate = 8;
    header.calcTax = true;
    header.taxShipping = true;
    TotalsEngine engine;
    engine.setHeader(header);
    engine.recalculate({ item(2, 10, true), item(1, 5, false) });
    EXPECT_EQ(engine.totals().lineSum, 25);
    EXPECT_EQ(engine.totals().taxableSum, 20);
    EXPECT_DOUBLE_EQ(engine.totals().tax, 1.68);
    EXPECT_NEAR(engine.totals().total, 27.18, 1e-9);
}

// A random document of every kind of line, groups unbalanced at times.
std::vector<TotalsLine> randomDocument(std::mt19937 &random, int count)
{
    // Five of the twelve entries are 0, so most lines are plain; kinds 7 and 77 are drawn
    // independently, which leaves groups unbalanced at times.
    const int kinds[] = { 0, 0, 0, 0, 0, 1, 7, 6, 77, 8, 100, FixedDiscountLine };
    std::uniform_int_distribution<int> pick(0, int(std::size(kinds)) - 1);
    std::uniform_int_distribution<int> cents(-5000, 50000);
    std::uniform_int_distribution<int> whole(0, 12);
    std::vector<TotalsLine> lines;
    for (int i = 0; i < count; ++i) {
        const int kind = kinds[pick(random)];
        // Kind 1 is written as kind 0 with its quantity divided by 3, giving plain lines with
        // fractional quantities; price and amount fall between -50.00 and 500.00 in cents.
        lines.push_back({ double(whole(random)) / (kind == 1 ? 3 : 1), cents(random) / 100.0,
                          cents(random) / 100.0, kind == 1 ? 0 : kind, random() % 2 == 0 });
    }
    return lines;
}

TotalsLine randomEdit(std::mt19937 &random, const TotalsLine &line)
{
    std::uniform_int_distribution<int> cents(-5000, 90000);
    TotalsLine edit = line;
    // Changes one of quantity (whole or in sevenths), unit price, amount or the taxable flag; the
    // kind is never touched, so the line count stays the same and canChangeLine must allow the
    // edit.
    switch (random() % 4) {
    case 0: edit.quantity = double(random() % 25) / (random() % 2 ? 1 : 7); break;
    case 1: edit.unitPrice = cents(random) / 100.0; break;
    case 2: edit.amount = cents(random) / 100.0; break;
    default: edit.taxable = !edit.taxable; break;
    }
    return edit;
}

// A one-line change gives exactly what the full pass gives, line by line and
// in every total, and names every line it rewrote.
TEST(TotalsEngine, OneLineChangeEqualsTheFullPass)
{
    // A fixed seed makes any failing document and edit reproducible from the trace message.
    std::mt19937 random(20261212);
    for (int document = 0; document < 12; ++document) {
        TotalsHeaderInput header;
        header.calculatePrice = document % 2 == 1;
        // The last documents by the cents, as a peer that keeps them holds them.
        header.lineDecimals = document >= 8 ? 2 : -1;
        // Every third document also has a 10 % discount percent of 7.5 %, so the typed -1.11 is
        // used only where the percent is 0; tax2 is computed in half the documents.
        header.discountPercent = document % 3 == 0 ? 7.5 : 0;
        header.typedDiscount = -1.11;
        header.taxRate = 8.25;
        header.calcTax = true;
        header.taxRate2 = 3.3;
        header.calcTax2 = document % 4 < 2;
        header.taxShipping2 = true;
        header.shipping = 4.99;
        header.paid = 10;
        TotalsEngine incremental;
        incremental.setHeader(header);
        incremental.recalculate(randomDocument(random, 40 + document * 10));
        for (int edit = 0; edit < 60; ++edit) {
            // Any row of the current lines can be picked, including subtotal and group lines.
            const int row = int(random() % incremental.lines().size());
            const TotalsLine changedLine = randomEdit(random, incremental.lines()[std::size_t(row)]);
            // Kept to build the full pass's input and to see afterwards which lines changed.
            std::vector<TotalsLine> before = incremental.lines();
            ASSERT_TRUE(incremental.canChangeLine(row, changedLine));
            const std::vector<int> rewritten = incremental.changeLine(row, changedLine);

            std::vector<TotalsLine> input = before;
            input[std::size_t(row)] = changedLine;
            TotalsEngine full;
            full.setHeader(header);
            full.recalculate(input);
            SCOPED_TRACE(testing::Message() << "document " << document << ", edit " << edit << ", row " << row);
            // Lines and totals are compared with exact equality, so the one-line path must
            // reproduce every double the full pass writes.
            ASSERT_EQ(incremental.lines(), full.lines());
            ASSERT_EQ(incremental.totals(), full.totals());
            for (std::size_t i = 0; i < before.size(); ++i) {
                const bool named = std::find(rewritten.begin(), rewritten.end(), int(i)) != rewritten.end();
                // Each line that differs from before must be named in rewritten; a named line that
                // did not change is allowed.
                if (!(before[i] == full.lines()[i])) {
                    ASSERT_TRUE(named) << "line " << i << " changed unnamed";
                }
            }
        }
    }
}

// By the cents: each line's amount (a percent line's too) is rounded, the
// sums and the stretch lines are sums of those, and the tax is taken on the
// rounded taxable sum and kept rounded.
TEST(TotalsEngine, ByTheCentsEachLineIsRoundedAndTheSumsAreOfThoseAmounts)
{
    // 3 x 3.333 = 9.999 rounds to 10.00 on each of six lines, so the subtotal is 60.00 rather than
    // 59.994; lineSum 60 + 23.33 - 2.92 = 80.41, taxable 23.33 - 2.92 = 20.41, tax 1.71, total
    // 82.12.
    TotalsHeaderInput header;
    header.lineDecimals = 2;
    header.taxRate = 8.375;
    header.calcTax = true;
    TotalsEngine engine;
    engine.setHeader(header);
    std::vector<TotalsLine> lines(6, item(3, 3.333, false));
    lines.push_back(kindLine(SubtotalLine));
    lines.push_back(item(7, 3.333));                      // 23.331: 23.33
    lines.push_back(item(1, -12.5, true, DiscountLine2)); // -2.91625: -2.92
    engine.recalculate(lines);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(engine.lines()[std::size_t(i)].amount, 10.0) << i;
    EXPECT_EQ(engine.lines()[6].amount, 60.0);
    EXPECT_EQ(engine.lines()[7].amount, 23.33);
    EXPECT_EQ(engine.lines()[8].amount, -2.92);
    EXPECT_EQ(engine.totals().lineSum, 80.41);
    EXPECT_EQ(engine.totals().taxableSum, 20.41);
    EXPECT_EQ(engine.totals().tax, 1.71); // 1.7093375
    EXPECT_EQ(engine.totals().total, 82.12);

    // At the company's three amount decimals, the same lines are 9.999.
    header.lineDecimals = -1;
    header.amountDecimals = 3;
    engine.setHeader(header);
    // setHeader with new boxes and no new pass leaves canChangeLine refusing even an unchanged
    // line.
    ASSERT_FALSE(engine.canChangeLine(0, lines[0]));
    engine.recalculate(lines);
    EXPECT_EQ(engine.lines()[6].amount, 59.994);
}

// Amounts are exact decimals rounded half away from zero: the halves of a
// cent that a binary expansion would take down.
TEST(TotalsEngine, HalfCentsRoundAwayFromZeroOnTheDecimalAmount)
{
    // Each case sets paid to the expected total, so a total off by the least bit shows up as a
    // nonzero balance.
    struct Case
    {
        const char *what;
        std::vector<TotalsLine> lines;
        double taxRate;
        double amount;  // of the last line
        double tax;
        double total;
    };
    // Each tie is a half cent in decimal: 7 x 0.145 = 1.015, 5 % of 12.30 = 0.615, 8.375 % of 140
    // = 11.725 and of 12 = 1.005; all go away from zero, and six lines of 10.00 give a tax of
    // 5.025, which becomes 5.03.
    const Case cases[] = {
        { "7 x 0.145", { item(7, 0.145, false) }, 0, 1.02, 0, 1.02 },
        { "-7 x 0.145", { item(-7, 0.145, false) }, 0, -1.02, 0, -1.02 },
        { "5 % off 12.30", { item(1, 12.30, false), item(1, -5, false, DiscountLine) }, 0, -0.62, 0, 11.68 },
        { "10 % off 0.15", { item(1, 0.15, false), item(1, -10, false, DiscountLine2) }, 0, -0.02, 0, 0.13 },
        { "8.375 % of 140.00", { item(1, 140) }, 8.375, 140, 11.73, 151.73 },
        { "8.375 % of 12.00", { item(1, 12) }, 8.375, 12, 1.01, 13.01 },
        { "8.375 % of 108.00", { item(1, 108) }, 8.375, 108, 9.05, 117.05 },
        { "8.375 % of 116.00", { item(1, 116) }, 8.375, 116, 9.72, 125.72 },
        { "8.375 % of 124.00", { item(1, 124) }, 8.375, 124, 10.39, 134.39 },
        { "8.375 % of 132.00", { item(1, 132) }, 8.375, 132, 11.06, 143.06 },
        { "8.375 % of 148.00", { item(1, 148) }, 8.375, 148, 12.40, 160.40 },
        { "8.375 % of 156.00", { item(1, 156) }, 8.375, 156, 13.07, 169.07 },
        { "8.375 % of -140.00", { item(-1, 140) }, 8.375, -140, -11.73, -151.73 },
        { "six lines of 3 x 3.333 at 8.375 %", std::vector<TotalsLine>(6, item(3, 3.333)), 8.375, 10, 5.03, 65.03 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TotalsHeaderInput header;
        header.taxRate = c.taxRate;
        header.calcTax = c.taxRate != 0;
        header.paid = c.total;
        TotalsEngine engine;
        engine.setHeader(header);
        engine.recalculate(c.lines);
        EXPECT_EQ(engine.lines().back().amount, c.amount);
        EXPECT_EQ(engine.totals().tax, c.tax);
        EXPECT_EQ(engine.totals().total, c.total);
        // Paid at its total, nothing is left owed.
        EXPECT_EQ(engine.totals().balanceDue, 0.0);
    }
}

// An earlier build kept amounts whole: opened, such a line keeps what it
// holds; the line the user changes takes the rule, and so does every line
// in a pass that is no opening.
TEST(TotalsEngine, AnEarlierBuildsWholeAmountsStayUntilTheLineChanges)
{
    TotalsHeaderInput header;
    header.taxRate = 8.375;
    header.calcTax = true;
    TotalsEngine engine;
    engine.setHeader(header);
    std::vector<TotalsLine> stored = {
        { 7, 0.145, 1.015, 0, true },         // the rule gives 1.02
        { 1, -10, -0.1015, DiscountLine, true }, // -0.10
        { 3, 3.333, 9.999, 0, true },         // 10.00
        { 0, 0, 10.9125, SubtotalLine, false },  // 10.91
        { 2, 1.5, 3.1, 0, false },            // not this line's amount: 3.00
    };
    // In this mode a stored amount stays when it rounds to the rule's value: 1.015 to 1.02,
    // -0.1015 to -0.10 and 9.999 to 10.00 stay, and the subtotal keeps their exact sum 10.9125.
    engine.recalculate(stored, TotalsEngine::HeldAmounts::KeepWhereTheyRoundToIt);
    EXPECT_EQ(engine.lines()[0].amount, 1.015);
    EXPECT_EQ(engine.lines()[1].amount, -0.1015);
    EXPECT_EQ(engine.lines()[2].amount, 9.999);
    EXPECT_EQ(engine.lines()[3].amount, 10.9125);
    // 2 x 1.5 is 3.00, and the stored 3.1 does not round to it, so it is replaced.
    EXPECT_EQ(engine.lines()[4].amount, 3.0);
    // 10.9125 from the held lines plus the replaced 3.0; the subtotal line itself stays out of the
    // sum.
    EXPECT_EQ(engine.totals().lineSum, 13.9125);

    // A new quantity: the line and what it feeds follow the rule.
    TotalsLine changed = engine.lines()[0];
    changed.quantity = 9;  // 1.305: 1.31
    const std::vector<int> rewritten = engine.changeLine(0, changed);
    // The changed line, then the subtotal and the percent line it feeds, in that order.
    EXPECT_EQ(rewritten, (std::vector<int> { 0, 3, 1 }));
    EXPECT_EQ(engine.lines()[0].amount, 1.31);
    // -10 % of the new 1.31 is -0.131, which becomes -0.13.
    EXPECT_EQ(engine.lines()[1].amount, -0.13);
    EXPECT_EQ(engine.lines()[2].amount, 9.999);
    // 1.31 - 0.13 + 9.999 = 11.179, written rounded as 11.18, while lineSum adds the unrounded
    // 11.179 to 3.0.
    EXPECT_EQ(engine.lines()[3].amount, 11.18);
    EXPECT_EQ(engine.totals().lineSum, 14.179);
    EXPECT_EQ(engine.totals().tax, 0.94);  // 8.375 % of 11.179

    // Any other full pass takes the rule.
    engine.recalculate(stored);
    EXPECT_EQ(engine.lines()[0].amount, 1.02);
    EXPECT_EQ(engine.lines()[1].amount, -0.10);
    EXPECT_EQ(engine.lines()[2].amount, 10.0);
    EXPECT_EQ(engine.lines()[3].amount, 10.92);
}

TEST(TotalsEngine, AnotherKindOfLineOrPriceModeNeedsTheFullPass)
{
    TotalsEngine engine;
    engine.recalculate({ item(1, 2), kindLine(6) });
    // A new quantity on the same kind of line may take the one-line path.
    EXPECT_TRUE(engine.canChangeLine(0, item(3, 2)));
    // Turning a plain line into a kind 8 line is refused.
    EXPECT_FALSE(engine.canChangeLine(0, kindLine(8)));
    // Row 2 is past the two lines, so it is refused.
    EXPECT_FALSE(engine.canChangeLine(2, item(1, 1)));
    TotalsHeaderInput header;
    header.calculatePrice = true;
    engine.setHeader(header);
    // Switching on price-from-amount mode through setHeader makes even a quantity change refuse
    // the one-line path.
    EXPECT_FALSE(engine.canChangeLine(0, item(3, 2)));
}

TEST(TotalsEngine, TheFullPassGivesTheSameWhenRunAgain)
{
    // A fixed seed keeps the 200-line documents the same on every run.
    std::mt19937 random(7);
    for (bool calculatePrice : { false, true }) {
        TotalsHeaderInput header;
        header.calculatePrice = calculatePrice;
        TotalsEngine engine;
        engine.setHeader(header);
        engine.recalculate(randomDocument(random, 200));
        const std::vector<TotalsLine> once = engine.lines();
        const HeaderTotals totals = engine.totals();
        // Feeding the written lines back must reproduce them and the totals exactly, in both price
        // modes.
        engine.recalculate(once);
        EXPECT_EQ(engine.lines(), once);
        EXPECT_EQ(engine.totals(), totals);
    }
}

}  // namespace
