/*
 * Maps a stored symbology word to its BarCodeType number. It matches the whole word against a
 * fixed table, ignoring case, and falls back to Codabar.
 */
#include "templates/barcodes/barcodetypefromname.h"

#include "templates/barcodes/barcodetype.h"

namespace tiz::modFunctions {

namespace {

struct SymbologyWord
{
    const char *word;
    BarCodeType type;
};

// "CODE39S" is Code 39 as well; the element's users tell the two apart by the word.
constexpr SymbologyWord words[] = {
    {"CODABAR", BarCodeType::Codabar}, {"CODE128", BarCodeType::Code128},
    {"CODE25", BarCodeType::Code25},   {"CODE39", BarCodeType::Code39},
    {"CODE39S", BarCodeType::Code39},  {"EAN8", BarCodeType::Ean8},
    {"EAN13", BarCodeType::Ean13},     {"ITF", BarCodeType::Itf},
    {"MSI", BarCodeType::Msi},         {"POSTNET", BarCodeType::Postnet},
    {"UPCA", BarCodeType::UpcA},       {"UPCE", BarCodeType::UpcE},
};

}  // namespace

int BarCodeTypeFromName(const QString &name)
{
    // The word is upper-cased so that "upca" matches. The match is exact, so "UPCA " with a
    // trailing space does not match.
    const QString upper = name.toUpper();
    for (const SymbologyWord &entry : words)
        if (upper == QLatin1StringView(entry.word))
            return static_cast<int>(entry.type);
    // An unknown word gives 0, the same number as a real CODABAR, so a caller cannot tell the two
    // apart.
    return static_cast<int>(BarCodeType::Codabar);
}

}  // namespace tiz::modFunctions
