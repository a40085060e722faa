#pragma once

#include <QString>

// The stored form of free texts in template records: it holds neither "," nor
// a line break. A "~" or "¦" in a text is not protected: it reads back as
// "," or a line break. A record's field that begins with a double quote
// loses it and its last character when read, so a database record cannot
// keep a text that begins with one. Such texts are refused where they are
// typed and where they are written.
namespace tiz::modFunctions {

// "," becomes "~", CR becomes "¦", LF is dropped.
QString EscapeText(const QString &text);
// "¦" becomes CR LF, "~" becomes ",".
QString UnescapeText(const QString &stored);

// The first character of `text` that its stored form would not bring back
// ("~" or "¦"), or a null character when there is none.
QChar UnkeptCharacter(const QString &text);
// What the stored form makes of a character UnkeptCharacter names: "a comma"
// or "a line break".
QString ReadBackAs(QChar unkept);

}  // namespace tiz::modFunctions
