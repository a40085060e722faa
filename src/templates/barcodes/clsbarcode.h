#pragma once

#include "templates/barcodes/barcodebar.h"

#include <QList>
#include <QString>
#include <optional>

namespace tiz {

// Encodes a text as the modules of one of the symbologies of BarCodeType.
// It draws nothing and shows nothing: a text that cannot be encoded gives the
// quiet zones alone and a reason for the window to show.
class clsBarCode
{
public:
    // The modules ("1" dark, "0" light) framed by quiet zones of five light
    // modules; for POSTNET one character per bar ("1" full, "0" half height)
    // without quiet zones.
    QString BarEncode(const QString &dataToEncode, int typeOfBarCode, bool includeCheckDigit,
                      bool compress);

    // Why the last BarEncode gave no symbol; empty when it gave one.
    const QString &refusalReason() const { return m_refusalReason; }

    // The EAN-13 check digit of the first twelve digits of a text (other
    // characters are skipped); nothing when the text has fewer digits.
    static std::optional<int> Ean13CheckDigit(const QString &strDataToEncode);

    // The bars of a module string, each run of "1" one bar, in units of lngWidth per module.
    static QList<BarCodeBar> PrintBarCode(const QString &dataCode, int lngWidth);

    int mbtBarCodeType = 0;
    QString pbDataCode;    // the human-readable line
    QString pbSupplement;  // the EAN/UPC add-on digits

private:
    QString m_refusalReason;
};

}  // namespace tiz
