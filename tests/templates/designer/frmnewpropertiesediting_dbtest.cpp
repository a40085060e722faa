// The designer's mouse editing and editing commands in the window: drawing
// with the mouse on the viewport, the clipboard, alignment, colours, widths,
// the coordinates dialog and which of them set the changed flag.
#include "designereditingwindow.h"
#include "templates/designer/scene/designerband.h"
#include "templates/designer/designerdocument.h"
#include "templates/designer/designerprototypes.h"
#include "templates/designer/scene/designerscene.h"
#include "templates/designer/designerselection.h"
#include "templates/designer/designertool.h"
#include "templates/designer/editing/designereditcommands.h"
#include "templates/designer/editing/designeredititems.h"
#include "templates/designer/editing/designerediting.h"
#include "templates/designer/editing/frmcoordinates.h"
#include "templates/designer/frmnewproperties.h"
#include "templates/designer/properties/frmbarcode.h"
#include "templates/text/printtemplatereader.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cmath>
#include <functional>

using namespace tiz;
using namespace tiz::templates;


TEST_F(DesignerEditingWindow, TheViewAtFifteenTwipsPerPixelDrawsAShapeWithTheMouse)
{
    // The view must scale by exactly 1/15, so each pixel is 15 twips; the pixel() and twipsOf()
    // conversions below rely on that scale.
    ASSERT_NEAR(designer->viewport()->transform().m11(), 1.0 / 15, 1e-9);
    // Clicking the tool button arms the "shape" tool, which stays set only until one shape has
    // been drawn.
    designer->findChild<QPushButton *>(QStringLiteral("Option1(1)"))->click();
    EXPECT_EQ(gDesignerTool, QStringLiteral("shape"));
    // The drag runs from the lower right to the upper left, so the stored box must come out
    // normalized with its left and top taken from the end point.
    const QPoint from = pixel(TemplateBand::Footer, {1000, 800});
    const QPoint to = pixel(TemplateBand::Footer, {400, 200});
    drag(from, to);
    ASSERT_EQ(designer->document().elements().size(), 1);
    // The expected corners are converted back from the pixels actually dragged, not from the
    // requested twips, so any rounding to whole pixels cancels out.
    const QPointF a = twipsOf(TemplateBand::Footer, from), b = twipsOf(TemplateBand::Footer, to);
    EXPECT_EQ(box(0), QRectF(a, b).normalized());
    EXPECT_EQ(element(0).band, TemplateBand::Footer);
    // The drawn shape is element 0 and becomes the selection. The tool then returns to "none" and
    // its button is unchecked, so the next drag selects instead of drawing.
    EXPECT_EQ(gDesignerSelection, 0);
    EXPECT_EQ(gDesignerTool, QStringLiteral("none"));
    EXPECT_FALSE(designer->findChild<QPushButton *>(QStringLiteral("Option1(1)"))->isChecked());
    EXPECT_TRUE(designer->elementMenu(4)->menuAction()->isVisible());
    // Handle 4 of the shape handles sits at the box's bottom-right corner. It is parented to the
    // band item, so its position is in band coordinates and equals the stored box corner without
    // any offset.
    QGraphicsRectItem *handle = designer->editItems().handle(DesignerHandles::Shape, 4);
    EXPECT_TRUE(handle->isVisible());
    EXPECT_EQ(handle->parentItem(), designer->scene().band(TemplateBand::Footer));
    EXPECT_EQ(handle->pos(), box(0).bottomRight());
    EXPECT_TRUE(designer->document().isChanged());
}

