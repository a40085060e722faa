// The designer window's keyboard and pointer shapes: typing into a label's
// box, the Edit shortcuts while a label's box has the focus, the cursor
// override and the handles' own cursors; and what the mouse and the editing
// commands leave for Save to write.
#include "designereditingwindow.h"
#include "support/companydatabasetest.h"
#include "templates/designer/scene/designerelementitem.h"
#include "templates/designer/scene/designerruler.h"
#include "templates/designer/designerselection.h"
#include "templates/designer/designertool.h"
#include "templates/designer/editing/designeredititems.h"
#include "templates/designer/editing/designerediting.h"
#include "templates/builtins/builtintemplates.h"
#include "templates/designer/editing/frmcoordinates.h"
#include "templates/designer/editing/labeltextmenu.h"
#include "templates/text/printtemplatereader.h"

#include <QClipboard>
#include <QCursor>
#include <QMenu>
#include <QGraphicsRectItem>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <optional>

using namespace tiz;
using namespace tiz::templates;

namespace {

// Fixture on the editing window. The window is activated and the test waits for it, because key
// clicks only reach an active window.
class DesignerInputWindow : public DesignerEditingWindow
{
protected:
    void SetUp() override
    {
        DesignerEditingWindow::SetUp();
        designer->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(designer.get()));
    }

    // A label with a text, clicked so that its box has the focus.
    int focusedLabel(const QString &text)
    {
        // The box is {left, top, width, height} in twips. The text is set through setElement, then
        // a click at (600, 400), inside 300..1800 × 300..585, gives the box the focus. The flag is
        // cleared afterwards, so tests see only their own edits.
        const int label = added(0, TemplateBand::Head, {300, 300, 1500, 285});
        TemplateElement changed = element(label);
        std::get<LabelElement>(changed.content).text = text;
        designer->document().setElement(label, changed);
        const QPoint at = pixel(TemplateBand::Head, {600, 400});
        QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, at);
        designer->document().clearChanged();
        return label;
    }
    QString textOf(int id) const { return std::get<LabelElement>(element(id).content).text; }
    // Keys go to the viewport, which passes them to the scene's focused item.
    void keys(const char *typed) { QTest::keyClicks(designer->viewport(), QString::fromLatin1(typed)); }
    void press(Qt::Key which, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(designer->viewport(), which, modifiers);
    }
    // A pointer move over the viewport, with the buttons held.
    void moveTo(QPoint at, Qt::MouseButtons held = Qt::NoButton)
    {
        // QTest::mouseMove on a widget takes no held buttons, so the move event is built here with
        // them and with its global position, and sent straight away.
        QMouseEvent move(QEvent::MouseMove, QPointF(at), viewport()->mapToGlobal(QPointF(at)), Qt::NoButton, held,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport(), &move);
    }
    // The application's cursor override, or none.
    static std::optional<Qt::CursorShape> overrideShape()
    {
        // nullopt means no cursor override is set; the tests check for both a shape and no
        // override at all.
        const QCursor *cursor = QGuiApplication::overrideCursor();
        return cursor ? std::optional<Qt::CursorShape>(cursor->shape()) : std::nullopt;
    }
    // The middle of handle k of a set, in band twips.
    QPointF handleMiddle(DesignerHandles set, int k) const
    {
        // A handle's pos() is its top-left corner, so half of handleSize is added to reach its
        // middle, in band twips, as pixel() expects.
        return designer->editItems().handle(set, k)->pos()
               + QPointF(DesignerEditing::handleSize / 2, DesignerEditing::handleSize / 2);
    }
};

}  // namespace

TEST_F(DesignerInputWindow, TypingIntoALabelsBoxEditsItsText)
{
    const int label = focusedLabel(QStringLiteral("Total"));
    ASSERT_EQ(gDesignerSelection, label);
    ASSERT_TRUE(designer->scene().elementItem(label)->hasFocus());
    // Caret 5 stands after the five letters of "Total".
    EXPECT_EQ(designer->scene().elementItem(label)->caret(), 5) << "the caret starts at the end";
    keys(" due");
    EXPECT_EQ(textOf(label), QStringLiteral("Total due"));
    EXPECT_TRUE(designer->document().isChanged());
    // Backspace removes the "e" (giving "Total du"), Home and Delete remove the "T", and End and
    // Return add "\r\n", so typing "2" gives "otal du\r\n2". Return stores CR LF.
    press(Qt::Key_Backspace);
    press(Qt::Key_Home);
    press(Qt::Key_Delete);
    press(Qt::Key_End);
    press(Qt::Key_Return);
    keys("2");
    EXPECT_EQ(textOf(label), QStringLiteral("otal du\r\n2"));

    // What was typed is what Save writes.
    designer->mnuSave_Click();
    const PrintTemplate read = PrintTemplateReader::read(
        scalar(QStringLiteral("SELECT TemplatePrint FROM Template WHERE PKey = ?"), {Value(key)}).toText());
    ASSERT_EQ(read.elements.size(), 1);
    EXPECT_EQ(std::get<LabelElement>(read.elements[0].content).text, QStringLiteral("otal du\r\n2"));
}

