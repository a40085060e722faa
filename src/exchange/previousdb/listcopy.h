#pragma once

#include "exchange/previousdb/masterlists.h"
#include "platform/db/columninfo.h"
#include "platform/db/value.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace tiz::db {
class Connection;
}

namespace tiz::previousdb {

// Copies one list from a previous database into the open one: every source
// row whose name is not blank and not yet used here is added, its columns
// copied by name (a Null keeps the default, a column only one side has is
// skipped, the source's own key is never copied, keys of other rows are
// carried by the name of the row they point at). Each value is converted
// by its column's rule here; a row with a value that does not fit is left
// out and listed. Rows already here are never changed. One transaction per
// list.
class ListCopy
{
public:
    ListCopy(db::Connection &source, db::Connection &destination);

    // Asked before each piece of rows read whether the copy goes on; false stops
    // it there as a failure would (stopped() then says so).
    void setGoOn(std::function<bool()> goOn) { m_goOn = std::move(goOn); }
    bool stopped() const { return m_stopped; }
    // Runs each read of the source so that Stop is answered while it runs.
    void setRunner(std::function<bool(const std::function<void()> &)> run) { m_run = std::move(run); }

    // The rows added; no value after a failure, with the reason (naming the
    // table and the source row) in *error and nothing of this list written.
    std::optional<int> copy(const MasterList &list, QString *error);
    // The source rows left out so far because a value of theirs does not
    // fit its column here, one line each with the reasons.
    const QStringList &leftOut() const { return m_leftOut; }

private:
    struct Column;
    // What is read of a list in the source: its key, its name and the
    // program's columns it has beside them (`names`, in that order).
    struct SourceColumns
    {
        QString key;
        std::vector<QString> names;
        QStringList selected; // the key, the name, then `names`
    };
    std::optional<SourceColumns> sourceColumns(const QString &table, const QString &nameColumn, QString *error);
    std::optional<bool> copyRow(const QString &table, const QString &nameColumn, const db::ColumnInfo &nameInfo,
        const std::vector<Column> &columns, const std::vector<Value> &row, QString *error);
    std::optional<long long> translatedKey(const ReferenceColumn &reference, long long sourceKey,
        QString *error);

    db::Connection &m_source;
    db::Connection &m_destination;
    QHash<QString, long long> m_translated; // "table.column.key" -> key here
    QStringList m_leftOut;
    std::function<bool()> m_goOn;
    std::function<bool(const std::function<void()> &)> m_run;
    bool m_stopped = false;
};

} // namespace tiz::previousdb
