/*
 * Serves layout's field reads from the recordsets already read for one printed record. Closing
 * detail rows held in memory are numbered after the stored detail rows. Column positions are
 * searched by name once per record slot and cached in m_columns, so a field code repeated on every
 * row skips the search. openDetails empties the detail slot's cache.
 */
#include "preview/layout/recordsetlayoutrecords.h"

#include "preview/loading/printrecordreader.h"
#include "templates/utilities/fieldindex.h"

namespace tiz::preview {

namespace {

// Indexes into m_columns; the five values match its five column caches.
enum Slot { Header, Company, Party, Payments, Details };

}  // namespace

RecordsetLayoutRecords::RecordsetLayoutRecords(const PrintRecordRows &rows,
                                               QList<QHash<QString, Value>> closingDetails)
    : m_rows(rows), m_closingDetails(std::move(closingDetails))
{
}

int RecordsetLayoutRecords::columnOf(const db::Recordset &rows, int slot, const QString &column) const
{
    // Any index is cached, including the one for a name that has no column, so that name is not
    // searched again either.
    auto &known = m_columns[std::size_t(slot)];
    const auto found = known.constFind(column);
    if (found != known.constEnd())
        return *found;
    const int index = modFunctions::FieldIndex(&rows, column);
    known.insert(column, index);
    return index;
}

std::optional<Value> RecordsetLayoutRecords::value(QChar record, const QString &column) const
{
    const db::Recordset *rows = nullptr;
    int slot = Header;
    switch (record.unicode()) {
    case 'a': rows = &m_rows.header; slot = Header; break;
    case 'b': rows = &m_rows.company; slot = Company; break;
    case 'c': rows = &m_rows.party; slot = Party; break;
    case 'p': rows = &m_rows.payments; slot = Payments; break;
    default: return std::nullopt;
    }
    // A record that is closed, has no rows or stands before its first row yields nothing instead
    // of a read.
    if (!rows->isOpen() || rows->recordCount() == 0 || rows->currentRow() < 0)
        return std::nullopt;
    const int index = columnOf(*rows, slot, column);
    if (index < 0)
        return std::nullopt;
    return rows->value(index);
}

// Read with the header: a reason is left when they could not be.
bool RecordsetLayoutRecords::openDetails(QString &error)
{
    // Positions found for an earlier record's details are dropped here, so they are not reused.
    m_columns[Details].clear();
    if (!m_rows.detailsError.isEmpty()) {
        error = m_rows.detailsError;
        return false;
    }
    return true;
}

int RecordsetLayoutRecords::storedDetailCount() const
{
    return m_rows.details.isOpen() ? m_rows.details.recordCount() : 0;
}

int RecordsetLayoutRecords::detailCount() const
{
    return storedDetailCount() + int(m_closingDetails.size());
}

std::optional<Value> RecordsetLayoutRecords::detailValue(int row, const QString &column) const
{
    if (row < 0 || row >= detailCount())
        return std::nullopt;
    // Rows past the stored ones come from the closing list. With 3 stored rows, row 4 reads
    // m_closingDetails[1], and its column name is trimmed as in MemoryLayoutRecords.
    if (row >= storedDetailCount()) {
        const QHash<QString, Value> &closing = m_closingDetails[row - storedDetailCount()];
        const auto found = closing.constFind(column.trimmed());
        if (found == closing.constEnd())
            return std::nullopt;
        return *found;
    }
    // Stored rows are read by row number and column position, and one cached position serves every
    // detail row.
    const int index = columnOf(m_rows.details, Details, column);
    if (index < 0)
        return std::nullopt;
    return m_rows.details.valueAt(row, index);
}

}  // namespace tiz::preview