TEST_F(DesignerInputWindow, EditShortcutsActOnTheSelectionFromALabelsBox)
{
    const int label = focusedLabel(QStringLiteral("Total"));
    // Paste stays disabled until something has been copied.
    EXPECT_FALSE(item("mnuPaste")->isEnabled());
    // In the focused box, Ctrl+C copies the selected element and leaves its text as it was.
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(textOf(label), QStringLiteral("Total")) << "Ctrl+C types nothing";
    EXPECT_TRUE(item("mnuPaste")->isEnabled()) << "Ctrl+C copied the label";
    // Ctrl+V adds the copy as element 1 at (0, 0) of its band, because no right-click point is
    // open.
    press(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(designer->document().elements().size(), 2);
    EXPECT_EQ(textOf(1), QStringLiteral("Total"));
    EXPECT_EQ(QPointF(element(1).left, element(1).top), QPointF(0, 0));
    EXPECT_EQ(textOf(label), QStringLiteral("Total"));
    // Ctrl+X hides the original label and sets the flag; its text is kept.
    press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_FALSE(designer->document().element(label).visible) << "Ctrl+X cut the label";
    EXPECT_TRUE(designer->document().isChanged());
    EXPECT_EQ(textOf(label), QStringLiteral("Total"));
}

TEST_F(DesignerInputWindow, HandlesShowTheirSizingArrowsAndTheSelectionTheFourWayArrow)
{
    // A label in the footer at {600, 300, 1500, 600}. Its six sizing handles set the viewport's
    // own cursor and no application override.
    const int label = added(0, TemplateBand::Footer, {600, 300, 1500, 600});
    designer->select(label);
    const Qt::CursorShape sizing[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                      Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor};
    for (int k = 0; k < 6; ++k) {
        moveTo(pixel(TemplateBand::Footer, handleMiddle(DesignerHandles::Sizing, k)));
        EXPECT_EQ(viewport()->cursor().shape(), sizing[k]) << k;
        EXPECT_EQ(overrideShape(), std::nullopt) << k;
    }
    // (1300, 600) lies inside the label's box, which shows the four-way arrow.
    moveTo(pixel(TemplateBand::Footer, {1300, 600}));
    EXPECT_EQ(viewport()->cursor().shape(), Qt::SizeAllCursor) << "over the selected label";
}

TEST_F(DesignerInputWindow, ShapesAndLinesSetTheOverrideAndTheBandTakesItBack)
{
    // A shape at {600, 300, 1500, 900}. (1300, 700) lies inside it; (4000, 300) lies on the bare
    // band.
    const int shape = added(4, TemplateBand::Footer, {600, 300, 1500, 900});
    const QPoint inside = pixel(TemplateBand::Footer, {1300, 700});
    const QPoint background = pixel(TemplateBand::Footer, {4000, 300});
    // Pointing at a shape sets the application override to the four-way arrow, and the band's
    // background removes it.
    moveTo(inside);
    EXPECT_EQ(overrideShape(), Qt::SizeAllCursor) << "pointing at a shape";
    moveTo(background);
    EXPECT_EQ(overrideShape(), std::nullopt) << "the band's background";

    // A shape moved with the mouse: the four-way arrow, then the default.
    QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, inside);
    EXPECT_EQ(gDesignerSelection, shape);
    moveTo(inside + QPoint(10, 5), Qt::LeftButton);
    EXPECT_EQ(overrideShape(), Qt::SizeAllCursor);
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, inside + QPoint(10, 5));
    EXPECT_EQ(box(shape).topLeft(), twipsOf(TemplateBand::Footer, inside + QPoint(10, 5))
                                        - twipsOf(TemplateBand::Footer, inside) + QPointF(600, 300));
    moveTo(background);
    EXPECT_EQ(overrideShape(), std::nullopt);

    // Its handles: sizing arrows while pointing, the cross while dragging.
    const Qt::CursorShape arrows[] = {Qt::SizeFDiagCursor, Qt::SizeHorCursor, Qt::SizeBDiagCursor, Qt::SizeVerCursor,
                                      Qt::SizeFDiagCursor, Qt::SizeHorCursor, Qt::SizeBDiagCursor, Qt::SizeVerCursor};
    for (int k = 0; k < 8; ++k) {
        moveTo(pixel(TemplateBand::Footer, handleMiddle(DesignerHandles::Shape, k)));
        EXPECT_EQ(overrideShape(), arrows[k]) << k;
    }
    // A drag on the corner shows the cross while the button is held, ends with the bottom-right at
    // the pointer's twips, and leaves no override once the pointer is over the background.
    const QPoint corner = pixel(TemplateBand::Footer, handleMiddle(DesignerHandles::Shape, 4));
    QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, corner);
    moveTo(corner + QPoint(20, 20), Qt::LeftButton);
    EXPECT_EQ(overrideShape(), Qt::CrossCursor);
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, corner + QPoint(20, 20));
    EXPECT_EQ(box(shape).bottomRight(), twipsOf(TemplateBand::Footer, corner + QPoint(20, 20)));
    moveTo(background);
    EXPECT_EQ(overrideShape(), std::nullopt);

    // A line's ends, and the rulers.
    const int line = added(5, TemplateBand::Footer, {600, 1500, 1500, 300});
    designer->select(line);
    moveTo(pixel(TemplateBand::Footer, handleMiddle(DesignerHandles::Line, 2)));
    EXPECT_EQ(overrideShape(), Qt::SizeFDiagCursor);
    // A move sent to ruler(true) removes the override.
    QMouseEvent overRuler(QEvent::MouseMove, QPointF(5, 5), designer->ruler(true)->mapToGlobal(QPointF(5, 5)),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(designer->ruler(true), &overRuler);
    EXPECT_EQ(overrideShape(), std::nullopt) << "over a ruler";

    // Leaving the page for the menus takes it back too.
    moveTo(inside);
    ASSERT_EQ(overrideShape(), Qt::SizeAllCursor);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(viewport(), &leave);
    EXPECT_EQ(overrideShape(), std::nullopt) << "the pointer left the page";
}

