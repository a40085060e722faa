#pragma once

#include "mail/message/mailattachment.h"
#include "mail/message/messagesegment.h"

#include <QList>
#include <QString>

namespace tiz::mail {

// The text of one message: header lines and the typed text, and with
// attachments a multipart/mixed message whose further parts are the files,
// base64 in lines of 76 characters. The text goes out as quoted-printable
// UTF-8 with CR LF line ends and says so; header texts with other than plain
// ASCII characters as RFC 2047 words.
class MimeMessage
{
public:
    static constexpr const char *kBoundary = "NextMimePart";

    MimeMessage(const QString &from, const QString &to, const QString &subject, const QString &text);
    // With at least one attachment the message is multipart, also when every
    // file was left out later: useMultipart() keeps the layout.
    void useMultipart() { m_multipart = true; }
    void addAttachment(const MailAttachment &attachment);

    QList<MessageSegment> segments() const;

    // The text with every line end (CR, LF or CR LF) made CR LF.
    static QByteArray withCrLf(const QString &text);

private:
    QString m_from;
    QString m_to;
    QString m_subject;
    QString m_text;
    bool m_multipart = false;
    QList<MailAttachment> m_attachments;
};

}  // namespace tiz::mail
