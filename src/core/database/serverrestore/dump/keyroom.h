#pragma once

#include "core/database/serverrestore/dump/dumprestoreplan.h"

#include <QString>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace Module1 {

// Whether a company's keys leave room for new rows: the highest key of each
// numbered table, and the next number its backup gives it, must leave room
// for as many new rows as the largest shop makes in fifty years. The
// restore refuses a company that has no such room, and the backup refuses
// to write one its restore would refuse.
class KeyRoom
{
public:
    // The refusal when the highest key of `table` (0: no rows), or the
    // next number `nextKey` a backup gives its new rows (none: not
    // given), leaves too little room; empty when there is room.
    static QString refusal(const QString &table, qint64 highestKey, std::optional<qint64> nextKey);
    // The next number the plan's backup gives `table`'s new rows; none
    // when it gives none.
    static std::optional<qint64> nextKeyOf(const DumpRestorePlan &plan, const tiz::schema::TableDef &table);
    // The highest key of `table` in `database`; no value when it cannot be
    // read (*error says why).
    static std::optional<qint64> highestKey(tiz::db::Connection &database, const tiz::schema::TableDef &table,
                                            QString *error);
    // The refusal of the first numbered table whose keys in `database`, or
    // the plan's numbering, leave too little room; empty when every table
    // has room, or when a key could not be read (*error says why).
    static QString refusalIn(tiz::db::Connection &database, const DumpRestorePlan &plan, QString *error);
};

} // namespace Module1
