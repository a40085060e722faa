#pragma once

#include "platform/db/finding/findcriteria.h"
#include "platform/db/recordset.h"

#include <optional>

namespace tiz::db {

struct RecordsetData;

// One search of Recordset::find(): the criteria checked against the
// rowset's columns, then the rows examined from a starting row towards the
// end or the start.
class RowFinder
{
public:
    RowFinder(const RecordsetData &data, SearchDirection direction);

    // False with the reason in *problem for criteria that cannot be read or
    // that name no column.
    bool prepare(const QString &criteria, QString *problem);
    // The row a search without a start bookmark begins at: from an end
    // towards it there is nothing left to examine; on a row just deleted
    // the rows on either side.
    int firstRow(int position, bool onDeletedRow) const;
    // The first row from `row` on meeting the criteria; -1 when none.
    int search(int row) const;
    bool isForward() const { return m_forward; }

private:
    const RecordsetData &m_data;
    bool m_forward;
    std::optional<FindCriteria> m_condition;
    int m_column = -1;
};

}  // namespace tiz::db
