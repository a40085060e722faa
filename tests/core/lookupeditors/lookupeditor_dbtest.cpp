/*
 * Tests LookupEditor, one dialog class set up by a descriptor per lookup form, against the default
 * rows of a test database. open finds the descriptor by form name, sets pbNew and pbKey, calls
 * load and returns the editor. type, tick and chooseParent fill named controls, and OK is pressed
 * by calling okClicked; afterwards pbOK tells whether a row was saved and pbKey holds its key. The
 * responder records every message box, so a test reads the last prompt to learn why a save was
 * refused. The tests cover name checks, parent full names and renames that carry down to child
 * rows, the company's own location, payment terms, and the add-new entry of the combo fillers.
 */
#include "core/fillers/addneweditors.h"
#include "core/fillers/combofillers.h"
#include "core/fillers/comboselection.h"
#include "core/fillers/pickhandlers.h"
#include "core/lookupeditors/lookupeditor.h"
#include "core/lookupeditors/lookupeditordescriptors.h"
#include "core/lookupeditors/lookupeditorinstaller.h"

#include "core/coretestdatabase.h"
#include "support/refusingtrigger.h"
#include "support/scriptedresponder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <memory>

using tiz::Value;
using tiz::core::LookupEditor;
using tiz::core::findLookupEditor;

namespace {

class LookupEditorTest : public tiz::test::CoreDatabaseTest
{
protected:
    // load reads pbNew and pbKey, so both are set first. Key 0 is used for new rows, and a missing
    // key makes load start a new row for the customer type editor.
    std::unique_ptr<LookupEditor> open(const QString &formName, bool isNew, int key = 0)
    {
        const auto *descriptor = findLookupEditor(formName);
        EXPECT_NE(descriptor, nullptr) << formName.toStdString();
        auto editor = std::make_unique<LookupEditor>(*descriptor, db());
        editor->pbNew = isNew;
        editor->pbKey = key;
        EXPECT_TRUE(editor->load()) << formName.toStdString();
        return editor;
    }
    // Line edits, plain text edits and combos each take the text their own way. Any other widget
    // type is left as it is.
    static void type(LookupEditor &editor, const QString &control, const QString &text)
    {
        QWidget *widget = editor.control(control);
        ASSERT_NE(widget, nullptr) << control.toStdString();
        if (auto *line = qobject_cast<QLineEdit *>(widget))
            line->setText(text);
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
            plain->setPlainText(text);
        else if (auto *combo = qobject_cast<QComboBox *>(widget))
            combo->setCurrentText(text);
    }
    // Only check boxes are expected here.
    static void tick(LookupEditor &editor, const QString &control, bool on)
    {
        qobject_cast<QCheckBox *>(editor.control(control))->setChecked(on);
    }
    // A parent chosen by its full name in the parent list.
    static void chooseParent(LookupEditor &editor, const QString &fullName)
    {
        // Ticking Check2 enables the parent combo. The parent is chosen by the exact full name it
        // lists, and the test fails if that name is missing.
        editor.Check2->setChecked(true);
        const int index = editor.Combo1Parent->findText(fullName);
        ASSERT_GE(index, 0) << fullName.toStdString();
        editor.Combo1Parent->setCurrentIndex(index);
    }
    // Table and column are pasted into the SQL, while the name is bound as a parameter.
    int key(const QString &table, const QString &column, const QString &name)
    {
        return int(scalar(QStringLiteral("SELECT PKey FROM %1 WHERE %2 = ?").arg(table, column), {Value(name)})
                       .toInteger());
    }
    QString text(const QString &sql, const QList<Value> &values = {}) { return scalar(sql, values).toText(); }
    tiz::test::ScriptedResponder responder;
};

// The name box and a name the default rows already use, per editor.
struct EditorCase
{
    const char *form;
    const char *table;
    const char *nameControl;
    // The name a default row already uses, or nullptr where no default row can clash, which skips
    // the duplicate check.
    const char *takenName;
};

// The warehouse and payment terms editors name their first box with an index, Text1(0).
const EditorCase kEditors[] = {
    {"frmCustomerType", "CustomerType", "Text1", "Commercial"},
    {"frmVendorType", "VendorType", "Text1", nullptr},
    {"frmJobType", "JobType", "Text1", "Remodel"},
    {"frmWarehouse", "Warehouse", "Text1(0)", "_Company"},
    {"frmPaymentTerms", "PaymentTerms", "Text1(0)", "Net 30"},
    {"frmComments", "Comments", "Text1", "Thank you for your business."},
    {"frmSalesTaxCode", "SalesTaxCode", "Text1", "Tax"},
    {"frmPaymentMethod", "PaymentMethod", "Text1", "Cash"},
    {"frmShipVia", "ShipMethod", "Text1", "UPS"},
};

}  // namespace

