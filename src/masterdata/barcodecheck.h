#pragma once

#include <QString>

namespace tiz::masterdata {

// Whether labels can print an item's bar code. Its symbology follows from
// the code as scanners read it: 8, 12 or 13 digits are EAN-8, UPC-A or
// EAN-13 (their check digit must be right), anything else is Code 128.
// The empty text (no bar code) passes. Returns why the code is refused, or
// the empty text.
QString BarCodeRefusal(const QString &code);

}  // namespace tiz::masterdata
