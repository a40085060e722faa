#pragma once

#include "platform/db/engine.h"

#include <QString>
#include <QStringList>

namespace tiz::lists {

struct ListMode;
struct ListQuery;

// The query that gives a list's first rows on its own: the same rows in the
// same order, only the first `rows`. The list's own query with a LIMIT (the
// engine then keeps only the first rows of its sort, and a server sends
// only those), except where that query costs a pass over every document
// line before its first row (the item list's stock figures, grouped on the
// server): there each figure is computed for the items kept.
class ListFirstPage
{
public:
    // Empty for the item list when the order or the criteria name a
    // computed figure (sorting or filtering on one needs every item's
    // figure first anyway: a first page would cost that twice). `columns`:
    // the field names the list's select brings back (for the order, as
    // ListQuery::sql takes them).
    static QString query(const ListMode &mode, const ListQuery &list, const QStringList &columns,
        db::Engine engine, int rows);
    // The figures a row source computes from document lines.
    static bool namesComputedFigure(const QString &sqlText);
};

} // namespace tiz::lists
