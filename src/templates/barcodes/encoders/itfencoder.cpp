/*
 * Encodes Interleaved 2 of 5 into a module string. The request's digits are padded to an even
 * count, counting any check digit still to come, and the weighted check digit is appended. Each
 * digit pair then has its two TwoOfFive element patterns merged into one element string, which
 * BarCodeModules turns into modules. The pairs sit between the "1010" start and "1101" stop
 * patterns.
 */
#include "templates/barcodes/encoders/itfencoder.h"

#include "templates/barcodes/barcodedigits.h"
#include "templates/barcodes/barcodemodules.h"
#include "templates/barcodes/encoders/twooffive.h"

namespace tiz {

namespace {

constexpr ElementWidths kItfWidths{"11", "1", "00", "0"};

}  // namespace

BarCodeResult ItfEncoder::encode(const BarCodeRequest &request)
{
    QString digits = BarCodeDigits::digitsOnly(request.text);
    // The parity test counts the check digit before it exists. For example, "1234" with a check
    // digit gives 4 + 1 = 5, which is odd, so it becomes "01234" and then six digits with the
    // check. Empty text with a check digit becomes "0" plus its check.
    if ((digits.size() + (request.includeCheckDigit ? 1 : 0)) % 2 != 0)
        digits.prepend(u'0');
    // The check is computed after padding, so it covers the leading zero as well.
    if (request.includeCheckDigit)
        digits += BarCodeDigits::digitChar(BarCodeDigits::weightedCheckDigit(digits));

    BarCodeResult result;
    result.dataCode = digits;
    result.modules = QStringLiteral("1010");
    // The count is even here, so every digit is paired; empty text yields only start and stop.
    for (qsizetype i = 0; i + 1 < digits.size(); i += 2) {
        const QLatin1StringView bars = TwoOfFive::elements(digits[i].digitValue());
        const QLatin1StringView spaces = TwoOfFive::elements(digits[i + 1].digitValue());
        QByteArray interleaved;
        // Bar and space elements alternate. For example, digits 1 and 2 give "10001" and "01001",
        // which merge to "1001000011".
        for (qsizetype e = 0; e < bars.size(); ++e) {
            interleaved += bars[e].toLatin1();
            interleaved += spaces[e].toLatin1();
        }
        result.modules += BarCodeModules::fromElements(QLatin1StringView(interleaved), kItfWidths);
    }
    result.modules += QStringLiteral("1101");
    return result;
}

}  // namespace tiz
