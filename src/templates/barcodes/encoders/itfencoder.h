#pragma once

#include "templates/barcodes/barcoderequest.h"
#include "templates/barcodes/barcoderesult.h"

namespace tiz {

// Interleaved 2 of 5: digit pairs, the first digit in the bars and the second
// in the spaces; a leading "0" evens out the count.
class ItfEncoder
{
public:
    static BarCodeResult encode(const BarCodeRequest &request);
};

}  // namespace tiz