// A bar code drawn with the mouse prints the item's code field, under the
// band's caption of it where the band offers one; its properties dialog
// shows that field, and OK without an edit leaves the bar code as it was.
TEST_F(DesignerEditingWindow, ANewBarCodeKeepsItsDataFieldThroughOkInItsDialog)
{
    // Footer entry 1 gives the footer a caption for the data field. The Head band has no such
    // entry, so the two cases below differ only in whether the caption is offered.
    designer->catalogue.entry(TemplateBand::Footer, 1) = {QStringLiteral("Product Bar Code"),
                                                          QStringLiteral("aProductCode"), {}, {}};
    // The code printed in the designer for the footer case; the Head case expects a different
    // code, so this value is not used everywhere.
    designer->pbProductCode = QStringLiteral("A-100");
    const struct
    {
        TemplateBand band;
        const char *caption;  // stored with the field
        const char *shown;    // the dialog's list entry
        const char *code;
    } cases[] = {
        {TemplateBand::Footer, "Product Bar Code", "Product Bar Code", "A-100"},  // an item label's footer
        {TemplateBand::Head, "", "aProductCode", "12345"},  // a band that does not offer the field
    };
    // Each pass draws a new bar code, so the two cases give two elements, which the save check at
    // the end counts.
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.band));
        designer->findChild<QPushButton *>(QStringLiteral("Option1(5)"))->click();
        ASSERT_EQ(gDesignerTool, QStringLiteral("barcode"));
        drag(pixel(c.band, {300, 100}), pixel(c.band, {2300, 700}));
        const int id = gDesignerSelection;
        ASSERT_GE(id, 0);
        // A copy is taken before the dialog runs, so the comparisons after OK see the values as
        // they were when drawn, not a live reference.
        const TemplateElement before = element(id);
        const auto &drawn = std::get<BarCodeElement>(before.content);
        EXPECT_EQ(drawn.dataField, QStringLiteral("aProductCode"));
        EXPECT_EQ(drawn.caption, QLatin1String(c.caption));
        EXPECT_EQ(drawn.constantCode, QLatin1String(c.code));
        QString shown;
        // The responder runs this callback in place of the modal loop when the properties dialog
        // opens. The callback's return value becomes the dialog's result, so the code after the
        // menu call sees an accepted dialog.
        responder.answerModal([&shown](QDialog &dialog) {
            auto &form = static_cast<frmBarCode &>(dialog);
            // Option 1 of the code-text choices must already be checked for a drawn bar code. The
            // list shows the caption when one exists and the bare field name otherwise.
            EXPECT_TRUE(form.optCodeText(1)->isChecked());
            shown = form.cmbField()->currentText();
            form.cmdOk()->click();
            return int(QDialog::Accepted);
        });
        designer->mnuBarCodeProperties_Click();
        EXPECT_EQ(shown, QLatin1String(c.shown));
        // Every content member and the box are compared one by one, so an OK that rewrites any of
        // them, even to a default, fails.
        const TemplateElement after = element(id);
        const auto &kept = std::get<BarCodeElement>(after.content);
        EXPECT_EQ(kept.dataField, drawn.dataField);
        EXPECT_EQ(kept.caption, drawn.caption);
        EXPECT_EQ(kept.constantCode, drawn.constantCode);
        EXPECT_EQ(kept.symbology, drawn.symbology);
        EXPECT_EQ(kept.orientation, drawn.orientation);
        EXPECT_EQ(kept.textMode, drawn.textMode);
        EXPECT_EQ(QRectF(after.left, after.top, after.width, after.height),
                  QRectF(before.left, before.top, before.width, before.height));
        // Any message box shown during the dialog would be recorded; the last prompt is printed to
        // show which one.
        EXPECT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
    }
    // Each label of the sheet prints its own item's code: the field is saved.
    designer->mnuSave_Click();
    // The saved template is read back from the Template row keyed by the fixture's key. This
    // checks what was written, not the document in memory.
    const PrintTemplate read = PrintTemplateReader::read(
        scalar(QStringLiteral("SELECT TemplatePrint FROM Template WHERE PKey = ?"), {Value(key)}).toText());
    ASSERT_EQ(read.elements.size(), 2);
    for (const TemplateElement &stored : read.elements)
        EXPECT_EQ(std::get<BarCodeElement>(stored.content).dataField, QStringLiteral("aProductCode"));
}

