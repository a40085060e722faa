/*
 * Encodes a Codabar text as a module string. The text is upper-cased and must begin and end with
 * one of A to D. Each character's table entry is expanded through BarCodeModules::fromElements,
 * and a narrow light module separates characters. No check character is added, and the
 * human-readable line is the upper-cased text.
 */
#include "templates/barcodes/encoders/codabarencoder.h"

#include "templates/barcodes/barcodemodules.h"

namespace tiz {

namespace {

struct CodabarCharacter
{
    char character;
    const char *elements;  // bar, space, ... bar; "1" wide
};

// Each character has seven elements. elementsOf finds them by a linear scan of this table; a
// character not in the table yields null, which leads to a refusal.
constexpr CodabarCharacter characters[] = {
    {'0', "0000011"}, {'1', "0000110"}, {'2', "0001001"}, {'3', "1100000"},
    {'4', "0010010"}, {'5', "1000010"}, {'6', "0100001"}, {'7', "0100100"},
    {'8', "0110000"}, {'9', "1001000"}, {'-', "0001100"}, {'$', "0011000"},
    {':', "1000101"}, {'/', "1010001"}, {'.', "1010100"}, {'+', "0010101"},
    {'A', "0011010"}, {'B', "0101001"}, {'C', "0001011"}, {'D', "0001110"},
};

constexpr ElementWidths widths{"11", "1", "00", "0"};

const char *elementsOf(QChar c)
{
    for (const CodabarCharacter &entry : characters)
        if (c == QLatin1Char(entry.character))
            return entry.elements;
    return nullptr;
}

bool isStartStop(QChar c)
{
    return c >= u'A' && c <= u'D';
}

}  // namespace

BarCodeResult CodabarEncoder::encode(const BarCodeRequest &request)
{
    const QString text = request.text.toUpper();
    // Lower-case start and stop letters pass because the text was upper-cased first. A text of
    // fewer than two characters cannot hold both a start and a stop letter.
    if (text.size() < 2 || !isStartStop(text.front()) || !isStartStop(text.back()))
        return BarCodeResult::refused(QStringLiteral(
            "Start/Stop Characters Not Found.Any one of A,B,C or D is attached to the start "
            "and end of the bar code"));

    BarCodeResult result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool inside = i > 0 && i < text.size() - 1;
        const char *elements = elementsOf(text[i]);
        // A to D inside the data would read as the end of the symbol.
        if (!elements || (inside && isStartStop(text[i])))
            return BarCodeResult::refused(QStringLiteral("Invalid Character Specified"));
        // One light module goes between characters, so "A12B" gives four character patterns and
        // three separators.
        if (i > 0)
            result.modules += u'0';
        result.modules += BarCodeModules::fromElements(QLatin1StringView(elements), widths);
    }
    result.dataCode = text;
    return result;
}

}  // namespace tiz
