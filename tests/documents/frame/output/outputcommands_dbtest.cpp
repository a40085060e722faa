// The output commands of the sales and work-order editors: e-mail and HTML
// files through the page renderer, Print and Preview through the print list,
// the change flag after the options, and the payments applied.
#include "documents/frame/output/outputcommands.h"

#include "core/connection/companysettings.h"
#include "core/connection/database.h"
#include "core/editors/recordeditors.h"
#include "core/editors/recordpickers.h"
#include "core/printsettings/printkeys.h"
#include "documents/frame/editorfixture.h"
#include "documents/frame/output/outputslots.h"
#include "documents/stockmove/stockmoveinstaller.h"
#include "mail/smtpmail.h"
#include "preview/options/printoptionsdialog.h"
#include "preview/window/previewopener.h"
#include "templates/options/frmscreenoptions.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <functional>
#include <optional>

using tiz::Value;
using tiz::documents::DocumentEditor;
using tiz::documents::OutputSlots;

namespace {

// Tests the sales and work-order editors' output commands against a real database through the
// editor fixture. Each test stores a document row under key 45, often with templates, opens an
// editor of a kind on it, and drives a command through its slot, button or menu entry. Hooks
// replace the outward side: the page renderer, the template preview opener (which records requests
// into previews), the fixed-layout opener and the payment editor. The scripted responder answers
// the modal dialogs, file dialogs and messages. SetUp installs the hooks shared by all tests, and
// TearDown clears them and the mail globals so later tests start without them.
class OutputCommandsTest : public tiz::test::EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // A fatal failure in the base setup leaves no usable database, so the inserts below are
        // skipped.
        if (HasFatalFailure())
            return;
        // The work order's output is tried beside the sales kinds'.
        tiz::documents::registerStockMoveKinds();
        // Customer 10 carries the e-mail address the mail test expects; documents stored with
        // customer 0 have no customer row.
        run(QStringLiteral("INSERT INTO Customer (CustomerKey, CustomNomer, FullName, CompanyName, Email)"
                           " VALUES (10, 'C10', 'Anna', 'Anna Ltd', 'anna@example.org')"));
        // The preview opener only records the request, so tests inspect previews instead of a
        // window.
        tiz::preview::setTemplatePreviewOpener(
            [this](const tiz::preview::PrintRequest &request, tiz::preview::PreviewShow, QWidget *) {
                previews << request;
            });
    }
    void TearDown() override
    {
        // Module-level hooks and globals outlive the fixture, so each one installed here or in a
        // test is reset before the base teardown.
        tiz::preview::setTemplatePreviewOpener({});
        OutputSlots::setDocumentPageRenderer({});
        OutputSlots::setFixedLayoutPreviewOpener({});
        tiz::core::RecordEditors::install(QStringLiteral("PaymentInv"), {});
        Module1::CloseConnection();
        Module1::gSmtpServer.clear();
        EditorFixture::TearDown();
    }

    // A stored document of `table` with key 45 and a template of its kind.
    std::int64_t addDocument(const QString &table, int txnType, const QString &number, int customer)
    {
        // Only the Invoice table is given a TxnType column; for example ("Invoice", 2) appends ",
        // TxnType" and ", 2", so the values end in "1, 2", while "Estimate" gets neither.
        const QString type = table == QLatin1String("Invoice") ? QStringLiteral(", TxnType") : QString();
        const QString typeValue = table == QLatin1String("Invoice") ? QStringLiteral(", %1").arg(txnType) : QString();
        // The key is always 45, so a second call on the same table needs the earlier row deleted
        // first, as the e-mail loop does.
        run(QStringLiteral("INSERT INTO %1 (InvKey, InvNomer, Customer, Status, Total, BalanceDue, Warehouse%2)"
                           " VALUES (45, ?, ?, 0, 100, 100, 1%3)")
                .arg(table, type, typeValue),
            { Value(number), customer });
        return 45;
    }
    int addTemplate(const QString &kind)
    {
        run(QStringLiteral("INSERT INTO Template (TemplateName, FormName, TemplateScreen, Inactive) VALUES (?, ?, '', 0)"),
            { Value(QStringLiteral("T ") + kind), Value(kind) });
        // The new template's key is read back as the largest PKey, which is the row just inserted.
        return int(scalar(QStringLiteral("SELECT MAX(PKey) FROM Template")).toInteger());
    }
    // The page renderer answers `page` and records what it was asked.
    void renderAs(const QString &page)
    {
        // The renderer logs "templateKey kind key", for example "7 Invoice 45", ignores the error
        // pointer and always answers the same page.
        OutputSlots::setDocumentPageRenderer([this, page](int templateKey, const QString &kind, std::int32_t key,
                                                          QString *) -> std::optional<QString> {
            rendered << QStringLiteral("%1 %2 %3").arg(templateKey).arg(kind).arg(key);
            return page;
        });
    }
    static QAction *menuEntry(DocumentEditor &editor, const QString &text)
    {
        // Only the first menu bar and its top-level menus are searched; texts are trimmed, so
        // "&Page Options" also finds " &Page Options", and mnemonics must be given as shown.
        for (QAction *menu : editor.findChildren<QMenuBar *>().value(0)->actions())
            if (menu->menu())
                for (QAction *entry : menu->menu()->actions())
                    if (entry->text().trimmed() == text)
                        return entry;
        // Callers trigger the result directly, so a missing entry fails the test rather than being
        // skipped.
        return nullptr;
    }
    struct Mail
    {
        // The fields copied from the mail form when it is shown.
        QString to, subject, body, attachment;
    };
    void answerMail(Mail &shown)
    {
        // The next modal dialog is read as the mail form and rejected, so the test sees what would
        // be sent and nothing is sent.
        responder.answerModal([&shown](QDialog &dialog) {
            auto &window = dynamic_cast<SMTPmail &>(dialog);
            shown = { window.Tobox->text(), window.Subjekt->text(), window.Mailtxt->toPlainText(), window.pbAttach };
            return int(QDialog::Rejected);
        });
    }
    void allowMail()
    {
        // A company row, a second connection for the module code and an SMTP server are set up
        // before the mail command is tried.
        run(QStringLiteral("INSERT INTO Company (CompanyName) VALUES ('Shop')"));
        Module1::gConnection = database.openAnother();
        ASSERT_TRUE(Module1::gConnection);
        Module1::gSmtpServer = QStringLiteral("127.0.0.1");
        // The ampersand and angle brackets check that the mail body carries the company name as it
        // stands.
        Module1::gCompanyName = QStringLiteral("Baker & Sons <East>");
    }

    // Every template preview request made during the test, in order.
    QList<tiz::preview::PrintRequest> previews;
    // Every page render request, as "templateKey kind key".
    QStringList rendered;
};

