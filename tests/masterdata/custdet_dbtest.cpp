/*
 * Tests the CustDet dialog against a test database. Each test sets pbRegim, pbInvKey and pbNew,
 * calls load(), types into boxes, calls the click handlers and reads the rows back with SQL. A
 * ScriptedResponder stands in for the user, answering message boxes and modal dialogs such as the
 * calendar, the designer and the editor itself. Pickers, editors and preview openers are global
 * registrations, so the tests install them and TearDown or the test itself removes them.
 */
#include "masterdata/party/custdet.h"
#include "templates/designer/frmnewproperties.h"

#include "controls/calendar.h"
#include "controls/statusline.h"
#include "core/editors/recordeditors.h"
#include "core/editors/recordpickers.h"
#include "core/settings/globals.h"
#include "masterdata/party/partyeditorsinstaller.h"
#include "platform/text/centurywindow.h"
#include "platform/ui/clock.h"
#include "preview/window/previewopener.h"
#include "support/scriptedresponder.h"
#include "../core/coretestdatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QApplication>
#include <gtest/gtest.h>

namespace tiz::masterdata {
namespace {

class CustDetTest : public test::CoreDatabaseTest
{
protected:
    // Unplanned messages are answered OK by default. The seeded rows are customer 1, "Harbor", at
    // the top level with credit limit 500, and customer 2, "East", a child at sublevel 1 whose
    // FullName is "Harbor:East", with job status 3, which the editor shows as "Awarded".
    void SetUp() override
    {
        CoreDatabaseTest::SetUp();
        responder.setDefaultMessageAnswer(ui::vbOK);
        run("INSERT INTO Customer (CustomerKey, CustomNomer, FullName, Parent, Sublevel, CreditLimit, Hold) "
            "VALUES (1, 'Harbor', 'Harbor', 0, 0, 500, 0)");
        run("INSERT INTO Customer (CustomerKey, CustomNomer, FullName, Parent, Sublevel, JobStatus) "
            "VALUES (2, 'East', 'Harbor:East', 1, 1, 3)");
    }
    void TearDown() override
    {
        // Empty registrations remove what a test installed, so no later test sees its picker or
        // preview opener.
        core::RecordPickers::install("CustomerListN", {});
        preview::setTemplatePreviewOpener({});
    }

    // Types into a box as the user does.
    static void type(QLineEdit *box, const QString &text)
    {
        // setText alone does not emit textEdited. Emitting it makes the editor treat the change as
        // a user edit, which is what enables OK.
        box->setText(text);
        Q_EMIT box->textEdited(text);
    }

