// Mouse editing through the controller, at points between pixels: the
// rubber band's elements, snapping, handles, moving and sizing.
#include "templates/catalogue/templatefieldcatalogue.h"
#include "templates/designer/designerdocument.h"
#include "templates/designer/designerselection.h"
#include "templates/designer/designertool.h"
#include "templates/designer/editing/designerediting.h"

#include <gtest/gtest.h>

using namespace tiz::templates;

namespace {

// kLeft uses the controller's own left-button value, so presses match what it compares against.
// kRight is any other value, here 2, and the tests use it to show that other buttons draw nothing.
constexpr int kLeft = DesignerEditing::leftButton;
constexpr int kRight = 2;

// Each test starts from the same state: no selection and no armed tool in the two globals, an Item
// band catalogue with two entries, a grid step of 114 and a document with its changed flag
// cleared.
class Editing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // gDesignerSelection and gDesignerTool are globals shared by every test, so both are reset
        // here and again in TearDown. Without that, a selection or tool left by one test would
        // carry into the next.
        gDesignerSelection = noDesignerSelection;
        gDesignerTool = QStringLiteral("none");
        // The field tool takes these Item entries in turn. Entry 2 carries a format
        // ("DecimalPrice") and an alignment string of "1", which
        // FieldsTakeTheBandsCatalogueEntriesInTurn reads back as alignment 1; entry 1's empty
        // strings give an empty format and alignment 0.
        catalogue.entry(TemplateBand::Item, 1) = {QStringLiteral("Qty"), QStringLiteral("dQty"), QString(), QString()};
        catalogue.entry(TemplateBand::Item, 2) = {QStringLiteral("Price"), QStringLiteral("dPrice"),
                                                  QStringLiteral("DecimalPrice"), QStringLiteral("1")};
        // Every snapping expectation below is worked out for a step of 114; for example, 170 snaps
        // down to 114 and 172 snaps up to 228.
        editing.setGridStep(114);
        // Cleared so that each test's isChanged checks see only its own edits.
        document.clearChanged();
    }
    void TearDown() override
    {
        gDesignerSelection = noDesignerSelection;
        gDesignerTool = QStringLiteral("none");
    }

    // Draws with the tool from `a` to `b` in `band`; the new id.
    int draw(const char *tool, QPointF a, QPointF b, TemplateBand band = TemplateBand::Item)
    {
        // The move is sent only when the points differ, so a zero-size drag is a press and a
        // release alone. The release returns the new element's id, or -1 when nothing was created.
        gDesignerTool = QString::fromLatin1(tool);
        editing.bandPressed(band, a);
        if (a != b)
            editing.bandMoved(kLeft, b);
        return editing.bandReleased(kLeft);
    }
    // Reads the stored element for an id returned by draw.
    const TemplateElement &el(int id) const { return document.element(id).element; }

    // Members are built in declaration order, and editing holds the document and the catalogue, so
    // both must stay declared above it.
    TemplateFieldCatalogue catalogue;
    DesignerDocument document;
    DesignerEditing editing{document, catalogue};
};

