#include "platform/db/recordsetdata_p.h"

#include "platform/db/connection.h"
#include "platform/db/recordsetobserver.h"
#include "platform/db/rowwriter_p.h"
#include "platform/db/statement.h"

namespace tiz::db {

RecordsetData::RecordsetData() = default;
RecordsetData::~RecordsetData() = default;

namespace {
QString staleConnectionMessage()
{
    return QStringLiteral("The connection this rowset was read from has been closed or replaced; "
                          "open the rowset again.");
}
}  // namespace

Connection *RecordsetData::liveConnection()
{
    if (Connection *live = connection.get()) {
        staleErrors.clear();
        return live;
    }
    // Its statements belong to the session that ended.
    writer.reset();
    setError(0, staleConnectionMessage());
    return nullptr;
}

void RecordsetData::setError(std::int64_t number, const QString &description)
{
    if (Connection *object = connection.object())
        object->setError(number, description);
    if (!connection.get())
        staleErrors = {ProviderError{number, description}};
}

RowWriter *RecordsetData::rowWriter()
{
    Connection *live = liveConnection();
    if (!live)
        return nullptr;
    if (!writer) {
        auto made = std::make_unique<RowWriter>(*live, updateTable, keyColumn, columns);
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
    Connection *live = liveConnection();
    if (!live) {
        if (problem)
            *problem = staleConnectionMessage();
        return false;
    }
    Statement statement = live->prepare(sql, Connection::StatementUse::Once);
    if (!statement.isValid() || !statement.exec(parameters)) {
        if (problem && !live->errors().isEmpty())
            *problem = live->errors().first().description;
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
