#include "mail/message/mailencoding.h"
#include "mail/message/mimemessage.h"

#include <gtest/gtest.h>

using namespace tiz::mail;

namespace {

QByteArray joined(const QList<MessageSegment> &segments)
{
    QByteArray all;
    for (const MessageSegment &segment : segments)
        all += segment.bytes;
    return all;
}

}  // namespace

TEST(MimeMessage, PlainMessageIsHeadersBlankLineAndTextWithCrLf)
{
    const MimeMessage message("shop@example.org", "  a@example.org ", "Invoice # 7", "Dear customer,\nthanks.");
    const QList<MessageSegment> segments = message.segments();
    ASSERT_EQ(segments.size(), 1);
    EXPECT_EQ(segments[0].bytes, QByteArray("From: shop@example.org\r\n"
                                            "To: a@example.org\r\n"
                                            "Subject: Invoice # 7\r\n"
                                            "Mime-Version: 1.0\r\n"
                                            "Content-Type: text/plain; charset=utf-8\r\n"
                                            "Content-Transfer-Encoding: quoted-printable\r\n"
                                            "\r\n"
                                            "Dear customer,\r\nthanks."));
}

TEST(MimeMessage, EveryLineEndBecomesCrLf)
{
    EXPECT_EQ(MimeMessage::withCrLf("a\nb\r\nc\rd\n\n"), QByteArray("a\r\nb\r\nc\r\nd\r\n\r\n"));
    EXPECT_EQ(MimeMessage::withCrLf(QString::fromUtf8("Grüße")), QByteArray("Gr\xc3\xbc\xc3\x9f" "e"));
}

TEST(MimeMessage, AttachmentsMakeAMultipartMessageWithBase64Parts)
{
    MimeMessage message("shop@example.org", "a@example.org", "Order # 1", "See the order.");
    message.addAttachment({"/tmp/app/Order.htm", QByteArray(100, 'x')});
    const QList<MessageSegment> segments = message.segments();
    ASSERT_EQ(segments.size(), 3);
    EXPECT_EQ(segments[1].kind, MessageSegment::Kind::Attachment);
    EXPECT_EQ(segments[1].fileName, QString("Order.htm"));
    EXPECT_EQ(segments[2].kind, MessageSegment::Kind::Closing);

    const QByteArray text = joined(segments);
    EXPECT_TRUE(text.startsWith("From: shop@example.org\r\n"
                                "To: a@example.org\r\n"
                                "Subject: Order # 1\r\n"
                                "Mime-Version: 1.0\r\n"
                                "Content-Type: multipart/mixed; boundary=\"NextMimePart\"\r\n"
                                "Content-Transfer-Encoding: 7bit\r\n"
                                "\r\n"
                                "This is a multi-part message in MIME format.\r\n"
                                "--NextMimePart\r\n"
                                "Content-Type: text/plain; charset=utf-8\r\n"
                                "Content-Transfer-Encoding: quoted-printable\r\n"
                                "\r\n"
                                "See the order.\r\n"
                                "--NextMimePart\r\n"
                                "Content-Type: text/html; charset=utf-8\r\n"
                                "Content-Transfer-Encoding: base64\r\n"
                                "\r\n"));
    EXPECT_TRUE(text.endsWith("\r\n--NextMimePart--\r\n"));

    // 100 bytes are 136 base64 characters: one full line of 76 and one of 60.
    const QByteArray encoded = segments[1].bytes.mid(segments[1].bytes.indexOf("\r\n\r\n") + 4);
    const QList<QByteArray> lines = encoded.split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QByteArray(QByteArray(100, 'x').toBase64().left(76) + "\r"));
    EXPECT_EQ(lines[1].size(), 60);
}

TEST(MimeMessage, FileNameIsTheTextAfterTheLastSeparator)
{
    EXPECT_EQ(MailAttachment({"/a/b/Invoice.htm", {}}).fileName(), QString("Invoice.htm"));
    EXPECT_EQ(MailAttachment({"C:\\app\\ Receiver.htm ", {}}).fileName(), QString("Receiver.htm"));
    EXPECT_EQ(MailAttachment({"plain.htm", {}}).fileName(), QString("plain.htm"));
}

TEST(MimeMessage, NonAsciiTextIsQuotedPrintableAndHeadersAreEncodedWords)
{
    const MimeMessage message(QString::fromUtf8("Jürgen <shop@example.org>"), "a@example.org",
                              QString::fromUtf8("Rechnung für Müller"), QString::fromUtf8("Grüße = 100%\n"));
    const QByteArray text = joined(message.segments());
    EXPECT_TRUE(text.contains("From: =?utf-8?B?" + QString::fromUtf8("Jürgen").toUtf8().toBase64()
                              + "?= <shop@example.org>\r\n"));
    EXPECT_TRUE(text.contains("Subject: =?utf-8?B?" + QString::fromUtf8("Rechnung für Müller").toUtf8().toBase64()
                              + "?=\r\n"));
    EXPECT_TRUE(text.endsWith("\r\n\r\nGr=C3=BC=C3=9Fe =3D 100%\r\n"));
}

TEST(MailEncoding, QuotedPrintableLines)
{
    const struct
    {
        QByteArray in;
        QByteArray out;
    } cases[] = {
        {"plain line", "plain line"},
        {"trailing blank \r\nnext", "trailing blank=20\r\nnext"},
        {"tab\t", "tab=09"},
        {".\r\n..", ".\r\n.."},
        {QByteArray(80, 'x'), QByteArray(75, 'x') + "=\r\n" + QByteArray(5, 'x')},
        {QByteArray(76, 'x'), QByteArray(76, 'x')},
        {QByteArray(74, 'x') + "\xc3\xbc", QByteArray(74, 'x') + "=\r\n=C3=BC"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MailEncoding::quotedPrintable(c.in), c.out) << c.in.constData();
}

TEST(MailEncoding, LongHeaderTextsFoldIntoWordsThatKeepWholeCharacters)
{
    const QString subject = QString::fromUtf8("Ü").repeated(40);
    const QByteArray encoded = MailEncoding::headerText(subject);
    QString decoded;
    for (const QByteArray &word : encoded.split('\n')) {
        const QByteArray trimmed = word.trimmed();
        EXPECT_LE(trimmed.size(), 75);
        ASSERT_TRUE(trimmed.startsWith("=?utf-8?B?") && trimmed.endsWith("?="));
        decoded += QString::fromUtf8(QByteArray::fromBase64(trimmed.mid(10, trimmed.size() - 12)));
    }
    EXPECT_EQ(decoded, subject);
    EXPECT_EQ(MailEncoding::headerText("Invoice # 0000012"), QByteArray("Invoice # 0000012"));
}
