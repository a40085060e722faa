// The designer's editing: the element menus, the Edit menu's commands, the
// mouse on bands, elements and handles, and the coordinates dialog.
#include "templates/designer/frmnewproperties.h"

#include "platform/ui/dialogs.h"
#include "templates/designer/scene/designerband.h"
#include "templates/designer/designerdocument.h"
#include "templates/designer/scene/designerscene.h"
#include "templates/designer/designerselection.h"
#include "templates/designer/designertool.h"
#include "templates/designer/scene/designerelementitem.h"
#include "templates/designer/editing/designercursor.h"
#include "templates/designer/editing/designereditcommands.h"
#include "templates/designer/editing/designeredititems.h"
#include "templates/designer/editing/designerediting.h"
#include "templates/designer/editing/frmcoordinates.h"
#include "templates/designer/editing/labeltextmenu.h"
#include "templates/designer/controls/designercontrol.h"
#include "templates/utilities/findcomboitem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGraphicsView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace tiz::templates {

namespace frmnewproperties_editing {

using Command = std::function<void(frmNewProperties &)>;

// One item of an element menu: a separator has no name; a hidden item is
// part of the menu but never shown; `widths` names a sub-menu of the ten
// widths whose items are `widths` followed by 1 to 10.
struct MenuItem
{
    // Object name of the action or sub-menu, which checkItem, checkWidths and findChild look up
    // later; nullptr marks a separator.
    const char *name;
    const char *caption;
    // Run with the form when the action is triggered; an empty command leaves the item inert, as
    // with the "Allign" captions.
    Command command;
    bool hidden = false;
    // Prefix of the ten width actions' object names, e.g. "mnuWidth" gives "mnuWidth1" to
    // "mnuWidth10"; nullptr for an ordinary item.
    const char *widths = nullptr;
};
// One element menu: its kind (0 label, 1 data field, 2 image, 3 bar code, 4 shape, 5 line) is also
// its slot in m_elementMenus.
struct MenuOfKind
{
    int kind;
    const char *name;
    const char *caption;
    std::vector<MenuItem> items;
};

// Wraps a parameterless member so that a menu item can call it on whichever form runs the command.
Command call(void (frmNewProperties::*member)())
{
    return [member](frmNewProperties &form) { (form.*member)(); };
}

// Binds an alignment (0 left, 1 right, 2 centred) into a command for Justify.
Command justify(int alignment)
{
    return [alignment](frmNewProperties &form) { form.Justify(alignment); };
}

// Binds a shape kind (0 rectangle, 4 rounded) into a command for ShapeKind.
Command shapeKind(int kind)
{
    return [kind](frmNewProperties &form) { form.ShapeKind(kind); };
}

// The returned order is the order in which buildElementMenus adds the menus to the menu bar.
std::vector<MenuOfKind> elementMenus()
{
    using F = frmNewProperties;
    // A null name is what buildElementMenus tests to add a separator; the caption is not used.
    const MenuItem separator{nullptr, "-", {}};
    return {
        {0,
         "mnuLabel",
         "&Label",
         {{"mnuFont", "&Font", call(&F::mnuFont_Click)},
          {"mnuBackColor", "&Back Color", call(&F::mnuBackColor_Click)},
          {"mnuBarLabel", "Allign", {}, true},
          {"mnuLeftJustify", "&Left Justify", justify(0), true},
          {"mnuRightJustify", "&Right Justify", justify(1), true},
          {"mnuCenter", "&Center", justify(2), true},
          separator,
          {"mnuLabelCut", "C&ut label", call(&F::mnuCut_Click)},
          {"mnuLabelCopy", "&Copy label", call(&F::mnuCopy_Click)},
          {"mnuLabelDelete", "&Delete label", call(&F::mnuDelete_Click)}}},
        {1,
         "mnuDataField",
         "&Data Field",
         {{"mnuFontData", "&Font", call(&F::mnuFont_Click)},
          {"mnuBackColorData", "&Back Color", call(&F::mnuBackColor_Click)},
          separator,
          {"mnuAllign", "Allign:", {}},
          {"mnuLeftJustifyF", "&Left Justify", justify(0)},
          {"mnuRightJustifyF", "&RightJustify", justify(1)},
          {"mnuCenterF", "&Center", justify(2)},
          separator,
          {"mnuFieldCut", "C&ut  field", call(&F::mnuCut_Click)},
          {"mnuFieldCopy", "&Copy field", call(&F::mnuCopy_Click)},
          {"mnuFieldDelete", "&Delete field", call(&F::mnuDelete_Click)}}},
        {2,
         "mnuImage",
         "&Image",
         {{"mnuLoadPicture", "&Load Picture", call(&F::mnuLoadPicture_Click)},
          separator,
          {"mnuImageCut", "C&ut image", call(&F::mnuCut_Click)},
          {"mnuImageCopy", "&Copy image", call(&F::mnuCopy_Click)},
          {"mnuImageDelete", "&Delete image", call(&F::mnuDelete_Click)}}},
        {3,
         "mnuBarCode",
         "&Bar Code",
         {{"mnuBarCodeProperties", "&Properties", call(&F::mnuBarCodeProperties_Click)},
          {"mnuFontBarCode", "&Font", call(&F::mnuFont_Click)},
          separator,
          {"mnuCutBarcode", "C&ut barcode", call(&F::mnuCut_Click)},
          {"mnuCopyBarcode", "&Copy barcode", call(&F::mnuCopy_Click)},
          {"mnuDeleteBarcode", "&Delete barcode", call(&F::mnuDelete_Click)}}},
        {4,
         "mnuShape",
         "&Shape",
         {{"mnuRectangle", "&Rectangle", shapeKind(0)},
          {"mnuRounded", "R&ounded Rectangle", shapeKind(4)},
          {"mnuShapeColor", "Shape &Color", call(&F::mnuShapeColor_Click)},
          {"mnuShapeCoordinates", "Coordinates", call(&F::mnuShapeCoordinates_Click), true},
          {"mnuWidth", "&Border Width", {}, false, "mnuWidth"},
          separator,
          {"mnuShapeCut", "C&ut shape", call(&F::mnuCut_Click)},
          {"mnuShapeCopy", "&Copy shape", call(&F::mnuCopy_Click)},
          {"mnuShapeDelete", "&Delete shape", call(&F::mnuDelete_Click)}}},
        {5,
         "mnuLine",
         "&Line",
         {{"mnuCoordinates", "Coordinates", call(&F::mnuCoordinates_Click), true},
          {"mnuLineColor", "Line C&olor", call(&F::mnuLineColor_Click)},
          {"mnuLineWidth", "Line &Width", {}, false, "mnuLWidth"},
          separator,
          {"mnuLineCut", "C&ut line", call(&F::mnuCut_Click)},
          {"mnuLineCopy", "&Copy line", call(&F::mnuCopy_Click)},
          {"mnuLineDelete", "&Delete line", call(&F::mnuDelete_Click)}}},
    };
}

// Row 0 holds the label's alignment actions and row 1 the data field's, so a kind of 0 or 1
// indexes the row directly; columns follow the alignment values 0, 1, 2.
const char *const kAlignmentItems[2][3] = {{"mnuLeftJustify", "mnuRightJustify", "mnuCenter"},
                                           {"mnuLeftJustifyF", "mnuRightJustifyF", "mnuCenterF"}};
constexpr int kShapeKindIndex = 4;
constexpr int kLineKindIndex = 5;
constexpr int kBarCodeKindIndex = 3;
// Button code of the right mouse button as the band and control events report it; the left button
// is compared with DesignerEditing::leftButton.
constexpr int kRightButton = 2;

// Packs the colour as red in bits 0–7, green in 8–15 and blue in 16–23, e.g. red 255, green 128,
// blue 0 gives 0x0080FF (33023); alpha is dropped.
std::int32_t storedColour(const QColor &colour)
{
    return std::int32_t(colour.red()) | (std::int32_t(colour.green()) << 8) | (std::int32_t(colour.blue()) << 16);
}

}  // namespace frmnewproperties_editing

