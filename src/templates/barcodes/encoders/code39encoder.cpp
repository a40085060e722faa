/*
 * Encodes Code 39. The text is upper-cased and its blanks are written as "_". Each character is
 * looked up in the 43-entry value table, expanded through fromElements and followed by a narrow
 * light module, between start and stop patterns. The optional check character is the sum of the
 * values modulo 43.
 */
#include "templates/barcodes/encoders/code39encoder.h"

#include "templates/barcodes/barcodemodules.h"

namespace tiz {

namespace {

// Indexed by the character's value; "_" stands for the blank.
constexpr char valueCharacters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-._$/+%";
constexpr const char *valueElements[] = {
    "000110100", "100100001", "001100001", "101100000", "000110001", "100110000",
    "001110000", "000100101", "100100100", "001100100", "100001001", "001001001",
    "101001000", "000011001", "100011000", "001011000", "000001101", "100001100",
    "001001100", "000011100", "100000011", "001000011", "101000010", "000010011",
    "100010010", "001010010", "000000111", "100000110", "001000110", "000010110",
    "110000001", "011000001", "111000000", "010010001", "110010000", "011010000",
    "010000101", "110000100", "011000100", "010101000", "010100010", "010001010",
    "000101010",
};
constexpr const char *startStopElements = "010010100";
constexpr int valueCount = 43;
constexpr ElementWidths kCode39Widths{"111", "1", "000", "0"};

int valueOf(QChar c)
{
    for (int value = 0; value < valueCount; ++value)
        if (c == QLatin1Char(valueCharacters[value]))
            return value;
    return -1;
}

// Every character, start and stop included, is followed by a narrow space.
QString characterModules(const char *elements)
{
    return BarCodeModules::fromElements(QLatin1StringView(elements), kCode39Widths) + u'0';
}

}  // namespace

BarCodeResult Code39Encoder::encode(const BarCodeRequest &request)
{
    // The limit applies to the raw text, before any check character is added, so a 32-character
    // text with a check character still passes.
    if (request.text.size() > maximumLength)
        return BarCodeResult::refused(
            QStringLiteral("3 of 9 barcodes are limited to 32 characters."));

    // dataCode keeps the "_" in place of each blank.
    const QString text = request.text.toUpper().replace(u' ', u'_');
    BarCodeResult result;
    result.modules = characterModules(startStopElements);
    int sum = 0;
    for (QChar c : text) {
        const int value = valueOf(c);
        if (value < 0)
            return BarCodeResult::refused(QStringLiteral("Invalid Character Specified"));
        sum += value;
        result.modules += characterModules(valueElements[value]);
    }
    // For "AB" the values 10 and 11 sum to 21, so the check character is the one at index 21, "L".
    if (request.includeCheckDigit)
        result.modules += characterModules(valueElements[sum % valueCount]);
    result.modules += characterModules(startStopElements);
    result.dataCode = text;
    return result;
}

}  // namespace tiz
