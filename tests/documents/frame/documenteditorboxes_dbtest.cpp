/*
 * Exercises the editor's header boxes one widget at a time: focus colouring, the checks run when a
 * box is left, the date picker, the comments editor, and the switches that show grid columns or
 * enable rate boxes. The fixture sends focus, key and mouse events straight to widgets, so most
 * tests need no shown window. Modal dialogs are answered through the responder, and answerPicker
 * scripts the calendar. The last tests check how stored lines load into the grid, what closing
 * stores for the next editor of a kind, and that typed combo text is left uncompleted.
 */
#include "documents/frame/documenteditor.h"

#include "controls/calendar.h"
#include "core/values/fieldvalues.h"
#include "core/lookupeditors/lookupeditor.h"
#include "documents/frame/editorfixture.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <memory>

using tiz::Value;
using tiz::documents::DocumentEditor;

namespace {

// The background a painted box takes while it has focus.
const QColor kCyan(0xC0, 0xFF, 0xFF);
// The background a painted box takes after losing focus.
const QColor kWhite(0xFF, 0xFF, 0xFF);

class DocumentEditorBoxesTest : public tiz::test::EditorFixture
{
protected:
    // Sends a bare focus event, so the editor's focus handlers run without moving the real
    // application focus.
    static void focus(QWidget *control, bool in)
    {
        QFocusEvent event(in ? QEvent::FocusIn : QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(control, &event);
    }
    // What the user types: the box changes and says it was edited.
    static void type(QLineEdit *box, const QString &text)
    {
        // Selecting all before typing makes the typed text replace the box's contents. Delete
        // empties the box when the text is empty, so the box still counts as edited.
        focus(box, true);
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClicks(box, text);
        focus(box, false);
    }
    // Carries the typed text in the event, since the date box decides on the key code and a
    // printable key needs text to type.
    static void press(QWidget *control, int key, const QString &text = {})
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(control, &event);
    }
    // The box colour is the palette's Base role.
    static QColor background(QWidget *control) { return control->palette().color(QPalette::Base); }
    static bool columnHidden(DocumentEditor &editor, const char *field)
    {
        auto *model = editor.grdDataGrid->recordsetModel();
        return model->columnSettings(model->columnOf(QString::fromLatin1(field))).hidden;
    }
    // Answers the next date picker with `date` (a null date: Cancel) and
    // records where it was placed.
    void answerPicker(const QDate &date, QPoint *placed = nullptr)
    {
        // A picker left with no date keeps its flag false, so the handler returns 0, as Cancel
        // would. A valid date sets the picker's date and flag and returns 1.
        responder.answerModal([date, placed](QDialog &dialog) {
            auto *picker = dynamic_cast<Calendar *>(&dialog);
            EXPECT_NE(picker, nullptr);
            if (!picker)
                return 0;
            if (placed)
                *placed = picker->pos();
            if (date.isValid()) {
                picker->setTekDate(Value(date));
                picker->flag = true;
            }
            return int(picker->flag);
        });
    }
};

TEST_F(DocumentEditorBoxesTest, FocusPaintsBoxesAndLookupCombosExceptTheTotals)
{
    auto editor = open();
    DocumentEditor &e = *editor;
    struct Case
    {
        QWidget *control;
        bool coloured;
    };
    // Header boxes and lookup combos are painted. The total boxes (13, 17, 18), the status combo
    // and the comments combo keep their colour.
    const Case cases[] = {
        { e.txtFields[2], true },      { e.txtFields[11], true },   { e.txtFields[3], true },
        { e.cmbPaymentTerms, true },   { e.cmbShipVia, true },      { e.cmbWarehouse, true },
        { e.cmbGroup, true },          { e.cmbTemplate, true },     { e.txtFields[13], false },
        { e.txtFields[17], false },    { e.txtFields[18], false },  { e.cmbStatus, false },
        { e.cmbComments, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.control->objectName().toStdString());
        const QColor before = background(c.control);
        focus(c.control, true);
        // Painted controls go cyan on focus and white on leaving, whatever colour they had before.
        // The others end as they started.
        EXPECT_EQ(background(c.control), c.coloured ? kCyan : before);
        focus(c.control, false);
        EXPECT_EQ(background(c.control), c.coloured ? kWhite : before);
    }
}

// Leaving a changed box: numbers take their numeric form or 0, texts lose
// blank-only contents, the number is trimmed; the value goes into the row.
TEST_F(DocumentEditorBoxesTest, LeavingAChangedBoxValidatesItIntoTheRow)
{
    struct Case
    {
        int box;
        const char *column;
        const char *typed;
        const char *shown;
        Value stored;
    };
    // DiscountProc (box 11) takes the number or 0. Shipping (box 14) is shown with two decimals,
    // so "7" becomes "7.00" and "x7" becomes "0.00". Salesperson keeps inner and outer spaces
    // unless the text is blank-only, and the number loses its padding.
    const Case cases[] = {
        { 11, "DiscountProc", "12.5", "12.5", Value(12.5) },
        { 11, "DiscountProc", "abc", "0", Value(0.0) },
        { 11, "DiscountProc", "", "0", Value(0.0) },
        { 14, "Shipping", "x7", "0.00", Value(0.0) },
        { 14, "Shipping", "7", "7.00", Value(7.0) },
        { 2, "Salesperson", "  Ann ", "  Ann ", Value(QStringLiteral("  Ann ")) },
        { 2, "Salesperson", "   ", "", Value(QString()) },
        { 1, "InvNomer", "  INV-9 ", "INV-9", Value(QStringLiteral("INV-9")) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.column) + " <- '" + c.typed + "'");
        // Each case opens a fresh editor so Save starts disabled.
        auto editor = open();
        QLineEdit *box = editor->txtFields[c.box];
        type(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
        const Value stored = editor->header(QString::fromLatin1(c.column));
        // Text values are compared through FieldText and numbers as doubles.
        if (c.stored.isText())
            EXPECT_EQ(Module1::FieldText(stored).toText(), c.stored.toText());
        else
            EXPECT_DOUBLE_EQ(stored.toDouble(), c.stored.toDouble());
        // The totals' boxes are marked by their recalculation, the others by the change.
        EXPECT_TRUE(editor->cmdUpdate->isEnabled());
    }
}

TEST_F(DocumentEditorBoxesTest, LeavingAnUntouchedBoxChangesNothing)
{
    // Stored values a check would alter if it ran: an unformatted shipping amount and a blank-only
    // salesperson.
    run(QStringLiteral("INSERT INTO Invoice (InvKey, InvNomer, TxnType, Customer, Warehouse, Shipping, Salesperson)"
                       " VALUES (1, 'I1', 0, -1, 1, 1234.5, '  ')"));
    auto editor = open(QStringLiteral("Invoice"), 1);
    const QString shipping = editor->txtFields[14]->text();
    // Focus passes through boxes 14, 2 and 1 with no edit, so the stored values stay as they are
    // and Save stays disabled.
    for (int box : { 14, 2, 1 }) {
        focus(editor->txtFields[box], true);
        focus(editor->txtFields[box], false);
    }
    EXPECT_EQ(editor->txtFields[14]->text(), shipping);
    EXPECT_DOUBLE_EQ(editor->header(QStringLiteral("Shipping")).toDouble(), 1234.5);
    EXPECT_EQ(editor->header(QStringLiteral("Salesperson")).toText(), QStringLiteral("  "));
    EXPECT_FALSE(editor->cmdUpdate->isEnabled());
}

TEST_F(DocumentEditorBoxesTest, BlankSalesOrderNumberNamesNoOrder)
{
    run(QStringLiteral("INSERT INTO Invoice (InvKey, InvNomer, TxnType, Customer, Warehouse, OrdNomer, OrdKey)"
                       " VALUES (1, 'I1', 0, -1, 1, 'S7', 7)"));
    auto editor = open(QStringLiteral("Invoice"), 1);
    // "S8" names no stored order, so OrdKey keeps 7.
    type(editor->txtFields[22], QStringLiteral("S8"));
    EXPECT_EQ(editor->header(QStringLiteral("OrdKey")).toInteger(), 7);
    // A blank order number clears the link: OrdKey becomes -1 and OrdNomer becomes empty.
    type(editor->txtFields[22], QStringLiteral(" "));
    EXPECT_EQ(editor->header(QStringLiteral("OrdKey")).toInteger(), -1);
    EXPECT_EQ(Module1::FieldText(editor->header(QStringLiteral("OrdNomer"))).toText(), QString());
}

TEST_F(DocumentEditorBoxesTest, TemplateComboGetsItsChoiceBackWhenLeftWithNone)
{
    // Two extra templates make sure the combo reaches index 3.
    for (const char *name : { "First", "Second" })
        run(QStringLiteral("INSERT INTO Template (TemplateName, FormName, TemplateScreen, Inactive)"
                           " VALUES (?, 'Invoice', 'scrHead,check,26,1,Item\r\n', 0)"),
            { Value(QString::fromLatin1(name)) });
    auto editor = open();
    ASSERT_GT(editor->cmbTemplate->count(), 3);
    editor->cmbTemplate->setCurrentIndex(3);
    focus(editor->cmbTemplate, true);
    // A combo left with no choice gets back the index it had when it took focus.
    editor->cmbTemplate->setCurrentIndex(-1);
    focus(editor->cmbTemplate, false);
    EXPECT_EQ(editor->cmbTemplate->currentIndex(), 3);
    // A choice made meanwhile stays.
    focus(editor->cmbTemplate, true);
    editor->cmbTemplate->setCurrentIndex(2);
    focus(editor->cmbTemplate, false);
    EXPECT_EQ(editor->cmbTemplate->currentIndex(), 2);
}

// A key typed into the Date box opens the picker instead of typing; its
// date goes into the document. Keys that move or edit type as usual.
TEST_F(DocumentEditorBoxesTest, KeyInTheDateBoxOpensThePicker)
{
    auto editor = open();
    QLineEdit *date = editor->txtFields[3];
    const QString shown = date->text();
    // Movement keys do not open the picker.
    press(date, Qt::Key_Left);
    press(date, Qt::Key_Home);
    EXPECT_EQ(responder.modalCount(), 0);

    // The first picker is cancelled, so the box text and the document stay unchanged.
    answerPicker({});
    press(date, Qt::Key_5, QStringLiteral("5"));
    EXPECT_EQ(responder.modalCount(), 1);
    EXPECT_EQ(date->text(), shown);
    EXPECT_FALSE(editor->cmdUpdate->isEnabled());

    // The second picker returns 4 March 2026, which goes into the header's Date and marks the
    // document changed.
    answerPicker(QDate(2026, 3, 4));
    press(date, Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(editor->header(QStringLiteral("Date")).toDateTime().date(), QDate(2026, 3, 4));
    EXPECT_TRUE(editor->cmdUpdate->isEnabled());

    // Other date boxes take keys as typed text.
    press(editor->txtFields[33], Qt::Key_A, QStringLiteral("a"));
    // The count stays at 2, so the key in txtFields[33] opened no third picker.
    EXPECT_EQ(responder.modalCount(), 2);
}

TEST_F(DocumentEditorBoxesTest, DoubleClickAndButtonsOpenThePickerOfTheirBox)
{
    auto editor = open();
    struct Case
    {
        const char *column;
        std::function<void()> open;
        QDate date;
    };
    DocumentEditor &e = *editor;
    // Double-clicks at a point just inside the box's corner.
    auto doubleClick = [](QWidget *box) {
        QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(2, 2), box->mapToGlobal(QPointF(2, 2)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &event);
    };
    // A double-click on txtFields[33] and Command3 both set DateShip, Command2 sets DateRequired
    // and Command1 sets Date.
    const Case cases[] = {
        { "DateShip", [&] { doubleClick(e.txtFields[33]); }, QDate(2026, 5, 1) },
        { "DateRequired", [&] { e.Command2->click(); }, QDate(2026, 6, 2) },
        { "Date", [&] { e.Command1->click(); }, QDate(2026, 7, 3) },
        { "DateShip", [&] { e.Command3->click(); }, QDate(2026, 8, 4) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        answerPicker(c.date);
        c.open();
        EXPECT_EQ(editor->header(QString::fromLatin1(c.column)).toDateTime().date(), c.date);
    }
    // Each case must have used its queued picker answer.
    EXPECT_TRUE(responder.allAnswersUsed());
}

TEST_F(DocumentEditorBoxesTest, EditCommentsOpensTheChosenMessage)
{
    run(QStringLiteral("INSERT INTO Comments (Comments, Inactive) VALUES ('Thank you', 0)"));
    const int key = int(scalar(QStringLiteral("SELECT MAX(PKey) FROM Comments")).toInteger());
    auto editor = open();
    QComboBox *messages = editor->cmbComments;
    const int thanks = messages->findText(QStringLiteral("Thank you"));
    // Stored messages start at index 2.
    ASSERT_GE(thanks, 2);

    // The separator opens nothing.
    messages->setCurrentIndex(1);
    editor->cmdEditComments->click();
    EXPECT_EQ(responder.modalCount(), 0);

    // The lookup editor must open on the chosen message's key and name. It renames the message and
    // confirms with OK.
    responder.answerModal([key](QDialog &dialog) {
        auto &message = dynamic_cast<tiz::core::LookupEditor &>(dialog);
        EXPECT_EQ(message.pbKey, key);
        EXPECT_EQ(message.name(), QStringLiteral("Thank you"));
        message.setName(QStringLiteral("Thank you!"));
        message.okClicked();
        return message.result();
    });
    messages->setCurrentIndex(thanks);
    editor->cmdEditComments->click();
    // The new text is written to the table, the combo is refilled with it and the document is
    // marked changed.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Comments FROM Comments WHERE PKey = ?"), { key }).toText(),
              QStringLiteral("Thank you!"));
    EXPECT_GE(messages->findText(QStringLiteral("Thank you!")), 2);
    EXPECT_TRUE(editor->cmdUpdate->isEnabled());

    // Cancel changes nothing.
    editor->SetChanged(false);
    // Rejecting the editor leaves the document unchanged.
    responder.answerModal([](QDialog &dialog) {
        dialog.reject();
        return dialog.result();
    });
    messages->setCurrentIndex(messages->findText(QStringLiteral("Thank you!")));
    editor->cmdEditComments->click();
    EXPECT_FALSE(editor->cmdUpdate->isEnabled());
}

// The hidden "Serial " and "Location " switches show their grid columns;
// "Location " also takes the document's location box out of use.
TEST_F(DocumentEditorBoxesTest, SerialAndLocationSwitchesShowTheirColumns)
{
    auto editor = open();
    // chkFields[2] is the Serial switch and chkFields[7] the Location switch.
    QCheckBox *serial = editor->chkFields[2];
    QCheckBox *location = editor->chkFields[7];
    ASSERT_FALSE(serial->isChecked());
    serial->click();
    EXPECT_FALSE(columnHidden(*editor, "Serial"));
    serial->click();
    EXPECT_TRUE(columnHidden(*editor, "Serial"));

    location->click();
    EXPECT_FALSE(columnHidden(*editor, "Location"));
    // While Location is checked, the document-wide location combo is disabled.
    EXPECT_FALSE(editor->cmbWarehouse->isEnabled());
    location->click();
    EXPECT_TRUE(columnHidden(*editor, "Location"));
    EXPECT_TRUE(editor->cmbWarehouse->isEnabled());
    // Toggling the switches marks the document changed, even when they end as they started.
    EXPECT_TRUE(editor->cmdUpdate->isEnabled());
}

TEST_F(DocumentEditorBoxesTest, TaxSwitchesEnableTheirRateBoxes)
{
    auto editor = open();
    struct Case
    {
        int check;
        int rateBox;
    };
    // chkFields[0] drives rate box 15 and chkFields[5] drives rate box 24, and each rate box is
    // enabled only while its switch is checked.
    for (const Case c : { Case { 0, 15 }, Case { 5, 24 } }) {
        QCheckBox *box = editor->chkFields[c.check];
        const bool was = box->isChecked();
        box->click();
        EXPECT_EQ(editor->txtFields[c.rateBox]->isEnabled(), !was) << c.check;
        box->click();
        EXPECT_EQ(editor->txtFields[c.rateBox]->isEnabled(), was) << c.check;
    }
}

}  // namespace

namespace {

// The load sets the grid up before it meets the rows; the rows keep their
// headers and height.
TEST_F(DocumentEditorBoxesTest, StoredLinesShowWithRowHeadersAndRowHeight)
{
    run(QStringLiteral("INSERT INTO Invoice (InvKey, InvNomer, TxnType, Customer, Warehouse) VALUES (1, 'I1', 0, -1, 1)"));
    for (int line = 1; line <= 3; ++line)
        run(QStringLiteral("INSERT INTO InvoiceDetail (InvKey, InvNomer, ProductCode, Quantity) VALUES (1, 'I1', ?, ?)"),
            { Value(QStringLiteral("P%1").arg(line)), line });
    auto editor = open(QStringLiteral("Invoice"), 1);
    tiz::grid::GridView &grid = *editor->grdDataGrid;
    EXPECT_EQ(editor->rsD.recordCount(), 3);
    EXPECT_GE(grid.model()->rowCount(), 3);
    EXPECT_FALSE(grid.verticalHeader()->isHidden());
    // Rows are 250 twips high, converted by the grid.
    EXPECT_EQ(grid.verticalHeader()->defaultSectionSize(), grid.twipsToPixels(250));
    EXPECT_EQ(grid.recordsetModel()->columnSettings(grid.recordsetModel()->columnOf(QStringLiteral("Quantity"))).caption,
              QStringLiteral("Quantity"));
    EXPECT_FALSE(grid.isColumnHidden(grid.recordsetModel()->columnOf(QStringLiteral("ProductCode"))));
}

}  // namespace

#include "platform/registry/registrystore.h"

namespace {

// Closing stores the grid's layout under the kind; a minimised editor keeps
// the placement stored before, a normal one stores where it is.
TEST_F(DocumentEditorBoxesTest, ClosingStoresLayoutAndPlacementUnlessMinimised)
{
    using tiz::registry::RegistryStore;
    for (bool minimised : { true, false }) {
        SCOPED_TRACE(minimised ? "minimised" : "normal");
        // A known placement is stored first, so it can be seen whether the close replaces it.
        RegistryStore::setValue(QStringLiteral("OrderLeft"), QStringLiteral("1234"));
        auto editor = open(QStringLiteral("Order"));
        const int quantity = editor->grdDataGrid->recordsetModel()->columnOf(QStringLiteral("Quantity"));
        // The Quantity column is widened to 2000 twips so the stored layout can be seen in the
        // next editor.
        editor->grdDataGrid->setColumnWidthTwips(quantity, 2000);
        editor->move(150, 120);
        if (minimised)
            editor->setWindowState(Qt::WindowMinimized);
        editor->cmdClose_Click();
        // The editor was never changed, so closing asks nothing.
        EXPECT_EQ(responder.modalCount(), 0);
        const QString left = RegistryStore::value(QStringLiteral("OrderLeft"), {});
        if (minimised)
            EXPECT_EQ(left, QStringLiteral("1234"));
        else
            EXPECT_NE(left, QStringLiteral("1234"));
        // The next editor of the kind opens with that layout.
        auto next = open(QStringLiteral("Order"));
        // Twip widths pass through pixels, so the width comes back only to within 15 twips.
        EXPECT_NEAR(next->grdDataGrid->columnWidthTwips(quantity), 2000, 15);
        // Closing this second editor stores 1000, which is set back to 2000 on the next pass.
        next->grdDataGrid->setColumnWidthTwips(quantity, 1000);
        next->cmdClose_Click();
    }
}

}  // namespace

namespace {

// The lookup combos keep typed text as typed: "Net" is not completed to an
// entry that starts with it, so leaving the box offers "Net" as a new row.
TEST_F(DocumentEditorBoxesTest, TypedComboTextIsNotCompleted)
{
    auto editor = open();
    // "Net 30" is in the terms list, so a completer would be able to turn "N" into it.
    ASSERT_GE(editor->cmbPaymentTerms->findText(QStringLiteral("Net 30")), 2);
    for (QComboBox *combo : { editor->cmbPaymentTerms, editor->cmbShipVia, editor->cmbWarehouse, editor->cmbGroup }) {
        SCOPED_TRACE(combo->objectName().toStdString());
        ASSERT_NE(combo->lineEdit(), nullptr);
        // Each combo is cleared and given the single key "N", which must stay "N".
        combo->lineEdit()->clear();
        QTest::keyClicks(combo->lineEdit(), QStringLiteral("N"));
        EXPECT_EQ(combo->currentText(), QStringLiteral("N"));
    }
}

}  // namespace
