#pragma once

#include <QString>
#include <QStringList>

namespace tiz::mail {

// One whole server reply: every line of a multi-line reply, and the code of
// its last line (0 when the line does not start with a number).
struct SmtpReply
{
    int code = 0;
    QStringList lines;  // without their line ends

    // The reply as one line, for messages that quote it.
    QString text() const { return lines.join(QLatin1Char(' ')); }
    // Whether an EHLO reply names the extension (e.g. "STARTTLS").
    bool offers(const QString &keyword) const;
};

}  // namespace tiz::mail