TEST_F(DesignerEditingWindow, ADraggedLabelFollowsThePointerAndSnaps)
{
    // The label starts at (300, 300) in twips. It is added before the grid is switched on and the
    // flag is cleared, so only the drag can set the changed flag.
    const int label = added(0, TemplateBand::Head, {300, 300, 1500, 285});
    designer->findChild<QCheckBox *>(QStringLiteral("chkGrid"))->setChecked(true);
    designer->document().clearChanged();
    const QPoint from = pixel(TemplateBand::Head, {600, 400});
    // A 20-pixel move is 300 twips at this scale, so the unsnapped left would be 600. The nearest
    // multiple of 114 is 570, which lies within the 57 allowed below. The 3-pixel vertical move
    // likewise has to land on a multiple of 114.
    drag(from, from + QPoint(20, 3));
    EXPECT_EQ(gDesignerSelection, label);
    const double left = element(label).left, top = element(label).top;
    EXPECT_EQ(std::fmod(left, 114), 0.0) << left;
    EXPECT_EQ(std::fmod(top, 114), 0.0) << top;
    EXPECT_NEAR(left, 300 + 20 * 15, 57);
    EXPECT_TRUE(designer->document().isChanged());
    // Sizing handle 0 being visible shows the drag also left the label selected with its sizing
    // handles shown.
    EXPECT_TRUE(designer->editItems().handle(DesignerHandles::Sizing, 0)->isVisible());
}

TEST_F(DesignerEditingWindow, MenusFollowTheSelectedKind)
{
    // One element of each kind 0 to 5, so kind k is ids[k]; the element menu at index k belongs to
    // kind k.
    const int ids[] = {added(0, TemplateBand::Head), added(1, TemplateBand::Head), added(2, TemplateBand::Head),
                       added(3, TemplateBand::Footer), added(4, TemplateBand::Head), added(5, TemplateBand::Head)};
    for (int kind = 0; kind < 6; ++kind) {
        designer->select(ids[kind]);
        // Exactly one element menu is visible: the one whose index equals the selected element's
        // kind.
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(designer->elementMenu(k)->menuAction()->isVisible(), k == kind) << kind << " " << k;
        // The field list is shown only while a kind-1 element (a field) is selected.
        EXPECT_EQ(designer->fieldList(0)->isVisible(), kind == 1);
    }
    designer->document().clearChanged();
    designer->select(ids[1]);
    EXPECT_EQ(designer->fieldList(0)->currentText(), QStringLiteral("<none>"));
    EXPECT_FALSE(designer->document().isChanged()) << "a blank caption keeps the field as it is";
    EXPECT_TRUE(item("mnuLeftJustifyF")->isChecked());
}

