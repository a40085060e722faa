/*
 * Maps a font character set to a code page by a linear search of a fixed table of eleven pairs,
 * falling back to 1252 when no pair matches.
 */
#include "reports/html/charsetcodepage.h"

#include <array>
#include <utility>

namespace tiz::reports {

int CharsetCodePage(int characterSet)
{
    static constexpr std::array<std::pair<int, int>, 11> codePages{{
        {128, 932}, {129, 949}, {134, 936}, {136, 950}, {161, 1253}, {162, 1254},
        {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251}, {238, 1250},
    }};
    for (const auto &[set, codePage] : codePages) {
        if (set == characterSet)
            return codePage;
    }
    return 1252;
}

}  // namespace tiz::reports
