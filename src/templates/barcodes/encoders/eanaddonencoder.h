#pragma once

#include <QString>
#include <QStringView>

namespace tiz {

// The 2- and 5-digit add-ons of the EAN/UPC family, gap included.
class EanAddOnEncoder
{
public:
    // Light modules between the main symbol and the add-on.
    static constexpr int gapModules = 9;
    static bool isAddOnLength(qsizetype length) { return length == 2 || length == 5; }
    // The gap and the add-on; digits holds two or five digits.
    static QString modules(QStringView digits);
};

}  // namespace tiz
