/*
 * Takes an attachment's name from its path.
 */
#include "mail/message/mailattachment.h"

namespace tiz::mail {

QString MailAttachment::fileName() const
{
    // With neither separator both give -1, so the whole path is kept.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1).trimmed();
}

}  // namespace tiz::mail