TEST_F(DesignerInputWindow, TheOverrideGoesWithTheWindow)
{
    // Selecting a shape is enough to set the override. Destroying the window removes it, so it
    // does not outlast the window.
    const int shape = added(4, TemplateBand::Head, {600, 300, 1500, 900});
    designer->select(shape);
    EXPECT_EQ(overrideShape(), Qt::SizeAllCursor) << "a selected shape";
    designer.reset();
    EXPECT_EQ(overrideShape(), std::nullopt);
}

TEST_F(DesignerInputWindow, AnElementWithoutSizeCanBePickedAndDeleted)
{
    // With the label tool, a click without a drag makes a label of size 0 × 0, as element 0.
    gDesignerTool = QStringLiteral("label");
    const QPoint at = pixel(TemplateBand::Item, {600, 300});
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(designer->document().elements().size(), 1);
    EXPECT_EQ(box(0).size(), QSizeF(0, 0));
    designer->select(noDesignerSelection);
    ASSERT_EQ(gDesignerSelection, noDesignerSelection);
    // A click 2 pixels right and 1 down still picks the point-sized label.
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, at + QPoint(2, 1));
    EXPECT_EQ(gDesignerSelection, 0) << "a click beside the point picks it";
    // mnuLabelDelete hides it.
    item("mnuLabelDelete")->trigger();
    EXPECT_FALSE(designer->document().element(0).visible);
}

TEST_F(DesignerInputWindow, APastedBarCodeTakesEveryAttributeAndIsDrawn)
{
    // The source is given values that differ from the prototype for each attribute checked after
    // the paste.
    const int code = added(3, TemplateBand::Footer, {300, 200, 2400, 900});
    TemplateElement changed = element(code);
    auto &source = std::get<BarCodeElement>(changed.content);
    source.symbology = QStringLiteral("Code128");
    source.constantCode = QStringLiteral("ITEM-1");
    source.dataField = QStringLiteral("aProductCode");
    source.orientation = 51;
    source.fontName = QStringLiteral("Courier New");
    designer->document().setElement(code, changed);
    designer->select(code);
    item("mnuCopyBarcode")->trigger();
    // PopUpEditMenu opens the Item band's edit menu at (500, 100); a paste made while it is open
    // puts the copy at that point, in that band.
    designer->PopUpEditMenu(TemplateBand::Item, {500, 100});
    item("mnuPaste")->trigger();
    designer->findChild<QMenu *>(QStringLiteral("mnuEdit"))->close();
    ASSERT_EQ(designer->document().elements().size(), 2);
    const auto &pasted = std::get<BarCodeElement>(element(1).content);
    EXPECT_EQ(element(1).band, TemplateBand::Item);
    // The copy keeps the 2400 × 900 size at its new place.
    EXPECT_EQ(box(1), QRectF(500, 100, 2400, 900));
    EXPECT_EQ(pasted.symbology, QStringLiteral("Code128"));
    EXPECT_EQ(pasted.constantCode, QStringLiteral("ITEM-1"));
    EXPECT_EQ(pasted.dataField, QStringLiteral("aProductCode"));
    EXPECT_EQ(pasted.orientation, 51);
    EXPECT_EQ(pasted.fontName, QStringLiteral("Courier New"));
    DesignerElementItem *shown = designer->scene().elementItem(1);
    // The pasted item draws something, and Code128 accepts "ITEM-1", so there is no refusal.
    EXPECT_FALSE(shown->showsNothing());
    EXPECT_TRUE(shown->barCodeRefusal().isEmpty());
}