// The page goes to "<kind>.htm" (replaced each time) and to the customer;
// without a customer the address stays empty and the form still opens.
TEST_F(OutputCommandsTest, EmailWritesThePageAndAddressesTheCustomer)
{
    allowMail();
    const struct
    {
        const char *kind;
        int txnType;
        int customer;
        const char *to;
    } cases[] = {
        { "Invoice", 0, 10, "anna@example.org" },
        { "Invoice", 0, 0, "" },
        { "SaleReceipt", 1, 10, "anna@example.org" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        // The loop reuses key 45, so the previous case's row is removed first.
        run(QStringLiteral("DELETE FROM Invoice"));
        addDocument(QStringLiteral("Invoice"), c.txnType, QStringLiteral("0000123"), c.customer);
        auto editor = open(QLatin1String(c.kind), 45);
        // Two pages in turn show that the file is rewritten each time: after the second, it holds
        // only "<html>second</html>".
        for (const char *page : { "<html>first</html>", "<html>second</html>" }) {
            renderAs(QLatin1String(page));
            Mail shown;
            answerMail(shown);
            editor->output()->cmdEmail_Click();
            EXPECT_EQ(shown.to, QLatin1String(c.to));
            EXPECT_EQ(shown.subject, QLatin1String(c.kind) + QStringLiteral(" # 0000123"));
            // The body is the subject followed by " from " and the company name.
            EXPECT_EQ(shown.body, QLatin1String(c.kind) + QStringLiteral(" # 0000123 from Baker & Sons <East>"));
            const QString file = folder.filePath(QLatin1String(c.kind) + QStringLiteral(".htm"));
            EXPECT_EQ(shown.attachment, file);
            // The written file holds the page followed by CRLF.
            EXPECT_EQ(folder.readFile(QLatin1String(c.kind) + QStringLiteral(".htm")),
                      QByteArray(page) + QByteArray("\r\n"));
        }
        // The render is expected to use the template key the editor's header holds, with the kind
        // and key 45.
        const int templateKey = int(editor->header(QStringLiteral("TemplateKey")).toInteger());
        EXPECT_EQ(rendered.last(), QStringLiteral("%1 %2 45").arg(templateKey).arg(QLatin1String(c.kind)));
    }
    // No message box appears in any of the three cases.
    EXPECT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
}

// A work order's mailer has no page: it says so and opens nothing. Without
// the page renderer, or when it fails, the sales e-mail says why.
TEST_F(OutputCommandsTest, EmailWithoutAPage)
{
    // TxnType 2 is the row opened as a work order here and in later tests.
    addDocument(QStringLiteral("Invoice"), 2, QStringLiteral("W1"), 10);
    auto order = open(QStringLiteral("WorkOrder"), 45);
    order->output()->cmdEmail_Click();
    EXPECT_EQ(responder.lastPrompt(), QStringLiteral("There is no e-mail page for a Work Order."));
    // The same row reopens as an invoice once its TxnType is 0.
    run(QStringLiteral("UPDATE Invoice SET TxnType = 0"));
    auto invoice = open(QStringLiteral("Invoice"), 45);
    invoice->output()->cmdEmail_Click();
    // No page renderer is installed at this point, which the editor reports.
    EXPECT_EQ(responder.lastPrompt(), QStringLiteral("The document page is not available yet."));
    // A failing renderer fills the error text, and the command shows that text.
    OutputSlots::setDocumentPageRenderer([](int, const QString &, std::int32_t, QString *error) -> std::optional<QString> {
        *error = QStringLiteral("no such template");
        return std::nullopt;
    });
    invoice->output()->cmdEmail_Click();
    EXPECT_EQ(responder.lastPrompt(), QStringLiteral("no such template"));
    // A page of a single space gives no message, no mail form and no file.
    renderAs(QStringLiteral(" "));
    const int asked = responder.messages().size();
    invoice->output()->cmdEmail_Click();
    EXPECT_EQ(responder.messages().size(), asked);
    EXPECT_EQ(responder.modalCount(), 0);
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("Invoice.htm"))));
}

