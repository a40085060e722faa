#include "platform/db/recordsetdata_p.h"

#include "platform/db/connection.h"
#include "platform/db/recordsetobserver.h"
#include "platform/db/rowwriter_p.h"
#include "platform/db/statement.h"

namespace tiz::db {

RecordsetData::RecordsetData() = default;
RecordsetData::~RecordsetData() = default;

RowWriter *RecordsetData::rowWriter()
{
    if (!writer) {
        auto made = std::make_unique<RowWriter>(*connection, updateTable, keyColumn, columns);
        if (!made->prepare())
            return nullptr;
        writer = std::move(made);
    }
    return writer.get();
}

int RecordsetData::indexOf(Bookmark bookmark) const
{
    if (bookmark == 0)
        return -1;
    const int count = rowCount();
    for (int i = 0; i < count; ++i)
        if (rows[i].bookmark == bookmark)
            return i;
    return -1;
}

void RecordsetData::indexColumns()
{
    columnByName.clear();
    for (int i = static_cast<int>(columns.size()) - 1; i >= 0; --i)
        columnByName.insert(columns[i].name.toLower(), i);
}

bool RecordsetData::load(QString *problem)
{
    Statement statement = connection->prepare(sql, Connection::StatementUse::Once);
    if (!statement.isValid() || !statement.exec(parameters)) {
        if (problem && !connection->errors().isEmpty())
            *problem = connection->errors().first().description;
        return false;
    }
    const int count = statement.columnCount();
    writer.reset();  // it holds the columns of the last run
    columns.clear();
    columns.reserve(count);
    for (int i = 0; i < count; ++i)
        columns.push_back(statement.column(i));
    indexColumns();
    rows.clear();
    deleted.clear();
    nextBookmark = 1;
    while (statement.next()) {
        RecordsetRow row;
        statement.readRow(row.values);
        row.bookmark = nextBookmark++;
        rows.push_back(std::move(row));
    }
    return !statement.failed();
}

void RecordsetData::insertRow(int index, RecordsetRow row, Recordset *mover)
{
    tellObservers([index](RecordsetObserver *observer) { observer->rowAboutToBeInserted(index); });
    rows.insert(rows.begin() + index, std::move(row));
    for (Recordset *cursor : cursors) {
        if (cursor == mover) {
            cursor->m_position = index;
            cursor->m_onDeleted = false;
        } else if (cursor->m_position >= index) {
            ++cursor->m_position;
        }
    }
    tellObservers([index](RecordsetObserver *observer) { observer->rowInserted(index); });
    for (Recordset *cursor : std::vector<Recordset *>(cursors))
        cursor->tellCursorMoved();
}

RecordsetRow RecordsetData::takeRow(int index)
{
    tellObservers([index](RecordsetObserver *observer) { observer->rowAboutToBeRemoved(index); });
    RecordsetRow row = std::move(rows[index]);
    rows.erase(rows.begin() + index);
    for (Recordset *cursor : cursors) {
        if (cursor->m_position > index)
            --cursor->m_position;
        else if (cursor->m_position == index)
            cursor->m_onDeleted = true;  // the next move goes on from here
    }
    tellObservers([index](RecordsetObserver *observer) { observer->rowRemoved(index); });
    for (Recordset *cursor : std::vector<Recordset *>(cursors))
        cursor->tellCursorMoved();
    return row;
}

void RecordsetData::changed(int index)
{
    tellObservers([index](RecordsetObserver *observer) { observer->rowChanged(index); });
}

void RecordsetData::resetAll()
{
    for (Recordset *cursor : cursors) {
        cursor->m_position = rows.empty() ? -1 : 0;
        cursor->m_onDeleted = false;
    }
}

}  // namespace tiz::db