TEST_F(DesignerInputWindow, MovingTypingRecolouringAndCoordinatesSetTheChangedFlag)
{
    // Each case adds an element of its kind, selects it, clears the flag, runs the edit and
    // expects the flag set again.
    struct Case
    {
        const char *what;
        int kind;
        std::function<void(int)> edit;
    };
    // begin, one live move to (250, 150), then end: the three calls in the order a mouse drag
    // makes them.
    const auto moveBox = [this](int id) {
        DesignerEditing &editing = designer->editing();
        editing.beginElementMove(id);
        editing.moveElementLive(id, {250, 150});
        editing.endElementMove(id);
    };
    const Case cases[] = {
        {"label moved", 0, moveBox},
        {"field moved", 1, moveBox},
        {"image moved", 2, moveBox},
        {"bar code moved", 3, moveBox},
        {"shape moved",
         4,
         [this](int id) {
             // A drag of 50 twips along x, as press, move and release.
             designer->editing().shapePressed(id, DesignerEditing::leftButton, {0, 0});
             designer->editing().shapeMoved(id, DesignerEditing::leftButton, {50, 0});
             designer->editing().shapeReleased(id);
         }},
        {"line moved",
         5,
         [this](int id) {
             designer->editing().linePressed(id, DesignerEditing::leftButton, {0, 0});
             designer->editing().lineMoved(id, DesignerEditing::leftButton, {50, 0});
             designer->editing().lineReleased(id, DesignerEditing::leftButton);
         }},
        {"label typed into",
         0,
         [this](int id) { designer->editing().labelTyped(id, 'A', 1, QStringLiteral("A")); }},
        {"back colour",
         0,
         [this](int) {
             // The colour answer is queued before the menu runs, and the menu acts on the selected
             // element.
             responder.answerColor(QColor(Qt::yellow));
             item("mnuBackColor")->trigger();
         }},
        {"line colour",
         5,
         [this](int) {
             responder.answerColor(QColor(Qt::red));
             item("mnuLineColor")->trigger();
         }},
        {"shape colour",
         4,
         [this](int) {
             responder.answerColor(QColor(Qt::blue));
             item("mnuShapeColor")->trigger();
         }},
        {"shape coordinates",
         4,
         [this](int id) {
             // A press and release with no move; the flag is cleared again afterwards, so only the
             // dialog's OK can set it.
             designer->editing().shapePressed(id, DesignerEditing::leftButton, {0, 0});
             designer->editing().shapeReleased(id);
             designer->document().clearChanged();
             responder.answerModal([](QDialog &dialog) {
                 // Box 0 is set to 100 for the shape, and box 2 to 500 for the line, before OK.
                 static_cast<frmCoordinates &>(dialog).box(0)->setText(QStringLiteral("100"));
                 dialog.findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
                 return int(QDialog::Accepted);
             });
             item("mnuShapeCoordinates")->trigger();
         }},
        {"line coordinates",
         5,
         [this](int id) {
             designer->editing().linePressed(id, DesignerEditing::leftButton, {0, 0});
             designer->editing().lineReleased(id, DesignerEditing::leftButton);
             designer->document().clearChanged();
             responder.answerModal([](QDialog &dialog) {
                 static_cast<frmCoordinates &>(dialog).box(2)->setText(QStringLiteral("500"));
                 dialog.findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
                 return int(QDialog::Accepted);
             });
             item("mnuCoordinates")->trigger();
         }},
    };
    for (const Case &c : cases) {
        const int id = added(c.kind, TemplateBand::Head);
        designer->select(id);
        designer->document().clearChanged();
        c.edit(id);
        EXPECT_TRUE(designer->document().isChanged()) << c.what;
    }
    // Each queued colour and dialog answer was taken.
    EXPECT_TRUE(responder.allAnswersUsed());
}

TEST_F(DesignerInputWindow, TheRightButtonPopsUpTheMenuOfWhatItPresses)
{
    struct Case
    {
        int kind;
        const char *menu;
    };
    // A label's box shows its ordinary text menu.
    const Case cases[] = {{0, "mnuTextBox"}, {1, "mnuDataField"}, {2, "mnuImage"},
                          {3, "mnuBarCode"}, {4, "mnuShape"}, {5, "mnuLine"}};
    for (const Case &c : cases) {
        const int id = added(c.kind, TemplateBand::Footer, {600, 300, 1500, 600});
        QTest::mousePress(viewport(), Qt::RightButton, Qt::NoModifier, pixel(TemplateBand::Footer, {1350, 600}));
        EXPECT_EQ(gDesignerSelection, id) << c.kind;
        QWidget *popUp = QApplication::activePopupWidget();
        EXPECT_EQ(popUp ? popUp->objectName() : QString(), QString::fromLatin1(c.menu)) << c.kind;
        // The menu is closed, the button released and the element deleted, so the next press finds
        // only the next case's element.
        if (popUp)
            popUp->close();
        QTest::mouseRelease(viewport(), Qt::RightButton, Qt::NoModifier, pixel(TemplateBand::Footer, {1350, 600}));
        designer->mnuDelete_Click();
    }
    // A label's and a field's sizing handles pop up their menus.
    for (int kind : {0, 1}) {
        added(kind, TemplateBand::Footer, {600, 300, 1500, 600});
        // Ids follow the order in which elements were added, and deleted ones stay listed, so the
        // newest has id size − 1.
        designer->select(int(designer->document().elements().size()) - 1);
        const QPoint handle = pixel(TemplateBand::Footer, handleMiddle(DesignerHandles::Sizing, 3));
        QTest::mousePress(viewport(), Qt::RightButton, Qt::NoModifier, handle);
        QWidget *popUp = QApplication::activePopupWidget();
        ASSERT_NE(popUp, nullptr) << kind;
        EXPECT_EQ(popUp->objectName(), QString::fromLatin1(kind == 0 ? "mnuLabel" : "mnuDataField"));
        popUp->close();
        // The button goes up again, so no later press finds it held.
        QTest::mouseRelease(viewport(), Qt::RightButton, Qt::NoModifier, handle);
        designer->mnuDelete_Click();
    }
}

TEST_F(DesignerInputWindow, PasteTakesTheRightClickPointOnlyWhileTheBandsMenuIsOpen)
{
    const int label = added(0, TemplateBand::Head, {300, 100, 900, 285});
    designer->select(label);
    // The label is copied through mnuLabelCopy; a right press on the Item band at (2000, 200) then
    // opens that band's mnuEdit.
    item("mnuLabelCopy")->trigger();
    const QPoint at = pixel(TemplateBand::Item, {2000, 200});
    QTest::mousePress(viewport(), Qt::RightButton, Qt::NoModifier, at);
    QWidget *popUp = QApplication::activePopupWidget();
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->objectName(), QStringLiteral("mnuEdit"));
    // Paste while the menu is open puts the copy in the Item band at the twips of the pressed
    // point.
    item("mnuPaste")->trigger();
    popUp->close();
    QTest::mouseRelease(viewport(), Qt::RightButton, Qt::NoModifier, at);
    // Lets the closed menu and the release be handled before the check.
    QApplication::processEvents();
    ASSERT_EQ(designer->document().elements().size(), 2);
    EXPECT_EQ(element(1).band, TemplateBand::Item);
    EXPECT_EQ(QPointF(element(1).left, element(1).top), twipsOf(TemplateBand::Item, at));

    // Once the menu has gone, Paste puts the copy at the corner of the
    // copied label's band.
    item("mnuPaste")->trigger();
    ASSERT_EQ(designer->document().elements().size(), 3);
    EXPECT_EQ(element(2).band, TemplateBand::Head);
    EXPECT_EQ(QPointF(element(2).left, element(2).top), QPointF(0, 0));
}

