/*
 * Drives a whole DocumentEditor against a test database through the shared editor fixture. Each
 * test seeds rows with run(), opens an editor with open(), and queues the answers to its message
 * boxes and modal dialogs on the fixture's responder. It then checks the window's controls, the
 * document's header row and the stored settings. The tests cover what each document kind shows
 * when new, the sold total under an order, screen templates, customer lookup, closing and saving
 * placement, quick-adding a location, the company's own location name, a failed load, and the
 * Enter key in header boxes.
 */
#include "documents/frame/documenteditor.h"
#include "documents/frame/party/addresslines.h"
#include "documents/sales/salesheader.h"

#include "controls/statusline.h"
#include "core/fillers/combofillers.h"
#include "core/values/lookups.h"
#include "core/windows/dialogs/dlgyesno.h"
#include "core/settings/modini.h"
#include "documents/frame/editorfixture.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/registry/registrystore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <memory>

using tiz::Value;
using tiz::documents::DocumentEditor;

namespace {

// Fixture for the tests below. The helpers read the editor's controls and its grid model, and seed
// templates and invoices in the database.
class DocumentEditorTest : public tiz::test::EditorFixture
{
protected:
    // A name that resolves to no control fails the test through EXPECT_NE and counts as not
    // hidden.
    static bool hidden(DocumentEditor &editor, const char *name)
    {
        QWidget *w = editor.control(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w && w->isHidden();
    }
    // Returns "?" when the field has no grid column, so a missing column shows up as a readable
    // mismatch instead of a settings lookup at -1.
    static QString column(DocumentEditor &editor, const QString &field)
    {
        auto *model = editor.grdDataGrid->recordsetModel();
        const int c = model->columnOf(field);
        return c < 0 ? QStringLiteral("?") : model->columnSettings(c).caption;
    }
    // Reads the hidden flag the grid model keeps for the field's column.
    static bool columnHidden(DocumentEditor &editor, const QString &field)
    {
        auto *model = editor.grdDataGrid->recordsetModel();
        return model->columnSettings(model->columnOf(field)).hidden;
    }
    // Stores an active template named "T <kind>" for that kind with the given screen text. Its key
    // is read back as MAX(PKey), so the new row must carry the largest key in the table.
    int addTemplate(const QString &kind, const QString &screen)
    {
        run(QStringLiteral("INSERT INTO Template (TemplateName, FormName, TemplateScreen, Inactive) VALUES (?, ?, ?, 0)"),
            { Value(QStringLiteral("T ") + kind), Value(kind), Value(screen) });
        return int(scalar(QStringLiteral("SELECT MAX(PKey) FROM Template")).toInteger());
    }
    // Invoice rows always go to customer 1 and warehouse 1. Status is a Value so that a NULL can
    // be stored, and ordKey ties the row to an SOrder's InvKey.
    void addInvoice(int key, const QString &number, int txnType, const Value &status, int ordKey, double total,
                    int templateKey = 0)
    {
        run(QStringLiteral("INSERT INTO Invoice (InvKey, InvNomer, TxnType, Customer, Status, OrdKey, Total, "
                           "TemplateKey, Warehouse) VALUES (?, ?, ?, 1, ?, ?, ?, ?, 1)"),
            { key, Value(number), txnType, status, ordKey, total, templateKey });
    }
};

// Per kind: captions, the proposed number, the transaction type, what the
// terms box lists and the controls hidden before the template.
TEST_F(DocumentEditorTest, NewDocumentOfEachKindOpensCaptionedAndUnchanged)
{
    // One row per document kind. txtType -1 skips the TxnType check, and a null number is only
    // required to be non-empty.
    struct Case
    {
        const char *kind;
        const char *caption;
        const char *numberLabel;
        const char *number;
        int txnType;  // -1: the table has none
        const char *termsEntry;
        QList<const char *> hiddenControls;
        QList<const char *> shownControls;
    };
    // The estimate and the order have no fixed proposed number. The hidden and shown lists name
    // the controls each kind hides or keeps before any template acts on them.
    const Case cases[] = {
        { "Invoice", "Invoice", "Invoice Number", "0000001", 0, "Net 30", {}, { "txtFields(2)", "cmbShipVia" } },
        { "SaleReceipt", "Sales Receipt", "Receipt No.", "sr000001", 1, "Cash",
          { "txtFields(2)", "txtFields(5)", "cmbShipVia", "txtPaid", "Command2" }, { "txtFields(28)" } },
        { "Estimate", "Estimate", "Estimate Number", nullptr, -1, "Net 30", { "txtPaid", "cmdPaid" },
          { "txtFields(22)" } },
        { "Order", "Sales Order", "Order Number", nullptr, -1, "Net 30", { "txtFields(22)", "lblLabels(25)" },
          { "cmbShipVia" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        // A template that only captions the item column leaves the kind's
        // own captions and hidden controls in view.
        addTemplate(QString::fromLatin1(c.kind), QStringLiteral("scrHead,check,26,1,Item\r\n"));
        // Templates from earlier rows stay in the table, but each is stored under its own kind's
        // form name.
        auto editor = open(QString::fromLatin1(c.kind));
        EXPECT_EQ(editor->windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_EQ(editor->label(1)->text(), QString::fromLatin1(c.numberLabel));
        const QString number = editor->header(QStringLiteral("InvNomer")).toText();
        if (c.number) {
            EXPECT_EQ(number, QString::fromLatin1(c.number));
        }
        EXPECT_FALSE(number.isEmpty());
        // Every kind leaves the same pbInvNomer value for a new, unsaved document.
        EXPECT_EQ(editor->pbInvNomer, QStringLiteral("novayanakladnaya"));
        if (c.txnType >= 0) {
            EXPECT_EQ(editor->header(QStringLiteral("TxnType")).toInteger(), c.txnType);
        }
        // Entries start at index 2 in the lookup combos. The first two places come before the
        // stored rows (index 1 is a separator, as the comments test shows).
        EXPECT_GE(editor->cmbPaymentTerms->findText(QString::fromLatin1(c.termsEntry)), 2);
        for (const char *name : c.hiddenControls)
            EXPECT_TRUE(hidden(*editor, name)) << name;
        for (const char *name : c.shownControls)
            EXPECT_FALSE(hidden(*editor, name)) << name;
        // New document defaults.
        EXPECT_EQ(editor->header(QStringLiteral("Date")).toDateTime().date(), clock.now().date());
        EXPECT_EQ(editor->header(QStringLiteral("Warehouse")).toInteger(), 1);
        // A new document already holds one header row, carrying the proposed number.
        EXPECT_EQ(editor->rsD.recordCount(), 1);
        EXPECT_EQ(editor->rsD.value(QStringLiteral("InvNomer")).toText(), number);
        // The template combo selects index 2, its first real entry, and the header's TemplateKey
        // must be that entry's item data.
        EXPECT_EQ(editor->cmbTemplate->currentIndex(), 2);
        EXPECT_EQ(editor->header(QStringLiteral("TemplateKey")).toInteger(),
                  editor->cmbTemplate->itemData(2).toInt());
        // An untouched new document cannot be saved yet but can be printed.
        EXPECT_FALSE(editor->cmdUpdate->isEnabled());
        EXPECT_TRUE(editor->cmdPrint->isEnabled());
        EXPECT_TRUE(editor->isLoaded());
    }
}

// "Sold:" counts the invoices and sales receipts made from the order whose
// status still counts; a work order that keeps another key there does not.
TEST_F(DocumentEditorTest, StoredOrderShowsWhatWasSoldUnderIt)
{
    // Order 7 gets every kind of child row; order 8 gets only a TxnType 2 row.
    run(QStringLiteral("INSERT INTO SOrder (InvKey, InvNomer, Customer, Status) VALUES (7, 'S7', 1, 0)"));
    run(QStringLiteral("INSERT INTO SOrder (InvKey, InvNomer, Customer, Status) VALUES (8, 'S8', 1, 0)"));
    addInvoice(1, QStringLiteral("I1"), 0, 0, 7, 10.0);
    addInvoice(2, QStringLiteral("I2"), 0, 1, 7, 20.0);
    addInvoice(3, QStringLiteral("I3"), 1, Value::null(), 7, 40.0);
    // The 70 is 10 + 20 + 40. The status 2 row (80) and the TxnType 2 row (160) drop out, while
    // the NULL status row counts.
    addInvoice(4, QStringLiteral("I4"), 0, 2, 7, 80.0);
    addInvoice(5, QStringLiteral("W5"), 2, 0, 7, 160.0);
    addInvoice(6, QStringLiteral("W6"), 2, 0, 8, 320.0);
    auto sold = open(QStringLiteral("Order"), 7);
    EXPECT_FALSE(sold->txtReceived->isHidden());
    // The total may be shown with thousands separators, so commas are removed before parsing.
    EXPECT_DOUBLE_EQ(sold->txtReceived->text().remove(QLatin1Char(',')).toDouble(), 70.0);
    // Once something has been sold under the order, its customer can no longer be changed.
    EXPECT_FALSE(sold->cmdCustomer->isEnabled());
    EXPECT_EQ(sold->statusLine()->Stext(), QStringLiteral("You already have sold under this Order "));
    auto untouched = open(QStringLiteral("Order"), 8);
    // Order 8's only child is TxnType 2, so nothing counts as sold and the customer button stays
    // enabled.
    EXPECT_DOUBLE_EQ(untouched->txtReceived->text().toDouble(), 0.0);
    EXPECT_TRUE(untouched->cmdCustomer->isEnabled());
}

TEST_F(DocumentEditorTest, ScreenTemplateShowsHidesAndCaptions)
{
    // Each case stores one screen text and checks its effect after an invoice that uses the
    // template is opened. Records read as "scrHead,check,index,shown flag,caption" and are
    // separated by CRLF.
    struct Case
    {
        const char *name;
        QString screen;
        std::function<void(DocumentEditor &)> check;
    };
    const QString crlf = QStringLiteral("\r\n");
    const Case cases[] = {
        { "valid record captions and shows", QStringLiteral("scrHead,check,1,1,Client") + crlf,
          [](DocumentEditor &e) {
              // Record 1 captions label 60 and keeps txtCustomNomer shown.
              EXPECT_EQ(e.label(60)->text(), QStringLiteral("Client"));
              EXPECT_FALSE(e.txtCustomNomer->isHidden());
          } },
        { "hidden record hides its controls", QStringLiteral("scrHead,check,2,0,Bill to") + crlf,
          [](DocumentEditor &e) {
              // A shown flag of 0 on record 2 hides both label 10 and txtFields[30].
              EXPECT_TRUE(e.label(10)->isHidden());
              EXPECT_TRUE(e.txtFields[30]->isHidden());
          } },
        { "caption is cut at a comma", QStringLiteral("scrHead,check,3,1,Ship, to") + crlf,
          [](DocumentEditor &e) { EXPECT_EQ(e.label(5)->text(), QStringLiteral("Ship")); } },
        { "non-numeric index acts on the title", QStringLiteral("scrHead,check,x,1,Bill") + crlf,
          [](DocumentEditor &e) { EXPECT_EQ(e.lblCaption->text(), QStringLiteral("Bill")); } },
        { "short line is ignored", QStringLiteral("scrHead,1") + crlf + QStringLiteral("scrHead,check,4,1,No.") + crlf,
          [](DocumentEditor &e) { EXPECT_EQ(e.label(1)->text(), QStringLiteral("No.")); } },
        { "later record wins",
          QStringLiteral("scrHead,check,13,1,Ref A") + crlf + QStringLiteral("scrHead,check,13,0,Ref B") + crlf,
          [](DocumentEditor &e) {
              // Record 13 appears twice, and the second record's caption and hidden flag replace
              // the first.
              EXPECT_EQ(e.label(9)->text(), QStringLiteral("Ref B"));
              EXPECT_TRUE(e.txtFields[9]->isHidden());
          } },
        { "percent label follows", QStringLiteral("scrHead,check,22,1,VAT") + crlf,
          [](DocumentEditor &e) {
              EXPECT_EQ(e.label(16)->text(), QStringLiteral("VAT"));
              // Record 22 captions label 16 and also gives label 15 the same text with "%"
              // appended; chkFields[0] stays in view.
              EXPECT_EQ(e.label(15)->text(), QStringLiteral("VAT%"));
              EXPECT_FALSE(e.chkFields[0]->isHidden());
          } },
        { "32, 33 and 40 set the document",
          QStringLiteral("scrHead,check,32,1,Serial") + crlf + QStringLiteral("scrHead,check,33,1,Loc") + crlf
              + QStringLiteral("scrHead,check,40,1,Calc") + crlf,
          [](DocumentEditor &e) {
              // Records 32, 33 and 40 do more than caption: they set the header's Serialized and
              // ItemLocation to 1 and check chkCalcPrice. They also show the Serial column and
              // caption the Location column.
              EXPECT_EQ(e.header(QStringLiteral("Serialized")).toInteger(), 1);
              EXPECT_EQ(e.header(QStringLiteral("ItemLocation")).toInteger(), 1);
              EXPECT_TRUE(e.chkCalcPrice->isChecked());
              EXPECT_FALSE(columnHidden(e, QStringLiteral("Serial")));
              EXPECT_EQ(column(e, QStringLiteral("Location")), QStringLiteral("Loc"));
          } },
        { "empty text hides every column", QString(),
          [](DocumentEditor &e) {
              // An empty screen text leaves every listed grid column hidden.
              for (const char *field : { "ProductCode", "Description", "Quantity", "Extention" })
                  EXPECT_TRUE(columnHidden(e, QString::fromLatin1(field))) << field;
          } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are emptied on each pass so that the template gets a fresh key and invoice
        // key 1 can be inserted again.
        run(QStringLiteral("DELETE FROM Invoice"));
        run(QStringLiteral("DELETE FROM Template"));
        const int key = addTemplate(QStringLiteral("Invoice"), c.screen);
        // OrdKey -1 ties the invoice to no order. The template key stored on the row is what makes
        // the load apply this screen.
        addInvoice(1, QStringLiteral("I1"), 0, 0, -1, 0.0, key);
        auto editor = open(QStringLiteral("Invoice"), 1);
        c.check(*editor);
    }
}

// Without a template key only the saved grid layout applies: what the kind
// and an earlier template left stays.
TEST_F(DocumentEditorTest, NoTemplateKeyAppliesOnlyTheLayout)
{
    // Record 14, hidden and captioned "Seller", acts on txtFields[2] and label 2.
    const int key = addTemplate(QStringLiteral("Invoice"), QStringLiteral("scrHead,check,14,0,Seller\r\n"));
    addInvoice(1, QStringLiteral("I1"), 0, 0, -1, 0.0, key);
    auto editor = open(QStringLiteral("Invoice"), 1);
    ASSERT_TRUE(editor->txtFields[2]->isHidden());
    // With only record 14 in the screen text, ProductCode's column is hidden after the load.
    ASSERT_TRUE(columnHidden(*editor, QStringLiteral("ProductCode")));
    // Zeroing the key and applying again leaves everything the first application set: the box
    // stays hidden, the caption stays "Seller" and the column stays hidden.
    editor->setHeader(QStringLiteral("TemplateKey"), 0);
    editor->ApplyScreenTemplate();
    EXPECT_TRUE(editor->txtFields[2]->isHidden());
    EXPECT_EQ(editor->label(2)->text(), QStringLiteral("Seller"));
    EXPECT_TRUE(columnHidden(*editor, QStringLiteral("ProductCode")));
}

TEST(AddressLines, CityAndPlaceLines)
{
    struct Case
    {
        const char *line4, *city, *expected;
    };
    const Case lines[] = { { "Suite 5", "Springfield", "Suite 5, Springfield" },
                           { "", "Springfield", "Springfield" },
                           { "  ", "Springfield", "  Springfield" },
                           { "Suite 5", "", "Suite 5" },
                           { "", "", "" } };
    for (const Case &c : lines)
        EXPECT_EQ(tiz::documents::addressLine4(QString::fromLatin1(c.line4), QString::fromLatin1(c.city)),
                  QString::fromLatin1(c.expected));
    EXPECT_EQ(tiz::documents::addressLine5("IL", "USA", "62701"), QStringLiteral("IL USA 62701"));
    EXPECT_EQ(tiz::documents::addressLine5("IL", "", "62701"), QStringLiteral("IL  62701"));
}

TEST_F(DocumentEditorTest, ChosenCustomerFillsAddressesDiscountAndNotes)
{
    run(QStringLiteral(
            "INSERT INTO Customer (CustomerKey, CustomNomer, FullName, CompanyName, BillingAddress1, BillingAddress4,"
            " BillingCity, BillingState, BillingCountry, BillingPostalCode, ShippAddress1, ShippCity, CurrBalance,"
            " Salesperson, PaymentTerm, PrintNotesInv, Comments, Hold) VALUES (5, 'C5', 'Five', 'Five Ltd', 'Main 1',"
            " 'Suite 2', 'Town', 'ST', 'Land', '12345', 'Dock 9', 'Port', 7.5, 'Sam', 'Net 15', 1, 'Thanks', 1)"));
    auto editor = open(QStringLiteral("Invoice"));
    // The terms key before the customer is chosen is kept, to show that choosing a customer does
    // not replace it.
    const Value termKey = editor->header(QStringLiteral("TermPkey"));
    // Answers the notice that taking a customer on hold raises.
    responder.answerMessage(tiz::ui::vbOK);
    // The new invoice must start without a customer.
    ASSERT_TRUE(editor->header(QStringLiteral("Customer")).toInteger() <= 0);
    tiz::documents::SalesHeader header(*editor);
    ASSERT_TRUE(header.takeCustomer(5));
    EXPECT_EQ(responder.lastPrompt(), QStringLiteral("This Customer have inactivite status!"));
    const std::pair<const char *, const char *> expected[] = {
        { "Customer", "5" },        { "BillAddress1", "Main 1" }, { "BillAddress4", "Suite 2, Town" },
        { "BillAddress5", "ST Land 12345" }, { "ShipTo1", "Dock 9" }, { "ShipTo4", "Port" },
        { "ShipTo5", "  " },        { "Salesperson", "Sam" },    { "Terms", "Net 15" },
        { "Comments", "Thanks" },
    };
    for (auto [col, value] : expected)
        EXPECT_EQ(editor->header(QString::fromLatin1(col)).toText(), QString::fromLatin1(value)) << col;
    // The 7.5 stored in the customer's CurrBalance arrives as the document's DiscountProc.
    EXPECT_DOUBLE_EQ(editor->header(QStringLiteral("DiscountProc")).toDouble(), 7.5);
    // Terms takes the customer's "Net 15" text, but TermPkey keeps the key it had before.
    EXPECT_EQ(editor->header(QStringLiteral("TermPkey")).toText(), termKey.toText());
    EXPECT_EQ(editor->txtCustomNomer->text(), QStringLiteral("C5"));
    // Taking a customer marks the document changed.
    EXPECT_TRUE(editor->cmdUpdate->isEnabled());
}

TEST_F(DocumentEditorTest, TypedCustomerNumberFoundOrUnknown)
{
    run(QStringLiteral("INSERT INTO Customer (CustomerKey, CustomNomer, FullName, CompanyName, ShippAddress1,"
                       " Salesperson) VALUES (6, 'C6', 'Six', 'Six Ltd', 'Quay 1', 'Pat')"));
    auto editor = open(QStringLiteral("Invoice"));
    tiz::documents::SalesHeader header(*editor);
    // Padding around the typed number is trimmed before the lookup, so " C6 " finds C6.
    editor->txtCustomNomer->setText(QStringLiteral(" C6 "));
    header.txtCustomNomer_LostFocus();
    EXPECT_EQ(editor->header(QStringLiteral("Customer")).toInteger(), 6);
    EXPECT_EQ(editor->header(QStringLiteral("ShipTo1")).toText(), QStringLiteral("Quay 1"));
    EXPECT_EQ(editor->header(QStringLiteral("Salesperson")).toText(), QStringLiteral("Pat"));
    EXPECT_EQ(editor->txtCompanyName->text(), QStringLiteral("Six Ltd"));

    // A shipping line typed by hand must survive a failed lookup.
    editor->setHeader(QStringLiteral("ShipTo2"), QStringLiteral("typed line"));
    // The quotes are matched as literal text, so no customer has this number.
    editor->txtCustomNomer->setText(QStringLiteral("NOBODY' OR '1'='1"));
    header.txtCustomNomer_LostFocus();
    // An unknown number sets Customer to -1, leaves the box holding a single space and reports the
    // failure on the status line.
    EXPECT_EQ(editor->header(QStringLiteral("Customer")).toInteger(), -1);
    EXPECT_EQ(editor->header(QStringLiteral("ShipTo2")).toText(), QStringLiteral("typed line"));
    EXPECT_EQ(editor->txtCustomNomer->text(), QStringLiteral(" "));
    EXPECT_TRUE(editor->statusLine()->Stext().startsWith(QStringLiteral("No customer has the number")));
}

TEST_F(DocumentEditorTest, TypedCustomerNumberFailingKeepsAnEarlierSave)
{
    auto editor = open(QStringLiteral("Invoice"));
    // The document already needs saving before the lookup.
    editor->pbNeedSave = true;
    // Renaming a column that the customer lookup reads makes its query fail.
    run(QStringLiteral("ALTER TABLE Customer RENAME COLUMN Salesperson TO Salesperson0"));
    // Answers the one error message the failed lookup shows.
    responder.answerMessage(tiz::ui::vbOK);
    editor->txtCustomNomer->setText(QStringLiteral("C1"));
    tiz::documents::SalesHeader(*editor).txtCustomNomer_LostFocus();
    // The failure must not clear the earlier need to save.
    EXPECT_TRUE(editor->pbNeedSave);
    EXPECT_EQ(responder.messages().size(), 1);
}

TEST_F(DocumentEditorTest, ClosingAsksThenStoresTaxAndPlacementButNoCaption)
{
    addTemplate(QStringLiteral("Estimate"), QStringLiteral("scrHead,check,26,1,Item\r\n"));
    auto editor = open(QStringLiteral("Estimate"));
    // A changed document makes the close ask first. Answering No keeps the record set open and the
    // dialog result at 0.
    editor->SetChanged(true);
    responder.answerMessage(tiz::ui::vbNo);
    editor->cmdClose_Click();
    EXPECT_TRUE(editor->rs.isOpen());
    EXPECT_EQ(editor->result(), 0);
    EXPECT_EQ(responder.lastPrompt(), QStringLiteral("Are you sure you want to close the form without save?"));

    // The tax fields, a label's text and the window position are set before the confirmed close,
    // to see which of them it stores.
    editor->setHeader(QStringLiteral("TaxRate"), 8.25);
    editor->setHeader(QStringLiteral("CalcTax"), 1);
    editor->label(20)->setText(QStringLiteral("Message:"));
    editor->move(300, 200);
    responder.answerMessage(tiz::ui::vbYes);
    editor->cmdClose_Click();
    EXPECT_FALSE(editor->rs.isOpen());
    EXPECT_FALSE(editor->pbNew);
    // Settings are read from the kind's section of the main settings file, and "?" is the default
    // that means the key was never written.
    const QString ini = modINI::MainSettingsPath();
    auto read = [&](const char *key) {
        return modINI::GetProfileValue(ini, QStringLiteral("Estimate"), QString::fromLatin1(key), QStringLiteral("?"));
    };
    // A caption reaches print only from the window the user gives it in:
    // what the labels show at the close is not written.
    EXPECT_EQ(read("Label20"), QStringLiteral("?"));
    EXPECT_EQ(read("Label1"), QStringLiteral("?"));
    // Both tax rates and tax flags are written, with 0 for the ones never set.
    EXPECT_EQ(read("TaxRate"), QStringLiteral("8.25"));
    EXPECT_EQ(read("TaxRate2"), QStringLiteral("0"));
    EXPECT_EQ(read("CalcTax"), QStringLiteral("1"));
    EXPECT_EQ(read("TaxShipping2"), QStringLiteral("0"));
    // The window placement goes to the registry under the kind's name plus "Left".
    EXPECT_FALSE(tiz::registry::RegistryStore::value(QStringLiteral("EstimateLeft"), {}).isEmpty());
}

// A location typed that is not in the list: "Quick Add" creates and selects
// it; any other answer clears the box and stores nothing.
TEST_F(DocumentEditorTest, TypedLocationQuickAddOrCancel)
{
    auto editor = open(QStringLiteral("Invoice"));
    // Queues a handler for the next modal dialog. The handler checks it is the yes/no question
    // with a "Quick Add" button, presses Quick Add or Cancel, and returns the dialog's result.
    auto answer = [this](bool quickAdd) {
        responder.answerModal([quickAdd](QDialog &dialog) {
            auto &question = static_cast<dlgYesNo &>(dialog);
            EXPECT_EQ(question.cmdOnlyAdd->text(), QStringLiteral("Quick Add"));
            (quickAdd ? question.cmdOnlyAdd : question.cmdCancel)->click();
            return question.result();
        });
    };
    answer(false);
    // Setting the edit text and emitting editingFinished stands in for typing into the box and
    // leaving it.
    editor->cmbWarehouse->setEditText(QStringLiteral("Back Room"));
    emit editor->cmbWarehouse->lineEdit()->editingFinished();
    // On Cancel, no location row is added, the header keeps warehouse 1 and the box is emptied.
    EXPECT_EQ(count(QStringLiteral("Warehouse WHERE FullName = 'Back Room'")), 0);
    EXPECT_EQ(editor->header(QStringLiteral("Warehouse")).toInteger(), 1);
    EXPECT_TRUE(editor->cmbWarehouse->currentText().isEmpty());

    answer(true);
    editor->cmbWarehouse->setEditText(QStringLiteral("Annex"));
    emit editor->cmbWarehouse->lineEdit()->editingFinished();
    // After Quick Add the new row's key goes into the header, the box shows the new name and the
    // document counts as changed.
    const Value added = scalar(QStringLiteral("SELECT PKey FROM Warehouse WHERE FullName = 'Annex'"));
    ASSERT_FALSE(added.isEmptyOrNull());
    EXPECT_EQ(editor->header(QStringLiteral("Warehouse")).toInteger(), added.toInteger());
    EXPECT_EQ(editor->cmbWarehouse->currentText(), QStringLiteral("Annex"));
    EXPECT_TRUE(editor->cmdUpdate->isEnabled());
}

// The company's own location is shown by the company's name wherever the
// invoice shows a location: the header's box, the line's cell and the
// floating list; while the company has no name, by the window that names
// it. Its internal name shows nowhere.
TEST_F(DocumentEditorTest, TheCompanysLocationShowsTheCompanysName)
{
    // Invoice 7 and its one line both use warehouse 1, which each pass renames as the company's
    // own location.
    addInvoice(7, QStringLiteral("L-7"), 0, Value(0), 0, 5);
    run(QStringLiteral("INSERT INTO InvoiceDetail (InvKey, InvNomer, ProductCode, Description, Quantity, UnitPrice,"
                       " Extention, Warehouse) VALUES (7, 'L-7', 'W', 'Widget', 1, 5, 5, 1)"));
    const struct
    {
        const char *name;  // as Our Company stores it; nullptr: NULL
        const char *shown;
    } cases[] = { { "Acme Tools", "Acme Tools" }, { "", "Our Company" }, { nullptr, "Our Company" } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        // FullName '_Company' marks warehouse 1 as the company's location, and WarehouseName
        // carries the case's name or NULL.
        run(QStringLiteral("UPDATE Warehouse SET WarehouseName = ?, FullName = '_Company' WHERE PKey = 1"),
            { c.name ? Value(QString::fromLatin1(c.name)) : Value::null() });
        auto editor = open(QStringLiteral("Invoice"), 7);
        EXPECT_EQ(editor->cmbWarehouse->currentText(), QLatin1String(c.shown));
        ASSERT_GT(editor->rsD.recordCount(), 0);
        editor->rsD.setCurrentRow(0);
        EXPECT_EQ(editor->rsD.value(QStringLiteral("Location")).toText(), QLatin1String(c.shown));
        // The floating list and GetLocationName are checked straight from the database as well as
        // through the editor.
        ASSERT_TRUE(Module1::FillLocationList(db(), editor->ListWarehouse));
        QStringList listed;
        for (int i = 0; i < editor->ListWarehouse->count(); ++i)
            listed << editor->ListWarehouse->item(i)->text();
        EXPECT_TRUE(listed.contains(QLatin1String(c.shown))) << listed.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(listed.contains(QStringLiteral("_Company")));
        EXPECT_EQ(Module1::GetLocationName(db(), 1).value_or(QStringLiteral("?")), QLatin1String(c.shown));
        // Each pass closes its editor before the warehouse row is changed again.
        editor->cmdClose_Click();
    }
}

TEST_F(DocumentEditorTest, FailedLoadKeepsSaveDisabled)
{
    responder.setDefaultMessageAnswer(tiz::ui::vbOK);
    // The editor is built by hand instead of through open(), so the test itself calls Form_Load
    // and can see it fail. Every message box is answered with OK.
    auto editor = std::make_unique<DocumentEditor>(db());
    editor->pbRegim = QStringLiteral("Invoice");
    editor->pbInvKey = QStringLiteral("1");
    editor->pbNew = false;
    run(QStringLiteral("INSERT INTO Invoice (InvKey, InvNomer, TxnType, Warehouse) VALUES (1, 'I1', 0, 1)"));
    // Dropping a table that the load reads makes Form_Load fail partway through.
    run(QStringLiteral("DROP TABLE Comments"));
    EXPECT_FALSE(editor->Form_Load());
    EXPECT_TRUE(editor->loadFailed());
    // The editor still counts as loaded after the failure, yet marking it changed leaves Save
    // disabled.
    EXPECT_TRUE(editor->isLoaded());
    editor->SetChanged(true);
    EXPECT_FALSE(editor->cmdUpdate->isEnabled());
    EXPECT_FALSE(responder.messages().isEmpty());
}

// Enter in a header box, from the main keys or the keypad (a keypad Enter
// comes as Key_Enter with the keypad modifier), moves the keys on to the
// next box and saves nothing; only the Save button saves.
TEST_F(DocumentEditorTest, EitherEnterInAHeaderBoxMovesOnAndSavesNothing)
{
    const struct
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = { { "Return", Qt::Key_Return, Qt::NoModifier },
                  { "keypad Enter", Qt::Key_Enter, Qt::KeypadModifier } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto editor = open();
        // The window is shown and made active so that real focus and key events reach the box.
        editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
        // txtFields[1] is the document number's box.
        QLineEdit *box = editor->txtFields.value(1);
        ASSERT_NE(box, nullptr);
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("00001249"));
        // The typing itself must have marked the document changed, or the later checks would prove
        // nothing.
        ASSERT_TRUE(editor->cmdUpdate->isEnabled()) << "the typing changed nothing";
        QTest::keyClick(box, c.key, c.modifiers);
        EXPECT_EQ(box->text(), QStringLiteral("00001249"));
        // Enter must move focus to another widget, with the typed text kept, the window open, no
        // invoice row written and no message shown.
        EXPECT_NE(editor->focusWidget(), box) << "Enter left the keys in the box";
        EXPECT_NE(editor->focusWidget(), nullptr);
        EXPECT_TRUE(editor->isVisible()) << "Enter closed the invoice";
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Invoice")).toInteger(), 0) << "Enter saved the invoice";
        EXPECT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
        EXPECT_TRUE(editor->cmdUpdate->isEnabled());
        // No button may be the default, because a default button would take the Enter key.
        for (const QPushButton *button : editor->findChildren<QPushButton *>()) {
            EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
        }
        // The document is marked unchanged so that closing it at teardown raises no question.
        editor->SetChanged(false);
        editor->hide();
    }
}

}  // namespace
