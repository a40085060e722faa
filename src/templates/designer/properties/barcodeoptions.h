#pragma once

#include <QString>
#include <array>

namespace tiz::templates {

// The symbologies the bar-code dialog offers, by option number: the
// option's caption and the word an element stores.
struct BarCodeOption
{
    const char *caption;
    const char *word;
};

inline constexpr std::array<BarCodeOption, 12> barCodeOptions = {{
    {"EAN 13", "EAN13"},
    {"EAN 8", "EAN8"},
    {"UPC A", "UPCA"},
    {"UPC E", "UPCE"},
    {"ITF", "ITF"},
    {"CODE 25", "Code25"},
    {"CODE 39", "Code39"},
    {"CODE 128", "Code128"},
    {"CODABAR", "CodaBar"},
    {"MSI", "MSI"},
    {"POSTNET", "PostNet"},
    {"CODE 39 s", "Code39s"},
}};

// The option of a stored symbology word, compared in upper case; any other
// word, the empty one too, gives 6 ("CODE 39").
int NumberBarCode(const QString &word);

}  // namespace tiz::templates