TEST_F(LookupEditorTest, EveryEditorRefusesABlankNameAndANameInUseAndSavesANewOne)
{
    // For every editor: a blank name and a name in use are refused without writing, a new name is
    // saved active, and the saved row reopens with that name and saves again without counting as a
    // duplicate.
    for (const EditorCase &c : kEditors) {
        SCOPED_TRACE(c.form);
        const auto *descriptor = findLookupEditor(c.form);
        const int before = count(c.table);
        auto editor = open(c.form, true);
        EXPECT_EQ(editor->windowTitle(), descriptor->caption);

        // Three blanks count as an empty name, so names are trimmed before the check.
        type(*editor, c.nameControl, "   ");
        editor->okClicked();
        EXPECT_EQ(responder.messages().last().prompt, descriptor->emptyText);
        EXPECT_EQ(responder.messages().last().title, descriptor->emptyTitle);
        EXPECT_FALSE(editor->pbOK);

        if (c.takenName) {
            type(*editor, c.nameControl, c.takenName);
            editor->okClicked();
            EXPECT_EQ(responder.messages().last().prompt, descriptor->duplicateText);
            EXPECT_EQ(responder.messages().last().title, descriptor->duplicateTitle);
            EXPECT_FALSE(editor->pbOK);
        }
        EXPECT_EQ(count(c.table), before);

        type(*editor, c.nameControl, "Zed");
        editor->okClicked();
        ASSERT_TRUE(editor->pbOK);
        EXPECT_EQ(count(c.table), before + 1);
        EXPECT_EQ(text(QStringLiteral("SELECT %1 FROM %2 WHERE PKey = ?").arg(descriptor->nameColumn, c.table),
                       {Value(editor->pbKey)}),
                  "Zed");
        // The payment terms editor returns the saved name in pbTerm; every other editor returns it
        // in pbText.
        EXPECT_EQ(descriptor->paymentTermsLayout ? editor->pbTerm : editor->pbText, "Zed");
        EXPECT_EQ(scalar(QStringLiteral("SELECT Inactive FROM %1 WHERE PKey = ?").arg(c.table),
                         {Value(editor->pbKey)}).toInteger(),
                  0);

        // Saved again unchanged, the row passes the check against its own name.
        auto again = open(c.form, false, editor->pbKey);
        // The row loads its stored name back, so the second OK compares "Zed" against its own row.
        EXPECT_EQ(again->name(), "Zed");
        again->okClicked();
        EXPECT_TRUE(again->pbOK);
        EXPECT_EQ(count(c.table), before + 1);
    }
}

TEST_F(LookupEditorTest, ASubtypeTakesItsParentsFullNameAndLosesItWhenUnticked)
{
    const int commercial = key("CustomerType", "FullName", "Commercial");
    auto editor = open("frmCustomerType", true);
    // The parent combo starts disabled and is enabled once chooseParent ticks Check2.
    EXPECT_FALSE(editor->Combo1Parent->isEnabled());
    type(*editor, "Text1", "Retail");
    chooseParent(*editor, "Commercial");
    EXPECT_TRUE(editor->Combo1Parent->isEnabled());
    editor->okClicked();
    ASSERT_TRUE(editor->pbOK);
    const int retail = editor->pbKey;
    // The full name joins parent and child with a colon, Parent holds the parent's key, and the
    // CustomerType column keeps only the row's own name.
    EXPECT_EQ(text("SELECT FullName FROM CustomerType WHERE PKey = ?", {retail}), "Commercial:Retail");
    EXPECT_EQ(scalar("SELECT Parent FROM CustomerType WHERE PKey = ?", {retail}).toInteger(), commercial);
    EXPECT_EQ(text("SELECT CustomerType FROM CustomerType WHERE PKey = ?", {retail}), "Retail");

    auto edit = open("frmCustomerType", false, retail);
    EXPECT_TRUE(edit->Check2->isChecked());
    EXPECT_EQ(edit->Combo1Parent->currentText(), "Commercial");
    // A row is never offered as its own parent.
    EXPECT_EQ(edit->Combo1Parent->findText("Commercial:Retail"), -1);  // never its own parent
    // Unticking clears the parent: Parent becomes 0 and the full name falls back to the row's own
    // name.
    edit->Check2->setChecked(false);
    edit->okClicked();
    ASSERT_TRUE(edit->pbOK);
    EXPECT_EQ(text("SELECT FullName FROM CustomerType WHERE PKey = ?", {retail}), "Retail");
    EXPECT_EQ(scalar("SELECT Parent FROM CustomerType WHERE PKey = ?", {retail}).toInteger(), 0);
}

