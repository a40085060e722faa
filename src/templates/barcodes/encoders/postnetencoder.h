#pragma once

#include "templates/barcodes/barcoderequest.h"
#include "templates/barcodes/barcoderesult.h"

namespace tiz {

// POSTNET: one character per bar, "1" full height and "0" half height.
class PostnetEncoder
{
public:
    static BarCodeResult encode(const BarCodeRequest &request);
};

}  // namespace tiz
