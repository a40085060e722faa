#pragma once

#include "templates/barcodes/barcoderequest.h"
#include "templates/barcodes/barcoderesult.h"

namespace tiz {

// Industrial 2 of 5: the digits of the text, every element a bar, with an
// optional weighted check digit that the human-readable line does not show.
class Code25Encoder
{
public:
    static BarCodeResult encode(const BarCodeRequest &request);
};

}  // namespace tiz
