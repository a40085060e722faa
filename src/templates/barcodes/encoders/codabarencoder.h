#pragma once

#include "templates/barcodes/barcoderequest.h"
#include "templates/barcodes/barcoderesult.h"

namespace tiz {

// Codabar: the text carries its own start and stop letters (A to D); no check character.
class CodabarEncoder
{
public:
    static BarCodeResult encode(const BarCodeRequest &request);
};

}  // namespace tiz