void frmNewProperties::buildElementMenus(QMenuBar *bar)
{
    using namespace frmnewproperties_editing;
    // elementMenus() returns a temporary list, so anything a lambda needs from it must be copied,
    // not referenced.
    for (const MenuOfKind &entry : elementMenus()) {
        QMenu *menu = bar->addMenu(QString::fromLatin1(entry.caption));
        menu->setObjectName(QString::fromLatin1(entry.name));
        for (const MenuItem &item : entry.items) {
            if (!item.name) {
                menu->addSeparator();
                continue;
            }
            // A width item becomes a sub-menu of ten checkable actions instead of a plain action.
            if (item.widths) {
                QMenu *widths = menu->addMenu(QString::fromLatin1(item.caption));
                widths->setObjectName(QString::fromLatin1(item.name));
                // Decides which handler the width actions call: mnuLWidth_Click for the line menu,
                // mnuWidth_Click for the shape menu.
                const bool lines = entry.kind == kLineKindIndex;
                for (int n = 1; n <= 10; ++n) {
                    QAction *width = widths->addAction(QString::number(n), this, [this, lines, n] {
                        lines ? mnuLWidth_Click(n) : mnuWidth_Click(n);
                    });
                    // Names such as "mnuLWidth3" let checkWidths find and tick the action matching
                    // a stored width.
                    width->setObjectName(QString::fromLatin1(item.widths) + QString::number(n));
                    width->setCheckable(true);
                }
                continue;
            }
            QAction *action = menu->addAction(QString::fromLatin1(item.caption));
            action->setObjectName(QString::fromLatin1(item.name));
            // Hidden actions still exist as children, so checkItem and findChild keep working on
            // them, e.g. the label's alignment items are ticked though never shown.
            action->setVisible(!item.hidden);
            if (item.command) {
                // The command is copied into the lambda because the table item dies when the loop
                // ends.
                const Command command = item.command;
                connect(action, &QAction::triggered, this, [this, command] { command(*this); });
            }
        }
        // Shown while an element of its kind is selected.
        menu->menuAction()->setVisible(false);
        // Stored by kind so that showSelectionMenus and elementMenu can reach a kind's menu by
        // index.
        m_elementMenus[std::size_t(entry.kind)] = menu;
    }
    // Alignment and shape-kind actions are made checkable only after all menus exist, because
    // findChild must find them by name.
    for (const auto &items : kAlignmentItems)
        for (const char *name : items)
            findChild<QAction *>(QString::fromLatin1(name))->setCheckable(true);
    for (const char *name : {"mnuRectangle", "mnuRounded"})
        findChild<QAction *>(QString::fromLatin1(name))->setCheckable(true);
    // When the document is cleared, the selection, tool and held edits are reset, and every
    // element menu is hidden.
    connect(m_document, &DesignerDocument::cleared, this, [this] { select(noDesignerSelection); });
}