TEST_F(DesignerEditingWindow, CopyDeleteThenPasteAtTheRightClickPoint)
{
    const int label = added(0, TemplateBand::Head);
    // The label's content is edited on a copy and written back with setElement, so the copy below
    // has non-default text, font and bold to carry.
    TemplateElement changed = element(label);
    auto &text = std::get<LabelElement>(changed.content);
    text.text = QStringLiteral("Thanks");
    text.fontName = QStringLiteral("Courier New");
    text.fontSize = 12;
    text.bold = true;
    designer->document().setElement(label, changed);
    designer->select(label);
    // Paste stays disabled until something has been copied.
    EXPECT_FALSE(item("mnuPaste")->isEnabled());
    item("mnuLabelCopy")->trigger();
    EXPECT_TRUE(item("mnuPaste")->isEnabled());
    // Delete only hides the element (visible becomes false) and keeps its index, so the pasted
    // copy gets index 1, not 0.
    item("mnuLabelDelete")->trigger();
    EXPECT_FALSE(designer->document().element(label).visible);
    EXPECT_EQ(gDesignerSelection, label) << "a deleted element stays selected";

    // Opening the edit menu at a band point records where a paste will land: here the Item band at
    // (450, 75). The menu is closed afterwards so it does not stay open over later steps.
    designer->PopUpEditMenu(TemplateBand::Item, {450, 75});
    item("mnuPaste")->trigger();
    designer->findChild<QMenu *>(QStringLiteral("mnuEdit"))->close();
    ASSERT_EQ(designer->document().elements().size(), 2);
    const TemplateElement &copy = element(1);
    EXPECT_TRUE(designer->document().element(1).visible);
    EXPECT_EQ(copy.band, TemplateBand::Item);
    // The copy lands with its top-left at the menu point and keeps the source's 600 by 300 size.
    EXPECT_EQ(box(1), QRectF(450, 75, 600, 300));
    const auto &pasted = std::get<LabelElement>(copy.content);
    EXPECT_EQ(pasted.text, QStringLiteral("Thanks"));
    EXPECT_EQ(pasted.fontName, QStringLiteral("Courier New"));
    EXPECT_EQ(pasted.fontSize, 12);
    EXPECT_TRUE(pasted.bold);
    EXPECT_EQ(gDesignerSelection, label) << "a pasted label is not selected";

    // Saved and read back: the copy alone.
    designer->mnuSave_Click();
    // Only the pasted label is read back, so the hidden element is not written by save.
    const PrintTemplate read = PrintTemplateReader::read(
        scalar(QStringLiteral("SELECT TemplatePrint FROM Template WHERE PKey = ?"), {Value(key)}).toText());
    ASSERT_EQ(read.elements.size(), 1);
    EXPECT_EQ(read.elements[0].band, TemplateBand::Item);
    EXPECT_EQ(read.elements[0].left, 450);
    EXPECT_EQ(std::get<LabelElement>(read.elements[0].content).text, QStringLiteral("Thanks"));
}

