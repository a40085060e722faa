#pragma once

#include "platform/print/pageitems.h"

namespace tiz::templates {

// Fills the modules, the human-readable text and the encoder's refusal of a
// bar-code element of a page from its symbology word and data, so that
// painting needs no encoder. "Code39s" is Code 39 without its check
// character; every other symbology carries its check character.
void encodePageBarCode(print::PageBarCodeItem &item);

}  // namespace tiz::templates