QMenu *frmNewProperties::elementMenu(int kind) const
{
    // Any kind outside 0 to 5, such as -1 for no selection, gives nullptr.
    return kind >= 0 && kind < int(m_elementMenus.size()) ? m_elementMenus[std::size_t(kind)] : nullptr;
}

void frmNewProperties::select(int id)
{
    // A valid id goes through the editing layer, which calls showSelectionMenus through the hook
    // set in connectBands; any other id, including noDesignerSelection, takes the reset path
    // below.
    if (id >= 0 && id < m_document->elements().size()) {
        m_editing->select(id);  // shows the menus through the hook
        return;
    }
    // A designer that opens or is cleared: nothing selected, armed or held.
    gDesignerSelection = noDesignerSelection;
    gDesignerTool = QStringLiteral("none");
    m_editing->reset();
    m_commands->reset();
    showSelectionMenus(noDesignerSelection);
}

void frmNewProperties::checkItem(const char *name, bool checked)
{
    if (QAction *action = findChild<QAction *>(QString::fromLatin1(name)))
        action->setChecked(checked);
}

void frmNewProperties::checkWidths(const char *prefix, int width)
{
    for (int n = 1; n <= 10; ++n)
        if (QAction *action = findChild<QAction *>(QString::fromLatin1(prefix) + QString::number(n)))
            action->setChecked(n == width);
}

void frmNewProperties::releaseToolButtons()
{
    for (QPushButton *button : m_option1)
        button->setChecked(false);
}

