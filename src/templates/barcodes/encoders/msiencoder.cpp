/*
 * Encodes MSI. It refuses anything but 3 to 14 digits, appends two Luhn check digits, and writes
 * each digit as four bits, most significant first, each bit as three modules. The bits sit between
 * a start bit of 1 and two stop bits of 0.
 */
#include "templates/barcodes/encoders/msiencoder.h"

#include "templates/barcodes/barcodedigits.h"

namespace tiz {

namespace {

// One bit as three modules: "110" for 1, "100" for 0.
QString bitModules(bool bit)
{
    return bit ? QStringLiteral("110") : QStringLiteral("100");
}

}  // namespace

BarCodeResult MsiEncoder::encode(const BarCodeRequest &request)
{
    QString digits = request.text;
    // Unlike the ITF and POSTNET encoders, non-digits are refused rather than stripped.
    if (digits.isEmpty() || !BarCodeDigits::areAllDigits(digits))
        return BarCodeResult::refused(QStringLiteral("MSI data limited to numeric data only"));
    if (digits.size() < minimumLength || digits.size() > maximumLength)
        return BarCodeResult::refused(QStringLiteral(
            "MSI data must be at least 3 characters long and no more than 14 characters total"));

    // The second pass runs over the digits plus the first check digit, so the two check digits
    // differ in what they cover.
    for (int check = 0; check < 2; ++check)
        digits += BarCodeDigits::digitChar(BarCodeDigits::luhnCheckDigit(digits));

    BarCodeResult result;
    result.dataCode = digits;
    result.modules = bitModules(true);
    // Weights 8, 4, 2, 1 give the bits. For example, 5 is 0101, which becomes "100 110 100 110".
    for (QChar digit : digits)
        for (int weight = 8; weight >= 1; weight /= 2)
            result.modules += bitModules(digit.digitValue() & weight);
    result.modules += bitModules(false) + bitModules(false);
    return result;
}

}  // namespace tiz
