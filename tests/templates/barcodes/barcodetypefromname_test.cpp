/*
 * Checks that BarCodeTypeFromName maps a symbology word to its type number whatever its letter
 * case. Code39S maps like Code39, and unknown, empty or space-led words give 0, the same number as
 * Codabar.
 */
#include "templates/barcodes/barcodetypefromname.h"

#include <gtest/gtest.h>

namespace {

TEST(BarCodeTypeFromName, MapsTheSymbologyWordsInAnyCase)
{
    const std::pair<const char *, int> cases[] = {
        {"CODABAR", 0}, {"code128", 1}, {"Code25", 2}, {"CODE39", 3}, {"code39s", 3},
        {"EAN8", 4},    {"ean13", 5},   {"ITF", 6},    {"msi", 7},    {"PostNet", 8},
        {"UPCA", 9},    {"upce", 10},   {"QR", 0},     {"", 0},       {" EAN13", 0},
    };
    for (const auto &[word, type] : cases)
        EXPECT_EQ(tiz::modFunctions::BarCodeTypeFromName(QString::fromLatin1(word)), type) << word;
}

}  // namespace
