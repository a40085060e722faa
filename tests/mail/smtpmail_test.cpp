// The mail window against a real SMTP server on 127.0.0.1; what the server
// stored is read back through Python's email package.
#include "support/qstringprinter.h"
#include "mail/message/largeattachment.h"
#include "mail/smtpmail.h"
#include "mail/toobigsetting.h"
#include "platform/ui/dialogs.h"
#include "smtppeer.h"
#include "support/scriptedresponder.h"

#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tiz;

namespace {

// The window is given LF line ends and lines that start with dots. kTextOnWire expects the same
// text with CRLF and every dot exactly as typed, so whatever the window does to dots on the way
// out must come back undone in what the server stored.
const QString kTypedText = "Dear customer,\n.\n.starts with a dot\n..two dots\n. dot and blank\nlast line";
const QByteArray kTextOnWire = "Dear customer,\r\n.\r\n.starts with a dot\r\n..two dots\r\n. dot and blank\r\nlast line";
const QStringList kRecipients{"anna@example.org", "ben@example.net"};

// Takes one part object from mail_parts.py's output and base64-decodes its "payload" string. A
// part without a payload gives empty bytes.
QByteArray decoded(const QJsonValue &part)
{
    return QByteArray::fromBase64(part.toObject()["payload"].toString().toLatin1());
}

// Bytes that exercise the encoding: every byte value, line ends, lone dots.
QByteArray attachmentBytes(qint64 size)
{
    // Reserving the size up front avoids reallocations on the multi-megabyte attachments.
    QByteArray bytes;
    bytes.reserve(size);
    // 7 and 256 share no factor, so i * 7 % 256 runs through all 256 byte values before repeating.
    // At i = 0 and every 1000th step, eight bytes of CR, LF and lone-dot lines are inserted. For
    // size 10: byte 0, then the 8 inserted bytes, then byte 7, which makes 10 bytes.
    for (qint64 i = 0; bytes.size() < size; ++i) {
        bytes.append(char(i * 7 % 256));
        if (i % 1000 == 0)
            bytes.append("\r\n.\r\n.x\n");
    }
    // The last append can overshoot by up to eight bytes, so the result is cut back to exactly
    // size.
    bytes.truncate(size);
    return bytes;
}

class MailWindow : public ::testing::Test
{
protected:
    // QSettings is pointed at a per-test temporary directory, so a setting written by one test,
    // such as TooBigSetting, neither carries into the next test nor reaches the user's real
    // settings. The window is aimed at the local peer with its credentials and a connectivity
    // check that always passes. Its fields hold two recipients and the dotted text.
    void SetUp() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
        window.pbMailServer = "127.0.0.1";
        window.pbMailPort = peer.port();
        window.pbEmailFrom = "shop@example.org";
        window.strAuthUser = test::SmtpPeer::kUser;
        window.strAuthPass = test::SmtpPeer::kPassword;
        window.setConnectivityCheck([] { return true; });
        window.Tobox->setText(kRecipients.join(", "));
        window.Subjekt->setText("Invoice # 1001");
        window.Mailtxt->setPlainText(kTypedText);
    }

    // Always writes Invoice.htm, so a second call in the same test replaces the file. The QFile
    // closes when it goes out of scope, before the path is returned, so the bytes are on disk
    // before the window reads them.
    QString writeAttachment(qint64 size)
    {
        const QString path = m_files.filePath("Invoice.htm");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(attachmentBytes(size));
        return path;
    }

    // Members are built in this order and destroyed in reverse. The window is therefore gone
    // before the peer stops its server and before the temporary directories are removed.
    QTemporaryDir m_settingsDir;
    QTemporaryDir m_files;
    test::ScriptedResponder responder;
    test::SmtpPeer peer;
    SMTPmail window;
};

}  // namespace

