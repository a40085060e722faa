#pragma once

#include "platform/print/printfont.h"

namespace tiz::print {

// Gives a text or bar-code item of a page the face, size, switches and
// character set of `font`.
template <typename PageItem>
void setItemFont(PageItem &item, const PrintFont &font)
{
    item.fontName = font.name;
    item.fontSize = font.size;
    item.bold = font.bold;
    item.italic = font.italic;
    item.underline = font.underline;
    item.strikethrough = font.strikethrough;
    item.charset = font.charset;
}

} // namespace tiz::print