void frmNewProperties::showSelectionMenus(int id)
{
    using namespace frmnewproperties_editing;
    for (const auto &items : kAlignmentItems)
        for (const char *name : items)
            checkItem(name, false);
    releaseToolButtons();
    // With no selection the kind is -1, so the loop below hides every element menu.
    const int kind = id == noDesignerSelection ? -1 : m_document->element(id).element.kindIndex();
    for (int k = 0; k < int(m_elementMenus.size()); ++k)
        m_elementMenus[std::size_t(k)]->menuAction()->setVisible(k == kind);
    // Kinds 0 to 3 are boxes whose item carries its own cursor; a shape's cursor is set through
    // the override instead.
    if (kind >= 0 && kind < kShapeKindIndex) {
        // The selected box shows the four-way arrow from now on.
        if (DesignerElementItem *shown = m_scene->elementItem(id))
            shown->setCursor(Qt::SizeAllCursor);
    }
    if (kind == kShapeKindIndex)
        m_cursor->set(Qt::SizeAllCursor);
    if (kind >= 0) {
        const ElementContent &content = m_document->element(id).element.content;
        // Labels and data fields tick one alignment item; the alignment is read from any content
        // derived from TextElement (0 otherwise) and clamped, so a stored 5 ticks Center and -1
        // ticks Left.
        if (kind <= 1)
            checkItem(kAlignmentItems[kind][std::clamp(std::visit(
                                                            [](const auto &c) {
                                                                if constexpr (std::is_base_of_v<TextElement, std::decay_t<decltype(c)>>)
                                                                    return c.alignment;
                                                                else
                                                                    return 0;
                                                            },
                                                            content),
                                                        0, 2)],
                      true);
        if (kind == kShapeKindIndex) {
            const auto &shape = std::get<ShapeElement>(content);
            // Only shape value 4 counts as rounded; any other value, e.g. 0 or 2, ticks Rectangle.
            checkItem("mnuRounded", shape.shape == 4);
            checkItem("mnuRectangle", shape.shape != 4);
            // Ticks the border width; a width outside 1 to 10 leaves all ten unticked.
            checkWidths("mnuWidth", shape.borderWidth);
        }
        if (kind == kLineKindIndex)
            checkWidths("mnuLWidth", std::get<LineElement>(content).lineWidth);
    }
    // The field list and edit items are refreshed last, after the menus match the new selection.
    showFieldList(id);
    syncEditItems();
}

void frmNewProperties::showFieldList(int id)
{
    // Only a selected data field shows a field list, and only in its own band; all four lists are
    // hidden otherwise.
    const TemplateElement *field = nullptr;
    if (id != noDesignerSelection && m_document->element(id).element.kindIndex() == 1)
        field = &m_document->element(id).element;
    for (std::size_t b = 0; b < 4; ++b) {
        QComboBox *list = m_cmbField[b];
        const bool shown = field && field->band == TemplateBand(b);
        if (shown) {
            // A blank caption shows "<none>" without choosing it: the field
            // keeps its data field and format.
            const QString caption = std::get<FieldElement>(field->content).text.trimmed();
            // A caption not found in the list (a negative FindComboItem result) also falls back to
            // index 0.
            list->setCurrentIndex(caption.isEmpty() ? 0 : std::max(0, modFunctions::FindComboItem(*list, caption)));
        }
        list->setVisible(shown);
    }
}

void frmNewProperties::syncEditItems()
{
    // m_editItems may not exist yet, so the sync is skipped until it does.
    if (m_editItems)
        m_editItems->sync(*m_editing);
}

void frmNewProperties::popUp(QMenu *menu)
{
    // A menu shows the ordinary cursor.
    m_cursor->reset();
    // Opens at the pointer's screen position; a null menu only resets the cursor.
    if (menu)
        menu->popup(QCursor::pos());
}

void frmNewProperties::mnuDelete_Click()
{
    // Deletes whatever the edit commands hold as selected; the edit items are then brought in
    // step.
    m_commands->deleteSelection();
    syncEditItems();
}

void frmNewProperties::mnuCopy_Click()
{
    // With nothing selected, copy does nothing and Paste keeps its enabled state.
    if (gDesignerSelection == noDesignerSelection)
        return;
    m_commands->copy();
    // Paste is enabled from the first copy on; it is never disabled here.
    findChild<QAction *>(QStringLiteral("mnuPaste"))->setEnabled(true);
}