// Two recipients must give two separate stored messages, each with a single RCPT and the same
// sender. No dialog may appear, the log must hold the server's acceptance but not the password,
// and Send must be enabled again at the end.
TEST_F(MailWindow, PlainMessageReachesEveryRecipientByteForByte)
{
    window.load();
    window.SendMimeConnect->click();

    EXPECT_TRUE(responder.messages().isEmpty());
    EXPECT_EQ(window.Process->text(), QString("Email has been sent!"));
    EXPECT_EQ(window.lblpcent->text(), QString("100%"));
    // 3300 twips is the width the progress bar is expected to reach at 100%.
    EXPECT_EQ(window.barWidthTwips(), 3300);
    EXPECT_TRUE(window.SendMimeConnect->isEnabled());
    EXPECT_FALSE(window.DataArrival->toPlainText().contains(test::SmtpPeer::kPassword));
    EXPECT_TRUE(window.DataArrival->toPlainText().contains("250 Message accepted for delivery"));

    // Stored messages are numbered in the order the recipients appear in the To box.
    ASSERT_EQ(peer.storedCount(), 2);
    for (int n = 1; n <= 2; ++n) {
        const QString recipient = kRecipients[n - 1];
        EXPECT_EQ(peer.envelope(n)["mail_from"].toString(), QString("shop@example.org"));
        EXPECT_EQ(peer.envelope(n)["rcpt_tos"].toArray(), QJsonArray{recipient});
        // The exact header block and body are compared byte for byte. The body ends with one extra
        // CRLF after the typed text.
        EXPECT_EQ(peer.stored(n), "From: shop@example.org\r\nTo: " + recipient.toLatin1()
                                      + "\r\nSubject: Invoice # 1001\r\nMime-Version: 1.0\r\n"
                                        "Content-Type: text/plain; charset=utf-8\r\n"
                                        "Content-Transfer-Encoding: quoted-printable\r\n\r\n"
                                      + kTextOnWire + "\r\n");
        const QJsonObject parsed = peer.parsed(n);
        EXPECT_EQ(parsed["to"].toString(), recipient);
        EXPECT_EQ(parsed["subject"].toString(), QString("Invoice # 1001"));
        EXPECT_EQ(parsed["content_type"].toString(), QString("text/plain"));
        EXPECT_EQ(decoded(parsed["parts"].toArray()[0]), kTextOnWire + "\r\n");
    }
}

TEST_F(MailWindow, TextWithUmlautsArrivesReadable)
{
    // A 10-byte attachment makes the message multipart. The subject holds non-ASCII letters, so it
    // must be header-encoded for the parser to decode it back with no defects.
    window.Tobox->setText(kRecipients[0]);
    window.Subjekt->setText(QString::fromUtf8("Rechnung für Jürgen"));
    window.Mailtxt->setPlainText(QString::fromUtf8("Grüße aus Köln,\nÜbersicht = 100%"));
    window.pbAttach = writeAttachment(10);
    window.load();
    window.SendMimeConnect->click();

    ASSERT_EQ(peer.storedCount(), 1);
    const QJsonObject parsed = peer.parsed(1);
    EXPECT_EQ(parsed["defects"].toInt(), 0);
    EXPECT_EQ(parsed["subject_text"].toString(), QString::fromUtf8("Rechnung für Jürgen"));
    const QJsonObject text = parsed["parts"].toArray()[0].toObject();
    EXPECT_EQ(text["charset"].toString(), QString("utf-8"));
    EXPECT_EQ(text["transfer_encoding"].toString(), QString("quoted-printable"));
    // The body went out quoted-printable. "=" must survive that encoding, and the LF typed between
    // the lines comes back as CRLF.
    EXPECT_EQ(QString::fromUtf8(decoded(text)), QString::fromUtf8("Grüße aus Köln,\r\nÜbersicht = 100%"));
    EXPECT_EQ(parsed["parts"].toArray()[1].toObject()["charset"].toString(), QString("utf-8"));
}