// "Save As Html" proposes the kind and the number and writes where the user
// chose; Cancel writes nothing.
TEST_F(OutputCommandsTest, SaveAsHtmlProposesKindAndNumber)
{
    addDocument(QStringLiteral("Estimate"), 0, QStringLiteral("0000045"), 10);
    auto editor = open(QStringLiteral("Estimate"), 45);
    renderAs(QStringLiteral("<html>estimate</html>"));
    // The answer has no extension; the page is expected in "chosen.htm".
    responder.answerFile(folder.filePath(QStringLiteral("chosen")));
    menuEntry(*editor, QStringLiteral("Save As Html"))->trigger();
    ASSERT_EQ(responder.files().size(), 1);
    EXPECT_TRUE(responder.files()[0].initialPath.endsWith(QStringLiteral("/Estimate0000045")))
        << responder.files()[0].initialPath.toStdString();
    EXPECT_EQ(responder.files()[0].title, QStringLiteral("Save document as html file"));
    EXPECT_EQ(folder.readFile(QStringLiteral("chosen.htm")), QByteArray("<html>estimate</html>\r\n"));
    // An empty answer stands for Cancel.
    responder.answerFile(QString());
    menuEntry(*editor, QStringLiteral("Save As Html"))->trigger();
    EXPECT_EQ(responder.files().size(), 2);
    // Two renders for two triggers: the page is rendered on the cancelled attempt too.
    EXPECT_EQ(rendered.size(), 2);
}

