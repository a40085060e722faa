#pragma once

#include "platform/db/value.h"

#include <QHash>
#include <QString>
#include <functional>
#include <map>
#include <vector>

namespace tiz::db {
class Connection;
}

namespace tiz::sheetimport {

class TargetRows;

// The changes of one run over the target rows, kept apart from them until
// they are stored: rows changed (a working copy of each) and rows added
// (Empty for a column given no value, which takes the table's default).
// store() writes them all in one transaction; only then do the target rows
// take them, so a failed run leaves nothing pending.
class ImportChanges
{
public:
    explicit ImportChanges(TargetRows &target) : m_target(target) {}

    // A row by its key field: an existing or an added one. kNone when none.
    static constexpr int kNone = -1;
    int find(const QString &key) const;
    int addRow();
    std::vector<Value> &values(int handle);
    bool isAdded(int handle) const { return handle <= -2; }
    // Call after the key column of an added row was written.
    void keyWritten(int handle);

    // What an added row holds in `column` where it was given nothing (the
    // column need not be one the import writes).
    void setAddedDefault(const QString &column, const Value &value);

    int addedCount() const { return int(m_added.size()); }
    // Told how many of the statements are sent (`done` of `total`) after
    // each piece; false stops the store there, the transaction undone.
    using Progress = std::function<bool(qint64 done, qint64 total)>;
    // Sends every change in one transaction, a piece at a time; false with
    // the reason in *error (a stop included), the database and the target
    // rows as they were.
    bool store(db::Connection &connection, QString *error, const Progress &progress = {});
    // What a stopped store says.
    static QString stoppedText();

private:
    TargetRows &m_target;
    std::map<int, std::vector<Value>> m_changed;
    std::vector<std::vector<Value>> m_added;
    QHash<QString, int> m_addedByKey;
    QString m_defaultColumn;
    Value m_defaultValue;
};

}  // namespace tiz::sheetimport
