/*
 * Base64-encodes bytes and, given a positive line length, breaks the result into lines of that
 * many characters joined by CR LF.
 */
#include "mail/message/mdlbase64.h"

namespace mdlBase64 {

QByteArray Base64Encode(const QByteArray &bytes, int lineLength)
{
    const QByteArray encoded = bytes.toBase64();
    if (lineLength <= 0 || encoded.size() <= lineLength)
        return encoded;
    QByteArray lines;
    // Reserves room for the encoded text plus two bytes for each line break.
    lines.reserve(encoded.size() + encoded.size() / lineLength * 2);
    for (qsizetype at = 0; at < encoded.size(); at += lineLength) {
        if (at > 0)
            lines.append("\r\n");
        lines.append(encoded.mid(at, lineLength));
    }
    return lines;
}

}  // namespace mdlBase64