TEST_F(LookupEditorTest, RenamingAParentRenamesEveryRowBelowItInOneSave)
{
    // Each form builds the chain Top, Top:Mid, Top:Mid:Low, then renames Top to Peak. One save
    // rewrites the full names of both rows below.
    for (const char *form : {"frmJobType", "frmWarehouse"}) {
        SCOPED_TRACE(form);
        const auto *descriptor = findLookupEditor(form);
        const QString table = descriptor->table;
        const QString nameBox = descriptor->nameControl;
        auto top = open(form, true);
        type(*top, nameBox, "Top");
        top->okClicked();
        ASSERT_TRUE(top->pbOK);
        auto middle = open(form, true);
        type(*middle, nameBox, "Mid");
        chooseParent(*middle, "Top");
        middle->okClicked();
        ASSERT_TRUE(middle->pbOK);
        auto low = open(form, true);
        type(*low, nameBox, "Low");
        chooseParent(*low, "Top:Mid");
        low->okClicked();
        ASSERT_TRUE(low->pbOK);
        EXPECT_EQ(text(QStringLiteral("SELECT FullName FROM %1 WHERE PKey = ?").arg(table), {low->pbKey}),
                  "Top:Mid:Low");

        auto rename = open(form, false, top->pbKey);
        type(*rename, nameBox, "Peak");
        rename->okClicked();
        ASSERT_TRUE(rename->pbOK);
        EXPECT_EQ(text(QStringLiteral("SELECT FullName FROM %1 WHERE PKey = ?").arg(table), {middle->pbKey}),
                  "Peak:Mid");
        EXPECT_EQ(text(QStringLiteral("SELECT FullName FROM %1 WHERE PKey = ?").arg(table), {low->pbKey}),
                  "Peak:Mid:Low");
    }
}

TEST_F(LookupEditorTest, ARenameThatFailedAtSaveRenamesEveryRowBelowItWhenOKIsPressedAgain)
{
    // The save fails at the parent's own row or at a row below it.
    const char *refusedRows[] = {"OLD.Parent = 0", "OLD.Parent <> 0"};
    // The round number makes every top name unique across the eight rounds, so no round's names
    // clash with rows left by an earlier one.
    int round = 0;
    for (const char *form : {"frmCustomerType", "frmVendorType", "frmJobType", "frmWarehouse"}) {
        for (const char *refused : refusedRows) {
            SCOPED_TRACE(std::string(form) + " refusing " + refused);
            const auto *descriptor = findLookupEditor(form);
            const QString table = descriptor->table;
            const QString nameBox = descriptor->nameControl;
            const QString top = QStringLiteral("Top%1").arg(++round);
            const QString peak = QStringLiteral("Peak%1").arg(round);
            auto parent = open(form, true);
            type(*parent, nameBox, top);
            parent->okClicked();
            ASSERT_TRUE(parent->pbOK);
            auto middle = open(form, true);
            type(*middle, nameBox, "Mid");
            chooseParent(*middle, top);
            middle->okClicked();
            ASSERT_TRUE(middle->pbOK);
            auto low = open(form, true);
            type(*low, nameBox, "Low");
            chooseParent(*low, top + ":Mid");
            low->okClicked();
            ASSERT_TRUE(low->pbOK);
            const auto fullName = [&](int key) {
                return text(QStringLiteral("SELECT FullName FROM %1 WHERE PKey = ?").arg(table), {key});
            };

            auto rename = open(form, false, parent->pbKey);
            type(*rename, nameBox, peak);
            // The trigger is installed after the editor is loaded and before OK, so only the save
            // meets the refusal.
            tiz::test::RefusingTrigger refusal(db(), table, QString::fromLatin1(refused));
            ASSERT_TRUE(refusal.isReady()) << tiz::test::errorsOf(db()).toStdString();
            rename->okClicked();
            // Whichever row is refused, the failed save leaves all three full names as they were.
            EXPECT_FALSE(rename->pbOK);
            EXPECT_EQ(fullName(parent->pbKey), top);
            EXPECT_EQ(fullName(middle->pbKey), top + ":Mid");
            EXPECT_EQ(fullName(low->pbKey), top + ":Mid:Low");

            ASSERT_TRUE(refusal.remove()) << tiz::test::errorsOf(db()).toStdString();
            // Once the trigger is gone, OK on the same editor applies the whole rename, down to
            // Low.
            rename->okClicked();
            ASSERT_TRUE(rename->pbOK) << responder.lastPrompt().toStdString();
            EXPECT_EQ(fullName(parent->pbKey), peak);
            EXPECT_EQ(fullName(middle->pbKey), peak + ":Mid");
            EXPECT_EQ(fullName(low->pbKey), peak + ":Mid:Low");
            // The rename changes names only; Low still hangs under Mid.
            EXPECT_EQ(scalar(QStringLiteral("SELECT Parent FROM %1 WHERE PKey = ?").arg(table), {low->pbKey})
                          .toInteger(),
                      middle->pbKey);
        }
    }
}

