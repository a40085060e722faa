/*
 * These tests drive CommonDlg through a ScriptedResponder, which supplies queued answers (file
 * names, fonts, colours, modal results) in place of a user and records what each dialog asked for.
 * Each answer must be queued before the Show* call that uses it, and answers are used in the order
 * they were queued. Each test sets the public properties, calls a Show* method, then checks the
 * return value, the properties written back and Err(). In these tests a cancel with CancelError
 * set records the error from the file, colour and page-setup dialogs, but not from the font or
 * print dialogs.
 */
#include "controls/commondlg.h"
#include "controls/filefilter.h"

#include "support/scriptedresponder.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <gtest/gtest.h>

using tiz::test::ScriptedResponder;

TEST(CommonDlg, FileDialogsFlagsNameAndCancelProtocol)
{
    // Each row gives the dialog kind, the scripted answer and CancelError, then the FLAGS,
    // FileName and error expected after the call.
    const struct
    {
        bool save;
        const char *answer;  // "" cancels
        bool cancelError;
        // FLAGS starts at 7. A confirmed choice leaves 512, and a cancel leaves the 7 untouched.
        long flagsAfter;
        const char *fileName;
        bool error;
    } cases[] = {
        {false, "/data/a.zip", false, 512, "/data/a.zip", false},
        {true, "/data/a.zip", false, 512, "/data/a.zip", false},
        {false, "", false, 7, "", false},
        {true, "", false, 7, "", false},
        {false, "", true, 7, "", true},
        {true, "", true, 7, "", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.save ? "save " : "open ") + c.answer + (c.cancelError ? " cancelError" : ""));
        ScriptedResponder responder;
        CommonDlg dialog;
        dialog.FLAGS = 7;
        dialog.CancelError = c.cancelError;
        dialog.DefaultFilename = "proposed.zip";
        responder.answerFile(c.answer);
        const bool confirmed = c.save ? dialog.ShowSave() : dialog.ShowOpen();
        // A dialog counts as confirmed only when the scripted answer is non-empty.
        EXPECT_EQ(confirmed, *c.answer != 0);
        EXPECT_EQ(dialog.FLAGS, c.flagsAfter);
        EXPECT_EQ(dialog.FileName(), c.fileName);
        ASSERT_EQ(dialog.Err().has_value(), c.error);
        if (c.error) {
            EXPECT_EQ(dialog.Err()->number, 32755);
            EXPECT_EQ(dialog.Err()->description, "Cancel was selected.");
            EXPECT_EQ(dialog.Err()->helpFile, "cmdlg98.chm");
        }
    }
}

