/*
 * Picks a symbology from the code's shape and lets clsBarCode try to encode the code, returning
 * the encoder's refusal text.
 */
#include "masterdata/barcodecheck.h"

#include "templates/barcodetype.h"
#include "templates/clsbarcode.h"

namespace tiz::masterdata {

namespace {

bool allDigits(const QString &code)
{
    for (const QChar c : code)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Only all-digit codes of 8, 12 or 13 characters get a retail symbology. "12345678" is EAN-8,
// while "1234567A" or a 14-digit code falls to Code 128.
BarCodeType symbologyOf(const QString &code)
{
    if (allDigits(code)) {
        switch (code.size()) {
        case 8:
            return BarCodeType::Ean8;
        case 12:
            return BarCodeType::UpcA;
        case 13:
            return BarCodeType::Ean13;
        default:
            break;
        }
    }
    return BarCodeType::Code128;
}

}  // namespace

// The empty code passes without an encoder being built.
QString BarCodeRefusal(const QString &code)
{
    if (code.isEmpty())
        return {};
    clsBarCode encoder;
    encoder.BarEncode(code, int(symbologyOf(code)), true, false);
    return encoder.refusalReason();
}

}  // namespace tiz::masterdata
