/*
 * Builds the message text as segments for the SMTP conversation: header lines, then the
 * quoted-printable text part, and for a multipart message one segment per attachment plus a
 * closing boundary. Line ends are made CR LF here, and dot-stuffing is left to whoever sends the
 * segments. addAttachment() and useMultipart() only switch the layout that segments() reads, so
 * they have to be called before it.
 */
#include "mail/message/mimemessage.h"

#include "mail/message/mailencoding.h"
#include "mail/message/mdlbase64.h"

namespace tiz::mail {

namespace {

constexpr int kBase64LineLength = 76;

QByteArray headerLine(const char *name, const QByteArray &value)
{
    return QByteArray(name) + value + "\r\n";
}

// The typed text is UTF-8; quoted-printable keeps plain lines as typed.
const QByteArray kTextPartHeaders = "Content-Type: text/plain; charset=utf-8\r\n"
                                    "Content-Transfer-Encoding: quoted-printable\r\n";

}  // namespace

MimeMessage::MimeMessage(const QString &from, const QString &to, const QString &subject,
                         const QString &text)
    : m_from(from), m_to(to.trimmed()), m_subject(subject), m_text(text)
{
}

void MimeMessage::addAttachment(const MailAttachment &attachment)
{
    m_multipart = true;
    m_attachments.append(attachment);
}

QByteArray MimeMessage::withCrLf(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    // Order matters: "a\r\nb\rc\nd" becomes "a\nb\rc\nd", then "a\nb\nc\nd", then
    // "a\r\nb\r\nc\r\nd"; without this first step each CR LF would turn into two line ends.
    bytes.replace("\r\n", "\n");
    bytes.replace('\r', '\n');
    bytes.replace("\n", "\r\n");
    return bytes;
}

QList<MessageSegment> MimeMessage::segments() const
{
    const QByteArray boundary(kBoundary);
    QByteArray body = headerLine("From: ", MailEncoding::addressHeader(m_from))
                      + headerLine("To: ", MailEncoding::addressHeader(m_to))
                      + headerLine("Subject: ", MailEncoding::headerText(m_subject));
    const QByteArray text = MailEncoding::quotedPrintable(withCrLf(m_text));
    // Without attachments or useMultipart() the whole message is a single Body segment with the
    // text part headers at top level.
    if (!m_multipart) {
        body += "Mime-Version: 1.0\r\n" + kTextPartHeaders + "\r\n" + text;
        return {{MessageSegment::Kind::Body, {}, body}};
    }
    body += "Mime-Version: 1.0\r\n"
            "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n"
            "Content-Transfer-Encoding: 7bit\r\n"
            "\r\n"
            "This is a multi-part message in MIME format.\r\n"
            "--" + boundary + "\r\n"
            + kTextPartHeaders + "\r\n" + text;

    QList<MessageSegment> segments{{MessageSegment::Kind::Body, {}, body}};
    for (const MailAttachment &attachment : m_attachments) {
        // Each part opens with CR LF before its boundary, so neither the text nor the previous
        // base64 block has to end with a line end.
        const QByteArray part = "\r\n--" + boundary + "\r\n"
                                "Content-Type: text/html; charset=utf-8\r\n"
                                "Content-Transfer-Encoding: base64\r\n"
                                "\r\n"
                                + mdlBase64::Base64Encode(attachment.content, kBase64LineLength);
        segments.append({MessageSegment::Kind::Attachment, attachment.fileName(), part});
    }
    // The final boundary with its trailing "--" comes after the last attachment; with
    // useMultipart() and no attachments it directly follows the text part.
    segments.append({MessageSegment::Kind::Closing, {}, "\r\n--" + boundary + "--\r\n"});
    return segments;
}

}  // namespace tiz::mail
