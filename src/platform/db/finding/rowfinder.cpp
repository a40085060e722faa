/*
 * Runs one Find over a rowset's rows. prepare parses the criteria and finds the column by its
 * lower-cased name; firstRow and search come after it. search uses the parsed criteria directly,
 * so prepare must have succeeded first.
 */
#include "platform/db/finding/rowfinder_p.h"

#include "platform/db/rows/recordsetdata_p.h"

#include <algorithm>

namespace tiz::db {

RowFinder::RowFinder(const RecordsetData &data, SearchDirection direction)
    : m_data(data), m_forward(direction == SearchDirection::Forward)
{
}

bool RowFinder::prepare(const QString &criteria, QString *problem)
{
    m_condition = FindCriteria::parse(criteria, problem);
    if (!m_condition)
        return false;
    m_column = m_data.columnByName.value(m_condition->column().toLower(), -1);
    if (m_column < 0) {
        *problem = QStringLiteral("The rowset has no column %1.").arg(m_condition->column());
        return false;
    }
    return true;
}

int RowFinder::firstRow(int position, bool onDeletedRow) const
{
    // On a deleted row at position 4, a forward search starts at 4 and a backward one at 3.
    if (onDeletedRow)
        return m_forward ? position : position - 1;
    if (m_forward)
        return std::max(position, 0);  // from EOF nothing is left to examine
    return std::min(position, m_data.rowCount() - 1);  // nor from BOF backwards
}

int RowFinder::search(int row) const
{
    const int count = m_data.rowCount();
    // Stepping past either end stops the loop, so a start of -1 or of rowCount returns -1 at once.
    for (; row >= 0 && row < count; row += m_forward ? 1 : -1)
        if (m_condition->matches(m_data.rows[row].value(std::size_t(m_column))))
            return row;
    return -1;
}

}  // namespace tiz::db
