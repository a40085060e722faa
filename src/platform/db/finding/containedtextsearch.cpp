/*
 * Checks that the rowset exists and every column number is in range, then hands the search to the
 * contained-text index held in the rowset's value index, which builds itself when needed.
 */
#include "platform/db/finding/containedtextsearch.h"

#include "platform/db/recordset.h"
#include "platform/db/rows/recordsetdata_p.h"

namespace tiz::db {

int findRowContaining(const Recordset &rows, const QList<int> &columns, const QString &text, int fromRow,
                      const std::function<QString(int, int)> &cellText)
{
    RecordsetData *data = RecordsetData::of(rows);
    // A start at or past the last row, or an empty rowset, finds nothing; a negative start is read
    // as row 0 below.
    if (!data || fromRow >= data->rowCount())
        return -1;
    for (const int column : columns)
        if (column < 0 || column >= int(data->columns.size()))
            return -1;
    return data->valueIndex.containedText().find(data->rowCount(), columns, text, qMax(0, fromRow), cellText);
}

}  // namespace tiz::db
