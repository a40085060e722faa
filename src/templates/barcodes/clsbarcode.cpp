/*
 * BarEncode calls the encoder stored at the index given by the type number. It keeps the readable
 * line, the add-on and any refusal reason on the object, and pads the modules with light quiet
 * zones on each side. PrintBarCode turns any module string into bar rectangles. Ean13CheckDigit
 * works on its own from the first twelve digits of a text.
 */
#include "templates/barcodes/clsbarcode.h"

#include "templates/barcodes/barcodedigits.h"
#include "templates/barcodes/barcoderequest.h"
#include "templates/barcodes/barcoderesult.h"
#include "templates/barcodes/barcodetype.h"
#include "templates/barcodes/encoders/codabarencoder.h"
#include "templates/barcodes/encoders/code128encoder.h"
#include "templates/barcodes/encoders/code25encoder.h"
#include "templates/barcodes/encoders/code39encoder.h"
#include "templates/barcodes/encoders/eanupcencoder.h"
#include "templates/barcodes/encoders/itfencoder.h"
#include "templates/barcodes/encoders/msiencoder.h"
#include "templates/barcodes/encoders/postnetencoder.h"

namespace tiz {

namespace {

using Encoder = BarCodeResult (*)(const BarCodeRequest &);

// Indexed by the BarCodeType number.
constexpr Encoder encoders[] = {
    CodabarEncoder::encode,     Code128Encoder::encode,      Code25Encoder::encode,
    Code39Encoder::encode,      EanUpcEncoder::encodeEan8,   EanUpcEncoder::encodeEan13,
    ItfEncoder::encode,         MsiEncoder::encode,          PostnetEncoder::encode,
    EanUpcEncoder::encodeUpcA,  EanUpcEncoder::encodeUpcE,
};
// The encoders' order must match the BarCodeType numbers 0 to 10, which makes 11 entries.
constexpr int encoderCount = static_cast<int>(std::size(encoders));

// These are five light modules, added on each side of every symbology except POSTNET.
const QString quietZone = QStringLiteral("00000");

}  // namespace

QString clsBarCode::BarEncode(const QString &dataToEncode, int typeOfBarCode,
                              bool includeCheckDigit, bool compress)
{
    // The type is stored even when it is out of range.
    mbtBarCodeType = typeOfBarCode;
    // A type outside 0 to 10, such as 11 or -1, gives a refused result with empty modules.
    const BarCodeResult result =
        typeOfBarCode >= 0 && typeOfBarCode < encoderCount
            ? encoders[typeOfBarCode](BarCodeRequest{dataToEncode, includeCheckDigit, compress})
            : BarCodeResult::refused(
                  QStringLiteral("Unknown bar code type %1.").arg(typeOfBarCode));
    pbDataCode = result.dataCode;
    pbSupplement = result.supplement;
    m_refusalReason = result.refusal;
    // POSTNET gets no quiet zones. Any other type, refused ones included, gets them, so a refused
    // result returns ten "0" characters.
    if (typeOfBarCode == static_cast<int>(BarCodeType::Postnet))
        return result.modules;
    return quietZone + result.modules + quietZone;
}

std::optional<int> clsBarCode::Ean13CheckDigit(const QString &strDataToEncode)
{
    const QString digits = BarCodeDigits::digitsOnly(strDataToEncode);
    // Non-digits are dropped first, so "4006381-33393" still gives twelve digits. Digits beyond
    // the twelfth are ignored, and fewer than twelve gives nothing.
    if (digits.size() < 12)
        return std::nullopt;
    return BarCodeDigits::weightedCheckDigit(QStringView(digits).left(12));
}

QList<BarCodeBar> clsBarCode::PrintBarCode(const QString &dataCode, int lngWidth)
{
    QList<BarCodeBar> bars;
    qsizetype i = 0;
    // Each run of '1' characters becomes one bar, and any other character is light. For "0110"
    // with lngWidth 2, the result is one bar with left 2 and width 4.
    while (i < dataCode.size()) {
        if (dataCode[i] != u'1') {
            ++i;
            continue;
        }
        const qsizetype first = i;
        while (i < dataCode.size() && dataCode[i] == u'1')
            ++i;
        bars << BarCodeBar{static_cast<int>(first) * lngWidth,
                           static_cast<int>(i - first) * lngWidth};
    }
    return bars;
}

}  // namespace tiz
