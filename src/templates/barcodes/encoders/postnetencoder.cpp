/*
 * Encodes POSTNET. The text's digits, plus an optional sum check digit, become five bars each from
 * the digitBars table, between two full-height frame bars.
 */
#include "templates/barcodes/encoders/postnetencoder.h"

#include "templates/barcodes/barcodedigits.h"

namespace tiz {

namespace {

// Weights 7, 4, 2, 1, 0; zero is 7 + 4.
constexpr const char *digitBars[10] = {
    "11000", "00011", "00101", "00110", "01001", "01010", "01100", "10001", "10010", "10100",
};

}  // namespace

BarCodeResult PostnetEncoder::encode(const BarCodeRequest &request)
{
    BarCodeResult result;
    // dataCode holds the digits alone; the check digit is added only to the encoded copy.
    result.dataCode = BarCodeDigits::digitsOnly(request.text);
    QString encoded = result.dataCode;
    if (request.includeCheckDigit)
        encoded += BarCodeDigits::digitChar(BarCodeDigits::sumCheckDigit(encoded));

    result.modules = QStringLiteral("1");
    // digitsOnly leaves only 0 to 9 here, so the table index stays in range. For example, 7 gives
    // "10001".
    for (QChar digit : encoded)
        result.modules += QLatin1StringView(digitBars[digit.digitValue()]);
    result.modules += u'1';
    return result;
}

}  // namespace tiz