TEST_F(DesignerEditingWindow, PastedShapesAreRectanglesWithTheSourcesBorder)
{
    const int shape = added(4, TemplateBand::Footer);
    TemplateElement rounded = element(shape);
    auto &s = std::get<ShapeElement>(rounded.content);
    // The source is made rounded (shape 4) with non-default colours and width. This shows which of
    // its properties a paste carries and which it resets.
    s.shape = 4;
    s.fillColor = 0xFF0000;
    s.borderColor = 0x00FF00;
    s.borderWidth = 3;
    designer->document().setElement(shape, rounded);
    designer->select(shape);
    EXPECT_TRUE(item("mnuRounded")->isChecked());
    EXPECT_TRUE(item("mnuWidth3")->isChecked());
    item("mnuShapeCopy")->trigger();
    // The window must be active before the key click, or Ctrl+V would not reach its shortcut.
    designer->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(designer.get()));
    QTest::keyClick(designer.get(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(designer->document().elements().size(), 2);
    EXPECT_EQ(element(1).band, TemplateBand::Footer);
    // A paste by shortcut has no menu point, so the copy goes to (0, 0) in the source's band,
    // Footer.
    EXPECT_EQ(box(1), QRectF(0, 0, 600, 300));
    const auto &pasted = std::get<ShapeElement>(element(1).content);
    const auto &prototype = std::get<ShapeElement>(DesignerPrototypes::of(4).content);
    // The copy is always a plain shape 0 with the prototype's fill colour and fill style. Only the
    // border colour and border width come from the source.
    EXPECT_EQ(pasted.shape, 0);
    EXPECT_EQ(pasted.fillColor, prototype.fillColor);
    EXPECT_EQ(pasted.borderColor, 0x00FF00);
    EXPECT_EQ(pasted.borderWidth, 3);
    EXPECT_EQ(pasted.fillStyle, prototype.fillStyle);
}

TEST_F(DesignerEditingWindow, AFieldPastedTwiceTakesTheTargetBandsEntries)
{
    const int field = added(1, TemplateBand::Head);
    designer->select(field);
    item("mnuFieldCopy")->trigger();
    // Each paste into the Item band takes the band's next field entry: "dQty" first, then
    // "dPrice". The same copied field therefore yields a different data field each time.
    const char *expected[] = {"dQty", "dPrice"};
    for (const char *data : expected) {
        designer->PopUpEditMenu(TemplateBand::Item, {100, 100});
        item("mnuPaste")->trigger();
        designer->findChild<QMenu *>(QStringLiteral("mnuEdit"))->close();
        // The paste appends, so the newest element is the last index. Unlike a pasted label, a
        // pasted field becomes the selection.
        const int id = int(designer->document().elements().size()) - 1;
        EXPECT_EQ(std::get<FieldElement>(element(id).content).tagOrData, QString::fromLatin1(data));
        EXPECT_EQ(gDesignerSelection, id);
    }
}

TEST_F(DesignerEditingWindow, CutLineHidesItsHandlesAndKeepsItsMenu)
{
    const int line = added(5, TemplateBand::Head);
    designer->select(line);
    // Line handle 0 is visible while the line is selected; cutting hides the element and its
    // handles.
    EXPECT_TRUE(designer->editItems().handle(DesignerHandles::Line, 0)->isVisible());
    item("mnuLineCut")->trigger();
    EXPECT_FALSE(designer->document().element(line).visible);
    EXPECT_FALSE(designer->editItems().handle(DesignerHandles::Line, 0)->isVisible());
    // The line menu stays visible after the cut because the hidden line remains the selection. The
    // cut also fills the clipboard, so paste becomes enabled.
    EXPECT_TRUE(designer->elementMenu(5)->menuAction()->isVisible());
    EXPECT_TRUE(item("mnuPaste")->isEnabled());
    EXPECT_TRUE(designer->document().isChanged());
}

TEST_F(DesignerEditingWindow, ColoursComeFromTheDialogAndCancelKeeps)
{
    const int label = added(0, TemplateBand::Head);
    const int line = added(5, TemplateBand::Head);
    const int shape = added(4, TemplateBand::Head);
    const std::int32_t before = std::get<LabelElement>(element(label).content).backColor;
    designer->select(label);
    // With no colour answered (a cancelled colour dialog), the back colour keeps its old value.
    responder.answerColor(std::nullopt);
    item("mnuBackColor")->trigger();
    EXPECT_EQ(std::get<LabelElement>(element(label).content).backColor, before);
    responder.answerColor(QColor(0x11, 0x22, 0x33));
    item("mnuBackColor")->trigger();
    // Colours are stored with red in the lowest byte and blue in the highest: red 0x11, green
    // 0x22, blue 0x33 is stored as 0x332211. Pure blue is therefore 0xFF0000 and pure red
    // 0x0000FF.
    EXPECT_EQ(std::get<LabelElement>(element(label).content).backColor, 0x332211);
    designer->select(line);
    responder.answerColor(QColor(0, 0, 255));
    item("mnuLineColor")->trigger();
    EXPECT_EQ(std::get<LineElement>(element(line).content).color, 0xFF0000);
    designer->select(shape);
    responder.answerColor(QColor(255, 0, 0));
    item("mnuShapeColor")->trigger();
    EXPECT_EQ(std::get<ShapeElement>(element(shape).content).borderColor, 0x0000FF);
    // Each of the four queued colour answers must have been used by exactly one command.
    EXPECT_TRUE(responder.allAnswersUsed());
}

TEST_F(DesignerEditingWindow, WidthsCheckOneItemAndLineWidthsCarryToNewLines)
{
    const int line = added(5, TemplateBand::Head);
    designer->select(line);
    item("mnuLWidth4")->trigger();
    EXPECT_EQ(std::get<LineElement>(element(line).content).lineWidth, 4);
    // The ten line-width items act as one group: after choosing 4, only mnuLWidth4 is checked.
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(item(QStringLiteral("mnuLWidth%1").arg(n).toLatin1().constData())->isChecked(), n == 4) << n;
    // The tool is set directly rather than by its button. A new line drawn with it takes the last
    // chosen line width, 4, not the prototype's width.
    gDesignerTool = QStringLiteral("line");
    const QPoint from = pixel(TemplateBand::Head, {300, 300});
    drag(from, from + QPoint(60, 0));
    const int drawn = int(designer->document().elements().size()) - 1;
    EXPECT_EQ(std::get<LineElement>(element(drawn).content).lineWidth, 4);

    const int shape = added(4, TemplateBand::Head);
    designer->select(shape);
    item("mnuWidth7")->trigger();
    EXPECT_EQ(std::get<ShapeElement>(element(shape).content).borderWidth, 7);
    // The shape kind menu sets shape to 4 for rounded and unchecks the rectangle item.
    item("mnuRounded")->trigger();
    EXPECT_EQ(std::get<ShapeElement>(element(shape).content).shape, 4);
    EXPECT_FALSE(item("mnuRectangle")->isChecked());
}

TEST_F(DesignerEditingWindow, ShapeCoordinatesOrderTheCornersOrChangeNothing)
{
    struct Case
    {
        const char *x1, *x2;
        double left, width;
        bool changes;
    };
    // Each case edits x1 and x2. Swapped values are put in order (500, 100 gives left 100, width
    // 400). A negative x1 clamps to 0, and equal values give width 0. Non-numeric text, a value
    // too large, or two negative values leave the whole box unchanged.
    const Case cases[] = {
        {"500", "100", 100, 400, true},  {"-50", "300", 0, 300, true},   {"200", "200", 200, 0, true},
        {"abc", "300", 200, 600, false}, {"1e12", "300", 200, 600, false}, {"-50", "-10", 200, 600, false},
    };
    for (const Case &c : cases) {
        // A new shape per case, so every case starts from the same box: (200, 100) with size 600
        // by 300.
        const int shape = added(4, TemplateBand::Head);
        // The press makes this shape the one the coordinates command acts on. The shape menu is
        // closed before the command is triggered.
        designer->editing().shapePressed(shape, 2, {0, 0});
        designer->elementMenu(4)->close();
        responder.answerModal([&c](QDialog &dialog) {
            auto &form = static_cast<frmCoordinates &>(dialog);
            EXPECT_EQ(form.windowTitle(), QStringLiteral("Coordinates"));
            // The dialog shows left, top, right and bottom. The right and bottom are derived: 200
            // + 600 = 800 and 100 + 300 = 400.
            EXPECT_EQ(form.texts(), QStringList({"200", "100", "800", "400"}));
            form.box(0)->setText(QString::fromLatin1(c.x1));
            form.box(2)->setText(QString::fromLatin1(c.x2));
            form.findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
            return int(QDialog::Accepted);
        });
        item("mnuShapeCoordinates")->trigger();
        EXPECT_EQ(box(shape), c.changes ? QRectF(c.left, 100, c.width, 300) : QRectF(200, 100, 600, 300)) << c.x1;
    }
    // Cancel changes nothing.
    const int shape = added(4, TemplateBand::Head);
    designer->editing().shapePressed(shape, 2, {0, 0});
    responder.answerModal([](QDialog &dialog) {
        // Text is typed into the box before Cancel, so a rejected dialog must discard edits
        // already made in it.
        static_cast<frmCoordinates &>(dialog).box(0)->setText(QStringLiteral("0"));
        dialog.findChild<QPushButton *>(QStringLiteral("CancelButton"))->click();
        return int(QDialog::Rejected);
    });
    item("mnuShapeCoordinates")->trigger();
    EXPECT_EQ(box(shape), QRectF(200, 100, 600, 300));
}

TEST_F(DesignerEditingWindow, LineCoordinatesApplyBoxByBox)
{
    const int line = added(5, TemplateBand::Head);
    designer->editing().linePressed(line, 2, {0, 0});
    responder.answerModal([](QDialog &dialog) {
        auto &form = static_cast<frmCoordinates &>(dialog);
        // The line's end points are shown as x1, y1, x2, y2 and are separate from its 600 by 300
        // box.
        EXPECT_EQ(form.texts(), QStringList({"180", "180", "1512", "180"}));
        // Each box is applied on its own. "10.4" rounds to 10 and "20" is taken. "x" and
        // 2147483648 (one past the largest 32-bit int) are each ignored, keeping 1512 and 180.
        form.setTexts({QStringLiteral("10.4"), QStringLiteral("20"), QStringLiteral("x"), QStringLiteral("2147483648")});
        form.findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
        return int(QDialog::Accepted);
    });
    item("mnuCoordinates")->trigger();
    const auto &ends = std::get<LineElement>(element(line).content);
    EXPECT_EQ(QLineF(ends.x1, ends.y1, ends.x2, ends.y2), QLineF(10, 20, 1512, 180));
    EXPECT_EQ(box(line), QRectF(200, 100, 600, 300)) << "the box stays";
}

TEST_F(DesignerEditingWindow, EveryEditThatSaveWritesSetsTheChangedFlag)
{
    struct Case
    {
        const char *what;
        int kind;
        // Each edit gets the window and the new element's id; only the select case uses the id.
        std::function<void(frmNewProperties &, int)> edit;
        bool changes;
    };
    const Case cases[] = {
        {"select", 0, [](frmNewProperties &f, int id) { f.select(id); }, false},
        {"delete", 0, [](frmNewProperties &f, int) { f.mnuDelete_Click(); }, true},
        {"cut", 4, [](frmNewProperties &f, int) { f.mnuCut_Click(); }, true},
        {"copy", 4, [](frmNewProperties &f, int) { f.mnuCopy_Click(); }, false},
        {"paste", 4, [](frmNewProperties &f, int) { f.mnuCopy_Click(); f.document().clearChanged(); f.mnuPaste_Click(); }, true},
        {"alignment", 0, [](frmNewProperties &f, int) { f.Justify(2); }, true},
        {"border width", 4, [](frmNewProperties &f, int) { f.mnuWidth_Click(5); }, true},
        {"line width", 5, [](frmNewProperties &f, int) { f.mnuLWidth_Click(5); }, true},
        {"shape kind", 4, [](frmNewProperties &f, int) { f.ShapeKind(4); }, true},
        {"shape handle", 4, [](frmNewProperties &f, int) {
             // Press, move, then release: the move drags shape handle 4 to (1000, 1000), and the
             // release ends the edit.
             f.editing().shapeHandlePressed();
             f.editing().shapeHandleMoved(4, {1000, 1000});
             f.editing().shapeHandleReleased();
         }, true},
        {"line end", 5, [](frmNewProperties &f, int) {
             // The same press, move, release sequence for a line, moving end handle 2 to (1500,
             // 900).
             f.editing().lineHandlePressed();
             f.editing().lineHandleMoved(2, {1500, 900});
             f.editing().lineHandleReleased();
         }, true},
        {"sizing handle", 2, [](frmNewProperties &f, int) { f.editing().sizeSelectionLive(3, {900, 900}); f.editing().endSizing(); }, true},
    };
    // Each case adds its own element of the listed kind. The element is selected and the flag is
    // cleared before the edit, so the flag reflects only that edit. Select and copy never set it;
    // the others do.
    for (const Case &c : cases) {
        const int id = added(c.kind, TemplateBand::Head);
        designer->select(id);
        designer->document().clearChanged();
        c.edit(*designer, id);
        EXPECT_EQ(designer->document().isChanged(), c.changes) << c.what;
    }
}
