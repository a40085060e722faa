#pragma once

#include "templates/barcodes/barcoderequest.h"
#include "templates/barcodes/barcoderesult.h"

namespace tiz {

// Code 128 with its modulo-103 check character; the human-readable line is the data.
class Code128Encoder
{
public:
    static BarCodeResult encode(const BarCodeRequest &request);
};

}  // namespace tiz
