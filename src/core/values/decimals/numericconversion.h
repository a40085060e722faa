#pragma once

#include "platform/db/value.h"

#include <QString>
#include <cstdint>
#include <optional>

// Conversions of loosely typed values (typed text, imported fields) to numbers.
namespace modFunctions {

// The value as a double when it passes the numeric test (the user's locale
// decides separators), else 0.
double ToDouble(const tiz::Value &value);

// The value as a 32-bit whole number, rounded to the nearest one with halves
// going to the even one ("2.5" is 2, "3.5" is 4); 0 when it fails the numeric
// test. std::nullopt when the number lies beyond the 32-bit range: the caller
// shows OverflowText() rather than storing a number it cannot tell from a
// real one.
std::optional<std::int32_t> ToLong(const tiz::Value &value);

// "The number <value> is too large for a whole number (-2147483648 to 2147483647)."
QString OverflowText(const tiz::Value &value);

}  // namespace modFunctions
