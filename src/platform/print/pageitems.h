#pragma once

#include <QString>
#include <cstdint>
#include <memory>

namespace tiz::print {

class PagePicture;

// The elements of a page display list. Coordinates are twips on the printer
// page from the printable area's origin, margins included; colours are
// 0x00BBGGRR values as templates store them (negative: a system colour).
// The defaults (no width, no background, black, a line) are what the fixed
// layouts rely on: a right-aligned text then ends at its Left.

struct PageTextItem
{
    QString fontName;
    double left = 0;
    double top = 0;
    double fontSize = 8;  // points at 100 %
    bool underline = false;
    bool bold = false;
    bool strikethrough = false;
    bool italic = false;
    int alignment = 0;  // 0 left, 1 right, 2 centred within left .. left + width
    std::int32_t foreColor = 0;
    QString text;  // trimmed when painted
    int page = 0;
    double width = 0;
    double height = 0;
    std::int32_t backColor = 0;  // painted only when above 0 and not white
    int charset = 0;
};

struct PageShapeItem
{
    enum Kind { Line = 0, Rectangle = 1, RoundedRectangle = 2 };
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double penWidth = 0;  // in 1/96 inch at 100 %; 0 draws one device pixel
    int page = 0;
    std::int32_t color = 0;
    int kind = Line;
};

struct PageImageItem
{
    double left = 0;
    double top = 0;
    std::shared_ptr<const PagePicture> picture;  // none: the box stays empty
    QString pictureName;  // the file as the template names it, for reports
    double width = 0;
    double height = 0;
    int page = 0;
};

struct PageBarCodeItem
{
    double top = 0;
    double left = 0;
    double height = 0;
    double width = 0;
    std::int32_t foreColor = 0;  // of the human-readable text; bars are black
    QString fontName;
    double fontSize = 8;
    bool underline = false;
    bool bold = false;
    bool strikethrough = false;
    bool italic = false;
    QString dataField;  // kept for reference
    QString symbology;
    QString textMode;  // "R1": no human-readable text
    int orientation = 50;  // 50 vertical bars, 51 horizontal bars (read bottom to top)
    QString data;
    int page = 0;
    int charset = 0;

    // What the encoder made of `data` (filled when the element is laid out):
    // the bar-code type number, the modules ("1" dark, "0" light; for POSTNET
    // one character per bar, "1" full and "0" half height), the
    // human-readable text and, when it refused the data, its reason.
    int barCodeType = 0;
    QString modules;
    QString humanText;
    QString refusal;

    // Label sheets place their bars by rules of their own: a bar length
    // given outright (below 0: what the box leaves below the bars for the
    // text), the leading EAN/UPC digit this many font sizes (in twips) left
    // of the bars, the first digit group of EAN-13 moved this many twips
    // left, and a box that is not cleared to white first.
    double barLength = -1;
    double leadingDigitFontSizes = 7;
    double firstGroupShift = 20;
    bool clearBox = true;
};

}  // namespace tiz::print
