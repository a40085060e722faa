#pragma once

#include "lists/filter/sqlcondition.h"
#include "platform/db/engine.h"

#include <QString>

namespace tiz::lists {

struct DocumentMode;

// The query of a document list: the mode's select, " WHERE " the criteria
// of the Filter dialog and the mode's kind condition, " ORDER BY " the sort
// field (the mode's key without one).
struct DocumentQuery
{
    // The criteria followed by the kind condition: the list's condition, also
    // what the QuickBooks export is handed.
    static SqlCondition condition(const DocumentMode &mode, const SqlCondition &criteria);
    // `orderBy` is a field the select brings back (as DocumentMode::sortField
    // gives it), optionally followed by " Desc"; anything else orders by the key.
    static QString sql(
        const DocumentMode &mode, const SqlCondition &condition, const QString &orderBy);
    // The same query's first `rows` rows on their own: sql() with a LIMIT,
    // or for the sales orders in an order of their own columns, the orders
    // chosen before their sums are taken.
    static QString firstPageSql(const DocumentMode &mode, const SqlCondition &condition, const QString &orderBy,
        db::Engine engine, int rows);
};

} // namespace tiz::lists
