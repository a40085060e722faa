// Label sheets laid out into the page display list: rows per page and the
// page count, the last row of an odd count in two columns, a label taller
// than the page, and where frames, description, price and bars go.

#include "platform/print/fixedpitchmeasurer.h"
#include "platform/print/pagedisplaylist.h"
#include "preview/labels/labelsheetlayout.h"
#include "templates/barcodes/clsbarcode.h"

#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::preview;

namespace {

// Sizes are in twips. The price carries spaces that the layout trims away. The encoder's
// pbDataCode becomes the human-readable text under the bars.
templates::LabelSheetSpec sheetOf(const QString &quantity, bool twoColumns = false)
{
    templates::LabelSheetSpec sheet;
    sheet.quantity = quantity;
    sheet.twoColumns = twoColumns;
    sheet.mbMargin = 5;  // 284 twips
    sheet.mbLWidth = 3402;
    sheet.mbLHeight = 2268;
    sheet.mbBWidth = 2268;
    sheet.mbBHeight = 1134;
    sheet.description = QStringLiteral("Blue widget");
    sheet.price = QStringLiteral(" 12.50 ");
    sheet.descriptionFont = print::PrintFont{QStringLiteral("Arial"), 10};
    sheet.priceFont = print::PrintFont{QStringLiteral("Arial"), 8};
    sheet.codeFont = print::PrintFont{QStringLiteral("Arial"), 8};
    clsBarCode encoder;
    sheet.strDataToEncode = encoder.BarEncode(QStringLiteral("ABC-1"), 3, true, false);
    sheet.pbDataCodeN = encoder.pbDataCode;
    return sheet;
}

// Labels per row of each page, from the frames laid out.
QList<QList<int>> framesPerRow(const templates::LabelSheetSpec &sheet, const LabelSheetGeometry &geometry)
{
    // Frames are grouped by their top edge. QMap keeps the rows sorted top to bottom, and each
    // count is the number of labels in that row.
    print::FixedPitchMeasurer measurer;
    LabelSheetLayout layout(sheet, geometry, measurer);
    QList<QList<int>> pages;
    for (int page = 1; page <= layout.pageCount(); ++page) {
        print::PageDisplayList list;
        layout.layoutPage(page, list);
        QMap<double, int> rows;
        for (const print::PageShapeItem &frame : list.shapes()) {
            EXPECT_EQ(frame.page, page);
            ++rows[frame.y1];
        }
        pages << rows.values();
    }
    return pages;
}

TEST(LabelSheetLayoutTest, PagesHoldTheRowsThatFitAndTheLastRowOfAnOddCountHoldsOne)
{
    // 700 + 3 x 2552 + 700 < 10000 <= 700 + 4 x 2552 + 700: three rows a page.
    LabelSheetGeometry geometry{700, 700, 700, 10000};
    using Rows = QList<QList<int>>;
    const struct
    {
        const char *quantity;
        bool twoColumns;
        Rows rows;
    } cases[] = {
        {"10", false, Rows{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1}}},
        {"5", true, Rows{{2, 2, 1}}},
        {"8", true, Rows{{2, 2, 2}, {2}}},
        {"not a number", false, Rows{{1, 1}}},
        {"0", false, Rows{}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.quantity);
        EXPECT_EQ(framesPerRow(sheetOf(QLatin1String(c.quantity), c.twoColumns), geometry), c.rows);
    }
}

TEST(LabelSheetLayoutTest, ALabelTallerThanThePageGivesNoPages)
{
    print::FixedPitchMeasurer measurer;
    templates::LabelSheetSpec sheet = sheetOf(QStringLiteral("4"));
    // 700 + 15000 + 284 + 700 exceeds the 15840 page height, so not even one row fits.
    sheet.mbLHeight = 15000;
    LabelSheetLayout layout(sheet, LabelSheetGeometry{700, 700, 700, 15840}, measurer);
    EXPECT_EQ(layout.rowsPerPage(), 0);
    EXPECT_EQ(layout.pageCount(), 0);
    print::PageDisplayList list;
    // Laying out page 1 adds nothing, so the list still reports no pages.
    layout.layoutPage(1, list);
    EXPECT_EQ(list.lastPage(), 0);
}

