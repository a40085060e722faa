#pragma once

#include "platform/db/recordset.h"
#include "platform/db/rows/recordsetdata_p.h"

#include <memory>

namespace tiz::db {

// Editing and write-back for one cursor of a rowset: the edit of the current
// row, new rows, deletes, and sending the changes to the update target, row
// by row or as one batch. Made for one call by the rowset's methods.
class RowEditor
{
public:
    // Edits see every row: the rest of a rowset read in pages comes first.
    explicit RowEditor(Recordset &cursor) : m_cursor(cursor), d(cursor.d)
    {
        if (d)
            d->readToEnd();
    }

    bool setValue(int index, const Value &value);
    bool insertNew(int row);
    // `ahead`: see Recordset::update().
    bool update(std::vector<BatchStep> ahead = {});
    void cancelUpdate();
    bool deleteCurrent();
    bool updateBatch(std::vector<BatchStep> ahead);
    void cancelBatch();

private:
    bool storedForm(int index, const Value &value, Value *stored);
    bool inRange(std::int64_t number, const ColumnInfo &info, Value *stored);
    bool beginEdit();
    bool writeRowNow(int row, std::vector<BatchStep> &ahead);
    static WrittenRow writtenRow(const RecordsetRow &row);

    // The cursor's own state.
    int currentRow() const { return m_cursor.currentRow(); }
    Bookmark bookmark() const { return m_cursor.bookmark(); }
    int fieldCount() const { return m_cursor.fieldCount(); }
    bool hasPendingChanges() const { return m_cursor.hasPendingChanges(); }
    void moveTo(int row) { m_cursor.moveTo(row); }
    bool fail(const QString &message) { return m_cursor.fail(message); }

    Recordset &m_cursor;
    std::shared_ptr<RecordsetData> &d;
};

}  // namespace tiz::db