TEST_F(MailWindow, LargeAttachmentIsAskedForOnceAndArrivesWhole)
{
    // 2 × 1048576 + 300000 = 2,397,152 bytes, large enough to make the window ask about the
    // attachment. That question is answered Yes.
    const qint64 size = 2 * 1048576 + 300000;
    window.pbAttach = writeAttachment(size);
    window.load();
    ASSERT_EQ(window.AttachmentList->count(), 1);
    responder.answerMessage(ui::vbYes);

    // Send stays disabled while the conversations run.
    bool disabledWhileSending = true;
    // The 5 ms timer can only fire while the window runs events during the send inside click().
    // Any tick that finds isSending() true with Send enabled clears the flag.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (window.isSending() && window.SendMimeConnect->isEnabled())
            disabledWhileSending = false;
    });
    watch.start(5);
    window.SendMimeConnect->click();
    watch.stop();

    EXPECT_TRUE(disabledWhileSending);
    // Two recipients, but the large-attachment question must be asked only once, with
    // Yes/No/Cancel buttons.
    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_EQ(responder.messages()[0].prompt, mail::LargeAttachment::question(size));
    EXPECT_EQ(responder.messages()[0].style, int(ui::vbYesNoCancel));
    EXPECT_EQ(window.Process->text(), QString("Email has been sent!"));

    ASSERT_EQ(peer.storedCount(), 2);
    const QByteArray expected = attachmentBytes(size);
    for (int n = 1; n <= 2; ++n) {
        const QJsonObject parsed = peer.parsed(n);
        EXPECT_EQ(parsed["content_type"].toString(), QString("multipart/mixed"));
        EXPECT_EQ(parsed["boundary"].toString(), QString("NextMimePart"));
        EXPECT_EQ(parsed["to"].toString(), kRecipients[n - 1]);
        EXPECT_EQ(parsed["defects"].toInt(), 0);
        const QJsonArray parts = parsed["parts"].toArray();
        ASSERT_EQ(parts.size(), 2);
        // Next to an attachment the text part carries no trailing CRLF, unlike the single-part
        // messages above.
        EXPECT_EQ(decoded(parts[0]), kTextOnWire);
        EXPECT_EQ(parts[1].toObject()["content_type"].toString(), QString("text/html"));
        EXPECT_EQ(parts[1].toObject()["transfer_encoding"].toString(), QString("base64"));
        EXPECT_TRUE(decoded(parts[1]) == expected) << "attachment bytes differ";

        // Base64 in lines of 76 characters.
        const QByteArray raw = peer.stored(n);
        const qsizetype start = raw.indexOf("base64\r\n\r\n") + 10;
        const QList<QByteArray> lines = raw.mid(start, raw.indexOf("\r\n--NextMimePart--") - start).split('\n');
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            ASSERT_EQ(lines[i].size(), 77) << "line " << i;  // with its CR
        EXPECT_LE(lines.last().size(), 76);
    }
}

// 2097153 bytes is 2 × 1048576 + 1. Answering No sends only the text and leaves TooBigSetting
// unset. Cancel sends the file and sets it, after which a third send asks nothing.
TEST_F(MailWindow, NoSkipsTheFileAndCancelSendsItAndStopsAsking)
{
    window.Tobox->setText(kRecipients[0]);
    window.pbAttach = writeAttachment(2097153);
    window.load();

    responder.answerMessage(ui::vbNo);
    window.SendMimeConnect->click();
    ASSERT_EQ(peer.storedCount(), 1);
    QJsonArray parts = peer.parsed(1)["parts"].toArray();
    ASSERT_EQ(parts.size(), 1);
    EXPECT_EQ(decoded(parts[0]), kTextOnWire);
    EXPECT_FALSE(mail::TooBigSetting::isSet());

    responder.answerMessage(ui::vbCancel);
    window.SendMimeConnect->click();
    ASSERT_EQ(peer.storedCount(), 2);
    parts = peer.parsed(2)["parts"].toArray();
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(decoded(parts[1]).size(), 2097153);
    EXPECT_TRUE(mail::TooBigSetting::isSet());

    window.SendMimeConnect->click();  // no third question
    EXPECT_EQ(peer.storedCount(), 3);
    EXPECT_EQ(responder.messages().size(), 2);
}

