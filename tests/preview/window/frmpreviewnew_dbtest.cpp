// The template preview on both engines: an invoice of 60 lines loaded,
// printed through the print dialog to PDF once per window, a printer that
// fails, the print options that store [Printer] and lay the pages out anew,
// and the point of sale's fast print that prints once without a window.

#include "controls/commondlg.h"
#include "core/settings/modini.h"
#include "db/databasebuilder.h"
#include "platform/db/connection.h"
#include "preview/window/frmpreviewnew.h"
#include "preview/window/printoptionsframe.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"
#include "support/companydatabasetest.h"
#include "support/testdatabase.h"
#include "templates/builtins/builtintemplates.h"
#include "templates/labels/labelsheetspec.h"

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::preview;

namespace {

// Runs pdfinfo on the file and parses its "Pages:" line from standard output. It returns -1 when
// there is no such line, for example for a file that was never written, so a page-count check
// fails instead of crashing.
int pdfPages(const QString &path)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    info.waitForFinished();
    // The pattern is static, so it is compiled only once across all calls.
    static const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    const auto match = pages.match(QString::fromUtf8(info.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

class FrmPreviewNewTest : public test::CompanyDatabaseTest
{
protected:
    FrmPreviewNewTest() : CompanyDatabaseTest(Views::With) {}
    void SetUp() override
    {
        CompanyDatabaseTest::SetUp();
        // When the base fixture's setup failed fatally, the inserts below are skipped because the
        // database cannot be relied on.
        if (HasFatalFailure())
            return;
        run("INSERT INTO Company (CompanyName) VALUES ('Our Co')");
        using templates::BuiltInTemplates;
        // Both templates carry the built-in print text for their form and are stored with Inactive
        // 0.
        run("INSERT INTO Template (FormName, TemplateName, TemplatePrint, Inactive) "
            "VALUES ('Invoice', 'Invoice Template', ?, 0)",
            {Value(BuiltInTemplates::printText(QStringLiteral("Invoice")))});
        run("INSERT INTO Template (FormName, TemplateName, TemplatePrint, Inactive) "
            "VALUES ('SaleReceipt', 'Receipt', ?, 0)",
            {Value(BuiltInTemplates::printText(QStringLiteral("SaleReceipt")))});
        run("INSERT INTO Customer (CustomNomer, FullName, CompanyName) VALUES ('C1', 'Cust', 'Cust Co')");
        // The new customer's key is read back as MAX(CustomerKey) so that the invoice can refer to
        // it.
        const Value customer = db().scalar(QStringLiteral("SELECT MAX(CustomerKey) FROM Customer"));
        run("INSERT INTO Invoice (InvNomer, TxnType, Customer, Total, TermPkey, ShipMethod, Warehouse) "
            "VALUES ('INV-60', 0, ?, 6543.21, 1, 1, 1)", {customer});
        // The invoice key is kept for prepare(), which puts it into the print request.
        invoiceKey = db().scalar(QStringLiteral("SELECT MAX(InvKey) FROM Invoice")).toInteger();
        for (int i = 1; i <= 60; ++i)
            run("INSERT INTO InvoiceDetail (InvNomer, ProductCode, Description, Quantity, UnitPrice, "
                "Extention, Serial) VALUES ('INV-60', ?, ?, ?, 2.5, ?, '')",
                {Value(QStringLiteral("P%1").arg(i)), Value(QStringLiteral("Line %1").arg(i)), Value(i),
                 Value(2.5 * i)});
    }
    // Must be called before Form_Load, which reads the request. It sets Letter paper and PDF
    // output, so printing writes a file and does not need a physical printer.
    void prepare(frmPreviewNew &window, const QString &kind = QStringLiteral("Invoice"))
    {
        window.request.kind = kind;
        // The stored 64-bit invoice key is narrowed to the 32-bit key that a request record holds.
        window.request.records = {PrintRequest::Record{std::int32_t(invoiceKey), QStringLiteral("INV-60")}};
        window.printer().setPageSize(QPageSize(QPageSize::Letter));
        window.printer().setOutputFormat(QPrinter::PdfFormat);
    }
    // The print dialog's answer: to this file, these pages, these copies.
    void answerPrint(const QString &path, int from = 0, int to = 0, int copies = 1)
    {
        // Scripts the answer to the next modal dialog. The lambda captures by value, so path and
        // the range are still valid when the dialog opens after answerPrint has returned.
        responder.answerModal([=](QDialog &shown) {
            // The reference dynamic_cast throws std::bad_cast if the modal that opens is not a
            // print dialog.
            QPrinter *printer = dynamic_cast<QPrintDialog &>(shown).printer();
            printer->setOutputFileName(path);
            printer->setCopyCount(copies);
            // A from of 0 means no range was given, so every page is printed.
            if (from > 0) {
                printer->setPrintRange(QPrinter::PageRange);
                printer->setFromTo(from, to);
            } else {
                printer->setPrintRange(QPrinter::AllPages);
            }
            return int(QDialog::Accepted);
        });
    }

    test::TemporaryAppFolder appFolder;
    test::ScriptedResponder responder;
    std::int64_t invoiceKey = 0;
};

TEST_F(FrmPreviewNewTest, PrintsTheChosenRangeOnceAndReportsAFailingPrinter)
{
    frmPreviewNew window(db());
    prepare(window);
    ASSERT_TRUE(window.Form_Load());
    const int pages = window.PageCount();
    ASSERT_GE(pages, 3);
    // Letter paper is 8.5 x 11 inches, which is 21.59 x 27.94 cm.
    EXPECT_EQ(window.lblPageSize->text(), QStringLiteral("21.59cm x 27.94cm"));

    // A printer that cannot start: a message, and the window may print again.
    answerPrint(appFolder.filePath(QStringLiteral("no/such/folder/x.pdf")));
    // Accepts the error message that the failed print shows.
    responder.answerMessage(ui::vbOK);
    window.cmdPrint->click();
    // After the failed attempt pn is still 0, so a second Print click is allowed to open the
    // dialog again.
    EXPECT_EQ(window.pn, 0);
    EXPECT_EQ(responder.messages().size(), 1);

    const QString path = appFolder.filePath(QStringLiteral("range.pdf"));
    answerPrint(path, pages, 2, 3);  // pages in reverse order, three copies
    window.cmdPrint->click();
    EXPECT_EQ(window.pn, 1);
    EXPECT_EQ(window.printer().copyCount(), 3);
    // With 4 pages, the range 4..2 covers pages 2, 3 and 4, which is pages - 1. The PDF holds each
    // page of the range once, while the copy count of 3 stays on the printer.
    EXPECT_EQ(pdfPages(path), pages - 1);

    // Once a job was sent, Print does nothing.
    QFile::remove(path);
    // Counting modals lets the test show that the third click opens no print dialog.
    const int modals = responder.modalCount();
    window.cmdPrint->click();
    EXPECT_EQ(responder.modalCount(), modals);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(FrmPreviewNewTest, PrintOptionsStoreThePrinterSectionAndLayTheInvoiceOutAnew)
{
    frmPreviewNew window(db());
    prepare(window);
    ASSERT_TRUE(window.Form_Load());
    const int portraitPages = window.PageCount();
    // Zoom and page are moved away from 50 % and page 1 so that the later checks show the new
    // layout resets them.
    window.chooseZoom(QStringLiteral("50"));
    window.navigate(3);

    window.cmdPrintOptions->click();
    PrintOptionsFrame &frame = *window.frmPrintOptions;
    EXPECT_FALSE(frame.isHidden());
    EXPECT_EQ(frame.txtTop->text(), QStringLiteral("12"));
    // The top is set to 0, the bottom to 12.5 and the left to text that is not a number. The
    // stored values checked below show how each entry is treated.
    frame.txtTop->setText(QStringLiteral("0"));
    frame.txtBottom->setText(QStringLiteral("12.5"));
    frame.txtLeft->setText(QStringLiteral("x"));
    frame.optLandscape->setChecked(true);
    frame.chkWholeDoc->setChecked(true);
    frame.OKButton->click();

    const QString ini = modINI::MainSettingsPath();
    // Reads keys from the [Printer] section of the main settings file; "?" marks a key that was
    // never stored.
    auto stored = [&](const char *key) {
        return modINI::GetProfileValue(ini, QStringLiteral("Printer"), QLatin1String(key), QStringLiteral("?"));
    };
    EXPECT_EQ(stored("TopMargin"), QStringLiteral("113"));
    EXPECT_EQ(stored("BottomMargin"), QStringLiteral("680"));
    EXPECT_EQ(stored("LeftMargin"), QStringLiteral("700"));
    EXPECT_EQ(stored("WholeDoc"), QStringLiteral("True"));
    // Landscape is stored as Orientation 2 after optLandscape was checked.
    EXPECT_EQ(stored("Orientation"), QStringLiteral("2"));
    EXPECT_TRUE(frame.isHidden());
    // Laid out anew in landscape: shorter pages, page 1 at 100 %.
    EXPECT_GT(window.pageState().pageWidth, window.pageState().pageHeight);
    EXPECT_GE(window.PageCount(), portraitPages);
    bool headMoved = false;  // the company name, 112 below the new top margin
    // With the stored top margin of 113, the company name at 113 + 112 = 225 shows that the
    // heading moved with the new margin.
    for (const print::PageTextItem &item : window.displayList().texts())
        headMoved = headMoved || (item.text == QLatin1String("Our Co") && item.top == 225);
    EXPECT_TRUE(headMoved);
    EXPECT_EQ(window.CurrentPage, 1);
    EXPECT_DOUBLE_EQ(window.ZoomFactor, 1.0);

    // Margins that leave no page are refused and nothing is stored.
    window.cmdPrintOptions->click();
    // Top and bottom margins of 150 each are refused: a message about margins is shown, TopMargin
    // keeps its 113 and the frame stays open.
    frame.txtTop->setText(QStringLiteral("150"));
    frame.txtBottom->setText(QStringLiteral("150"));
    responder.answerMessage(ui::vbOK);
    frame.OKButton->click();
    EXPECT_TRUE(responder.lastPrompt().contains(QLatin1String("margins")));
    EXPECT_EQ(stored("TopMargin"), QStringLiteral("113"));
    EXPECT_FALSE(frame.isHidden());
}

TEST_F(FrmPreviewNewTest, FastPrintPrintsOnceWithoutTheWindow)
{
    frmPreviewNew window(db());
    prepare(window, QStringLiteral("SaleReceipt"));
    const QString path = appFolder.filePath(QStringLiteral("receipt.pdf"));
    // No print dialog is shown in fast print, so the output file is set on the window's printer
    // directly.
    window.printer().setOutputFileName(path);
    window.request.print = true;
    window.request.fastPrint = true;
    ASSERT_TRUE(window.Form_Load());
    EXPECT_GE(pdfPages(path), 3);
    EXPECT_EQ(window.povt, 5);
    EXPECT_FALSE(window.isVisible());
    // After fast print the display list holds no texts.
    EXPECT_TRUE(window.displayList().texts().empty());

    QFile::remove(path);
    // A second Form_Load on the same window writes no file and opens no modal.
    ASSERT_TRUE(window.Form_Load());  // loading again prints nothing more
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(responder.modalCount(), 0);
}

}  // namespace

namespace {

TEST_F(FrmPreviewNewTest, SaveAsJpgWritesThePageAsShownUnderTheDocumentsName)
{
    frmPreviewNew window(db());
    prepare(window);
    ASSERT_TRUE(window.Form_Load());
    ASSERT_TRUE(window.cmdExport->isVisibleTo(&window));
    EXPECT_TRUE(window.cmdEmail->isVisibleTo(&window));
    EXPECT_TRUE(window.cmdPrintOptions->isVisibleTo(&window));
    // At 50 % zoom a Letter page of 12240 x 15840 twips, at 15 twips a pixel, becomes 816 x 1056
    // pixels halved, which is the 408 x 528 image checked below.
    window.ZoomFactor = 0.5;
    window.ApplyZoom();
    const QString path = appFolder.filePath(QStringLiteral("shown.jpg"));
    // Scripts the file dialog's answer. The initial path offered must end in the kind followed by
    // the document number, "InvoiceINV-60".
    responder.answerFile(path);
    window.cmdExport->click();
    ASSERT_EQ(responder.files().size(), 1);
    EXPECT_TRUE(responder.files()[0].initialPath.endsWith(QStringLiteral("InvoiceINV-60")))
        << responder.files()[0].initialPath.toStdString();
    const QImage saved(path);
    EXPECT_EQ(saved.size(), QSize(408, 528));
    EXPECT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
}

TEST_F(FrmPreviewNewTest, LabelModeShowsTheSheetWithThePrinterMarginsAndNoExportOrMail)
{
    ASSERT_TRUE(modINI::PutProfileValue(modINI::MainSettingsPath(), QStringLiteral("Printer"),
                                        QStringLiteral("TopMargin"), QStringLiteral("1440")));
    frmPreviewNew window(db());
    window.printer().setPageSize(QPageSize(QPageSize::Letter));
    templates::LabelSheetSpec sheet;
    sheet.quantity = QStringLiteral("14");
    sheet.mbMargin = 5;
    sheet.mbLWidth = 3402;
    sheet.mbLHeight = 2268;
    sheet.description = QStringLiteral("Blue widget");
    sheet.withoutBarCode = true;
    ASSERT_TRUE(window.ShowLabelSheet(sheet));
    // 15840 - 1440 - 700 leaves room for five rows of 2552 twips.
    EXPECT_EQ(window.PageCount(), 3);
    EXPECT_EQ(window.request.kind, QStringLiteral("Label"));
    EXPECT_FALSE(window.cmdExport->isVisibleTo(&window));
    EXPECT_FALSE(window.cmdEmail->isVisibleTo(&window));
    EXPECT_EQ(window.pageSource()->topMargin(), 1440);
}

}  // namespace
