// Mailing a rendered page: the partner look-up by kind, "<kind>.htm" in the
// application folder, the mail window filled from the company row, and the
// message as the SMTP peer stores it.
#include "core/connection/companysettings.h"
#include "core/connection/database.h"
#include "reports/maildocument.h"
#include "mail/smtpmail.h"
#include "reports/pagefixture.h"
#include "mail/smtppeer.h"
#include "support/manualclock.h"
#include "support/scriptedresponder.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace tiz;

namespace {

// MailDocument works through the Module1 globals rather than the fixture's db(), so SetUp opens a
// second connection and fills in the company name, mail address and SMTP server first. TearDown
// closes that connection and clears the server so the next test starts without them.
class MailDocumentTest : public test::PageDatabase
{
protected:
    void SetUp() override
    {
        PageDatabase::SetUp();
        insertDocuments();
        Module1::gConnection = database.openAnother();
        ASSERT_TRUE(Module1::gConnection);
        Module1::gCompanyName = "Baker & Sons <East>";
        Module1::gCompanyEmail = "shop@example.org";
        Module1::gSmtpServer = "127.0.0.1";
    }
    void TearDown() override
    {
        Module1::CloseConnection();
        Module1::gSmtpServer.clear();
        PageDatabase::TearDown();
    }

    // What the window showed when it opened.
    struct Shown
    {
        QString to, subject, body, title, attachment, user;
    };
    // Answers the next modal dialog, which must be an SMTPmail window, by recording what it
    // showed. When send is true, it also points the window at the local peer's port, makes the
    // connectivity check pass, and clicks send. The dialog is reported as accepted either way.
    void answerWindow(Shown &shown, bool send)
    {
        responder.answerModal([this, &shown, send](QDialog &dialog) {
            auto &window = dynamic_cast<SMTPmail &>(dialog);
            shown = {window.Tobox->text(), window.Subjekt->text(), window.Mailtxt->toPlainText(),
                     window.windowTitle(), window.pbAttach, window.strAuthUser};
            if (send) {
                window.pbMailPort = peer.port();
                window.setConnectivityCheck([] { return true; });
                window.SendMimeConnect->click();
            }
            return int(QDialog::Accepted);
        });
    }

    test::ManualClock clock;
    test::ScriptedResponder responder;
    test::SmtpPeer peer;
};

}  // namespace

TEST_F(MailDocumentTest, InvoiceArrivesWithItsPageAttached)
{
    // gPrintKeys chooses which documents are rendered into the page.
    Module1::gPrintKeys = {1};
    Shown shown;
    answerWindow(shown, true);
    const std::int64_t before = clock.monotonicMs();
    Module1::MailDocument("Invoice", 1, {}, {});

    // The time is read from the manual clock, so the 3000 ms pause before the window is checked
    // through the clock.
    EXPECT_GE(clock.monotonicMs() - before, 3000);  // the pause before the window
    EXPECT_EQ(responder.modalCount(), 1);
    EXPECT_EQ(shown.to, QString("anna@example.org"));
    EXPECT_EQ(shown.subject, QString("Invoice # 0000012"));
    EXPECT_EQ(shown.title, QString("E-mail:Invoice # 0000012"));
    EXPECT_EQ(shown.body, QString("Invoice # 0000012 from Baker & Sons <East>"));
    EXPECT_EQ(shown.attachment, appFolder.filePath("Invoice.htm"));
    EXPECT_EQ(shown.user, QString("mailer"));
    // The success path shows no message boxes.
    EXPECT_TRUE(responder.messages().isEmpty());

    ASSERT_EQ(peer.storedCount(), 1);
    const QJsonObject mail = peer.parsed(1);
    EXPECT_EQ(mail["to"].toString(), QString("anna@example.org"));
    EXPECT_EQ(mail["subject_text"].toString(), QString("Invoice # 0000012"));
    const QJsonArray parts = mail["parts"].toArray();
    // The peer stores two base64 parts: the body text first, then the page file.
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(QByteArray::fromBase64(parts[0].toObject()["payload"].toString().toLatin1()),
              QByteArray("Invoice # 0000012 from Baker & Sons <East>"));
    const QByteArray attached = QByteArray::fromBase64(parts[1].toObject()["payload"].toString().toLatin1());
    EXPECT_EQ(attached, appFolder.readFile("Invoice.htm"));
    // The file ends with a line break after the closing html tag, although HtmlPageFrame::tail()
    // has none.
    EXPECT_TRUE(attached.endsWith("</html>\r\n"));
    const QStringList texts = cells(parsedFile(appFolder.filePath("Invoice.htm")));
    EXPECT_TRUE(texts.contains("Baker & Sons <East>"));
    EXPECT_TRUE(hasRun(texts, {"BOLT", "Bolt M8", "Y", "10", "2.50", "25.00"}));
}

