#pragma once

#include <QString>
#include <QStringView>

namespace tiz {

// Digit handling and the modulo-10 check digits that several symbologies share.
// Every function takes a text of decimal digits only.
class BarCodeDigits
{
public:
    // Keeps the characters "0" to "9", in order.
    static QString digitsOnly(QStringView text);
    static bool areAllDigits(QStringView text);

    // The EAN/UPC/ITF check digit: weights 3 and 1 alternating, 3 on the
    // rightmost digit.
    static int weightedCheckDigit(QStringView digits);
    // Luhn: every second digit doubled from the rightmost one (MSI).
    static int luhnCheckDigit(QStringView digits);
    // The plain complement of the digit sum (POSTNET).
    static int sumCheckDigit(QStringView digits);

    static QChar digitChar(int value) { return QChar(u'0' + value); }
};

}  // namespace tiz