// Each case is traced through a drag. The label, pressed and released at one point, becomes a 0x0
// box, so there is no minimum size. The shape dragged from (1000,800) back to (400,200) is
// normalised to top-left (400,200) and size 600x600. The image keeps fractions: 110.75 - 10.5 =
// 100.25 wide. The line box is the drag widened by 100 on each side: left 500 - 100 = 400, width
// 1200 + 200 = 1400, height 60 + 200 = 260.
TEST_F(Editing, ToolsCreateTheirElementsFromTheDragWithoutAMinimum)
{
    struct Case
    {
        const char *tool;
        QPointF a, b;
        QRectF box;
        DesignerHandles handles;
    };
    const Case cases[] = {
        {"label", {600, 300}, {600, 300}, {600, 300, 0, 0}, DesignerHandles::Sizing},
        {"shape", {1000, 800}, {400, 200}, {400, 200, 600, 600}, DesignerHandles::Shape},
        {"image", {10.5, 20.25}, {110.75, 60}, {10.5, 20.25, 100.25, 39.75}, DesignerHandles::Sizing},
        {"line", {500, 300}, {1700, 360}, {400, 200, 1400, 260}, DesignerHandles::Line},
    };
    for (const Case &c : cases) {
        document.clearChanged();
        const int id = draw(c.tool, c.a, c.b);
        ASSERT_GE(id, 0) << c.tool;
        EXPECT_EQ(QRectF(el(id).left, el(id).top, el(id).width, el(id).height), c.box) << c.tool;
        EXPECT_EQ(el(id).band, TemplateBand::Item);
        EXPECT_EQ(gDesignerSelection, id) << c.tool;
        EXPECT_EQ(editing.handles(), c.handles) << c.tool;
        EXPECT_EQ(gDesignerTool, QStringLiteral("none")) << c.tool;
        EXPECT_TRUE(document.isChanged()) << c.tool;
    }
    // Ids follow creation order from 0 here, so id 0 is the label and id 1 is the shape; std::get
    // would throw if the kinds did not match.
    const auto &label = std::get<LabelElement>(el(0).content);
    EXPECT_EQ(label.text, QStringLiteral("NewLabel1"));
    EXPECT_EQ(label.foreColor, 0);
    const auto &shape = std::get<ShapeElement>(el(1).content);
    EXPECT_EQ(shape.backStyle, 0);
    EXPECT_EQ(shape.borderColor, 0);
    EXPECT_EQ(shape.fillStyle, 1);
    // The label's six handles lie just outside the point.
    editing.select(0);
    EXPECT_EQ(editing.handlePlace(0), QPointF(500, 200));
    EXPECT_EQ(editing.handlePlace(1), QPointF(550, 200));
    EXPECT_EQ(editing.handlePlace(3), QPointF(600, 300));
    EXPECT_TRUE(editing.handleShown(5));
}

// With no tool armed, a press and move neither shows the rubber band nor creates anything. Arming
// the tool mid-drag and moving with kRight leaves the drag end at the press point. Because nothing
// was created, the tool stays armed.
TEST_F(Editing, NothingIsCreatedWithoutAToolOrWithAnotherButton)
{
    editing.bandPressed(TemplateBand::Head, {100, 100});
    editing.bandMoved(kLeft, {500, 500});
    EXPECT_FALSE(editing.rubberBandShown());
    EXPECT_EQ(editing.bandReleased(kLeft), -1);
    gDesignerTool = QStringLiteral("label");
    editing.bandMoved(kRight, {600, 600});
    EXPECT_EQ(editing.dragEnd(), QPointF(100, 100)) << "a right drag draws nothing";
    EXPECT_EQ(editing.bandReleased(kRight), -1);
    EXPECT_TRUE(document.elements().isEmpty());
    EXPECT_EQ(gDesignerTool, QStringLiteral("label"));
}

// End one always sits at the drag start, measured from the box corner. In case 1 the rise of 60 is
// under the 114 step, so the ends straighten to a horizontal line at y 100. In case 2 the drag
// runs backwards and both differences exceed the step, so end one stays at (1700 - 400, 900 - 200)
// = (1300,700). In case 3 the 50 run straightens the line to vertical (x2 = x1 = 100), while the
// box still keeps the real 250 width.
TEST_F(Editing, LinesKeepEndOneAtTheDragStartAndStraightenBelowTheStep)
{
    struct Case
    {
        QPointF a, b;
        QRectF box;
        QLineF ends;
    };
    const Case cases[] = {
        {{500, 300}, {1700, 360}, {400, 200, 1400, 260}, {100, 100, 1300, 100}},
        {{1700, 900}, {500, 300}, {400, 200, 1400, 800}, {1300, 700, 100, 100}},
        {{500, 300}, {550, 1000}, {400, 200, 250, 900}, {100, 100, 100, 800}},
    };
    for (const Case &c : cases) {
        const int id = draw("line", c.a, c.b);
        const auto &line = std::get<LineElement>(el(id).content);
        EXPECT_EQ(QRectF(el(id).left, el(id).top, el(id).width, el(id).height), c.box);
        EXPECT_EQ(QLineF(line.x1, line.y1, line.x2, line.y2), c.ends);
    }
}

// The first line drawn gets width 2 even though newLineWidth still reads 0. After
// setNewLineWidth(4), the next line takes 4.
TEST_F(Editing, TheFirstLineSetsTheNewLineWidthToTwo)
{
    const int first = draw("line", {0, 0}, {1000, 0});
    EXPECT_EQ(std::get<LineElement>(el(first).content).lineWidth, 2);
    EXPECT_EQ(editing.newLineWidth(), 0) << "the width of new lines is set by the width commands";
    editing.setNewLineWidth(4);
    const int second = draw("line", {0, 0}, {1000, 0});
    EXPECT_EQ(std::get<LineElement>(el(second).content).lineWidth, 4);
}

