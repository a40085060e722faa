#pragma once

#include "platform/print/printfont.h"
#include "platform/print/textmeasurer.h"

#include <QString>

namespace tiz::Module1 {

// Cuts from `text` the first line that fits `width` (twips) in `font`, for
// word wrap: the estimate of the characters that fit is cut back to the last
// blank, "," or ";" within it (which stays at the line's end), else one
// character short of the estimate. `text` keeps the rest, leading blanks
// included. Every call takes at least one character, so callers that repeat
// until the text is used up always end.
QString TakeFittingLine(const print::TextMeasurer &measurer, const print::PrintFont &font,
                        QString &text, double width);

}  // namespace tiz::Module1
