#include "mail/smtp/smtpreply.h"

namespace tiz::mail {

bool SmtpReply::offers(const QString &keyword) const
{
    // The first line is the greeting; extensions follow, one per line.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString extension = lines[i].mid(4).section(QLatin1Char(' '), 0, 0);
        if (extension.compare(keyword, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

}  // namespace tiz::mail
