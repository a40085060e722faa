#pragma once

#include "platform/db/value.h"

#include <QString>

namespace tiz::db {

// The places a number keeps when it is written into a column: money four
// (the binding rounds every number to four), a quantity, price or rate the
// places the company's schema gives its column. The schema installs its
// rule; every writer of rows binds through it.
class StoredPlaces
{
public:
    static constexpr int kMoneyPlaces = 4;
    using Rule = int (*)(const QString &table, const QString &column);

    static void install(Rule rule);
    // Money's places while no rule is installed.
    static int of(const QString &table, const QString &column);
    // The value to bind for a column of `places`: a number of a column with
    // more places than money's goes as the decimal text of its value at
    // those places, which both engines store as the number it spells (the
    // column is numeric); any other value as it is.
    static Value bound(int places, const Value &value);
    static Value bound(const QString &table, const QString &column, const Value &value)
    {
        return bound(of(table, column), value);
    }
};

}  // namespace tiz::db
