/*
 * Supplies the module patterns and parity sequences of EAN/UPC. digit derives all three character
 * sets from the single set L table, and the parity lookups choose, position by position, which set
 * each digit uses. Indexes are used as given, so callers must pass digits 0 to 9 and a number
 * system of 0 or 1.
 */
#include "templates/barcodes/encoders/eanupcpatterns.h"

#include <algorithm>

namespace tiz {

namespace {

// Set R is set L with bars and spaces swapped; set G is set R read backwards.
constexpr const char *setL[10] = {
    "0001101", "0011001", "0010011", "0111101", "0100011",
    "0110001", "0101111", "0111011", "0110111", "0001011",
};
constexpr const char *ean13ParityByFirstDigit[10] = {
    "LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
    "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL",
};
// Number system 0; number system 1 takes the complement.
constexpr const char *upcEParityByCheckDigit[2][10] = {
    {"GGGLLL", "GGLGLL", "GGLLGL", "GGLLLG", "GLGGLL",
     "GLLGGL", "GLLLGG", "GLGLGL", "GLGLLG", "GLLGLG"},
    {"LLLGGG", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
     "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"},
};
constexpr const char *twoDigitAddOnParityByRemainder[4] = {"LL", "LG", "GL", "GG"};
constexpr const char *fiveDigitAddOnParityByCheck[10] = {
    "GGLLL", "GLGLL", "GLLGL", "GLLLG", "LGGLL", "LLGGL", "LLLGG", "LGLGL", "LGLLG", "LLGLG",
};

}  // namespace

// For digit 0, "0001101" in set L becomes "1110010" in set R by swapping each module, and
// "0100111" in set G by also reversing it. Any set letter other than L or G gets the R form.
QString EanUpcPatterns::digit(QChar set, int digit)
{
    QString modules = QLatin1StringView(setL[digit]);
    if (set == u'L')
        return modules;
    for (QChar &module : modules)
        module = module == u'1' ? u'0' : u'1';
    if (set == u'G')
        std::reverse(modules.begin(), modules.end());
    return modules;
}

QLatin1StringView EanUpcPatterns::ean13Parity(int firstDigit)
{
    return QLatin1StringView(ean13ParityByFirstDigit[firstDigit]);
}

QLatin1StringView EanUpcPatterns::upcEParity(int numberSystem, int checkDigit)
{
    return QLatin1StringView(upcEParityByCheckDigit[numberSystem][checkDigit]);
}

QLatin1StringView EanUpcPatterns::twoDigitAddOnParity(int value)
{
    // value % 4 picks the row, so 34 gives remainder 2.
    return QLatin1StringView(twoDigitAddOnParityByRemainder[value % 4]);
}

QLatin1StringView EanUpcPatterns::fiveDigitAddOnParity(int checkValue)
{
    return QLatin1StringView(fiveDigitAddOnParityByCheck[checkValue]);
}

}  // namespace tiz
