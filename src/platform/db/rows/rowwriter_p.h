#pragma once

#include "platform/db/batchstep.h"
#include "platform/db/columninfo.h"
#include "platform/db/recordset.h"
#include "platform/db/rows/recordsetrow_p.h"
#include "platform/db/statement.h"

#include <QHash>
#include <QString>
#include <optional>
#include <unordered_map>
#include <vector>

namespace tiz::db {

class Connection;

// Writes rows of a rowset to one base table by its key column, with bound
// values. Updates and deletes name the values as read, so a row that someone
// else changed or deleted meanwhile is reported, not overwritten.
class RowWriter
{
public:
    RowWriter(Connection &connection, const QString &table, const QString &keyColumn,
              const std::vector<ColumnInfo> &columns);

    // Checks the names and learns the table's columns; false with the
    // reason on the connection.
    bool prepare();
    // The row's values as the database now holds them (generated key and
    // defaults included) go to *stored.
    bool insert(const RecordsetRow &row, std::vector<Value> *stored);
    bool update(const RecordsetRow &row);
    bool remove(const RecordsetRow &row);

    // The same writes as steps of one batch (Connection::executeBatch), and
    // their outcome read from the steps once the batch ran. An update step
    // is nothing when the row holds no change.
    BatchStep insertStep(const RecordsetRow &row) const;
    std::optional<BatchStep> updateStep(const RecordsetRow &row) const;
    BatchStep removeStep(const RecordsetRow &row) const;
    // The new row as stored, from the insert step's RETURNING row.
    bool inserted(const BatchStep &step, const RecordsetRow &row, std::vector<Value> *stored);
    // An update or delete step changed its one row; otherwise a write conflict.
    bool changedOne(const BatchStep &step);
    // insert() and update() with `ahead` sent first in the same batch.
    bool insertAfter(std::vector<BatchStep> &ahead, const RecordsetRow &row, std::vector<Value> *stored);
    bool updateAfter(std::vector<BatchStep> &ahead, const RecordsetRow &row);

    static QString conflictMessage();
    static constexpr std::int64_t ConflictNumber = Recordset::WriteConflictError;

private:
    QString sameValueTest(int column, const Value &original) const;
    // The value as column `column` is written: a number at its places.
    Value written(size_t column, const Value &value) const;
    // Prepared once per text: a batch of new lines repeats the same insert.
    Statement *statementFor(const QString &sql);
    bool conflict();
    bool missingNewRow();
    bool learnColumns(QHash<QString, QString> &tableColumns);
    bool learnKeyGenerator();

    Connection &m_connection;
    QString m_table;
    QString m_keyColumn;
    const std::vector<ColumnInfo> &m_columns;
    std::vector<QString> m_targets;  // per column: the table column it writes, or empty
    std::vector<int> m_places;       // per column: the places a number written there keeps
    int m_keyIndex = -1;
    bool m_keyGenerated = false;  // the database gives the key: never written
    QString m_keySequence;        // PostgreSQL: the sequence that gives it
    std::unordered_map<QString, Statement> m_statements;
};

}  // namespace tiz::db
