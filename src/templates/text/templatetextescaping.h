#pragma once

#include <QString>

// The stored form of free texts in template records: it holds neither "," nor
// a line break. A "~" or "¦" that the user typed is not protected: it reads
// back as "," or a line break.
namespace tiz::modFunctions {

// "," becomes "~", CR becomes "¦", LF is dropped.
QString EscapeText(const QString &text);
// "¦" becomes CR LF, "~" becomes ",".
QString UnescapeText(const QString &stored);

}  // namespace tiz::modFunctions
