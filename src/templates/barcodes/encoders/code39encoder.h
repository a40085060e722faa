#pragma once

#include "templates/barcodes/barcoderequest.h"
#include "templates/barcodes/barcoderesult.h"

namespace tiz {

// Code 39 (3 of 9), with an optional modulo-43 check character.
class Code39Encoder
{
public:
    static constexpr int maximumLength = 32;
    static BarCodeResult encode(const BarCodeRequest &request);
};

}  // namespace tiz