// snapOffset returns what to add to x to reach the nearest multiple of the step. For 170, the
// remainder is 56, so it goes down 56 to 114. For 172, the remainder is 58, so it goes up 56 to
// 228. At exactly half, 57, it goes down to 0. Negative -30 goes up 30 to 0. An exact multiple,
// 228, gets 0. And 58 goes up 56 to 114.
TEST_F(Editing, SnapGoesToTheNearerGridLineAndHalfwayDown)
{
    struct Case
    {
        double x;
        double offset;
    };
    const Case cases[] = {{170, -56}, {172, 56}, {57, -57}, {-30, 30}, {228, 0}, {58, 56}};
    for (const Case &c : cases)
        EXPECT_EQ(DesignerEditing::snapOffset(c.x, 114), c.offset) << c.x;
}

// Only the position snaps: the label pressed at (170,172) lands at (114,228), and its 300x200 size
// is kept. For lines, the band decides which point lands on the grid. In the Item band it is left
// minus the 100 margin (114). In the Head band it is the box's left and top themselves (228,228).
TEST_F(Editing, CreatedElementsSnapByTheirReferencePoint)
{
    editing.setSnapToGrid(true);
    const int label = draw("label", {170, 172}, {470, 372});
    EXPECT_EQ(QRectF(el(label).left, el(label).top, el(label).width, el(label).height), QRectF(114, 228, 300, 200))
        << "positions snap, sizes never";
    // A line outside the head band snaps the point a margin inside its box.
    const int item = draw("line", {300, 300}, {1000, 300});
    EXPECT_EQ(QPointF(el(item).left - 100, el(item).top - 100), QPointF(114, 114));
    const int head = draw("line", {300, 300}, {1000, 300}, TemplateBand::Head);
    EXPECT_EQ(QPointF(el(head).left, el(head).top), QPointF(228, 228));
}

// With two entries, the field tool wraps around: Qty, Price, Qty, Price. Each field copies its
// entry's caption, data tag and format, and its alignment comes from the entry's fourth string.
TEST_F(Editing, FieldsTakeTheBandsCatalogueEntriesInTurn)
{
    const QString expected[] = {QStringLiteral("Qty"), QStringLiteral("Price"), QStringLiteral("Qty"),
                                QStringLiteral("Price")};
    for (const QString &caption : expected) {
        const int id = draw("field", {0, 0}, {100, 100});
        const auto &field = std::get<FieldElement>(el(id).content);
        EXPECT_EQ(field.text, caption);
        EXPECT_EQ(field.tagOrData, caption == QStringLiteral("Qty") ? QStringLiteral("dQty") : QStringLiteral("dPrice"));
        EXPECT_EQ(field.alignment, caption == QStringLiteral("Qty") ? 0 : 1);
        EXPECT_EQ(field.format, caption == QStringLiteral("Qty") ? QString() : QStringLiteral("DecimalPrice"));
    }
}

// In the Head band, the constant code stays 12345 whatever the sample is. In the Footer, a
// non-blank sample becomes the constant code. A blank sample (" ") falls back to 12345 and leaves
// the symbology and data field empty. The orientation is 50 in every case.
TEST_F(Editing, BarCodesTakeTheSampleCodeOutsideTheHead)
{
    struct Case
    {
        TemplateBand band;
        const char *sample;
        const char *code;
        bool set;
    };
    const Case cases[] = {
        {TemplateBand::Head, "A-100", "12345", true},
        {TemplateBand::Footer, "A-100", "A-100", true},
        {TemplateBand::Footer, " ", "12345", false},
    };
    for (const Case &c : cases) {
        editing.setSampleCode(QString::fromLatin1(c.sample));
        const int id = draw("barcode", {0, 0}, {1000, 400}, c.band);
        const auto &code = std::get<BarCodeElement>(el(id).content);
        EXPECT_EQ(code.constantCode, QString::fromLatin1(c.code));
        EXPECT_EQ(code.symbology, c.set ? QStringLiteral("Code39") : QString());
        EXPECT_EQ(code.dataField, c.set ? QStringLiteral("aProductCode") : QString());
        EXPECT_EQ(code.orientation, 50);
    }
}