// A missing attachment file must stop the send with a message naming its path, before any message
// reaches the server.
TEST_F(MailWindow, AttachmentThatCannotBeReadStopsBeforeConnecting)
{
    window.pbAttach = m_files.filePath("missing.htm");
    window.load();
    window.SendMimeConnect->click();
    EXPECT_TRUE(window.Process->text().startsWith("Cannot read the attachment \"" + window.pbAttach + "\""));
    EXPECT_EQ(peer.storedCount(), 0);
}

// A rejected login ends the conversation with the server's own 535 reply as the status, stores
// nothing and re-enables Send.
TEST_F(MailWindow, WrongPasswordEndsWithTheServersReply)
{
    window.strAuthPass = "wrong";
    window.load();
    window.SendMimeConnect->click();
    EXPECT_EQ(window.Process->text(),
              QString("SMTP service error, the server replied: 535 5.7.8 Authentication credentials invalid"));
    EXPECT_EQ(peer.storedCount(), 0);
    EXPECT_TRUE(window.SendMimeConnect->isEnabled());
}

// A password of blanks counts as no password, so the window sends without AUTH and the peer still
// accepts the message.
TEST_F(MailWindow, WithoutLoginTheMessageGoesAfterHelo)
{
    window.strAuthPass = "  ";  // a user name alone is no login
    window.Tobox->setText(kRecipients[1]);
    window.load();
    window.SendMimeConnect->click();
    EXPECT_EQ(window.Process->text(), QString("Email has been sent!"));
    EXPECT_EQ(peer.storedCount(), 1);
}

// Each case must raise exactly one dialog with the field's complaint, answered OK, and nothing may
// be stored. The rows cover an empty or address-less To box and CR or LF inside To, From and
// Subject, where extra SMTP commands or headers could otherwise be slipped in.
TEST_F(MailWindow, FieldsWithLineBreaksOrWithoutAddressAreRefused)
{
    const struct
    {
        QString to;
        QString from;
        QString subject;
        QString message;
    } cases[] = {
        {"", "shop@example.org", "Hi", "To: Is not correct!"},
        {"nobody", "shop@example.org", "Hi", "To: Is not correct!"},
        {"a@example.org>\r\nRCPT TO:<evil@example.org", "shop@example.org", "Hi", "To: Is not correct!"},
        {"a@example.org", "shop@example.org\nRCPT TO:<evil@example.org>", "Hi", "From: Is not correct!"},
        {"a@example.org", "shop@example.org", "Hi\r\nBcc: evil@example.org", "Subject: Is not correct!"},
    };
    for (const auto &c : cases) {
        // Each case's prompts are read from its own responder, so the count of 1 covers only that
        // case's click.
        test::ScriptedResponder scripted;
        scripted.answerMessage(ui::vbOK);
        window.Tobox->setText(c.to);
        window.pbEmailFrom = c.from;
        window.Subjekt->setText(c.subject);
        window.SendMimeConnect->click();
        ASSERT_EQ(scripted.messages().size(), 1) << c.message.toStdString();
        EXPECT_EQ(scripted.messages()[0].prompt, c.message);
    }
    EXPECT_EQ(peer.storedCount(), 0);
}

// When the connectivity check reports no network, the window asks first. No sends nothing, and Yes
// on the next click sends normally.
TEST_F(MailWindow, NoNetworkAddressAsksBeforeSending)
{
    window.setConnectivityCheck([] { return false; });
    window.Tobox->setText(kRecipients[0]);
    responder.answerMessage(ui::vbNo);
    window.SendMimeConnect->click();
    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_EQ(responder.messages()[0].prompt,
              QString("No Internet connection has been detected, try to send Email anyway?"));
    EXPECT_EQ(peer.storedCount(), 0);

    responder.answerMessage(ui::vbYes);
    window.SendMimeConnect->click();
    EXPECT_EQ(peer.storedCount(), 1);
}