TEST_F(DesignerInputWindow, TheDeleteKeyDeletesAClickedShapeOrLine)
{
    for (int kind : {4, 5}) {
        const int id = added(kind, TemplateBand::Footer, {600, 300, 1500, 600});
        // A click selects the shape or line and gives it the keyboard; Delete then hides it and
        // sets the flag.
        QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, pixel(TemplateBand::Footer, {1350, 600}));
        ASSERT_EQ(gDesignerSelection, id);
        designer->document().clearChanged();
        press(Qt::Key_Delete);
        EXPECT_FALSE(designer->document().element(id).visible) << kind;
        EXPECT_TRUE(designer->document().isChanged()) << kind;
    }
}

// A drag of a handle with the pointer, step by step, to the release: the
// dragged edges end where the pointer ends, the element is drawn at its new
// size and its handles stand around it again.
TEST_F(DesignerInputWindow, DraggingAHandleOfEveryKindFollowsThePointerToTheRelease)
{
    struct Case
    {
        int kind;
        DesignerHandles set;
        // Handle 3 is the bottom-right one and handle 0 the top-left; the last case drags handle 0
        // up and left.
        int handle;  // the bottom-right one, or a line's end 2
        QPoint by;   // pixels
    };
    const Case cases[] = {
        {0, DesignerHandles::Sizing, 3, {77, 27}}, {1, DesignerHandles::Sizing, 3, {77, 27}},
        {2, DesignerHandles::Sizing, 3, {77, 27}}, {3, DesignerHandles::Sizing, 3, {77, 27}},
        {4, DesignerHandles::Shape, 4, {77, 27}},  {5, DesignerHandles::Line, 2, {77, 27}},
        {0, DesignerHandles::Sizing, 0, {-21, -9}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        // Each element is added in the footer at {600, 300, 1500, 600}.
        const int id = added(c.kind, TemplateBand::Footer, {600, 300, 1500, 600});
        // The bar code is given a symbology and a code, so it has something to draw for the check
        // at the end.
        if (c.kind == 3) {
            TemplateElement code = element(id);
            std::get<BarCodeElement>(code.content).symbology = QStringLiteral("Code39");
            std::get<BarCodeElement>(code.content).constantCode = QStringLiteral("12345");
            designer->document().setElement(id, code);
        }
        designer->select(id);
        const QRectF before = box(id);
        const QPoint from = pixel(TemplateBand::Footer, handleMiddle(c.set, c.handle));
        const QPoint to = from + c.by;
        // The expected box is worked out from the press and release points in twips, so the
        // pixel-to-twip rounding is the same on both sides.
        const QPointF pressed = twipsOf(TemplateBand::Footer, from), released = twipsOf(TemplateBand::Footer, to);
        // End 1 of the line, taken before the drag, is one corner of the line's expected box
        // afterwards.
        const QPointF end1 = c.kind == 5 ? designer->editItems().handle(c.set, 0)->pos()
                                               + QPointF(DesignerEditing::handleSize / 2, DesignerEditing::handleSize / 2)
                                         : QPointF();

        QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, from);
        // Seven moves with the button held. QPoint divided by an int rounds, so with (77, 27) step
        // 1 is (11, 4) and step 7 is exactly (77, 27).
        constexpr int steps = 7;
        for (int n = 1; n <= steps; ++n)
            moveTo(from + c.by * n / steps, Qt::LeftButton);
        QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, to);

        QRectF expected;
        if (c.set == DesignerHandles::Sizing) {
            // The edges the handle holds move as far as the pointer did.
            const QPointF moved = released - pressed;
            // Handle 3 moves the right and bottom edges, and handle 0 the left and top, by the
            // pointer's twips.
            expected = c.handle == 3 ? before.adjusted(0, 0, moved.x(), moved.y())
                                     : before.adjusted(moved.x(), moved.y(), 0, 0);
        } else if (c.set == DesignerHandles::Shape) {
            // For a shape, the top-left stays and the bottom-right is the released point.
            expected = QRectF(before.topLeft(), released);  // the corner is the pointer
        } else {
            // For a line, the box spans end 1 and the released end, with 100 twips added on every
            // side; the second end, left + x2 and top + y2, is the released point.
            expected = QRectF(end1, released).normalized().adjusted(-100, -100, 100, 100);
            const auto &line = std::get<LineElement>(element(id).content);
            EXPECT_EQ(QPointF(element(id).left + line.x2, element(id).top + line.y2), released);
        }
        EXPECT_EQ(box(id), expected);
        EXPECT_NE(box(id), before);
        EXPECT_EQ(gDesignerSelection, id);
        // There are 6 sizing, 8 shape and 3 line handles; a line's handle 1 is not checked.
        const int count = c.set == DesignerHandles::Sizing ? 6 : c.set == DesignerHandles::Shape ? 8 : 3;
        for (int k = 0; k < count; ++k) {
            if (c.set != DesignerHandles::Line || k != 1) {
                EXPECT_TRUE(designer->editItems().handle(c.set, k)->isVisible()) << "handle " << k;
            }
        }
        // After the release, the dragged handle stands at the place handlePlace gives for its
        // index.
        EXPECT_EQ(designer->editItems().handle(c.set, c.handle)->pos(), designer->editing().handlePlace(c.handle));
        if (c.kind == 3) {
            // The bar code is drawn afresh across its new width.
            const DesignerElementItem *code = designer->scene().elementItem(id);
            EXPECT_TRUE(code->barCodeRefusal().isEmpty());
            // The redrawn bar code is at least as wide as the new box.
            EXPECT_GE(code->boundingRect().width(), expected.width());
        }
        // The element is deleted before the next case, so presses find only the new one.
        designer->mnuDelete_Click();
    }
}

