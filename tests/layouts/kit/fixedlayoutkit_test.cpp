// The page breaks of the fixed layouts at their thresholds, equality
// included, and the page-number line.

#include "layouts/kit/fixedlayoutkit.h"
#include "platform/print/fixedpitchmeasurer.h"
#include "platform/print/pagedisplaylist.h"

#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::layouts;

namespace {

// Calls both break checks directly, at the heights where they tip over. Between 6331 and 7540 only
// the footer breaks, because a row needs less room than the footer's 1940.
TEST(FixedLayoutKit, RowsAndFooterBlocksBreakWhenTheyReachTheBottomMargin)
{
    const struct
    {
        const char *name;
        double pageHeight;
        bool rowBreaks;   // a row of 340 at r = 0 below 4200
        bool footerBreaks;  // a footer block at 4200
    } cases[] = {
        // 4200 + 50 + 2 x 340 + 700 = 5630 = 6330 - 700
        {"row at the limit", 6330, true, true},
        {"row a twip above", 6331, false, true},
        // 4200 + 1940 + 700 = 6840 = 7540 - 700
        {"footer at the limit", 7540, false, true},
        {"footer a twip above", 7541, false, false},
    };
    print::PageDisplayList list;
    print::FixedPitchMeasurer measurer;
    const LayoutSettings settings(core::DocumentPrintSection(QStringLiteral("Invoice")));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh context is made per case on the same list. Nothing is drawn, so the list needs
        // no clearing.
        print::FixedLayoutContext context(list, 12240, c.pageHeight);
        const FixedLayoutKit kit(context, measurer, settings);
        EXPECT_EQ(kit.rowBreakDue(4200, 0, 340), c.rowBreaks);
        EXPECT_EQ(kit.footerBreakDue(4200), c.footerBreaks);
    }
}

// From the Font3 settings, the name and italic carry through, while bold is dropped and the size
// 14 prints as 8.
TEST(FixedLayoutKit, ThePageNumberLineNamesTheTitleNumberAndPageWithItsSignBlank)
{
    print::PageDisplayList list;
    print::FixedPitchMeasurer measurer;
    const LayoutSettings settings(core::DocumentPrintSection(
        QStringLiteral("Invoice"), {{QStringLiteral("Font3Name"), QStringLiteral("Courier New")},
                                    {QStringLiteral("Font3Italic"), QStringLiteral("True")},
                                    {QStringLiteral("Font3Bold"), QStringLiteral("True")},
                                    {QStringLiteral("Font3Size"), QStringLiteral("14")}}));
    print::FixedLayoutContext context(list, 12240, 15840);
    context.startRecord();
    context.DocumentNumber = QStringLiteral("INV-7");
    FixedLayoutKit kit(context, measurer, settings);
    // After startRecord, one nextPage puts the line on page 2, as checked below.
    kit.nextPage();
    kit.pageNumberLine(255);
    ASSERT_EQ(list.texts().size(), 1u);
    const print::PageTextItem &line = list.texts().front();
    EXPECT_EQ(line.text, QStringLiteral("Invoice # INV-7      Page  2"));
    EXPECT_EQ(line.page, 2);
    // The line is anchored 9600 from the margin with alignment 1, at the top margin.
    EXPECT_EQ(line.left, 700 + 9600);
    EXPECT_EQ(line.top, 700);
    EXPECT_EQ(line.alignment, 1);
    EXPECT_EQ(line.fontName, QStringLiteral("Courier New"));
    EXPECT_TRUE(line.italic);
    EXPECT_FALSE(line.bold);
    EXPECT_EQ(line.fontSize, 8);
    EXPECT_EQ(line.foreColor, 255);
    // LayoutTop ends at 300. The items test's repeated head starts there.
    EXPECT_EQ(context.LayoutTop, 300);
}

}  // namespace
