#pragma once

#include <QByteArray>

// Base64 (RFC 4648, section 4) for the login exchange and for attachments.
namespace mdlBase64 {

// The base64 form of the bytes. With a line length above 0 a CR LF follows
// every that many characters, none after the last line.
QByteArray Base64Encode(const QByteArray &bytes, int lineLength = 0);

}  // namespace mdlBase64
