#pragma once

#include <QByteArray>
#include <QString>

namespace tiz {

// Text files are written as UTF-8; files left by older installations hold
// single-byte text. Bytes that are not valid UTF-8 are read as Latin-1, so
// every byte keeps its code (the password cipher relies on codes 0-255).
QString decodeUtf8OrLatin1(const QByteArray &bytes);

}  // namespace tiz
