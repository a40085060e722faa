#pragma once

#include "platform/db/engine.h"

#include <QString>
#include <QStringList>

namespace tiz::lists {

struct ListMode;
struct ListQuery;

// The query that gives a list's first rows on its own where the list's query
// costs a pass over every document line before its first row (the item
// list's stock figures, grouped on the server): the same rows in the same
// order, only the first `rows`, each figure computed for the items kept.
class ListFirstPage
{
public:
    // Empty when the list's own query gives its first rows as cheaply, or
    // when the order or the criteria name a computed figure (sorting or
    // filtering on one needs every item's figure first anyway). `columns`:
    // the field names the list's select brings back (for the order, as
    // ListQuery::sql takes them).
    static QString query(const ListMode &mode, const ListQuery &list, const QStringList &columns,
        db::Engine engine, int rows);
    // The figures a row source computes from document lines.
    static bool namesComputedFigure(const QString &sqlText);
};

} // namespace tiz::lists