TEST_F(LookupEditorTest, ALocationListsNeitherItselfNorInactiveLocationsAsParentsAndShowsInTheCombos)
{
    // An inactive location, which must not be offered as a parent.
    run("INSERT INTO Warehouse (WarehouseName, FullName, InActive) VALUES ('Old', 'Old', 1)");
    auto editor = open("frmWarehouse", true);
    type(*editor, "Text1(0)", "Back room");
    type(*editor, "Text1(1)", "1 Main St");
    type(*editor, "Text1(5)", "555-0100");
    type(*editor, "Text1(6)", "Shelves\nand boxes");
    EXPECT_EQ(editor->Combo1Parent->findText("Old"), -1);
    // "<Add new>" in the parent list is no parent.
    editor->Check2->setChecked(true);
    // Index 0 of the parent list is the "<Add new>" entry, so the row is saved with Parent 0 and
    // its own name as full name.
    editor->Combo1Parent->setCurrentIndex(0);
    editor->okClicked();
    ASSERT_TRUE(editor->pbOK);
    const int room = editor->pbKey;
    EXPECT_EQ(text("SELECT FullName FROM Warehouse WHERE PKey = ?", {room}), "Back room");
    EXPECT_EQ(scalar("SELECT Parent FROM Warehouse WHERE PKey = ?", {room}).toInteger(), 0);
    EXPECT_EQ(text("SELECT Address1 FROM Warehouse WHERE PKey = ?", {room}), "1 Main St");
    EXPECT_EQ(text("SELECT Phone FROM Warehouse WHERE PKey = ?", {room}), "555-0100");
    EXPECT_EQ(text("SELECT Comments FROM Warehouse WHERE PKey = ?", {room}), "Shelves\nand boxes");
    // A box left untouched is stored as NULL, not as empty text.
    EXPECT_TRUE(scalar("SELECT Address2 FROM Warehouse WHERE PKey = ?", {room}).isNull());

    QComboBox locations;
    // The saved location appears in the location combo filled by Module1.
    ASSERT_TRUE(Module1::FillLocationCombo(db(), &locations));
    EXPECT_GE(locations.findText("Back room"), 0);

    auto edit = open("frmWarehouse", false, room);
    // Reopened, the location is not offered as its own parent, and its name box allows 50
    // characters.
    EXPECT_EQ(edit->Combo1Parent->findText("Back room"), -1);
    EXPECT_EQ(qobject_cast<QLineEdit *>(edit->control("Text1(0)"))->maxLength(), 50);
}

