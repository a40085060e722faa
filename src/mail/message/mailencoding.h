#pragma once

#include <QByteArray>
#include <QString>

namespace tiz::mail {

// How text that may hold any character travels in a message: bodies as
// quoted-printable UTF-8, header texts as RFC 2047 words when they are not
// plain ASCII.
class MailEncoding
{
public:
    // Quoted-printable (RFC 2045) of text whose line ends are CR LF: line
    // ends stay, lines longer than 76 characters get soft breaks.
    static QByteArray quotedPrintable(const QByteArray &crlfText);
    // The text itself when it is printable ASCII; otherwise "=?utf-8?B?...?="
    // words of at most 75 characters, folded onto continuation lines.
    static QByteArray headerText(const QString &text);
    // An address header: a display name before "<" is encoded as above, the
    // address itself is left as it is.
    static QByteArray addressHeader(const QString &text);
};

}  // namespace tiz::mail