// Saving over a page saved before: the command asks nothing itself, so the
// save dialog asks once, about the file with the extension it is written
// with (the name typed without it).
TEST_F(OutputCommandsTest, SaveAsHtmlOverAFileIsAskedOnceByTheSaveDialog)
{
    addDocument(QStringLiteral("Estimate"), 0, QStringLiteral("0000045"), 10);
    auto editor = open(QStringLiteral("Estimate"), 45);
    renderAs(QStringLiteral("<html>estimate</html>"));
    // An older page already sits where the save is aimed.
    folder.writeFile(QStringLiteral("chosen.htm"), "the old page");
    responder.answerFile(folder.filePath(QStringLiteral("chosen")));
    menuEntry(*editor, QStringLiteral("Save As Html"))->trigger();
    // The only question is the save dialog's replace question about the ".htm" name; the command
    // adds no question of its own.
    EXPECT_EQ(responder.questions(),
              QStringList{tiz::test::ScriptedResponder::saveDialogReplaceQuestion(folder.filePath(QStringLiteral("chosen.htm")))});
    EXPECT_TRUE(responder.messages().isEmpty());
    EXPECT_EQ(folder.readFile(QStringLiteral("chosen.htm")), QByteArray("<html>estimate</html>\r\n"));
}

// Print asks for a template unless one (or the separator: the document's
// own) is chosen; it fills the print list even on an editor never shown.
// The work order prints whatever is chosen, the order's own template when
// nothing is.
TEST_F(OutputCommandsTest, PrintTakesTheChosenTemplate)
{
    addDocument(QStringLiteral("Invoice"), 0, QStringLiteral("0000123"), 0);
    const int chosen = addTemplate(QStringLiteral("Invoice"));
    auto editor = open(QStringLiteral("Invoice"), 45);
    const struct
    {
        int index;
        bool asks;
    } cases[] = { { -1, true }, { 0, true }, { 1, false }, { 2, false } };
    // A stale name shows that a printed invoice replaces the print list names with its own number.
    Module1::gPrintNames = { QStringLiteral("stale") };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        previews.clear();
        const int asked = responder.messages().size();
        editor->cmbTemplate->setCurrentIndex(c.index);
        editor->output()->cmdPrint_Click();
        if (c.asks) {
            ASSERT_EQ(responder.messages().size(), asked + 1);
            EXPECT_EQ(responder.messages().last().prompt, QStringLiteral("Select Template"));
            EXPECT_EQ(responder.messages().last().title, QStringLiteral("Print"));
            EXPECT_TRUE(previews.isEmpty());
            continue;
        }
        ASSERT_EQ(previews.size(), 1);
        // Key 0 stands for the document's own template, chosen through the separator.
        EXPECT_EQ(previews[0].templateKey, c.index == 1 ? 0 : chosen);
        EXPECT_EQ(previews[0].kind, QStringLiteral("Invoice"));
        EXPECT_EQ(Module1::gPrintKeys, QList<std::int32_t> { 45 });
        EXPECT_EQ(Module1::gPrintNames, QStringList { QStringLiteral("0000123") });
    }
    run(QStringLiteral("UPDATE Invoice SET TxnType = 2"));
    auto order = open(QStringLiteral("WorkOrder"), 45);
    // The work order leaves the print list names as they were.
    Module1::gPrintNames = { QStringLiteral("kept") };
    previews.clear();
    order->cmbTemplate->setCurrentIndex(-1);
    // The button is clicked here, while the sales cases above call the slot directly.
    order->cmdPrint->click();
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(previews[0].templateKey, 0);
    EXPECT_EQ(previews[0].kind, QStringLiteral("WorkOrder"));
    EXPECT_EQ(Module1::gPrintNames, QStringList { QStringLiteral("kept") });
}

