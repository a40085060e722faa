#pragma once

#include <QString>

namespace tiz::modFunctions {

// The bar-code type number (BarCodeType) of the symbology word stored in a
// bar-code element; an unknown word gives 0, Codabar.
int BarCodeTypeFromName(const QString &name);

}  // namespace tiz::modFunctions
