// The documents of a print list saved as one HTML page from the preview.

#include "controls/commondlg.h"
#include "core/connection/database.h"
#include "preview/export/documenthtmlexport.h"
#include "reports/module1pages.h"
#include "reports/pagefixture.h"
#include "support/scriptedresponder.h"

#include <QFile>

using namespace tiz;
using namespace tiz::preview;

namespace {

// The fixture fills the page database with documents and opens Module1's global connection, which
// both export calls read through.
class HtmlExportTest : public test::PageDatabase
{
protected:
    void SetUp() override
    {
        PageDatabase::SetUp();
        insertDocuments();
        // This connection is opened separately from the fixture's own connection; the second test
        // closes it to provoke the "not open" message.
        Module1::gConnection = database.openAnother();
        ASSERT_TRUE(Module1::gConnection);
    }
    void TearDown() override
    {
        // The Module1 connection is closed before the base fixture tears the database down.
        Module1::CloseConnection();
        PageDatabase::TearDown();
    }
    QString path(const char *name) const { return appFolder.filePath(QLatin1String(name)); }

    // The responder answers file and message prompts from a script and records each prompt it
    // sees.
    test::ScriptedResponder responder;
    CommonDlg dialog;
};

TEST_F(HtmlExportTest, TheInvoicesOfTheListAreSavedAsTheirPageWithALineEnd)
{
    // The reference page is rendered from the same keys {1, 2} that the export receives.
    Module1::gPrintKeys = {1, 2};
    const std::optional<QString> expected = Module1::DocumentToHtml(QStringLiteral("Invoice"));
    ASSERT_TRUE(expected && expected->contains(QStringLiteral("<html>")));

    responder.answerFile(path("invoices"));
    ASSERT_TRUE(ExportDocumentsAsHtml(dialog, {QStringLiteral("Invoice"), {1, 2}, QStringLiteral("INV/2"), {}, {}}))
        << responder.lastPrompt().toStdString();
    ASSERT_EQ(responder.files().size(), 1);
    EXPECT_EQ(responder.files()[0].title, QStringLiteral("Save document as html file"));
    // The suggested file name is the kind followed by the document number, with "/" replaced by
    // "_".
    EXPECT_TRUE(responder.files()[0].initialPath.endsWith(QStringLiteral("InvoiceINV_2")));
    // Answering "invoices" produces "invoices.htm" on disk.
    QFile saved(path("invoices.htm"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), *expected + QStringLiteral("\r\n"));

    // Cancel writes nothing and replaces nothing.
    responder.answerFile(QString());
    EXPECT_FALSE(ExportDocumentsAsHtml(dialog, {QStringLiteral("Invoice"), {1}, {}, {}, {}}));
    // The file is still open from the earlier read, so rewinding shows that the cancelled export
    // left it untouched.
    saved.seek(0);
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), *expected + QStringLiteral("\r\n"));
}

TEST_F(HtmlExportTest, AnEmptyPageAsksNothingAndAFailedPageSaysWhy)
{
    // A kind without a page of its own renders nothing.
    EXPECT_FALSE(ExportDocumentsAsHtml(dialog, {QStringLiteral("Label"), {1}, {}, {}, {}}));
    EXPECT_TRUE(responder.files().isEmpty());
    EXPECT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();

    Module1::CloseConnection();
    // With the connection closed, the export shows a message, answered here with OK, and never
    // asks for a file.
    responder.answerMessage(ui::vbOK);
    EXPECT_FALSE(ExportDocumentsAsHtml(dialog, {QStringLiteral("Invoice"), {1}, {}, {}, {}}));
    EXPECT_TRUE(responder.files().isEmpty());
    EXPECT_EQ(responder.lastPrompt(), QStringLiteral("The database is not open."));
}

}  // namespace
