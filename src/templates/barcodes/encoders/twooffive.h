#pragma once

#include <QLatin1StringView>

namespace tiz {

// The digit patterns that Industrial 2 of 5 and Interleaved 2 of 5 share:
// five elements per digit, two of them wide ("1").
class TwoOfFive
{
public:
    static QLatin1StringView elements(int digit);
};

}  // namespace tiz
