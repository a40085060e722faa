#pragma once

#include <QString>
#include <QStringList>

namespace tiz::mail {

// The recipients typed into the To box, separated by ",".
class RecipientList
{
public:
    // Whether the text can be sent to at all: not empty and holding an "@".
    static bool looksAddressed(const QString &toText);
    // The trimmed entries; blank entries are skipped.
    static QStringList entries(const QString &toText);
};

}  // namespace tiz::mail