void frmNewProperties::mnuCut_Click()
{
    if (gDesignerSelection == noDesignerSelection)
        return;
    // Copy must come before delete, since delete leaves nothing selected to copy.
    mnuCopy_Click();
    mnuDelete_Click();
}

void frmNewProperties::mnuPaste_Click()
{
    // paste returns the new element's id, or a negative value when nothing was pasted.
    const int id = m_commands->paste();
    // A pasted bar code is drawn afresh, as a created or resized one is.
    if (id >= 0 && m_document->element(id).element.kindIndex() == frmnewproperties_editing::kBarCodeKindIndex)
        DrawBarCode(id);
    syncEditItems();
}

void frmNewProperties::PopUpEditMenu(TemplateBand band, QPointF point)
{
    // Remembers the band and point so that a Paste run from this pop-up places the element there.
    m_commands->setPastePlace(point, band);
    QMenu *edit = findChild<QMenu *>(QStringLiteral("mnuEdit"));
    // The place lasts while the pop-up is open, and for the item it runs.
    connect(
        edit, &QMenu::aboutToHide, this,
        [this] { QTimer::singleShot(0, this, [this] { m_commands->setPastePlace(QPointF(), std::nullopt); }); },
        Qt::SingleShotConnection);
    popUp(edit);
}

void frmNewProperties::Justify(int alignment)
{
    const int id = gDesignerSelection;
    if (id == noDesignerSelection)
        return;
    // The alignment is applied before the ticks so the menu reflects the change just made.
    m_commands->setAlignment(alignment);
    const int kind = m_document->element(id).element.kindIndex();
    // Only labels (row 0) and data fields (row 1) have alignment items; other kinds get the
    // alignment without any tick.
    if (kind <= 1)
        for (int a = 0; a < 3; ++a)
            checkItem(frmnewproperties_editing::kAlignmentItems[kind][a], a == alignment);
}

std::optional<std::int32_t> frmNewProperties::chooseColour()
{
    // The dialog starts at white; a cancelled dialog gives no value and no command runs.
    const std::optional<QColor> chosen = ui::responder().color(QColor(Qt::white), QStringLiteral("Color"));
    if (!chosen)
        return std::nullopt;
    return frmnewproperties_editing::storedColour(*chosen);
}

void frmNewProperties::mnuBackColor_Click()
{
    const int id = gDesignerSelection;
    // Back colour applies to kinds 0 to 2 (label, data field, image); bar codes, shapes and lines
    // are ignored.
    if (id == noDesignerSelection || m_document->element(id).element.kindIndex() > 2)
        return;
    if (const std::optional<std::int32_t> colour = chooseColour())
        m_commands->setBackColor(*colour);
}

void frmNewProperties::mnuLineColor_Click()
{
    const int id = gDesignerSelection;
    // The line colour is offered only while a line is selected.
    if (id == noDesignerSelection || m_document->element(id).element.kindIndex() != frmnewproperties_editing::kLineKindIndex)
        return;
    if (const std::optional<std::int32_t> colour = chooseColour())
        m_commands->setLineColor(*colour);
}

void frmNewProperties::mnuShapeColor_Click()
{
    const int id = gDesignerSelection;
    // The shape colour is offered only while a shape is selected.
    if (id == noDesignerSelection || m_document->element(id).element.kindIndex() != frmnewproperties_editing::kShapeKindIndex)
        return;
    if (const std::optional<std::int32_t> colour = chooseColour())
        m_commands->setShapeColor(*colour);
}

void frmNewProperties::mnuWidth_Click(int width)
{
    // Ticks the chosen width and unticks the other nine before the command changes the border.
    checkWidths("mnuWidth", width);
    m_commands->setBorderWidth(width);
}

void frmNewProperties::mnuLWidth_Click(int width)
{
    // The line counterpart of mnuWidth_Click, working on the "mnuLWidth" items.
    checkWidths("mnuLWidth", width);
    m_commands->setLineWidth(width);
}