    test::ScriptedResponder responder;
};

// A new vendor starts with OK disabled and the job frame hidden. OK is enabled by typing. Copy
// address fills the shipping city from the billing city. The save writes a top-level Vendor row
// and reports its new key and name back through pbInvKey and pbInvNomer.
TEST_F(CustDetTest, NewVendorIsSavedFromTheBoxes)
{
    CustDet editor(db());
    editor.pbRegim = "Vendor";
    ASSERT_TRUE(editor.load());
    EXPECT_EQ(editor.windowTitle(), "Vendor");
    EXPECT_EQ(editor.lblName->text(), "Vendor Name");
    EXPECT_EQ(editor.lblParent->text(), "Parent Vendor");
    EXPECT_EQ(editor.StatusLine1->Stext(), "Nem client");
    EXPECT_FALSE(editor.cmdOK->isEnabled());
    EXPECT_TRUE(editor.frmJob->isHidden());

    // The apostrophe checks that a quote in the name is stored unchanged.
    type(editor.nameBox(), "Bolt's Supply");
    type(editor.box("txtBillingCity"), "Riga");
    type(editor.box("txtCreditLimit"), "1250.5");
    EXPECT_TRUE(editor.cmdOK->isEnabled());
    editor.cmdCopyAddress_Click();
    EXPECT_EQ(editor.box("txtShippCity")->text(), "Riga");
    editor.cmdOK_Click();

    ASSERT_TRUE(editor.pbNeedSave);
    EXPECT_GT(editor.pbInvKey, 0);
    EXPECT_EQ(editor.pbInvNomer, "Bolt's Supply");
    db::Statement row = db().prepare("SELECT VendorNomer, FullName, BillingCity, ShippCity, CreditLimit, Sublevel, "
                                     "Parent FROM Vendor WHERE VendorKey = ?");
    ASSERT_TRUE(row.exec({editor.pbInvKey}));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toText(), "Bolt's Supply");
    EXPECT_EQ(row.value(1).toText(), "Bolt's Supply");
    EXPECT_EQ(row.value(2).toText(), "Riga");
    EXPECT_EQ(row.value(3).toText(), "Riga");
    EXPECT_DOUBLE_EQ(row.value(4).toDouble(), 1250.5);
    EXPECT_EQ(row.value(5).toInteger(), 0);
    EXPECT_EQ(row.value(6).toInteger(), 0);
}

// Editing job 2 shows its parent's name and its status. With no picker registered, the parent
// button only shows a message. With a picker that returns key 3, the request carries the regim and
// the current parent key 1. Saving moves the row under "Dock" and rebuilds its full name as
// "Dock:East".
TEST_F(CustDetTest, AJobShowsItsParentAndStatusAndTakesAPickedParent)
{
    run("INSERT INTO Customer (CustomerKey, CustomNomer, FullName, Parent, Sublevel) VALUES (3, 'Dock', 'Dock', 0, 0)");
    CustDet editor(db());
    editor.pbInvKey = 2;
    editor.pbNew = false;
    ASSERT_TRUE(editor.load());
    EXPECT_TRUE(editor.chkJob->isChecked());
    EXPECT_FALSE(editor.frmJob->isHidden());
    EXPECT_EQ(editor.lblName->text(), "Job Name");
    EXPECT_EQ(editor.txtParent->text(), "Harbor");
    EXPECT_EQ(editor.cboJobStatus->currentText(), "Awarded");
    EXPECT_EQ(editor.StatusLine1->Stext(), "Edit client information");

    // Without the picker the user is told so.
    editor.cmdParent_Click();
    EXPECT_EQ(responder.lastPrompt(), "The customer picker is not available yet.");

    core::PickerRequest asked;
    core::RecordPickers::install("CustomerListN", [&asked](const core::PickerRequest &request) {
        asked = request;
        return core::PickerResult(3);
    });
    editor.cmdParent_Click();
    EXPECT_EQ(asked.regim, "Customer");
    EXPECT_EQ(asked.parent, 1);
    EXPECT_EQ(editor.txtParent->text(), "Dock");
    editor.cmdOK_Click();
    ASSERT_TRUE(editor.pbNeedSave);
    EXPECT_EQ(editor.pbInvNomer, "Dock:East");
    EXPECT_EQ(scalar("SELECT Parent FROM Customer WHERE CustomerKey = 2").toInteger(), 3);
}

TEST_F(CustDetTest, TypedNumbersAndDatesAreCheckedBeforeTheRowIsWritten)
{
    struct Case
    {
        const char *box;
        const char *text;
        const char *prompt;  // empty: saved
    };
    const Case cases[] = {
        {"txtCreditLimit", "lots", "\"lots\" is not a number. Please enter a number in Credit Limit."},
        {"txtDiscount", "5%", "\"5%\" is not a number. Please enter a number in Discount."},
        {"txtJobEndDate", "31/31/2024", "\"31/31/2024\" is not a date."},
        {"txtJobStartDate", "2024-03-15", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box);
        CustDet editor(db());
        editor.pbInvKey = 2;
        editor.pbNew = false;
        ASSERT_TRUE(editor.load());
        type(editor.box(c.box), c.text);
        // The count is taken before the click, so each case sees only the prompts its own save
        // raised.
        const int asked = responder.messages().size();
        editor.cmdOK_Click();
        // An empty prompt marks the case that must save. The valid ISO date is stored with no
        // message, while each refused case shows one message whose text starts with the given
        // prompt.
        if (QString(c.prompt).isEmpty()) {
            EXPECT_TRUE(editor.pbNeedSave);
            EXPECT_EQ(responder.messages().size(), asked);
            EXPECT_EQ(scalar("SELECT JobStartDate FROM Customer WHERE CustomerKey = 2").toDateTime().date(),
                      QDate(2024, 3, 15));
        } else {
            EXPECT_FALSE(editor.pbNeedSave);
            ASSERT_EQ(responder.messages().size(), asked + 1);
            EXPECT_TRUE(responder.lastPrompt().startsWith(c.prompt)) << responder.lastPrompt().toStdString();
            EXPECT_DOUBLE_EQ(scalar("SELECT CreditLimit FROM Customer WHERE CustomerKey = 1").toDouble(), 500.0);
        }
    }
}

// With unsaved changes, closing asks first. No keeps the dialog open with result 0. Yes closes
// without saving, so the stored name stays "Harbor".
TEST_F(CustDetTest, ClosingWithUnsavedChangesAsksFirst)
{
    CustDet editor(db());
    editor.pbInvKey = 1;
    editor.pbNew = false;
    ASSERT_TRUE(editor.load());
    type(editor.nameBox(), "Changed");
    responder.answerMessage(ui::vbNo);
    editor.reject();
    EXPECT_EQ(responder.lastPrompt(), "Are you sure you want to close the form without save?");
    EXPECT_EQ(editor.result(), 0);
    EXPECT_FALSE(editor.pbNeedSave);
    responder.answerMessage(ui::vbYes);
    editor.reject();
    EXPECT_FALSE(editor.pbNeedSave);
    EXPECT_EQ(scalar("SELECT FullName FROM Customer WHERE CustomerKey = 1").toText(), "Harbor");
}

TEST_F(CustDetTest, ACalendarClosedWithoutAChoiceFillsAnEmptyBoxWithToday)
{
    CustDet editor(db());
    editor.pbInvKey = 2;
    editor.pbNew = false;
    ASSERT_TRUE(editor.load());
    // A calendar closed without a choice fills the empty end-date box with today and counts as an
    // edit, which enables OK.
    responder.answerModal([](QDialog &) { return int(QDialog::Rejected); });
    editor.cmdCalendar_Click("txtJobEndDate");
    // The box text is shown in the current locale's format, so it is read back with that locale.
    const QDate shown = CenturyWindow::readDate(editor.box("txtJobEndDate")->text(), QLocale());
    EXPECT_EQ(shown, ui::clock().now().date());
    EXPECT_TRUE(editor.cmdOK->isEnabled());

    // Accepting with a chosen date requires both setTekDate and flag. Both dates are then saved
    // with the row.
    responder.answerModal([](QDialog &dialog) {
        auto &calendar = static_cast<Calendar &>(dialog);
        calendar.setTekDate(Value(QDate(2025, 7, 4)));
        calendar.flag = true;
        return int(QDialog::Accepted);
    });
    editor.cmdCalendar_Click("txtJobStartDate");
    editor.cmdOK_Click();
    ASSERT_TRUE(editor.pbNeedSave);
    EXPECT_EQ(scalar("SELECT JobStartDate FROM Customer WHERE CustomerKey = 2").toDateTime().date(),
              QDate(2025, 7, 4));
    EXPECT_EQ(scalar("SELECT JobEndDate FROM Customer WHERE CustomerKey = 2").toDateTime().date(),
              ui::clock().now().date());
}

TEST_F(CustDetTest, InstalledForNewAndEdit)
{
    // Once installed, the editors are opened by name through RecordEditors. The modal handler
    // renames Harbor and saves it, and the test expects child 2's full name to follow as
    // "Harbour:East". Passing {} at the end removes the registration.
    installPartyEditors([this] { return &db(); });
    ASSERT_TRUE(core::RecordEditors::isInstalled("CustDet"));
    ASSERT_TRUE(core::RecordEditors::isInstalled("CustomData"));
    responder.answerModal([](QDialog &dialog) {
        auto &editor = static_cast<CustDet &>(dialog);
        EXPECT_EQ(editor.nameBox()->text(), "Harbor");
        editor.nameBox()->setText("Harbour");
        Q_EMIT editor.nameBox()->textEdited("Harbour");
        editor.cmdOK_Click();
        return editor.result();
    });
    core::EditorRequest request;
    request.editor = "CustDet";
    request.regim = "Customer";
    request.key = 1;
    request.isNew = false;
    EXPECT_TRUE(core::RecordEditors::open(request).needSave);
    EXPECT_EQ(scalar("SELECT FullName FROM Customer WHERE CustomerKey = 2").toText(), "Harbour:East");
    installPartyEditors({});
}

TEST_F(CustDetTest, PrintOpensTheLabelPreviewOfTheStoredParty)
{
    run("INSERT INTO Vendor (VendorKey, VendorNomer, FullName) VALUES (5, 'Yard', 'Yard')");
    run("INSERT INTO Template (PKey, FormName, TemplateName, Inactive) VALUES "
        "(7, 'Customer', 'Envelope', 0), (8, 'Vendor', 'Parcel', 0)");
    QList<preview::PrintRequest> requests;
    preview::setTemplatePreviewOpener([&requests](const preview::PrintRequest &request, preview::PreviewShow show,
                                                  QWidget *) {
        EXPECT_EQ(show, preview::PreviewShow::Modal);
        requests << request;
    });
    struct Case
    {
        const char *regim;
        int key;
        const char *kind;
        const char *name;
        int templateKey;
    };
    const Case cases[] = {
        {"Customer", 1, "CustomerLabel", "Harbor", 7},
        {"Vendor", 5, "VendorLabel", "Yard", 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.regim);
        requests.clear();
        CustDet editor(db());
        editor.pbRegim = c.regim;
        editor.pbInvKey = c.key;
        editor.pbNew = false;
        ASSERT_TRUE(editor.load());
        // Both parties have three template entries. Index 2 must give the party's own template key
        // (7 or 8), while index 1 is the entry the checks below treat as no template chosen.
        ASSERT_EQ(editor.cboTemplate->count(), 3);
        editor.cboTemplate->setCurrentIndex(2);
        editor.cmdPrint_Click();
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].kind, c.kind);
        ASSERT_EQ(requests[0].records.size(), 1);
        EXPECT_EQ(requests[0].records[0].key, c.key);
        EXPECT_EQ(requests[0].records[0].name, c.name);
        EXPECT_EQ(requests[0].templateKey, c.templateKey);
        // Print opens a modal preview of the stored row for the party's label kind and does not
        // send it to the printer.
        EXPECT_FALSE(requests[0].print);

