/*
 * Encodes Industrial 2 of 5 from the text's digits. Each TwoOfFive element becomes a bar and a
 * light module, "1110" wide or "10" narrow, between fixed start and stop patterns. The optional
 * check digit is encoded but kept out of dataCode.
 */
#include "templates/barcodes/encoders/code25encoder.h"

#include "templates/barcodes/barcodedigits.h"
#include "templates/barcodes/encoders/twooffive.h"

namespace tiz {

BarCodeResult Code25Encoder::encode(const BarCodeRequest &request)
{
    BarCodeResult result;
    result.dataCode = BarCodeDigits::digitsOnly(request.text);
    QString encoded = result.dataCode;
    if (request.includeCheckDigit)
        encoded += BarCodeDigits::digitChar(BarCodeDigits::weightedCheckDigit(encoded));

    result.modules = QStringLiteral("1110111010");
    for (QChar digit : encoded)
        for (QChar element : TwoOfFive::elements(digit.digitValue()))
            result.modules += element == u'1' ? QStringLiteral("1110") : QStringLiteral("10");
    result.modules += QStringLiteral("111010111");
    return result;
}

}  // namespace tiz
