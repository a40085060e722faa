#pragma once

#include "platform/db/batchstep.h"

#include <QString>

namespace tiz::db {
class Dialect;
}

namespace tiz::numbering {

// The table and column a kind's numbers are stored in.
struct NumberedColumn
{
    QString table;
    QString numberColumn;
};

// The write of a number saved to its column of LastNum: the column keeps
// what it holds unless the number ranks above it (numberorder.h), decided
// in the one UPDATE, so two clerks' saves in any order leave the higher
// number and a lower one saved late never takes the record back. A number
// of another series than the one recorded records the highest number
// `stored` holds in that series (the saved one at least), so the counter
// of a series never falls below a number stored in it.
class LastNumberRaise
{
public:
    static tiz::db::BatchStep update(const tiz::db::Dialect &dialect, const QString &column, const QString &number,
                                     const NumberedColumn &stored);

    // The write of a number an import stored: the column rises to it only
    // when it is of the counter's own series, the one the program counts
    // on in: the same text before the digits, and digits as many as the
    // counter's, or more without a leading zero (what counting on from the
    // counter can reach). A blank counter takes a number of digits alone,
    // as the program's own numbers are. A vendor's own numbering ("B-9",
    // "77" beside "0000001") never moves the counter into its series.
    static tiz::db::BatchStep importUpdate(const tiz::db::Dialect &dialect, const QString &column,
                                           const QString &number);
};

}  // namespace tiz::numbering
