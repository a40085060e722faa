#pragma once

#include <QString>

namespace modFunctions {

// A receipt-line number of 15 characters: "m", a digit from 0 to 6, the
// current date and time as "yymmddhhmmss" and "|". Never the same twice in
// one run: a second call in the same second takes another digit, and when all
// seven digits of a second are used the number takes the next second.
QString UniqueNomer();

}  // namespace modFunctions
