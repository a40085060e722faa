#include "mail/recipientlist.h"

namespace tiz::mail {

bool RecipientList::looksAddressed(const QString &toText)
{
    return !toText.isEmpty() && toText.contains(QLatin1Char('@'));
}

QStringList RecipientList::entries(const QString &toText)
{
    QStringList entries;
    for (const QString &entry : toText.split(QLatin1Char(','))) {
        if (!entry.trimmed().isEmpty())
            entries.append(entry.trimmed());
    }
    return entries;
}

}  // namespace tiz::mail