void frmNewProperties::ShapeKind(int kind)
{
    const int id = gDesignerSelection;
    if (id == noDesignerSelection || m_document->element(id).element.kindIndex() != frmnewproperties_editing::kShapeKindIndex)
        return;
    // Only kinds 0 and 4 are passed from the menu; the ticks treat every kind but 4 as a
    // rectangle.
    m_commands->setShapeKind(kind);
    checkItem("mnuRounded", kind == 4);
    checkItem("mnuRectangle", kind != 4);
}

QStringList frmNewProperties::askCoordinates(const QStringList &texts)
{
    frmCoordinates dialog(this);
    dialog.setTexts(texts);
    // pbOK is cleared first, so closing the dialog any way but OK returns an empty list, which
    // callers treat as cancel.
    dialog.pbOK = false;
    ui::execModal(dialog);
    return dialog.pbOK ? dialog.texts() : QStringList();
}

void frmNewProperties::mnuCoordinates_Click()
{
    // An empty list from the commands means there are no coordinates to edit, and the dialog is
    // not shown.
    const QStringList texts = m_commands->lineCoordinates();
    if (texts.isEmpty())
        return;
    const QStringList entered = askCoordinates(texts);
    // The entered texts go back to the commands unchanged; the commands parse and apply them.
    if (!entered.isEmpty())
        m_commands->applyLineCoordinates(entered);
}

void frmNewProperties::mnuShapeCoordinates_Click()
{
    // Same flow as mnuCoordinates_Click for the selected shape's box.
    const QStringList texts = m_commands->shapeCoordinates();
    if (texts.isEmpty())
        return;
    const QStringList entered = askCoordinates(texts);
    if (!entered.isEmpty())
        m_commands->applyShapeCoordinates(entered);
}

void frmNewProperties::connectBands()
{
    // Each band's press, move and release are routed here; the band is captured by value as
    // `which`, so each lambda knows its own band.
    for (int b = 0; b < 4; ++b) {
        DesignerBand *band = m_scene->band(TemplateBand(b));
        const TemplateBand which = TemplateBand(b);
        connect(band, &DesignerBand::mousePressed, this,
                [this, which](int button, QPointF point) { bandPressed(which, button, point); });
        connect(band, &DesignerBand::mouseMoved, this, [this](int buttons, QPointF point) {
            // Moving over bare band drops any handle or shape cursor override left over from an
            // element.
            m_cursor->reset();
            m_editing->bandMoved(buttons, point);
            syncEditItems();
        });
        connect(band, &DesignerBand::mouseReleased, this, [this](int button, QPointF) { bandReleased(button); });
    }
    // From here on, every selection made through the editing layer refreshes the menus, field
    // lists and edit items.
    m_editing->setSelectedHook([this](int id) { showSelectionMenus(id); });
}

void frmNewProperties::bandPressed(TemplateBand band, int button, QPointF point)
{
    // The press is recorded first, so a right click both selects (or starts) as the editing layer
    // decides and opens the Edit pop-up.
    m_editing->bandPressed(band, point);
    if (button == frmnewproperties_editing::kRightButton)
        PopUpEditMenu(band, point);
}

void frmNewProperties::bandReleased(int button)
{
    // The grid, snap and sample code are handed over before the release, since the release may
    // create an element with the armed tool.
    m_editing->setGridStep(gridStep());
    m_editing->setSnapToGrid(m_chkGrid->isChecked());
    m_editing->setSampleCode(pbProductCode);
    // A non-negative id is the element the release just created.
    const int id = m_editing->bandReleased(button);
    if (id >= 0) {
        const TemplateElement &element = m_document->element(id).element;
        // A new bar code is drawn only once it has a symbology; one without symbology is left
        // undrawn.
        if (element.kindIndex() == frmnewproperties_editing::kBarCodeKindIndex
            && !std::get<BarCodeElement>(element.content).symbology.isEmpty())
            DrawBarCode(id);
        // After a creation the tool is disarmed, the cursor reset and the new element focused.
        releaseToolButtons();
        m_cursor->reset();
        focusCreated(id);
    }
    syncEditItems();
}

