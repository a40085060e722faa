/*
 * Decodes bytes as strict UTF-8 and falls back to Latin-1 on any invalid sequence; only
 * successfully decoded UTF-8 loses a leading byte-order mark.
 */
#include "platform/text/legacytext.h"

#include <QStringDecoder>

namespace tiz {

QString decodeUtf8OrLatin1(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

}  // namespace tiz