TEST_F(MailDocumentTest, StatementHasNoPartnerLookUp)
{
    Module1::gPrintKeys = {1};
    Shown shown;
    answerWindow(shown, false);
    Module1::MailDocument("Customer", 1, "03/01/24", "03/31/24");
    EXPECT_EQ(responder.modalCount(), 1);
    // A statement has no partner lookup, so To stays empty and the document number is blank. That
    // leaves a trailing blank in the subject and two blanks after "#" in the body. The page file
    // is still written.
    EXPECT_EQ(shown.subject, QString("Statement "));
    EXPECT_EQ(shown.to, QString());
    EXPECT_EQ(shown.body, QString("Customer #  from Baker & Sons <East>"));
    EXPECT_TRUE(QFile::exists(appFolder.filePath("Customer.htm")));
}

TEST_F(MailDocumentTest, MissingMailSettingsGiveTheirMessageAndNoWindow)
{
    Module1::gPrintKeys = {1};
    // A server of only blanks counts as missing. A missing Company row gives a different message,
    // with "server" in it, and neither case opens a window.
    Module1::gSmtpServer = "   ";
    Module1::MailDocument("Invoice", 1, {}, {});
    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_EQ(responder.messages()[0].prompt, QString("Note the SMTP in settings of the  your Company"));

    Module1::gSmtpServer = "127.0.0.1";
    ASSERT_TRUE(Module1::gConnection->execute("DELETE FROM Company"));
    Module1::MailDocument("Invoice", 1, {}, {});
    ASSERT_EQ(responder.messages().size(), 2);
    EXPECT_EQ(responder.messages()[1].prompt, QString("Note the SMTP server in settings of the  your Company"));
    EXPECT_EQ(responder.modalCount(), 0);
}

TEST_F(MailDocumentTest, KindWithoutAPageDoesNothing)
{
    Module1::gPrintKeys = {1};
    // Neither an unknown kind nor a key without its document shows a message, opens a window or
    // writes a file.
    Module1::MailDocument("Estimate", 1, {}, {});
    // A listed key without its document renders no page either.
    Module1::gPrintKeys = {99};
    Module1::MailDocument("Invoice", 99, {}, {});
    EXPECT_TRUE(responder.messages().isEmpty());
    EXPECT_EQ(responder.modalCount(), 0);
    EXPECT_FALSE(QFile::exists(appFolder.filePath("Estimate.htm")));
    EXPECT_FALSE(QFile::exists(appFolder.filePath("Invoice.htm")));
}

TEST_F(MailDocumentTest, StatementPeriodThatIsNotADateIsShown)
{
    Module1::gPrintKeys = {1};
    // The dates are read month first, so month 13 is rejected. The message is shown before any
    // page file is written or any window opens.
    Module1::MailDocument("Customer", 1, "13/45/24", "03/31/24");
    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_TRUE(responder.messages()[0].prompt.contains("is not a date"));
    EXPECT_EQ(responder.modalCount(), 0);
    EXPECT_FALSE(QFile::exists(appFolder.filePath("Customer.htm")));
}
