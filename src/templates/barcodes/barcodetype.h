#pragma once

namespace tiz {

// The symbology numbers that templates and labels store.
enum class BarCodeType {
    Codabar = 0,
    Code128 = 1,
    Code25 = 2,  // Industrial 2 of 5
    Code39 = 3,
    Ean8 = 4,
    Ean13 = 5,
    Itf = 6,  // Interleaved 2 of 5
    Msi = 7,
    Postnet = 8,
    UpcA = 9,
    UpcE = 10,
};

}  // namespace tiz