// Only the last path segment is checked for an extension. "/data/v1.2/backup" still gets ".zip", a
// bare trailing dot is completed to "backup.zip", ".tar" is kept, and an empty default leaves the
// name alone.
TEST(CommonDlg, TheDefaultExtensionIsAddedToANameWithoutOneAndOfferedToBothDialogs)
{
    const struct
    {
        const char *chosen;
        const char *expected;
    } cases[] = {
        {"/data/backup", "/data/backup.zip"},
        {"/data/v1.2/backup", "/data/v1.2/backup.zip"},
        {"/data/backup.", "/data/backup.zip"},
        {"/data/backup.tar", "/data/backup.tar"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FileFilter::withDefaultExtension(c.chosen, "zip"), c.expected) << c.chosen;
    EXPECT_EQ(FileFilter::withDefaultExtension("/data/backup", ""), "/data/backup");

    ScriptedResponder responder;
    CommonDlg dialog;
    dialog.DefaultExt = "zip";
    // The "description|pattern" pairs become Qt's ";;" form. "*.*" turns into "*", and
    // ';'-separated patterns become a space-separated list in parentheses, e.g. "Text|*.txt;*.csv"
    // becomes "Text (*.txt *.csv)".
    dialog.Filter = "Zip Files (*.zip)|*.zip|All Files (*.*)|*.*|Text|*.txt;*.csv";
    // FilterIndex counts from one, so 2 selects "All Files (*)".
    dialog.FilterIndex = 2;
    dialog.InitialDir = "/data";
    dialog.DialogTitle = "Open backup";
    responder.answerFile("/data/backup");
    // The first answer is used by ShowOpen and the second by ShowSave.
    responder.answerFile("/data/copy");
    ASSERT_TRUE(dialog.ShowOpen());
    EXPECT_EQ(dialog.FileName(), "/data/backup.zip");
    ASSERT_TRUE(dialog.ShowSave());
    EXPECT_EQ(dialog.FileName(), "/data/copy.zip");
    ASSERT_EQ(responder.files().size(), 2);
    for (const auto &request : responder.files()) {
        EXPECT_EQ(request.defaultSuffix, "zip");
        EXPECT_EQ(request.title, "Open backup");
        EXPECT_EQ(request.filter, "Zip Files (*.zip);;All Files (*);;Text (*.txt *.csv)");
        EXPECT_EQ(request.selectedFilter, "All Files (*)");
    }
    EXPECT_EQ(responder.files().at(0).initialPath, "/data");
    // The second dialog starts at the file the first one returned, not at InitialDir.
    EXPECT_EQ(responder.files().at(1).initialPath, "/data/backup.zip");
}

TEST(CommonDlg, FontDialogUpdatesThePropertiesOnlyWhenConfirmed)
{
    ScriptedResponder responder;
    CommonDlg dialog;
    dialog.FontBold = true;
    responder.answerFont(std::nullopt);
    EXPECT_FALSE(dialog.ShowFont());
    // A cancel without CancelError still sets FLAGS and fills in the default font name and size,
    // but leaves FontBold as it was.
    EXPECT_EQ(dialog.FLAGS, 0x12143);
    EXPECT_EQ(dialog.FontName, "Arial");
    EXPECT_EQ(dialog.FontSize, 10);
    EXPECT_TRUE(dialog.FontBold);

    dialog.CancelError = true;
    responder.answerFont(std::nullopt);
    EXPECT_FALSE(dialog.ShowFont());
    // With CancelError set, a font cancel clears FLAGS and records no error.
    EXPECT_EQ(dialog.FLAGS, 0);
    EXPECT_FALSE(dialog.Err().has_value());

    const struct
    {
        int weight;
        bool boldBefore;
        bool boldAfter;
    } weights[] = {{600, true, true}, {600, false, false}, {700, false, true}, {400, true, false}};
    for (const auto &w : weights) {
        QFont chosen("Liberation Serif");
        // 11.6 points comes back as FontSize 12.
        chosen.setPointSizeF(11.6);
        chosen.setWeight(QFont::Weight(w.weight));
        chosen.setItalic(true);
        chosen.setStrikeOut(true);
        dialog.FontBold = w.boldBefore;
        responder.answerFont(chosen);
        EXPECT_TRUE(dialog.ShowFont());
        EXPECT_EQ(dialog.FLAGS, 0x12143);
        EXPECT_EQ(dialog.FontBold, w.boldAfter) << w.weight;
        EXPECT_EQ(dialog.FontName, "Liberation Serif");
        EXPECT_EQ(dialog.FontSize, 12);
        EXPECT_TRUE(dialog.FontItalic);
        EXPECT_TRUE(dialog.FontStrikethru);
        EXPECT_FALSE(dialog.FontUnderline);
    }
}

TEST(CommonDlg, ColourAndPageSetupReportACancelAsTheCancelError)
{
    ScriptedResponder responder;
    CommonDlg dialog;
    responder.answerColor(QColor(1, 2, 3));
    // The colour is returned packed with red in the low byte: QColor(1, 2, 3) gives 0x030201.
    EXPECT_EQ(dialog.ShowColor(), 0x030201);
    responder.answerColor(std::nullopt);
    EXPECT_FALSE(dialog.ShowColor().has_value());
    EXPECT_FALSE(dialog.Err().has_value());
    dialog.CancelError = true;
    responder.answerColor(std::nullopt);
    EXPECT_FALSE(dialog.ShowColor().has_value());
    ASSERT_TRUE(dialog.Err().has_value());
    EXPECT_EQ(dialog.Err()->number, 32755);

    responder.answerModal([](QDialog &page) {
        EXPECT_NE(dynamic_cast<QPageSetupDialog *>(&page), nullptr);
        return int(QDialog::Rejected);
    });
    // CancelError is still set from above, so this rejected page setup records an error.
    EXPECT_FALSE(dialog.ShowPageSetup());
    EXPECT_TRUE(dialog.Err().has_value());
    responder.answerModal([](QDialog &) { return int(QDialog::Accepted); });
    EXPECT_TRUE(dialog.ShowPageSetup());
    // An accepted dialog leaves no error from the earlier cancel.
    EXPECT_FALSE(dialog.Err().has_value());
}

TEST(CommonDlg, PrintDialogOffersThePageLimitsAndReturnsTheChoice)
{
    ScriptedResponder responder;
    QPrinter printer;
    CommonDlg dialog;
    dialog.setPrinter(&printer);
    // With Min 5 and Max 5 the print dialog is offered maxPage 1005. ToPage 3 is below FromPage 7,
    // so both ends are offered as 7.
    dialog.Min = 5;
    dialog.Max = 5;
    dialog.FromPage = 7;
    dialog.ToPage = 3;
    dialog.Copies = 1;
    dialog.FLAGS = CommonDlg::PD_NOSELECTION;
    responder.answerModal([](QDialog &shown) {
        auto &print = dynamic_cast<QPrintDialog &>(shown);
        EXPECT_EQ(print.minPage(), 5);
        EXPECT_EQ(print.maxPage(), 1005);
        EXPECT_EQ(print.fromPage(), 7);
        EXPECT_EQ(print.toPage(), 7);
        EXPECT_FALSE(print.testOption(QAbstractPrintDialog::PrintSelection));
        // The scripted user picks pages 8 to 9, three collated copies. On accept these come back
        // as PD_PAGENUMS and PD_COLLATE added to PD_NOSELECTION, plus the page and copy
        // properties.
        print.printer()->setPrintRange(QPrinter::PageRange);
        print.printer()->setFromTo(8, 9);
        print.printer()->setCopyCount(3);
        print.printer()->setCollateCopies(true);
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(dialog.ShowPrinter());
    EXPECT_EQ(dialog.FLAGS, CommonDlg::PD_NOSELECTION | CommonDlg::PD_PAGENUMS | CommonDlg::PD_COLLATE);
    EXPECT_EQ(dialog.FromPage, 8);
    EXPECT_EQ(dialog.ToPage, 9);
    EXPECT_EQ(dialog.Copies, 3);

    responder.answerModal([](QDialog &) { return int(QDialog::Rejected); });
    EXPECT_FALSE(dialog.ShowPrinter());
    // Without CancelError a rejected print dialog leaves FLAGS set. With it, FLAGS is cleared and,
    // unlike colour and page setup, no error is recorded.
    EXPECT_NE(dialog.FLAGS, 0);
    dialog.CancelError = true;
    responder.answerModal([](QDialog &) { return int(QDialog::Rejected); });
    EXPECT_FALSE(dialog.ShowPrinter());
    EXPECT_EQ(dialog.FLAGS, 0);
    EXPECT_FALSE(dialog.Err().has_value());
}