// The company's own location, opened in the location editor, shows the name
// the company gives it, or Our Company while it has none, and keeps it:
// the name box is read-only with a hint where it is named, the place under
// another location cannot be chosen, and OK stores the address, phone and
// comments typed while its stored name and place stay as they were.
TEST_F(LookupEditorTest, TheCompanysLocationKeepsItsNameAndPlaceAndSavesItsOtherBoxes)
{
    // Yard is a possible parent that the company's location must not take.
    run("INSERT INTO Warehouse (WarehouseName, FullName, InActive) VALUES ('Yard', 'Yard', 0)");
    const char *const companyNames[] = {"Acme & Sons", nullptr};
    for (const char *companyName : companyNames) {
        SCOPED_TRACE(companyName ? companyName : "no name");
        // Row 1 is the company's location, with full name "_Company". It is tried once with a
        // company name and once with NULL.
        run("UPDATE Warehouse SET WarehouseName = ?, Parent = 0 WHERE PKey = 1",
            {companyName ? Value(companyName) : Value::null()});
        auto editor = open("frmWarehouse", false, 1);
        auto *name = qobject_cast<QLineEdit *>(editor->control("Text1(0)"));
        ASSERT_NE(name, nullptr);
        // A NULL name is shown as Our Company.
        EXPECT_EQ(name->text(), companyName ? QString::fromUtf8(companyName) : QStringLiteral("Our Company"));
        EXPECT_TRUE(name->isReadOnly());
        EXPECT_EQ(name->toolTip(), "The company's own location is named as the company is, in Our Company.");
        EXPECT_FALSE(editor->Check2->isEnabled());
        // Even a place chosen behind the disabled box is not taken.
        chooseParent(*editor, "Yard");
        type(*editor, "Text1(1)", "1 Main St");
        type(*editor, "Text1(5)", "555-0100");
        type(*editor, "Text1(6)", "Front of the shop");
        editor->okClicked();
        ASSERT_TRUE(editor->pbOK) << responder.lastPrompt().toStdString();
        EXPECT_EQ(editor->pbKey, 1);
        // The full name, the stored name (a NULL one included) and the parent stay as they were.
        // Only address, phone and comments are written.
        EXPECT_EQ(text("SELECT FullName FROM Warehouse WHERE PKey = 1"), "_Company");
        const Value stored = scalar("SELECT WarehouseName FROM Warehouse WHERE PKey = 1");
        if (companyName)
            EXPECT_EQ(stored.toText(), QString::fromUtf8(companyName));
        else
            EXPECT_TRUE(stored.isNull()) << stored.toText().toStdString();
        EXPECT_EQ(scalar("SELECT Parent FROM Warehouse WHERE PKey = 1").toInteger(), 0);
        EXPECT_EQ(text("SELECT Address1 FROM Warehouse WHERE PKey = 1"), "1 Main St");
        EXPECT_EQ(text("SELECT Phone FROM Warehouse WHERE PKey = 1"), "555-0100");
        EXPECT_EQ(text("SELECT Comments FROM Warehouse WHERE PKey = 1"), "Front of the shop");
    }
}

TEST_F(LookupEditorTest, ANameLongerThanItsColumnIsRefusedAndNothingIsWritten)
{
    const int before = count("CustomerType");
    auto parent = open("frmCustomerType", true);
    // A 50-character name fits as a top-level row.
    type(*parent, "Text1", QString(50, 'p'));
    parent->okClicked();
    ASSERT_TRUE(parent->pbOK);
    // Its own name fits, but the full name under a long parent does not.
    auto child = open("frmCustomerType", true);
    // Under that parent the full name would be 50 + 1 + 50 = 101 characters, over the limit of
    // 100, so the save is refused and only the parent row exists.
    type(*child, "Text1", QString(50, 'c'));
    chooseParent(*child, QString(50, 'p'));
    child->okClicked();
    EXPECT_FALSE(child->pbOK);
    EXPECT_EQ(responder.lastPrompt(), "The name is too long: at most 100 characters fit.");
    EXPECT_EQ(count("CustomerType"), before + 1);
}

TEST_F(LookupEditorTest, ARowDeletedWhileTheEditorWasOpenIsReportedNotAddedAgain)
{
    const int ups = key("ShipMethod", "ShippingMethod", "UPS");
    auto editor = open("frmShipVia", false, ups);
    // The row disappears after load, so OK must report the change instead of inserting a new row.
    run("DELETE FROM ShipMethod WHERE PKey = ?", {ups});
    const int before = count("ShipMethod");
    type(*editor, "Text1", "UPS Ground");
    editor->okClicked();
    EXPECT_FALSE(editor->pbOK);
    EXPECT_EQ(responder.lastPrompt(),
              "This record was changed or deleted by another user after it was opened. Nothing was saved.");
    EXPECT_EQ(count("ShipMethod"), before);

    // Opened on a key that has no row at all: reported on OK as well.
    auto gone = open("frmShipVia", false, ups);
    type(*gone, "Text1", "Courier");
    gone->okClicked();
    EXPECT_FALSE(gone->pbOK);
    EXPECT_EQ(count("ShipMethod"), before);
}

