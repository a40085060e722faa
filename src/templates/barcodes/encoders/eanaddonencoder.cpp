/*
 * Builds the modules of a 2- or 5-digit add-on: nine light gap modules, the start pattern "1011",
 * then each digit in the L or G set chosen by parityOf, with "01" between digits.
 */
#include "templates/barcodes/encoders/eanaddonencoder.h"

#include "templates/barcodes/encoders/eanupcpatterns.h"

namespace tiz {

namespace {

int digitAt(QStringView digits, qsizetype index)
{
    return digits[index].digitValue();
}

QLatin1StringView parityOf(QStringView digits)
{
    if (digits.size() == 2)
        return EanUpcPatterns::twoDigitAddOnParity(digitAt(digits, 0) * 10 + digitAt(digits, 1));
    // For "52495": 3·(5+4+5) + 9·(2+9) = 141, and 141 % 10 = 1, so parity row 1 is used.
    const int check = (3 * (digitAt(digits, 0) + digitAt(digits, 2) + digitAt(digits, 4))
                       + 9 * (digitAt(digits, 1) + digitAt(digits, 3)))
                      % 10;
    return EanUpcPatterns::fiveDigitAddOnParity(check);
}

}  // namespace

QString EanAddOnEncoder::modules(QStringView digits)
{
    const QLatin1StringView parity = parityOf(digits);
    QString result = QString(gapModules, u'0') + QStringLiteral("1011");
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0)
            result += QStringLiteral("01");
        result += EanUpcPatterns::digit(parity[i], digitAt(digits, i));
    }
    return result;
}

}  // namespace tiz