        // Without a chosen template nothing happens; with one the designer
        // opens on it for the party's label kind.
        const auto asked = responder.messages().size();
        const int opened = responder.modalCount();
        editor.cboTemplate->setCurrentIndex(1);
        editor.cmdLabelTemplate_Click();
        EXPECT_EQ(responder.messages().size(), asked);
        EXPECT_EQ(responder.modalCount(), opened);
        editor.cboTemplate->setCurrentIndex(2);
        responder.answerModal([&c](QDialog &dialog) {
            auto *designer = qobject_cast<tiz::templates::frmNewProperties *>(&dialog);
            EXPECT_NE(designer, nullptr);
            if (designer) {
                EXPECT_EQ(designer->pbKey, c.templateKey);
                EXPECT_EQ(designer->pbRegim, QLatin1String(c.kind));
                EXPECT_EQ(designer->mbCurrent_Form, QLatin1String(c.kind));
                EXPECT_TRUE(designer->iFile.isEmpty());
            }
            return int(QDialog::Rejected);
        });
        editor.cmdLabelTemplate_Click();
        EXPECT_EQ(responder.modalCount(), opened + 1);

        // An empty name prints nothing.
        editor.nameBox()->clear();
        editor.cmdPrint_Click();
        EXPECT_EQ(requests.size(), 1);
    }

    // A new row has nothing stored to print yet.
    requests.clear();
    // A party that has not been saved has no stored row, so printing only shows a message.
    CustDet fresh(db());
    fresh.pbRegim = "Customer";
    ASSERT_TRUE(fresh.load());
    type(fresh.nameBox(), "Quay");
    fresh.cmdPrint_Click();
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_EQ(responder.lastPrompt(), "Save the customer before printing its label.");
}

