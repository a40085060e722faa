/*
 * Finds a column's position by name, ignoring case; returns -1 when no column matches.
 */
#include "exchange/sibling/transfer/mdbtabledata.h"

namespace tiz::sibling {

int MdbTableData::columnIndex(const QString &name) const
{
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

} // namespace tiz::sibling
