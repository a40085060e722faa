// Saving the shown page as JPEG and mailing the first record of a preview.

#include "../../templates/barcodes/barcodepeers.h"
#include "controls/commondlg.h"
#include "core/printsettings/printkeys.h"
#include "preview/export/exportfile.h"
#include "preview/export/pagejpegexport.h"
#include "preview/export/previewmail.h"
#include "preview/labels/labelsheetpagesource.h"
#include "preview/window/pagecanvas.h"
#include "preview/window/previewwindow.h"
#include "support/scriptedresponder.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::preview;

namespace {

class PageExportTest : public ::testing::Test
{
protected:
    // The page source is built from sheet() for a 12240-wide page in the initializer and handed to
    // the window in the body. Members are built in declaration order, so pages exists before
    // window, and window is destroyed first.
    PageExportTest() : pages(sheet(), LabelSheetGeometry{}, 12240) { window.setPageSource(&pages); }
    // The label has a description only, and withoutBarCode keeps the page source from encoding any
    // bars.
    static templates::LabelSheetSpec sheet()
    {
        templates::LabelSheetSpec s;
        s.mbLWidth = 3402;
        s.mbLHeight = 2268;
        s.description = QStringLiteral("Blue widget");
        s.withoutBarCode = true;
        return s;
    }
    QString path(const char *name) const { return QDir(folder.path()).filePath(QLatin1String(name)); }

    test::ScriptedResponder responder;
    QTemporaryDir folder;
    LabelSheetPageSource pages;
    PreviewWindow window;
    CommonDlg dialog;
};

TEST_F(PageExportTest, TheShownPageIsSavedAtItsZoomAndDecodesCleanly)
{
    const struct
    {
        double zoom;
        const char *size;
    } cases[] = {{1.0, "816 1056"}, {0.5, "408 528"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.zoom);
        window.ZoomFactor = c.zoom;
        window.ApplyZoom();
        // The scripted save dialog returns "page" with no extension, and the file written is
        // page.jpg.
        responder.answerFile(path("page"));
        ASSERT_TRUE(SavePageAsJpeg(dialog, window.canvas().image(), ProposedExportName(QStringLiteral("Invoice"), QStringLiteral("00/12"))));
        EXPECT_EQ(responder.files().last().title, QStringLiteral("Save document as jpg file"));
        // The kind and number are joined, with the slash of "00/12" turned into an underscore.
        EXPECT_TRUE(responder.files().last().initialPath.endsWith(QStringLiteral("Invoice00_12")));
        // djpeg must decode the file with no warning, and its PNM output starts with the pixel
        // size.
        const test::ToolRun decoded = test::runTool(QStringLiteral("djpeg"), {QStringLiteral("-pnm"), path("page.jpg")});
        EXPECT_EQ(decoded.exitCode, 0);
        EXPECT_TRUE(decoded.errors.isEmpty()) << decoded.errors.toStdString();
        // P6, then width and height.
        const QStringList header = decoded.output.left(40).split(QRegularExpression(QStringLiteral("\\s+")));
        ASSERT_GE(header.size(), 3);
        EXPECT_EQ(header[1] + u' ' + header[2], QLatin1String(c.size));
    }
}

TEST_F(PageExportTest, CancelWritesNothingAndAFailureKeepsTheOldFile)
{
    // An empty path stands for the cancelled dialog: the export returns false, writes nothing and
    // shows nothing.
    responder.answerFile(QString());
    EXPECT_FALSE(SavePageAsJpeg(dialog, window.canvas().image(), QStringLiteral("Invoice1")));
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    EXPECT_TRUE(responder.messages().isEmpty());

    QFile old(path("old.jpg"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the old picture");
    old.close();
    // Wider than a JPEG frame can say: the encoder refuses it.
    const QImage tooWide(70000, 2, QImage::Format_RGB32);
    responder.answerFile(path("old.jpg"));
    // The error message is answered with OK, and its text must name the refused width.
    responder.answerMessage(ui::vbOK);
    EXPECT_FALSE(SavePageAsJpeg(dialog, tooWide, QStringLiteral("Invoice1")));
    EXPECT_TRUE(responder.lastPrompt().contains(QStringLiteral("70000"))) << responder.lastPrompt().toStdString();
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The failed encode left the existing file's bytes as they were.
    EXPECT_EQ(old.readAll(), QByteArray("the old picture"));
}

// The export asks nothing of its own before it writes, so the save dialog
// asks (once) about the file named without its extension, as it is written.
TEST_F(PageExportTest, SavingOverAFileIsAskedOnceByTheSaveDialog)
{
    QFile old(path("old.jpg"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the old picture");
    old.close();
    responder.answerFile(path("old"));
    ASSERT_TRUE(SavePageAsJpeg(dialog, window.canvas().image(), QStringLiteral("Invoice1")));
    EXPECT_EQ(responder.questions(), QStringList{test::ScriptedResponder::saveDialogReplaceQuestion(path("old.jpg"))});
    EXPECT_TRUE(responder.messages().isEmpty());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_TRUE(old.readAll().startsWith("\xFF\xD8\xFF"));  // a JPEG now
}

TEST_F(PageExportTest, MailGetsTheKindTheFirstKeyAndThePeriodOfStatementsOnly)
{
    struct Sent
    {
        QString kind;
        std::int32_t key;
        QString from, to;
    };
    QList<Sent> sent;
    // The hook records each call rather than sending mail.
    setDocumentMailer([&](const QString &kind, std::int32_t key, const QString &from, const QString &to) {
        sent << Sent{kind, key, from, to};
    });
    const QString from = QStringLiteral("01/01/2026"), to = QStringLiteral("01/31/2026");
    MailPreviewedDocument(QStringLiteral("Invoice"), {17, 18}, from, to);
    // gPrintKeys holds every key of the preview, while the mailer is given only the first.
    EXPECT_EQ(Module1::gPrintKeys, (QList<std::int32_t>{17, 18}));
    MailPreviewedDocument(QStringLiteral("Customer"), {5}, from, to);
    MailPreviewedDocument(QStringLiteral("Vendor"), {6}, from, to);
    // Clearing the hook before sent goes out of scope keeps any later call from reaching a lambda
    // that refers to a dead local.
    setDocumentMailer({});
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0].kind, QStringLiteral("Invoice"));
    EXPECT_EQ(sent[0].key, 17);
    // An invoice gets no period; the Customer and Vendor calls get from and to as passed.
    EXPECT_TRUE(sent[0].from.isEmpty() && sent[0].to.isEmpty());
    EXPECT_EQ(sent[1].key, 5);
    EXPECT_EQ(sent[1].from, from);
    EXPECT_EQ(sent[1].to, to);
    EXPECT_EQ(sent[2].kind, QStringLiteral("Vendor"));
    EXPECT_EQ(sent[2].from, from);
}

}  // namespace