TEST_F(LookupEditorTest, ACustomerTypeOpenedOnAMissingKeyStartsANewRow)
{
    // No row has this key, so load turns pbNew on and OK inserts a row under a key of its own.
    auto editor = open("frmCustomerType", false, 987654);
    EXPECT_TRUE(editor->pbNew);
    type(*editor, "Text1", "Wholesale");
    editor->okClicked();
    ASSERT_TRUE(editor->pbOK);
    EXPECT_NE(editor->pbKey, 987654);
    EXPECT_EQ(key("CustomerType", "FullName", "Wholesale"), editor->pbKey);
}

TEST_F(LookupEditorTest, PaymentTermsStartStandardShareTheDiscountAndSaveTheChosenKind)
{
    auto editor = open("frmPaymentTerms", true);
    // Boxes 1 to 7 start at "0". Standard terms enable box 1 and disable box 5, and date-driven
    // terms swap the two.
    for (int box = 1; box <= 7; ++box)
        EXPECT_EQ(qobject_cast<QLineEdit *>(editor->control(QStringLiteral("Text1(%1)").arg(box)))->text(), "0");
    auto *standard = editor->findChild<QRadioButton *>("Option1(0)");
    auto *dateDriven = editor->findChild<QRadioButton *>("Option1(1)");
    EXPECT_TRUE(standard->isChecked());
    EXPECT_TRUE(editor->control("Text1(1)")->isEnabled());
    EXPECT_FALSE(editor->control("Text1(5)")->isEnabled());

    type(*editor, "Text1(0)", "2% 15th");
    auto *discount = qobject_cast<QLineEdit *>(editor->control("Text1(2)"));
    discount->setText("2.5");
    // setText does not emit textEdited, so the signal is emitted by hand to make the editor copy
    // the discount into box 6.
    emit discount->textEdited("2.5");
    EXPECT_EQ(qobject_cast<QLineEdit *>(editor->control("Text1(6)"))->text(), "2.5");
    dateDriven->setChecked(true);
    EXPECT_FALSE(editor->control("Text1(1)")->isEnabled());
    EXPECT_TRUE(editor->control("Text1(5)")->isEnabled());
    type(*editor, "Text1(5)", "15");
    // Text that is no number is refused with a prompt, while an empty box is accepted.
    type(*editor, "Text1(4)", "abc");
    editor->okClicked();
    EXPECT_FALSE(editor->pbOK);
    EXPECT_EQ(responder.lastPrompt(), "Please enter a number.");
    type(*editor, "Text1(4)", "");
    editor->okClicked();
    ASSERT_TRUE(editor->pbOK);
    EXPECT_EQ(editor->pbTerm, "2% 15th");
    const QList<Value> row{editor->pbKey};
    // The date-driven choice, the day 15 from box 5 and the discount 2.5 are stored.
    EXPECT_TRUE(scalar("SELECT DateDriven FROM PaymentTerms WHERE PKey = ?", row).toBool());
    EXPECT_EQ(scalar("SELECT DayOfMonthDue FROM PaymentTerms WHERE PKey = ?", row).toInteger(), 15);
    EXPECT_EQ(scalar("SELECT DueNextMonthDays FROM PaymentTerms WHERE PKey = ?", row).toInteger(), 0);
    EXPECT_DOUBLE_EQ(scalar("SELECT DiscountPct FROM PaymentTerms WHERE PKey = ?", row).toDouble(), 2.5);

    auto edit = open("frmPaymentTerms", false, editor->pbKey);
    EXPECT_TRUE(edit->findChild<QRadioButton *>("Option1(1)")->isChecked());
    edit->pbTerm = "left over";
    // reject leaves pbOK false and clears the pbTerm left over before.
    edit->reject();
    EXPECT_FALSE(edit->pbOK);
    EXPECT_EQ(edit->pbTerm, "");
}

