#pragma once

#include <QString>

namespace tiz::grid {

// Display patterns of numbers: "#" an optional digit, "0" a required one,
// "," anywhere before the point groups thousands, "." the decimal point
// (as the user's locale writes them). "###,##0.00" gives 1,234.50;
// "#0.####" gives 2.5.
class NumberPattern
{
public:
    explicit NumberPattern(const QString &pattern);

    QString format(double number) const;

private:
    bool m_grouping = false;
    int m_minimumDecimals = 0;
    int m_maximumDecimals = 0;
    int m_minimumIntegerDigits = 0;
};

}  // namespace tiz::grid
