#pragma once

#include <QColor>
#include <cstdint>

namespace tiz::print {

// A stored colour as Qt's: 0x00BBGGRR values, and negative values standing
// for a Windows system colour (-2147483648 + index), taken from a fixed table
// of the standard scheme so that pages look alike on every desktop.
QColor pageColor(std::int32_t value);

}  // namespace tiz::print
