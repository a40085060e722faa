#pragma once

#include <QLatin1StringView>
#include <QString>

namespace tiz {

// The digit sets and parity tables of the EAN/UPC family. A parity string
// names the set of each digit: "L" odd parity, "G" even parity.
class EanUpcPatterns
{
public:
    // Seven modules of a digit in set 'L', 'G' or 'R'.
    static QString digit(QChar set, int digit);
    // The parity of EAN-13 digits 2 to 7, selected by the first digit.
    static QLatin1StringView ean13Parity(int firstDigit);
    // The parity of the six UPC-E digits (number system 0 or 1).
    static QLatin1StringView upcEParity(int numberSystem, int checkDigit);
    static QLatin1StringView twoDigitAddOnParity(int value);
    static QLatin1StringView fiveDigitAddOnParity(int checkValue);
};

}  // namespace tiz
