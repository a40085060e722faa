// Painting the page display list on a 300-dpi image: places, alignment, the
// background rule, shapes and zoom.

#include "pageimage.h"
#include "platform/print/pagedisplaylist.h"

#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::print;
using tiz::test::darkColumns;
using tiz::test::isDark;
using tiz::test::paintedPage;

namespace {

PageTextItem textItem(int alignment, const QString &text = QStringLiteral("  HHHH  "))
{
    PageTextItem item;
    item.fontName = QStringLiteral("Arial");
    item.fontSize = 20;
    item.text = text;
    item.left = 1440;
    item.top = 480;  // 100 px
    item.width = 2880;
    item.height = 480;
    item.alignment = alignment;
    item.page = 1;
    return item;
}

}  // namespace

TEST(DisplayListPainter, AlignsTrimmedTextWithinItsBox)
{
    struct Case
    {
        int alignment;
        double zoom;
        int expectedLeft;   // px; -1: not checked
        int expectedRight;  // px
        int expectedMiddle;
    };
    // Box 1440..4320 twips: 300..900 px at 100 %, 150..450 px at 50 %.
    const Case cases[] = {
        {0, 1.0, 300, -1, -1}, {1, 1.0, -1, 900, -1}, {2, 1.0, -1, -1, 600},
        {0, 0.5, 150, -1, -1}, {1, 0.5, -1, 450, -1}, {2, 0.5, -1, -1, 300},
    };
    for (const Case &c : cases) {
        PageDisplayList list;
        list.addText(textItem(c.alignment));
        const QImage image = paintedPage(list, 1, c.zoom);
        const int top = int(100 * c.zoom);
        const auto [left, right] = darkColumns(image, top, top + int(100 * c.zoom));
        ASSERT_GE(left, 0) << c.alignment << ' ' << c.zoom;
        // The H's stems sit a side bearing (about a tenth of an em) inside the advance.
        const int tolerance = int(10 * c.zoom) + 1;
        if (c.expectedLeft >= 0) {
            EXPECT_NEAR(left, c.expectedLeft, tolerance) << c.zoom;
        }
        if (c.expectedRight >= 0) {
            EXPECT_NEAR(right, c.expectedRight, tolerance) << c.zoom;
        }
        if (c.expectedMiddle >= 0) {
            EXPECT_NEAR((left + right) / 2.0, c.expectedMiddle, 2) << c.zoom;
        }
        // Nothing above the item's top: the text hangs from it.
        EXPECT_EQ(darkColumns(image, 0, top - 1).first, -1);
    }
}

TEST(DisplayListPainter, HalvesTheFontAtHalfZoom)
{
    PageDisplayList list;
    list.addText(textItem(0));
    const auto full = darkColumns(paintedPage(list, 1, 1.0), 100, 200);
    const auto half = darkColumns(paintedPage(list, 1, 0.5), 50, 100);
    EXPECT_NEAR(half.second - half.first, (full.second - full.first) / 2.0, 2);
}

TEST(DisplayListPainter, PaintsABackgroundOnlyForRealColoursOtherThanWhite)
{
    struct Case
    {
        std::int32_t backColor;
        bool boxPainted;
    };
    const Case cases[] = {{65535, true}, {16777215, false}, {0, false},
                          {-2147483643, false}, {255, true}};
    for (const Case &c : cases) {
        PageDisplayList list;
        PageTextItem item = textItem(0, QString());  // empty text: the box alone
        item.backColor = c.backColor;
        list.addText(item);
        const QImage image = paintedPage(list);
        // A corner inside the box (300..900 x 100..200 px) and one outside it.
        const QColor inside = image.pixelColor(305, 195);
        EXPECT_EQ(inside != QColor(Qt::white), c.boxPainted) << c.backColor;
        if (c.backColor == 65535) {
            EXPECT_EQ(inside, QColor(255, 255, 0));
        }
        EXPECT_EQ(image.pixelColor(305, 205), QColor(Qt::white));
    }
}

TEST(DisplayListPainter, PenWidthsAreInNinetySixthsOfAnInchAndNeverBelowOnePixel)
{
    struct Case
    {
        double penWidth;
        double zoom;
        int pixels;
    };
    const Case cases[] = {{0, 1.0, 1}, {1, 1.0, 3}, {2, 1.0, 6}, {1, 0.25, 1}};
    for (const Case &c : cases) {
        PageDisplayList list;
        PageShapeItem line;
        line.x1 = 480;
        line.x2 = 4800;
        line.y1 = line.y2 = 2400;  // 500 px
        line.penWidth = c.penWidth;
        line.page = 1;
        list.addShape(line);
        const QImage image = paintedPage(list, 1, c.zoom);
        const int x = int(600 * c.zoom);
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            dark += isDark(image, x, y) ? 1 : 0;
        EXPECT_EQ(dark, c.pixels) << c.penWidth << ' ' << c.zoom;
    }
}

TEST(DisplayListPainter, RoundedRectangleCornersHaveAnEighthOfItsHeight)
{
    PageDisplayList list;
    PageShapeItem shape;
    shape.kind = PageShapeItem::RoundedRectangle;
    shape.x1 = 960;   // 200 px
    shape.y1 = 960;   // 200 px
    shape.x2 = 4800;  // 1000 px
    shape.y2 = 1760;  // 800 twips high: radius 100 twips, about 21 px
    shape.page = 1;
    list.addShape(shape);
    const QImage image = paintedPage(list);
    // The corner itself is cut off; the straight side starts a radius along.
    EXPECT_FALSE(isDark(image, 200, 200));
    EXPECT_FALSE(isDark(image, 203, 203));
    EXPECT_TRUE(isDark(image, 200 + 22, 200));
    EXPECT_TRUE(isDark(image, 200, 200 + 22));
    // Shapes are outlines: the inside stays white.
    EXPECT_FALSE(isDark(image, 600, 280));

    PageDisplayList square;
    shape.kind = PageShapeItem::Rectangle;
    square.addShape(shape);
    EXPECT_TRUE(isDark(paintedPage(square), 200, 200));
}

TEST(DisplayListPainter, PaintsOnlyTheRequestedPage)
{
    PageDisplayList list;
    PageTextItem item = textItem(0);
    item.page = 2;
    list.addText(item);
    EXPECT_EQ(darkColumns(paintedPage(list, 1), 0, 1199).first, -1);
    EXPECT_GE(darkColumns(paintedPage(list, 2), 0, 1199).first, 0);
    // Moving an element to another page after adding it is seen.
    list.text(0).page = 1;
    EXPECT_GE(darkColumns(paintedPage(list, 1), 0, 1199).first, 0);
    EXPECT_EQ(list.lastPage(), 1);
}

TEST(DisplayListPainter, ABlankFaceIsArial)
{
    PageDisplayList blank;
    PageTextItem item = textItem(0);
    item.fontName = QStringLiteral("   ");
    blank.addText(item);
    PageDisplayList arial;
    arial.addText(textItem(0));
    EXPECT_EQ(paintedPage(blank), paintedPage(arial));
}
