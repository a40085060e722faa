/*
 * Fills the encoded parts of a page bar code item from its symbology and its trimmed data.
 */
#include "templates/utilities/pagebarcodeencoding.h"

#include "templates/barcodes/barcodetypefromname.h"
#include "templates/barcodes/clsbarcode.h"

namespace tiz::templates {

void encodePageBarCode(print::PageBarCodeItem &item)
{
    item.barCodeType = modFunctions::BarCodeTypeFromName(item.symbology);
    // Only the symbology "CODE39S", in any letter case, is encoded without a check character.
    const bool checkCharacter = item.symbology.toUpper() != QLatin1String("CODE39S");
    clsBarCode encoder;
    item.modules = encoder.BarEncode(item.data.trimmed(), item.barCodeType, checkCharacter, false);
    // The item takes its readable text and refusal reason from the same encoder that produced its
    // modules.
    item.humanText = encoder.pbDataCode.trimmed();
    item.refusal = encoder.refusalReason();
}

}  // namespace tiz::templates