TEST_F(MailWindow, ExitEndsARunningConversation)
{
    // Listening on port 0 takes any free port, which is then passed to the window. The server
    // never greets, so the window stays waiting after connecting.
    QTcpServer silent;  // accepts and never greets
    silent.listen(QHostAddress::LocalHost, 0);
    window.pbMailPort = silent.serverPort();
    // The Exit click is queued for 200 ms later and runs inside the event loop that click() on
    // Send keeps spinning. click() then returns with no send running and the status left at the
    // connection step.
    QTimer::singleShot(200, window.Exit, &QPushButton::click);
    window.SendMimeConnect->click();
    EXPECT_FALSE(window.isSending());
    EXPECT_EQ(window.Process->text(), QString("Connected to 127.0.0.1"));
}

namespace {

// A self-signed certificate for 127.0.0.1, made for the test.
bool makeCertificate(const QString &cert, const QString &key)
{
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                              "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    return openssl.waitForFinished(30000) && openssl.exitCode() == 0;
}

// Repeats the fixture's setup for one recipient, for the TLS tests that build their own peer with
// a certificate.
void sendWithLogin(SMTPmail &window, quint16 port)
{
    window.pbMailServer = "127.0.0.1";
    window.pbMailPort = port;
    window.pbEmailFrom = "shop@example.org";
    window.strAuthUser = test::SmtpPeer::kUser;
    window.strAuthPass = test::SmtpPeer::kPassword;
    window.setConnectivityCheck([] { return true; });
    window.Tobox->setText(kRecipients[0]);
    window.Mailtxt->setPlainText(kTypedText);
    window.load();
    window.SendMimeConnect->click();
}

}  // namespace

TEST(MailWindowTls, StartTlsIsUsedWhenTheServerOffersIt)
{
    QTemporaryDir dir;
    const QString cert = dir.filePath("cert.pem");
    const QString key = dir.filePath("key.pem");
    ASSERT_TRUE(makeCertificate(cert, key));

    // The test's own certificate authority, trusted for this test only.
    const QSslConfiguration systemDefault = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = systemDefault;
    trusting.addCaCertificates(cert);
    QSslConfiguration::setDefaultConfiguration(trusting);

    test::ScriptedResponder responder;
    test::SmtpPeer peer(cert, key);
    SMTPmail window;
    sendWithLogin(window, peer.port());
    QSslConfiguration::setDefaultConfiguration(systemDefault);

    EXPECT_EQ(window.Process->text(), QString("Email has been sent!"));
    ASSERT_EQ(peer.storedCount(), 1);
    // The peer records in the envelope whether the message arrived over TLS, which shows STARTTLS
    // was used.
    EXPECT_TRUE(peer.envelope(1)["tls"].toBool());
    EXPECT_EQ(decoded(peer.parsed(1)["parts"].toArray()[0]), kTextOnWire + "\r\n");
}

// Here the certificate is not trusted, so the handshake fails after STARTTLS. The status must
// start with the TLS error, and no message may be stored.
TEST(MailWindowTls, UntrustedCertificateEndsTheConversationBeforeLogin)
{
    QTemporaryDir dir;
    const QString cert = dir.filePath("cert.pem");
    const QString key = dir.filePath("key.pem");
    ASSERT_TRUE(makeCertificate(cert, key));

    test::ScriptedResponder responder;
    test::SmtpPeer peer(cert, key);
    SMTPmail window;
    sendWithLogin(window, peer.port());

    EXPECT_TRUE(window.Process->text().startsWith("Cannot start TLS with 127.0.0.1: "))
        << window.Process->text().toStdString();
    EXPECT_EQ(peer.storedCount(), 0);
}
