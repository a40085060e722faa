/*
 * Filters text down to its digits and computes three modulo-10 check digits. Each check digit is
 * what brings a digit sum up to the next multiple of ten.
 */
#include "templates/barcodes/barcodedigits.h"

namespace tiz {

namespace {

int complementToTen(int sum)
{
    // A sum of 57 gives 3. A sum of 60 gives 0, because the outer % 10 turns 10 into 0.
    return (10 - sum % 10) % 10;
}

}  // namespace

QString BarCodeDigits::digitsOnly(QStringView text)
{
    QString digits;
    for (QChar c : text)
        if (c >= u'0' && c <= u'9')
            digits += c;
    return digits;
}

// An empty text counts as all digits.
bool BarCodeDigits::areAllDigits(QStringView text)
{
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

int BarCodeDigits::weightedCheckDigit(QStringView digits)
{
    int sum = 0;
    int weight = 3;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        sum += weight * (digits[i].unicode() - u'0');
        // The weight alternates between 3 and 1. For "12": 2 × 3 + 1 × 1 = 7, which gives 3.
        weight = 4 - weight;
    }
    return complementToTen(sum);
}

int BarCodeDigits::luhnCheckDigit(QStringView digits)
{
    int sum = 0;
    // Doubling starts on the rightmost digit. A doubled value above 9 loses 9, so 7 becomes 14,
    // then 5.
    bool doubled = true;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        int value = digits[i].unicode() - u'0';
        if (doubled) {
            value *= 2;
            if (value > 9)
                value -= 9;
        }
        sum += value;
        doubled = !doubled;
    }
    return complementToTen(sum);
}

int BarCodeDigits::sumCheckDigit(QStringView digits)
{
    int sum = 0;
    for (QChar c : digits)
        sum += c.unicode() - u'0';
    return complementToTen(sum);
}

}  // namespace tiz