void frmNewProperties::focusCreated(int id)
{
    // The element just made takes the keyboard, as a click on it would give
    // it: a label's box takes typing, a shape or line the Delete key.
    DesignerElementItem *item = m_scene->elementItem(id);
    if (!item)
        return;
    // A label's edit control takes focus in place of its item when it has one.
    QGraphicsItem *taker = item->control() ? static_cast<QGraphicsItem *>(item->control()) : item;
    // Items that cannot take focus are left alone rather than stealing focus from the view.
    if (!(taker->flags() & QGraphicsItem::ItemIsFocusable))
        return;
    // The view must hold focus first; otherwise the item's focus would not carry keystrokes.
    m_view->setFocus(Qt::OtherFocusReason);
    taker->setFocus(Qt::OtherFocusReason);
}

void frmNewProperties::handleEvent(int set, int index, int event, int buttons, QPointF point)
{
    using HandleEvent = DesignerEditItems::HandleEvent;
    const auto handles = DesignerHandles(set);
    const auto what = HandleEvent(event);
    // Sizing handles surround labels, fields, images and bar codes; shape and line handles have
    // their own editing calls.
    if (handles == DesignerHandles::Sizing) {
        // A right press on a sizing handle opens the menu only for labels and data fields.
        if (what == HandleEvent::Press && buttons == frmnewproperties_editing::kRightButton
            && gDesignerSelection != noDesignerSelection) {
            const int kind = m_document->element(gDesignerSelection).element.kindIndex();
            if (kind <= 1)
                popUp(m_elementMenus[std::size_t(kind)]);
        } else if (what == HandleEvent::Press && buttons == DesignerEditing::leftButton) {
            m_editing->beginSizing(index, point);
        } else if (what == HandleEvent::Move && (buttons & DesignerEditing::leftButton) != 0) {
            m_editing->sizeSelectionLive(index, point);
        } else if (what == HandleEvent::Release && m_editing->sizing()) {
            m_editing->endSizing();
            // A resized bar code is drawn afresh to fit its new box.
            if (gDesignerSelection != noDesignerSelection
                && m_document->element(gDesignerSelection).element.kindIndex() == frmnewproperties_editing::kBarCodeKindIndex)
                DrawBarCode(gDesignerSelection);
        }
    } else if (handles == DesignerHandles::Shape) {
        if (what == HandleEvent::Press)
            m_editing->shapeHandlePressed();
        else if (what == HandleEvent::Move)
            m_editing->shapeHandleMoved(index, point);
        else
            m_editing->shapeHandleReleased();
    } else if (handles == DesignerHandles::Line) {
        if (what == HandleEvent::Press)
            m_editing->lineHandlePressed();
        else if (what == HandleEvent::Move)
            m_editing->lineHandleMoved(index, point);
        else
            m_editing->lineHandleReleased();
    }
    // Sizing handles keep their own cursors; shape and line handles set the override on move and
    // clear it on release.
    if (handles != DesignerHandles::Sizing) {
        if (what == HandleEvent::Move)
            handleCursor(set, index);
        else if (what == HandleEvent::Release)
            m_cursor->reset();
    }
    syncEditItems();
}

void frmNewProperties::controlMouseDown(int elementId, int button, int, double x, double y)
{
    using namespace frmnewproperties_editing;
    const int kind = m_document->element(elementId).element.kindIndex();
    // Grid and snap are handed over before a press that may start a snapped drag.
    m_editing->setGridStep(gridStep());
    m_editing->setSnapToGrid(m_chkGrid->isChecked());
    if (kind == kShapeKindIndex) {
        // A true result from the press asks for the shape's menu.
        if (m_editing->shapePressed(elementId, button, QPointF(x, y)))
            popUp(m_elementMenus[std::size_t(kind)]);
    } else if (kind == kLineKindIndex) {
        if (m_editing->linePressed(elementId, button, QPointF(x, y)))
            popUp(m_elementMenus[std::size_t(kind)]);
    } else {
        // Labels, fields, images and bar codes are selected on any press; only a left press arms a
        // move.
        select(elementId);
        m_elementGrabbed = button == DesignerEditing::leftButton;
        m_elementMoved = false;
        // The grab point is in the control's own coordinates, and the move computes offsets from
        // it.
        m_elementGrab = QPointF(x, y);
        // A label's box shows its own text menu.
        if (button == kRightButton && kind >= 1)
            popUp(m_elementMenus[std::size_t(kind)]);
        else if (button == kRightButton) {
            m_cursor->reset();
            m_labelText->popUp(elementId, QCursor::pos());
        }
    }
    syncEditItems();
}