// Where the parts of one label go, with each part switched off in turn.
TEST(LabelSheetLayoutTest, PartsStandAtTheMarginsAndBarsKeepTheirHeightWithoutThePrice)
{
    print::FixedPitchMeasurer measurer(100, 240);
    const LabelSheetGeometry geometry{700, 700, 700, 15840};
    auto lay = [&](const templates::LabelSheetSpec &sheet) {
        auto list = std::make_shared<print::PageDisplayList>();
        LabelSheetLayout(sheet, geometry, measurer).layoutPage(1, *list);
        return list;
    };
    const templates::LabelSheetSpec plain = sheetOf(QStringLiteral("1"));
    const auto full = lay(plain);
    ASSERT_EQ(full->shapes().size(), 1u);
    EXPECT_EQ(full->shapes()[0].x2 - full->shapes()[0].x1, 3402);
    EXPECT_EQ(full->shapes()[0].y2 - full->shapes()[0].y1, 2268);
    // Margin 284: the description's first line, then the price 320 twips lower.
    ASSERT_EQ(full->texts().size(), 2u);
    EXPECT_EQ(full->texts()[0].text, QStringLiteral("Blue widget"));
    // 984 is the 700 page margin plus the 284 label margin.
    EXPECT_EQ(full->texts()[0].left, 984);
    EXPECT_EQ(full->texts()[0].top, 984);
    // The price is trimmed of its spaces.
    EXPECT_EQ(full->texts()[1].text, QStringLiteral("12.50"));
    EXPECT_EQ(full->texts()[1].top, 984 + 320);
    ASSERT_EQ(full->barCodes().size(), 1u);
    const print::PageBarCodeItem bars = full->barCodes()[0];
    EXPECT_EQ(bars.left, 700 + 284 + 200);
    EXPECT_EQ(bars.top, 984 + 320 + 256);
    EXPECT_EQ(bars.barLength, 1134);
    EXPECT_EQ(bars.humanText, plain.pbDataCodeN);

    templates::LabelSheetSpec noPrice = plain;
    noPrice.withoutPrice = true;
    // The bars keep the same top and left without the price, so the price's space is still
    // reserved.
    noPrice.withoutShape = true;
    const auto withoutPrice = lay(noPrice);
    EXPECT_TRUE(withoutPrice->shapes().empty());
    ASSERT_EQ(withoutPrice->texts().size(), 1u);
    EXPECT_EQ(withoutPrice->barCodes()[0].top, bars.top);
    EXPECT_EQ(withoutPrice->barCodes()[0].left, bars.left);

    templates::LabelSheetSpec noDescription = plain;
    noDescription.withoutDescription = true;
    const auto withoutDescription = lay(noDescription);
    ASSERT_EQ(withoutDescription->texts().size(), 1u);
    // Without the description, the price moves up to the label's top margin.
    EXPECT_EQ(withoutDescription->texts()[0].top, 984);

    // A long description wraps within the label less its margins (2834
    // twips: 28 characters of 100), an address breaks at its line ends.
    templates::LabelSheetSpec address = plain;
    // 3402 - 2 x 284 = 2834 twips holds 28 characters. "7 Oak Lane, Springfield and" has 27, and
    // the next word does not fit. The blank line between the line ends adds no text item.
    address.description = QStringLiteral("Cust Co\r\n7 Oak Lane, Springfield and further away\r\n\r\nNorth");
    QStringList lines;
    for (const print::PageTextItem &item : lay(address)->texts())
        lines << item.text.trimmed();
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Cust Co"), QStringLiteral("7 Oak Lane, Springfield and"),
                                  QStringLiteral("further away"), QStringLiteral("North"), QStringLiteral("12.50")}));
}

}  // namespace