// Preview needs a customer; an invoice goes to the fixed layout, an
// estimate and a work order to the template preview.
TEST_F(OutputCommandsTest, PreviewByKindAndCustomer)
{
    addDocument(QStringLiteral("Invoice"), 0, QStringLiteral("0000123"), 0);
    auto editor = open(QStringLiteral("Invoice"), 45);
    QAction *preview = menuEntry(*editor, QStringLiteral("Pre&view"));
    // Without a customer, Preview does nothing: no message and no request.
    preview->trigger();
    EXPECT_TRUE(responder.messages().isEmpty());
    EXPECT_TRUE(previews.isEmpty());
    run(QStringLiteral("UPDATE Invoice SET Customer = 10"));
    // The editor is reopened so it loads the customer set just now.
    editor = open(QStringLiteral("Invoice"), 45);
    menuEntry(*editor, QStringLiteral("Pre&view"))->trigger();
    // No fixed-layout opener is installed yet, which the editor reports.
    EXPECT_EQ(responder.lastPrompt(), QStringLiteral("The fixed-layout preview is not available yet."));
    QStringList fixed;
    OutputSlots::setFixedLayoutPreviewOpener([&fixed](QWidget *, const QString &kind, QList<std::int32_t> keys) {
        fixed << QStringLiteral("%1 %2").arg(kind).arg(keys.value(0));
    });
    // Clearing the print keys shows that Preview fills them with 45.
    Module1::gPrintKeys.clear();
    // Unsaved changes disable the button, not the menu entry.
    editor->SetChanged(true);
    EXPECT_FALSE(editor->cmdPrint->isEnabled());
    EXPECT_FALSE(editor->cmdEmail->isEnabled());
    menuEntry(*editor, QStringLiteral("Pre&view"))->trigger();
    EXPECT_EQ(fixed, QStringList { QStringLiteral("Invoice 45") });
    EXPECT_EQ(Module1::gPrintKeys, QList<std::int32_t> { 45 });
    EXPECT_TRUE(previews.isEmpty());

    run(QStringLiteral("UPDATE Invoice SET TxnType = 2"));
    auto order = open(QStringLiteral("WorkOrder"), 45);
    // The work order goes to the template preview with key 0, and the fixed-layout opener is not
    // called again.
    order->cmdPreview->click();
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(previews[0].kind, QStringLiteral("WorkOrder"));
    EXPECT_EQ(previews[0].templateKey, 0);
    EXPECT_EQ(fixed.size(), 1);
}

// "Op&tions" cancelled leaves the document unchanged; after OK the sales
// document counts as changed, the work order not. " &Page Options" marks
// both and disables Print.
TEST_F(OutputCommandsTest, ChangeFlagAfterOptionsAndPageOptions)
{
    addDocument(QStringLiteral("Invoice"), 0, QStringLiteral("0000123"), 10);
    const struct
    {
        const char *kind;
        int txnType;
        bool optionsMark;
    } cases[] = { { "Invoice", 0, true }, { "WorkOrder", 2, false } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        // One stored row serves both kinds; only its TxnType changes between cases.
        run(QStringLiteral("UPDATE Invoice SET TxnType = ?"), { c.txnType });
        const int chosen = addTemplate(QLatin1String(c.kind));
        run(QStringLiteral("UPDATE Invoice SET TemplateKey = ?"), { chosen });
        auto editor = open(QLatin1String(c.kind), 45);
        // A freshly opened document must start unchanged, or the checks below would mean nothing.
        ASSERT_FALSE(editor->cmdUpdate->isEnabled());
        editor->cmbTemplate->setCurrentIndex(editor->cmbTemplate->findData(chosen));
        // Rejecting the options dialog must keep the document unchanged, Print enabled and the
        // template selection as it was.
        responder.answerModal([](QDialog &) { return int(QDialog::Rejected); });
        editor->cmdSettingPro->click();
        EXPECT_EQ(responder.modalCount() > 0, true);
        EXPECT_FALSE(editor->cmdUpdate->isEnabled());
        EXPECT_TRUE(editor->cmdPrint->isEnabled());
        EXPECT_EQ(editor->cmbTemplate->currentData().toInt(), chosen);
        responder.answerModal([](QDialog &dialog) {
            // OK is pressed through the dialog's own handler, and its result is returned as the
            // modal answer.
            dynamic_cast<tiz::templates::frmScreenOptions &>(dialog).okClicked();
            return dialog.result();
        });
        editor->cmdSettingPro->click();
        // After OK the invoice counts as changed and Print is disabled; the work order stays
        // unchanged with Print enabled.
        EXPECT_EQ(editor->cmdUpdate->isEnabled(), c.optionsMark);
        EXPECT_EQ(editor->cmdPrint->isEnabled(), !c.optionsMark);
        EXPECT_EQ(editor->cmbTemplate->currentData().toInt(), chosen);
        const int shown = responder.modalCount();
        responder.answerModal([](QDialog &options) {
            // The page options entry must show the print options dialog.
            EXPECT_NE(dynamic_cast<tiz::preview::PrintOptionsDialog *>(&options), nullptr);
            return int(QDialog::Rejected);
        });
        menuEntry(*editor, QStringLiteral("&Page Options"))->trigger();
        EXPECT_EQ(responder.modalCount(), shown + 1);
        // Even when cancelled, page options mark both kinds as changed and disable Print.
        EXPECT_TRUE(editor->cmdUpdate->isEnabled());
        EXPECT_FALSE(editor->cmdPrint->isEnabled());
    }
}

