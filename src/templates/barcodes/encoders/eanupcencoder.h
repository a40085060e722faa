#pragma once

#include "templates/barcodes/barcoderequest.h"
#include "templates/barcodes/barcoderesult.h"

namespace tiz {

// EAN-8, EAN-13, UPC-A and UPC-E, each with an optional 2- or 5-digit add-on
// after its digits. A missing check digit is completed; a given one must match.
class EanUpcEncoder
{
public:
    static BarCodeResult encodeEan8(const BarCodeRequest &request);
    static BarCodeResult encodeEan13(const BarCodeRequest &request);
    static BarCodeResult encodeUpcA(const BarCodeRequest &request);
    static BarCodeResult encodeUpcE(const BarCodeRequest &request);
};

}  // namespace tiz