// The element just drawn takes the keyboard: Delete deletes a new shape or
// line, and typing goes into a new label's box.
TEST_F(DesignerInputWindow, ANewElementTakesTheKeyboard)
{
    for (int tool : {1, 4}) {
        SCOPED_TRACE(tool);
        // Tool buttons 1 and 4: a drag draws an element that ends selected, and Delete on the
        // viewport hides it.
        designer->findChild<QPushButton *>(QStringLiteral("Option1(%1)").arg(tool))->click();
        drag(pixel(TemplateBand::Footer, {600, 300}), pixel(TemplateBand::Footer, {1800, 900}));
        const int id = int(designer->document().elements().size()) - 1;
        ASSERT_GE(id, 0);
        ASSERT_EQ(gDesignerSelection, id);
        press(Qt::Key_Delete);
        EXPECT_FALSE(designer->document().element(id).visible);
    }
    // Tool button 0 and a click make a label whose text starts with "NewLabel" and whose box has
    // the focus, so typed text goes onto its end.
    designer->findChild<QPushButton *>(QStringLiteral("Option1(0)"))->click();
    const QPoint at = pixel(TemplateBand::Head, {600, 300});
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, at);
    const int label = int(designer->document().elements().size()) - 1;
    ASSERT_EQ(gDesignerSelection, label);
    const QString made = textOf(label);
    ASSERT_TRUE(made.startsWith(QStringLiteral("NewLabel")));
    EXPECT_TRUE(designer->scene().elementItem(label)->hasFocus());
    keys(" due");
    EXPECT_EQ(textOf(label), made + QStringLiteral(" due"));
}

// A character the template cannot keep is refused as it is typed, with a
// message that names it; the label and what Save writes stay as they were.
TEST_F(DesignerInputWindow, CharactersTheTemplateCannotKeepAreRefusedByName)
{
    const int label = focusedLabel(QStringLiteral("Total"));
    // Every message is answered with vbOK.
    responder.setDefaultMessageAnswer(ui::vbOK);
    struct Case
    {
        QString typed;
        bool atStart;
        QString named;
    };
    // "~" and U+00A6 are refused at the end of the text and named in double quotes; a double quote
    // typed at the start is refused and named in brackets.
    const Case cases[] = {
        {QStringLiteral("~"), false, QStringLiteral("\"~\"")},
        {QString(QChar(0x00A6)), false, QStringLiteral("\"\u00A6\"")},
        {QStringLiteral("\""), true, QStringLiteral("(\")")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // The caret goes to the start or the end, as each case needs, before it types.
        press(c.atStart ? Qt::Key_Home : Qt::Key_End);
        const qsizetype before = responder.messages().size();
        QTest::keyClicks(designer->viewport(), c.typed);
        ASSERT_EQ(responder.messages().size(), before + 1);
        EXPECT_TRUE(responder.messages().last().prompt.contains(c.named)) << responder.lastPrompt().toStdString();
        EXPECT_EQ(textOf(label), QStringLiteral("Total"));
        // Each refusal raises one message and leaves both the text and the changed flag as they
        // were.
        EXPECT_FALSE(designer->document().isChanged());
    }
    // A double quote inside the text is kept, and so is a comma.
    press(Qt::Key_End);
    keys("\", net");
    EXPECT_EQ(textOf(label), QStringLiteral("Total\", net"));
    designer->mnuSave_Click();
    const PrintTemplate read = PrintTemplateReader::read(
        scalar(QStringLiteral("SELECT TemplatePrint FROM Template WHERE PKey = ?"), {Value(key)}).toText());
    ASSERT_EQ(read.elements.size(), 1);
    EXPECT_EQ(std::get<LabelElement>(read.elements[0].content).text, QStringLiteral("Total\", net"));
}

namespace {

// The element of the designer's document whose text is `text`.
int elementWithText(const frmNewProperties &designer, const QString &text)
{
    // Returns the first label whose text matches, or -1 if there is none; elements of other kinds
    // are skipped.
    const auto &elements = designer.document().elements();
    for (int id = 0; id < int(elements.size()); ++id)
        if (const TextElement *shown = std::get_if<LabelElement>(&elements[id].element.content);
            shown && shown->text == text)
            return id;
    return -1;
}

}  // namespace

// On the built-in invoice's packed footer the bottom-right handle of
// "Sub Total" lies over "Ship": a drag that starts there sizes "Sub Total"
// by as much as the pointer moved, and "Ship" stays as it was.
TEST_F(DesignerInputWindow, AHandleOverANeighbourSizesTheSelection)
{
    // The built-in invoice template is loaded from its text, which gives the packed footer.
    designer->LoadTemplateText(BuiltInTemplates::printText(QStringLiteral("Invoice")), QStringLiteral("Invoice"));
    const int subTotal = elementWithText(*designer, QStringLiteral("Sub Total"));
    const int ship = elementWithText(*designer, QStringLiteral("Ship"));
    ASSERT_GE(subTotal, 0);
    ASSERT_GE(ship, 0);
    const TemplateBand band = element(subTotal).band;
    // A click at Sub Total's centre selects it, which shows its handles.
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, pixel(band, box(subTotal).center()));
    ASSERT_EQ(gDesignerSelection, subTotal);
    const QPoint from = pixel(band, handleMiddle(DesignerHandles::Sizing, 3));
    const QPointF handleTwips = twipsOf(band, from);
    // The handle's point must hit Ship's item in the scene; otherwise the test would not reach the
    // case it is about.
    ASSERT_TRUE(designer->scene().items(designer->viewport()->mapToScene(from)).contains(designer->scene().elementItem(ship)))
        << "the handle lies over Ship";
    const QRectF subTotalBefore = box(subTotal), shipBefore = box(ship);

    const QPoint to = from + QPoint(20, 8);
    QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, from);
    moveTo(from + QPoint(10, 4), Qt::LeftButton);
    moveTo(to, Qt::LeftButton);
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, to);

    // Sub Total's right and bottom edges move by the pointer's travel in twips, and Ship's box is
    // unchanged.
    const QPointF moved = twipsOf(band, to) - handleTwips;
    EXPECT_EQ(box(subTotal), subTotalBefore.adjusted(0, 0, moved.x(), moved.y()));
    EXPECT_EQ(box(ship), shipBefore);
    EXPECT_EQ(gDesignerSelection, subTotal);
}

