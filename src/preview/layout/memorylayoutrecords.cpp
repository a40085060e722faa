/*
 * Answers layout's field reads from hash tables filled in advance. Each record letter has one row,
 * the detail rows are kept in a list, and a failure reason set aside for the details is handed
 * back by openDetails.
 */
#include "preview/layout/memorylayoutrecords.h"

namespace tiz::preview {

namespace {

std::optional<Value> lookUp(const MemoryLayoutRecords::Row &row, const QString &column)
{
    // Only the asked name is trimmed; the row's keys are matched as stored, letter case included.
    const auto found = row.constFind(column.trimmed());
    if (found == row.constEnd())
        return std::nullopt;
    return *found;
}

}  // namespace

std::optional<Value> MemoryLayoutRecords::value(QChar record, const QString &column) const
{
    const auto found = m_records.constFind(record);
    if (found == m_records.constEnd())
        return std::nullopt;
    return lookUp(*found, column);
}

bool MemoryLayoutRecords::openDetails(QString &error)
{
    error = m_detailError;
    return m_detailError.isEmpty();
}

std::optional<Value> MemoryLayoutRecords::detailValue(int row, const QString &column) const
{
    if (row < 0 || row >= m_details.size())
        return std::nullopt;
    return lookUp(m_details[row], column);
}

}  // namespace tiz::preview