// The shape from (1000,1000) to (2000,1600) puts its eight handles around the box: the left column
// sits at 900 (left - 100), the right at 2000 (the right edge), the top row at 900 and the bottom
// at 1600, with the middles at 1250 and 1450. For the line drawn from (1700,900) to (500,300),
// handles 0 and 2 sit 50 up and to the left of its ends, and handle 1, at the midpoint, is hidden.
TEST_F(Editing, HandlesStandPerKind)
{
    const int shape = draw("shape", {1000, 1000}, {2000, 1600});
    const QPointF shapeHandles[] = {{900, 900},   {900, 1250},  {900, 1600}, {1450, 1600},
                                    {2000, 1600}, {2000, 1250}, {2000, 900}, {1450, 900}};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(editing.handlePlace(k), shapeHandles[k]) << k;
        EXPECT_TRUE(editing.handleShown(k));
    }
    EXPECT_FALSE(editing.sizingHandlesShown());
    const int line = draw("line", {1700, 900}, {500, 300});
    EXPECT_EQ(editing.handlePlace(0), QPointF(1650, 850));
    EXPECT_EQ(editing.handlePlace(2), QPointF(450, 250));
    EXPECT_EQ(editing.handlePlace(1), QPointF(1050, 550));
    EXPECT_FALSE(editing.handleShown(1));
    EXPECT_TRUE(editing.handleShown(2));
    EXPECT_NE(shape, line);
}

// Selecting an element does not disarm the tool, so the next drag still draws a shape.
TEST_F(Editing, TheToolStaysArmedAfterSelecting)
{
    const int label = draw("label", {0, 0}, {100, 100});
    gDesignerTool = QStringLiteral("shape");
    editing.select(label);
    EXPECT_EQ(gDesignerTool, QStringLiteral("shape"));
    const int shape = draw("shape", {200, 200}, {400, 300});
    EXPECT_EQ(el(shape).kindIndex(), 4);
}

// Dragging handle 0 past the opposite corner flips the box. The old corner (2000,1600) becomes the
// top-left, and the size is the overshoot, 300.5 x 200, with the fraction kept. The release writes
// the outline into the element and ends the handle drag.
TEST_F(Editing, ShapeHandlesFlipPastTheOppositeEdge)
{
    const int shape = draw("shape", {1000, 1000}, {2000, 1600});
    document.clearChanged();
    editing.shapeHandlePressed();
    editing.shapeHandleMoved(0, {2300.5, 1800});
    EXPECT_EQ(editing.shapeOutline(), QRectF(2000, 1600, 300.5, 200));
    editing.shapeHandleReleased();
    EXPECT_EQ(QRectF(el(shape).left, el(shape).top, el(shape).width, el(shape).height), QRectF(2000, 1600, 300.5, 200));
    EXPECT_FALSE(editing.handleDrag());
    EXPECT_TRUE(document.isChanged()) << "a resized shape is saved differently";
    // A side handle leaves the other dimension as it was.
    editing.shapeHandlePressed();
    // Handle 5 is the right-middle handle, so only x counts: width becomes 2100 - 2000 = 100, and
    // the y of 0 is ignored.
    editing.shapeHandleMoved(5, {2100, 0});
    editing.shapeHandleReleased();
    EXPECT_EQ(QRectF(el(shape).left, el(shape).top, el(shape).width, el(shape).height), QRectF(2000, 1600, 100, 200));
}

// The line runs from (500,300) to (1700,300), and end two is dragged to (300,350). On release the
// box is rebuilt around both points with the 100 margin: left 300 - 100 = 200, top 300 - 100 =
// 200, width 200 + 200 = 400, height 50 + 200 = 250. The rise of 50 is under the step, so the ends
// straighten to y 100, and handle 0 follows end one to (450,250).
TEST_F(Editing, DraggingALineEndRebuildsTheBoxThenStraightens)
{
    const int line = draw("line", {500, 300}, {1700, 300});
    editing.lineHandlePressed();
    editing.lineHandleMoved(2, {300, 350});
    EXPECT_EQ(editing.lineOutline(), QLineF(500, 300, 300, 350));
    editing.lineHandleReleased();
    const auto &ends = std::get<LineElement>(el(line).content);
    EXPECT_EQ(QRectF(el(line).left, el(line).top, el(line).width, el(line).height), QRectF(200, 200, 400, 250));
    EXPECT_EQ(QLineF(ends.x1, ends.y1, ends.x2, ends.y2), QLineF(300, 100, 100, 100));
    EXPECT_EQ(editing.handlePlace(0), QPointF(450, 250));
}