// A shape's handle over a label keeps the drag: the shape is sized and the
// label neither selected nor moved.
TEST_F(DesignerInputWindow, AShapesHandleOverALabelKeepsTheDrag)
{
    // The shape spans 600..1800 × 300..900; the label starts at (1700, 800), so it covers the
    // shape's bottom-right corner.
    const int shape = added(4, TemplateBand::Footer, {600, 300, 1200, 600});
    const int label = added(0, TemplateBand::Footer, {1700, 800, 1500, 400});
    // (1000, 500) lies inside the shape only, so the click selects the shape.
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, pixel(TemplateBand::Footer, {1000, 500}));
    ASSERT_EQ(gDesignerSelection, shape);
    const QPoint from = pixel(TemplateBand::Footer, handleMiddle(DesignerHandles::Shape, 4));
    ASSERT_TRUE(box(label).contains(twipsOf(TemplateBand::Footer, from))) << "the handle lies over the label";
    const QRectF labelBefore = box(label);
    const QPoint to = from + QPoint(30, 12);
    QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, from);
    moveTo(to, Qt::LeftButton);
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_EQ(gDesignerSelection, shape);
    // The shape's bottom-right follows the pointer, while the label keeps its box and the
    // selection stays on the shape.
    EXPECT_EQ(box(shape), QRectF(QPointF(600, 300), twipsOf(TemplateBand::Footer, to)));
    EXPECT_EQ(box(label), labelBefore);
}

// The label's text menu: Cut, Copy and Delete wait for Select All, Paste
// puts the clipboard's text at the caret or in place of the selection.
TEST_F(DesignerInputWindow, ALabelsTextMenuEditsItsText)
{
    const int label = focusedLabel(QStringLiteral("Total"));
    // The clipboard holds " due" before any menu is used.
    QGuiApplication::clipboard()->setText(QStringLiteral(" due"));
    const QPoint inside = pixel(TemplateBand::Head, {600, 400});
    // Opens the text menu with a right press and release inside the box, and returns the menu's
    // name, or an empty name if none opened.
    const auto openMenu = [&] {
        QTest::mousePress(viewport(), Qt::RightButton, Qt::NoModifier, inside);
        QTest::mouseRelease(viewport(), Qt::RightButton, Qt::NoModifier, inside);
        QWidget *popUp = QApplication::activePopupWidget();
        EXPECT_NE(popUp, nullptr);
        return popUp ? popUp->objectName() : QString();
    };
    const auto entry = [&](const char *name) { return designer->findChild<QAction *>(QLatin1String(name)); };
    // Names of the enabled entries, in the fixed order listed here.
    const auto enabled = [&] {
        QStringList names;
        for (const char *name : {"mnuTextCut", "mnuTextCopy", "mnuTextPaste", "mnuTextDelete", "mnuTextSelectAll"})
            if (entry(name)->isEnabled())
                names << QLatin1String(name);
        return names;
    };
    // Runs an entry, closes the menu, and makes the window active again before the next key or
    // menu.
    const auto choose = [&](const char *name) {
        entry(name)->trigger();
        if (QWidget *popUp = QApplication::activePopupWidget())
            popUp->close();
        // The window is active again, as it is once a menu has gone.
        designer->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(designer.get()));
    };

    ASSERT_EQ(openMenu(), QStringLiteral("mnuTextBox"));
    // With no text selected, only Paste and Select All are enabled.
    EXPECT_EQ(enabled(), (QStringList{"mnuTextPaste", "mnuTextSelectAll"}));
    designer->document().clearChanged();
    // Paste inserts at the caret, which stands at the end, so the text becomes "Total due" and the
    // caret 9.
    choose("mnuTextPaste");
    EXPECT_EQ(textOf(label), QStringLiteral("Total due"));
    EXPECT_TRUE(designer->document().isChanged());
    EXPECT_EQ(designer->scene().elementItem(label)->caret(), 9);

    ASSERT_EQ(openMenu(), QStringLiteral("mnuTextBox"));
    choose("mnuTextSelectAll");
    EXPECT_TRUE(designer->scene().elementItem(label)->allSelected());
    ASSERT_EQ(openMenu(), QStringLiteral("mnuTextBox"));
    // After Select All, all five entries are enabled, and Cut moves the whole text to the
    // clipboard, leaving the label empty.
    EXPECT_EQ(enabled(), (QStringList{"mnuTextCut", "mnuTextCopy", "mnuTextPaste", "mnuTextDelete", "mnuTextSelectAll"}));
    choose("mnuTextCut");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Total due"));
    EXPECT_EQ(textOf(label), QString());

    // Paste puts "Total due" back, Select All selects it, and typing "Net" replaces it; the text
    // selection ends while the element stays selected.
    ASSERT_EQ(openMenu(), QStringLiteral("mnuTextBox"));
    choose("mnuTextPaste");
    ASSERT_EQ(openMenu(), QStringLiteral("mnuTextBox"));
    choose("mnuTextSelectAll");
    keys("Net");  // typing replaces the selected text
    EXPECT_EQ(textOf(label), QStringLiteral("Net"));
    EXPECT_FALSE(designer->scene().elementItem(label)->allSelected());
    EXPECT_EQ(gDesignerSelection, label);
}

