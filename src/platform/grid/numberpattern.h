#pragma once

#include <QString>

class QLocale;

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
    // The same in a locale made by locale(): a caller that writes many
    // numbers sets the locale up once.
    QString format(double number, const QLocale &locale) const;
    // The user's locale with this pattern's grouping.
    QLocale locale() const;
    // The places a number is rounded to when shown ("#0.####": 4).
    int maximumDecimals() const { return m_maximumDecimals; }

private:
    bool m_grouping = false;
    int m_minimumDecimals = 0;
    int m_maximumDecimals = 0;
    int m_minimumIntegerDigits = 0;
};

}  // namespace tiz::grid
