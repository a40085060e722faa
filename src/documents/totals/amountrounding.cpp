#include "documents/totals/amountrounding.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tiz::documents::totals {

double roundAmount(double amount, int decimals)
{
    if (!std::isfinite(amount))
        return amount;
    decimals = decimals < 0 ? 0 : (decimals > 15 ? 15 : decimals);
    // Every double has a finite decimal expansion (at most 1074 places):
    // printed whole, the digit after the kept ones decides, with no error
    // from scaling by a power of ten.
    std::string text(1500, '\0');
    const int length = std::snprintf(text.data(), text.size(), "%.1080f", std::fabs(amount));
    text.resize(length > 0 ? std::size_t(length) : 0);
    const std::size_t point = text.find('.');
    const std::size_t cut = point + 1 + std::size_t(decimals);
    const bool up = text[cut] >= '5';
    text.resize(decimals == 0 ? point : cut);
    if (up) {
        // Carry from the last kept digit leftwards.
        std::size_t i = text.size();
        while (i > 0) {
            --i;
            if (text[i] == '.')
                continue;
            if (text[i] == '9') {
                text[i] = '0';
                continue;
            }
            ++text[i];
            break;
        }
        if (i == 0 && text[0] == '0')
            text.insert(text.begin(), '1');
    }
    const double magnitude = std::strtod(text.c_str(), nullptr);
    return std::signbit(amount) ? -magnitude : magnitude;
}

}  // namespace tiz::documents::totals
