/*
 * Looks up the five-element wide/narrow pattern of a digit.
 */
#include "templates/barcodes/encoders/twooffive.h"

namespace tiz {

namespace {

constexpr const char *digitElements[10] = {
    "00110", "10001", "01001", "11000", "00101", "10100", "01100", "00011", "10010", "01010",
};

}  // namespace

// Callers pass a digit value from 0 to 9; the table is indexed directly.
QLatin1StringView TwoOfFive::elements(int digit)
{
    return QLatin1StringView(digitElements[digit]);
}

}  // namespace tiz