TEST_F(Editing, MovesLandAndSnap)
{
    editing.setSnapToGrid(true);
    const int label = draw("label", {0, 0}, {300, 200});
    const int shape = draw("shape", {228, 228}, {528, 428});
    const int line = draw("line", {500, 300}, {1700, 300});
    document.clearChanged();

    editing.beginElementMove(label);
    EXPECT_FALSE(editing.sizingHandlesShown());
    editing.moveElementLive(label, {170.4, 60});
    EXPECT_EQ(el(label).left, 170.4) << "the element follows the pointer";
    editing.endElementMove(label);
    EXPECT_EQ(QPointF(el(label).left, el(label).top), QPointF(114, 114)) << "snapped to whole twips";
    EXPECT_TRUE(editing.sizingHandlesShown());

    // A shape move only shows an outline, offset by the pointer's travel of (190,0.5). On release
    // the element snaps from that outline: 418 has remainder 76, so it goes up to 456, and 228.5
    // goes down to 228.
    EXPECT_FALSE(editing.shapePressed(shape, kLeft, {10, 10}));
    editing.shapeMoved(shape, kLeft, {200, 10.5});
    EXPECT_TRUE(editing.shapeOutlineShown());
    EXPECT_EQ(editing.shapeOutline().topLeft(), QPointF(418, 228.5));
    EXPECT_EQ(el(shape).left, 228) << "a shape lands on the release";
    editing.shapeReleased(shape);
    EXPECT_EQ(QPointF(el(shape).left, el(shape).top), QPointF(456, 228)) << "from 418, 228.5";
    EXPECT_FALSE(editing.moving());
    EXPECT_EQ(editing.lastPressed(), shape);

    const QRectF before(el(line).left, el(line).top, el(line).width, el(line).height);
    // The line is dragged 60 and then snapped so that left minus the margin lands on the grid; its
    // width is unchanged.
    editing.linePressed(line, kLeft, {0, 0});
    editing.lineMoved(line, kLeft, {60, 0});
    editing.lineReleased(line, kLeft);
    EXPECT_EQ(el(line).left - 100, 456) << "snapped a margin inside the box";
    EXPECT_EQ(el(line).width, before.width());
    EXPECT_TRUE(document.isChanged());
}

// The label box starts at (1000,1000), size 1000x400. Handle 0 moved to (900,950) moves the top
// and left: width 2000 - 900 = 1100, height 1400 - 950 = 450. Handle 4 moves only the bottom edge:
// height 1500 - 950 = 550, even though x went to 5000. The third case ends as a 0x0 box instead of
// a flipped one.
TEST_F(Editing, SizingHandlesMoveTheirEdgesAndStopAtTheOpposite)
{
    const int label = draw("label", {1000, 1000}, {2000, 1400});
    struct Case
    {
        int handle;
        QPointF to;
        QRectF box;
    };
    const Case cases[] = {
        {0, {900, 950}, {900, 950, 1100, 450}},
        {4, {5000, 1500}, {900, 950, 1100, 550}},
        {2, {850, 2000}, {900, 1500, 0, 0}},
    };
    for (const Case &c : cases) {
        editing.sizeSelectionLive(c.handle, c.to);
        EXPECT_EQ(QRectF(el(label).left, el(label).top, el(label).width, el(label).height), c.box) << c.handle;
    }
    editing.endSizing();
    EXPECT_TRUE(editing.sizingHandlesShown());
}

// With entry 1's caption cleared, the field is drawn and then selected. Selecting sets the global
// selection but not the document's changed flag.
TEST_F(Editing, SelectingChangesNothingSaved)
{
    catalogue.entry(TemplateBand::Item, 1).caption.clear();
    const int field = draw("field", {0, 0}, {100, 100});
    document.clearChanged();
    editing.select(field);
    EXPECT_FALSE(document.isChanged());
    EXPECT_EQ(gDesignerSelection, field);
}

}  // namespace
