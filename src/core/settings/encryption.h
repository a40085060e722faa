#pragma once

#include <QString>

// A reversible scrambling of short texts (the server password in the
// settings file) keyed by a text; it keeps a password from being read at a
// glance and is not a cryptographic cipher. Characters are handled by their
// codes 0-255 (Latin-1); a text outside that range cannot be scrambled.
namespace Encryption {

inline const QString kDefaultKey = QStringLiteral("AmberFalcon");

// The scrambled text; the empty text for an empty text or on failure. An
// empty key is replaced by the default key, in the caller's variable too.
QString CipherText(const QString &plainText, QString &key);
// The plain text; the empty text for an empty text or on failure.
QString DecipherText(const QString &scrambledText, QString &key);
// Removes every blank, in the caller's variable too.
QString StripSpaces(QString &text);
// The characters at the 2nd, 4th, ... position, then those at the 1st, 3rd, ...
QString SplitAlternate(const QString &text);
// The inverse of SplitAlternate.
QString JoinAlternate(const QString &text);

}  // namespace Encryption