// A stored invoice closes without a question after "Op&tions" cancelled or
// the item picker closed without a choice; a picked item is a change.
TEST_F(OutputCommandsTest, ClosingAfterOnlyLookingAsksNothing)
{
    addDocument(QStringLiteral("Invoice"), 0, QStringLiteral("0000123"), 10);
    // A detail line gives the editor a row 0 for the item picker to act on.
    run(QStringLiteral("INSERT INTO InvoiceDetail (InvNomer, ProductCode, Description, Taxable, Quantity, UnitPrice,"
                       " Extention) VALUES ('0000123', 'A', 'a', 'N', 1, 100, 100)"));
    // Item B is the product the last case picks into that line.
    const std::int64_t item = insert(QStringLiteral("INSERT INTO Product (ProductCode, FullName, InvDescription,"
                                                    " SalesPrice, ProdType) VALUES ('B', 'B', 'b', 7, 2)"),
                                     {}, QStringLiteral("Product"), QStringLiteral("ProductKey"));
    std::optional<std::int32_t> pick;
    int pickerOpened = 0;
    // An empty pick gives an empty result; a pick of 0 gives a result holding 0, which counts as
    // no choice.
    tiz::core::RecordPickers::install(QStringLiteral("CustomerListN"), [&](const tiz::core::PickerRequest &) {
        ++pickerOpened;
        return pick ? tiz::core::PickerResult { *pick } : tiz::core::PickerResult {};
    });
    // The picker hook is removed when the test ends, whatever its outcome.
    const auto uninstall = qScopeGuard([] { tiz::core::RecordPickers::install(QStringLiteral("CustomerListN"), {}); });
    const int chosen = addTemplate(QStringLiteral("Invoice"));
    run(QStringLiteral("UPDATE Invoice SET TemplateKey = ?"), { chosen });
    const struct
    {
        const char *name;
        std::function<void(DocumentEditor &)> look;
        bool changed;
    } cases[] = {
        { "options cancelled",
          [&](DocumentEditor &e) {
              responder.answerModal([](QDialog &) { return int(QDialog::Rejected); });
              e.cmdSettingPro->click();
          },
          false },
        { "picker closed on a line",
          [&](DocumentEditor &e) {
              pick.reset();
              // Each picker case selects the existing line before the products button is pressed.
              e.rsD.setCurrentRow(0);
              e.cmdProducts->click();
          },
          false },
        { "picker closed without a choice, then options cancelled",
          [&](DocumentEditor &e) {
              pick = 0;
              e.rsD.setCurrentRow(0);
              e.cmdProducts->click();
              responder.answerModal([](QDialog &) { return int(QDialog::Rejected); });
              e.cmdSettingPro->click();
          },
          false },
        { "item picked",
          [&](DocumentEditor &e) {
              pick = std::int32_t(item);
              e.rsD.setCurrentRow(0);
              e.cmdProducts->click();
          },
          true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto editor = open(QStringLiteral("Invoice"), 45);
        editor->cmbTemplate->setCurrentIndex(editor->cmbTemplate->findData(chosen));
        ASSERT_FALSE(editor->cmdUpdate->isEnabled());
        const int opened = pickerOpened;
        c.look(*editor);
        // Messages are counted after the look, so only a close question is counted below.
        const int asked = responder.messages().size();
        EXPECT_EQ(editor->cmdUpdate->isEnabled(), c.changed);
        // A close question is answered No, so a changed editor stays open for the checks.
        responder.answerMessage(tiz::ui::vbNo);
        editor->cmdClose_Click();
        if (c.changed) {
            ASSERT_EQ(responder.messages().size(), asked + 1);
            EXPECT_EQ(responder.lastPrompt(), QStringLiteral("Are you sure you want to close the form without save?"));
            EXPECT_TRUE(editor->rs.isOpen());
            EXPECT_EQ(editor->rsD.valueAt(0, editor->rsD.fieldIndex(QStringLiteral("ProductCode"))).toText(),
                      QStringLiteral("B"));
        } else {
            EXPECT_EQ(responder.messages().size(), asked) << responder.lastPrompt().toStdString();
            EXPECT_FALSE(editor->rs.isOpen());
        }
        // The picker opens in every case but the cancelled options.
        EXPECT_EQ(pickerOpened > opened, QString::fromLatin1(c.name) != QLatin1String("options cancelled"));
    }
}

// A payment saved under "Paid &Amount" shows in the paid amount and the
// balance; the work order's viewer is always "Payment".
TEST_F(OutputCommandsTest, SavedPaymentUpdatesPaidAndBalance)
{
    addDocument(QStringLiteral("Invoice"), 0, QStringLiteral("0000123"), 10);
    run(QStringLiteral("INSERT INTO InvoiceDetail (InvNomer, ProductCode, Description, Taxable, Quantity, UnitPrice,"
                       " Extention) VALUES ('0000123', 'A', 'a', 'N', 1, 100, 100)"));
    QList<tiz::core::EditorRequest> requests;
    // The payment editor stands in for saving: it stores payment P1 of 40 against invoice 45 and
    // reports it saved.
    tiz::core::RecordEditors::install(QStringLiteral("PaymentInv"), [this, &requests](const tiz::core::EditorRequest &r) {
        requests << r;
        run(QStringLiteral("INSERT INTO Payment (PaymentNomer, Customer, PaidAmount, Status) VALUES ('P1', 10, 40, 0)"));
        run(QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, PaidAmount, Status)"
                           " VALUES ('P1', 'Invoice', 45, 40, 0)"));
        return tiz::core::EditorResult { true };
    });
    auto editor = open(QStringLiteral("Invoice"), 45);
    // Nothing is paid before the payment is saved.
    EXPECT_EQ(editor->txtPaid->text(), QStringLiteral("0.00"));
    menuEntry(*editor, QStringLiteral("Pa&yment under the Invoice"))->trigger();
    ASSERT_EQ(requests.size(), 1);
    // The request names the document by key, number and customer.
    EXPECT_EQ(requests[0].regim, QStringLiteral("Payment"));
    EXPECT_EQ(requests[0].key, 45);
    EXPECT_EQ(requests[0].number, QStringLiteral("0000123"));
    EXPECT_EQ(requests[0].party, 10);
    EXPECT_EQ(editor->txtPaid->text(), QStringLiteral("40.00"));
    // The balance is recomputed from the stored payment: 100 minus 40 gives 60.
    EXPECT_DOUBLE_EQ(editor->header(QStringLiteral("BalanceDue")).toDouble(), 60);

    run(QStringLiteral("UPDATE Invoice SET TxnType = 2"));
    auto order = open(QStringLiteral("WorkOrder"), 45);
    // The work order's payment command is called through its slot and must ask for "Payment" too.
    order->output()->cmdPaid_Click();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1].regim, QStringLiteral("Payment"));
}

}  // namespace