// Tab and Shift+Tab leave the comments box as they leave every box and
// change nothing; Ctrl+Tab types a tab.
TEST_F(CustDetTest, TabLeavesTheCommentsBoxAndCtrlTabTypesATab)
{
    // The dialog is shown, made active and exposed so that focus and key clicks go through the
    // real focus chain. OK staying disabled shows that Tab and Shift+Tab registered no edit.
    // Ctrl+Tab at the end of the text must append a tab and keep the focus in the box.
    CustDet editor(db());
    editor.pbRegim = "Customer";
    editor.pbNew = false;
    editor.pbInvKey = 1;
    ASSERT_TRUE(editor.load());
    editor.show();
    QApplication::setActiveWindow(&editor);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    const QString before = editor.txtComments->toPlainText();
    for (Qt::Key key : { Qt::Key_Tab, Qt::Key_Backtab }) {
        editor.txtComments->setFocus();
        ASSERT_TRUE(editor.txtComments->hasFocus());
        QTest::keyClick(editor.txtComments, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_FALSE(editor.txtComments->hasFocus()) << int(key);
        EXPECT_EQ(editor.txtComments->toPlainText(), before);
        EXPECT_FALSE(editor.cmdOK->isEnabled());
    }
    editor.txtComments->setFocus();
    editor.txtComments->moveCursor(QTextCursor::End);
    QTest::keyClick(editor.txtComments, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(editor.txtComments->hasFocus());
    EXPECT_EQ(editor.txtComments->toPlainText(), before + QStringLiteral("\t"));
}

}  // namespace
}  // namespace tiz::masterdata