// A line break pasted through the text menu, as other programs copy two
// lines, is the label's own line break: shown, saved and read back.
TEST_F(DesignerInputWindow, APastedLineBreakIsKeptAsTheLabelsLineBreak)
{
    const int label = focusedLabel(QStringLiteral("Z"));
    const QPoint inside = pixel(TemplateBand::Head, {600, 400});
    // LF, CR LF and a lone CR are each pasted after "Z", and each is stored as CR LF.
    // Percent-encoding makes the control characters readable in the trace.
    for (const char *copied : {"ab\ncd", "ab\r\ncd", "ab\rcd"}) {
        SCOPED_TRACE(QByteArray(copied).toPercentEncoding().constData());
        // The text is reset to "Z" and the box refocused, so each round starts the same way.
        TemplateElement reset = element(label);
        std::get<LabelElement>(reset.content).text = QStringLiteral("Z");
        designer->document().setElement(label, reset);
        designer->editing().labelFocused(label);
        QGuiApplication::clipboard()->setText(QString::fromLatin1(copied));
        QTest::mousePress(viewport(), Qt::RightButton, Qt::NoModifier, inside);
        QTest::mouseRelease(viewport(), Qt::RightButton, Qt::NoModifier, inside);
        ASSERT_NE(QApplication::activePopupWidget(), nullptr);
        designer->findChild<QAction *>(QStringLiteral("mnuTextPaste"))->trigger();
        if (QWidget *popUp = QApplication::activePopupWidget())
            popUp->close();
        EXPECT_EQ(textOf(label), QStringLiteral("Zab\r\ncd"));
        EXPECT_TRUE(responder.messages().isEmpty());
        designer->mnuSave_Click();
        const PrintTemplate read = PrintTemplateReader::read(
            scalar(QStringLiteral("SELECT TemplatePrint FROM Template WHERE PKey = ?"), {Value(key)}).toText());
        ASSERT_EQ(read.elements.size(), 1);
        EXPECT_EQ(std::get<LabelElement>(read.elements[0].content).text, QStringLiteral("Zab\r\ncd"));
        // The window is made active again for the next round's menu.
        designer->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(designer.get()));
    }
}

// The caret of a clicked bold label stands after its last letter, not on it.
TEST_F(DesignerInputWindow, TheCaretOfABoldLabelStandsAfterItsLastLetter)
{
    // A box 3000 wide and 400 high, holding eight bold 14-point W's.
    const int label = added(0, TemplateBand::Head, {300, 300, 3000, 400});
    TemplateElement bold = element(label);
    auto &text = std::get<LabelElement>(bold.content);
    text.text = QStringLiteral("WWWWWWWW");
    text.bold = true;
    text.fontSize = 14;
    designer->document().setElement(label, bold);
    designer->scene().setGridShown(false);  // the grid's dots are no letters
    // A click at (400, 400) focuses the box, and caret 8 is after the eighth letter.
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, pixel(TemplateBand::Head, {400, 400}));
    DesignerElementItem *item = designer->scene().elementItem(label);
    ASSERT_TRUE(item->hasFocus());
    ASSERT_EQ(item->caret(), 8);
    // One grab with the caret and one after setCaret(-1) hides it; the pixels that differ are the
    // caret's.
    const QImage withCaret = viewport()->grab().toImage();
    item->setCaret(-1);
    const QImage without = viewport()->grab().toImage();
    // Inside the box, clear of the handles around it.
    const QRect area = QRect(pixel(TemplateBand::Head, {330, 330}), pixel(TemplateBand::Head, {3270, 670}));
    int lastLetter = -1, caret = -1;
    // The rightmost dark pixel, with gray below 128, without the caret is the last letter; the
    // rightmost pixel that differs is the caret, which must lie further right.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(without.pixel(x, y)) < 128)
                lastLetter = std::max(lastLetter, x);
            if (withCaret.pixel(x, y) != without.pixel(x, y))
                caret = std::max(caret, x);
        }
    ASSERT_GE(lastLetter, 0);
    ASSERT_GE(caret, 0);
    EXPECT_GT(caret, lastLetter);
}
