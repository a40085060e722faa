#pragma once

#include <QString>

// The order in which the last number used of a kind only rises. A number
// text is a series (what stands before its last run of digits) and a count
// (that run, leading zeros aside): "INV-009" < "INV-010" < "INV-0011" and
// "0000589" < "590". A number of another series than the one recorded
// starts that series: it ranks above whatever was recorded, as a blank or
// missing record ranks below every number.
namespace tiz::numbering {

// A number text split where its last run of digits starts.
struct NumberParts
{
    QString series;  // trimmed text before the run
    QString count;   // the run without its leading zeros

    static NumberParts of(const QString &number);
    bool sameSeries(const NumberParts &other) const;
};

// Whether `number` recorded over `recorded` makes the record rise (the
// comparison LastNumberRaise makes on the server and in the file).
bool ranksAbove(const QString &number, const QString &recorded);
// The one of the two the record keeps: `recorded` unless `number` ranks above it.
QString higherNumber(const QString &recorded, const QString &number);

}  // namespace tiz::numbering