void frmNewProperties::controlMouseMove(int elementId, int buttons, int, double x, double y)
{
    using namespace frmnewproperties_editing;
    const TemplateElement &element = m_document->element(elementId).element;
    const int kind = element.kindIndex();
    if (kind == kShapeKindIndex) {
        m_cursor->set(Qt::SizeAllCursor);
        m_editing->shapeMoved(elementId, buttons, QPointF(x, y));
    } else if (kind == kLineKindIndex) {
        m_cursor->set(Qt::SizeAllCursor);
        m_editing->lineMoved(elementId, buttons, QPointF(x, y));
    } else if (m_elementGrabbed && buttons == DesignerEditing::leftButton) {
        // beginElementMove is called only on the first move of a drag, so a plain click never
        // starts a move.
        if (!m_elementMoved)
            m_editing->beginElementMove(elementId);
        m_elementMoved = true;
        // The item moves with the element: the pointer's offset from the
        // grab point is the step since the last move.
        m_editing->moveElementLive(elementId, QPointF(element.left + x - m_elementGrab.x(),
                                                      element.top + y - m_elementGrab.y()));
    }
    syncEditItems();
}

void frmNewProperties::controlMouseUp(int elementId, int button, int, double, double)
{
    using namespace frmnewproperties_editing;
    const int kind = m_document->element(elementId).element.kindIndex();
    if (kind == kShapeKindIndex) {
        m_editing->shapeReleased(elementId);
        m_cursor->reset();
    } else if (kind == kLineKindIndex) {
        m_editing->lineReleased(elementId, button);
        m_cursor->reset();
    } else if (m_elementGrabbed) {
        m_elementGrabbed = false;
        // endElementMove runs only after a real move, pairing with beginElementMove.
        if (m_elementMoved)
            m_editing->endElementMove(elementId);
        m_elementMoved = false;
    }
    syncEditItems();
}

void frmNewProperties::controlKeyDown(int, int keyCode, int)
{
    constexpr int deleteKey = 46;
    // Only the Delete key is acted on; other keys from shapes and lines are ignored.
    if (keyCode == deleteKey)
        mnuDelete_Click();
}

void frmNewProperties::controlResized(int) {}

void frmNewProperties::labelGotFocus(int elementId)
{
    // The editing layer learns of the focus before the selection, then the label's caret is
    // restored and its whole-text highlight cleared.
    m_editing->labelFocused(elementId);
    select(elementId);
    if (DesignerElementItem *label = m_scene->elementItem(elementId)) {
        label->setCaret(m_editing->caretOf(elementId));
        label->setAllSelected(false);
    }
    syncEditItems();
}

bool frmNewProperties::labelKeyDown(int elementId, int keyCode, int shift, const QString &typed)
{
    // The return value tells the control whether the key was consumed; the caret and selection are
    // refreshed in either case.
    const bool taken = m_editing->labelTyped(elementId, keyCode, shift, typed);
    labelEdited(elementId);
    return taken;
}

void frmNewProperties::labelEdited(int elementId)
{
    if (DesignerElementItem *label = m_scene->elementItem(elementId)) {
        // Caret and all-selected state come from the editing layer, which holds the label's text
        // state.
        label->setCaret(m_editing->caretOf(elementId));
        label->setAllSelected(m_editing->labelAllSelected(elementId));
    }
    syncEditItems();
    // The refusal is shown after the label is redrawn, so the message appears over the current
    // text.
    if (!m_editing->typingRefusal().isEmpty())
        ui::msgBox(m_editing->typingRefusal(), ui::vbOKOnly | ui::vbExclamation);
}

// A shape's handle shows its own direction arrows; line handles always show the diagonal arrow.
void frmNewProperties::handleCursor(int set, int index)
{
    // Dragging shows the cross; pointing, the handle's sizing arrows.
    if (m_editing->handleDrag())
        m_cursor->set(Qt::CrossCursor);
    else if (DesignerHandles(set) == DesignerHandles::Shape)
        m_cursor->set(DesignerEditItems::cursorOf(DesignerHandles::Shape, index));
    else
        m_cursor->set(Qt::SizeFDiagCursor);
}

}  // namespace tiz::templates
