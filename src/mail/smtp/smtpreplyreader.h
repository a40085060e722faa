#pragma once

#include "mail/smtp/smtpreply.h"

#include <QByteArray>
#include <QList>

namespace tiz::mail {

// Gathers the bytes a server sends into whole replies: a reply is complete
// with its last line ("250 ..." after any "250-..." lines), however the
// bytes were split across reads.
class SmtpReplyReader
{
public:
    // Takes the next bytes; returns the replies they complete, in order.
    QList<SmtpReply> feed(const QByteArray &bytes);
    void clear();

private:
    QByteArray m_pending;
    SmtpReply m_current;
};

}  // namespace tiz::mail
