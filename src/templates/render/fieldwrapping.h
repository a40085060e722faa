#pragma once

#include "platform/print/printfont.h"

#include <QString>
#include <QStringList>

namespace tiz::print {
class TextMeasurer;
}

namespace tiz::templates {

// The line cutting of a data field's text: "~" reads as ",", LF as a blank;
// a CR (with the LF or blank after it) or a "¦" ends a line; other lines end
// after their last blank, ",", ";" or "." within `n` characters, or one
// character short of `n` when there is none. Every line holds at least one
// character, so a field narrower than a character still ends.
QStringList CutFieldLines(const QString &text, int n);

// The text in the lines a field of `width` twips shows it in: one line when
// it holds no line break and fits; else cut with the characters per line
// estimated from its measured width (nine tenths of the fit, at least 1).
// A box of no width breaks its text only where the text breaks itself.
QStringList WrapFieldText(const print::TextMeasurer &measurer, const print::PrintFont &font,
                          const QString &text, double width);

}  // namespace tiz::templates
