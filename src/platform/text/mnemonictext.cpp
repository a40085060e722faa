/*
 * Strips access-key markers from a caption in one pass: a lone '&' is dropped, "&&" keeps one
 * ampersand, and a trailing '&' disappears.
 */
#include "platform/text/mnemonictext.h"

namespace tiz {

QString withoutMnemonic(const QString &caption)
{
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&'))
                shown += caption[++i];
            continue;
        }
        shown += caption[i];
    }
    return shown;
}

}  // namespace tiz