TEST_F(LookupEditorTest, TheTaxCodeAndPaymentMethodEditorsSaveEveryBox)
{
    auto tax = open("frmSalesTaxCode", true);
    // The tax code name box takes at most three characters.
    EXPECT_EQ(qobject_cast<QLineEdit *>(tax->control("Text1"))->maxLength(), 3);
    type(*tax, "Text1", "Exm");
    type(*tax, "Text2", "Exempt resale");
    tick(*tax, "Check1", true);
    tick(*tax, "Check2", true);
    tax->okClicked();
    ASSERT_TRUE(tax->pbOK);
    const QList<Value> taxRow{tax->pbKey};
    EXPECT_EQ(text("SELECT Description FROM SalesTaxCode WHERE PKey = ?", taxRow), "Exempt resale");
    EXPECT_TRUE(scalar("SELECT Taxable FROM SalesTaxCode WHERE PKey = ?", taxRow).toBool());
    // Both ticked boxes land in the Taxable and InActive columns.
    EXPECT_TRUE(scalar("SELECT InActive FROM SalesTaxCode WHERE PKey = ?", taxRow).toBool());

    auto method = open("frmPaymentMethod", true);
    // The payment type combo offers seven entries, and the chosen text is stored in PaymentType.
    EXPECT_EQ(qobject_cast<QComboBox *>(method->control("Combo1"))->count(), 7);
    type(*method, "Text1", "Gift card");
    type(*method, "Combo1", "Other");
    method->okClicked();
    ASSERT_TRUE(method->pbOK);
    EXPECT_EQ(text("SELECT PaymentType FROM PaymentMethod WHERE PKey = ?", {method->pbKey}), "Other");
}

TEST_F(LookupEditorTest, CommentsCompareTheirLongTextTrimmed)
{
    auto editor = open("frmComments", true);
    // The blanks are trimmed before the duplicate check, so the text clashes with the default
    // comment.
    type(*editor, "Text1", "  Thank you for your business.  ");
    editor->okClicked();
    EXPECT_FALSE(editor->pbOK);
    EXPECT_EQ(responder.lastPrompt(), "This  text is already in use.\r Please use another text.");
}

TEST_F(LookupEditorTest, TheAddNewEntryOpensTheInstalledEditorAndSelectsTheNewRow)
{
    // The installed editors reach the database through this fixture's db().
    tiz::core::installLookupEditors([this] { return &db(); });
    QComboBox terms;
    ASSERT_TRUE(Module1::FillTermsCombo(db(), &terms));
    const int net30 = key("PaymentTerms", "PaymentTerm", "Net 30");
    std::int32_t kept = net30;
    // kept holds the key chosen before the add-new entry at index 0 is picked.
    Module1::SelectComboItem(&terms, kept);

    responder.answerModal([](QDialog &dialog) {
        // Cancelled, the editor adds nothing: PickTerms returns the kept key and selects Net 30
        // again.
        dialog.reject();
        return dialog.result();
    });
    terms.setCurrentIndex(0);
    EXPECT_EQ(Module1::PickTerms(db(), &terms, kept, "Net 45"), net30);
    EXPECT_EQ(terms.currentText(), "Net 30");

    responder.answerModal([](QDialog &dialog) {
        // The editor opens with the name passed to PickTerms already typed; OK saves it.
        auto &editor = dynamic_cast<LookupEditor &>(dialog);
        EXPECT_EQ(editor.name(), "Net 45");
        editor.okClicked();
        return dialog.result();
    });
    terms.setCurrentIndex(0);
    const std::int32_t added = Module1::PickTerms(db(), &terms, kept, "Net 45");
    EXPECT_EQ(added, key("PaymentTerms", "PaymentTerm", "Net 45"));
    // PickTerms returns the new key, writes it into kept and selects the new entry.
    EXPECT_EQ(kept, added);
    EXPECT_EQ(terms.currentText(), "Net 45");
    // Both scripted answers were used, so each PickTerms call opened the editor exactly once.
    EXPECT_TRUE(responder.allAnswersUsed());
    // Each form gets an empty editor in place of the installed one, since the installed ones call
    // into this fixture through db().
    for (const auto &descriptor : tiz::core::lookupEditorDescriptors())
        tiz::core::AddNewEditors::install(descriptor.formName, {});
}
