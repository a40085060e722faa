#pragma once

#include "templates/barcodes/barcoderequest.h"
#include "templates/barcodes/barcoderesult.h"

namespace tiz {

// MSI: 3 to 14 digits followed by two modulo-10 (Luhn) check digits.
class MsiEncoder
{
public:
    static constexpr int minimumLength = 3;
    static constexpr int maximumLength = 14;
    static BarCodeResult encode(const BarCodeRequest &request);
};

}  // namespace tiz
