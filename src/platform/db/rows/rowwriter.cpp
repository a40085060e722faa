/*
 * Builds and runs the SQL that writes rowset rows to one table keyed by one column. prepare must
 * succeed first: it maps each rowset column to a table column (an empty target is never written),
 * finds the key column, each column's stored places, and whether the database generates the key,
 * caching what it learns in the connection's metadata. insert, update and remove run at once and
 * require one row affected; the *Step methods build BatchStep entries for a batch whose results
 * inserted and changedOne check afterwards. Updates find a row by its original key and original
 * values, so a row changed by someone else is reported as a conflict.
 */
#include "platform/db/rows/rowwriter_p.h"

#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/statements/metadatacache.h"
#include "platform/db/rows/storedplaces.h"

#include <QSet>

namespace tiz::db {

RowWriter::RowWriter(Connection &connection, const QString &table, const QString &keyColumn,
                     const std::vector<ColumnInfo> &columns)
    : m_connection(connection), m_table(table), m_keyColumn(keyColumn), m_columns(columns)
{
}

QString RowWriter::conflictMessage()
{
    return QStringLiteral("Row cannot be located for updating. Some values may have been "
                          "changed since it was last read.");
}

bool RowWriter::conflict()
{
    // The error carries ConflictNumber, so callers can tell a lost row from other failures.
    m_connection.setError(ConflictNumber, conflictMessage());
    return false;
}

bool RowWriter::prepare()
{
    if (m_table.isEmpty() || m_keyColumn.isEmpty()) {
        m_connection.setError(0, QStringLiteral("The rowset has no table and key column to write to."));
        return false;
    }
    // Table and key names are pasted into SQL text, so only plain identifiers are let through.
    if (!Dialect::isPlainIdentifier(m_table) || !Dialect::isPlainIdentifier(m_keyColumn)) {
        m_connection.setError(0, QStringLiteral("Invalid table or column name: %1.%2")
                                     .arg(m_table, m_keyColumn));
        return false;
    }
    const std::optional<TableMetadata> known = m_connection.metadata().find(m_table, m_keyColumn);
    TableMetadata metadata = known.value_or(TableMetadata());
    // Cached metadata spares the probe queries; without it the columns are read from the table
    // itself.
    if (!known && !learnColumns(metadata.columns))
        return false;
    const QHash<QString, QString> &tableColumns = metadata.columns;  // folded -> spelling

    // An empty target means the rowset column is not written.
    m_targets.assign(m_columns.size(), QString());
    m_places.assign(m_columns.size(), StoredPlaces::kMoneyPlaces);
    QSet<QString> taken;
    m_keyIndex = -1;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const ColumnInfo &info = m_columns[i];
        // A column of another table of a join, or a computed one, is not written.
        if (!info.baseTable.isEmpty() && info.baseTable.compare(m_table, Qt::CaseInsensitive) != 0)
            continue;
        const QString source = info.baseColumn.isEmpty() ? info.name : info.baseColumn;
        const QString folded = source.toLower();
        // Columns the table lacks are not written, and of two rowset columns naming the same table
        // column only the first is: "Name" and "name" map one target.
        if (!tableColumns.contains(folded) || taken.contains(folded))
            continue;
        taken.insert(folded);
        // The table's own spelling is used in the SQL, not the rowset's.
        m_targets[i] = tableColumns.value(folded);
        m_places[i] = StoredPlaces::of(m_table, m_targets[i]);
        if (folded == m_keyColumn.toLower())
            m_keyIndex = static_cast<int>(i);
    }
    if (m_keyIndex < 0) {
        m_connection.setError(0, QStringLiteral("The key column %1 of %2 is not among the rowset's columns.")
                                     .arg(m_keyColumn, m_table));
        return false;
    }
    if (known) {
        m_keyGenerated = known->keyGenerated;
        m_keySequence = known->keySequence;
        return true;
    }
    if (!learnKeyGenerator())
        return false;
    metadata.keyGenerated = m_keyGenerated;
    metadata.keySequence = m_keySequence;
    m_connection.metadata().store(m_table, m_keyColumn, metadata);
    return true;
}

bool RowWriter::learnColumns(QHash<QString, QString> &tableColumns)
{
    // The WHERE clause matches nothing, so only the column names come back.
    Statement probe = m_connection.prepare(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(m_table),
                                           Connection::StatementUse::Once);
    if (!probe.isValid() || !probe.exec())
        return false;
    // Keys are folded to lower case for the lookups in prepare.
    for (int i = 0; i < probe.columnCount(); ++i)
        tableColumns.insert(probe.column(i).name.toLower(), probe.column(i).name);
    return true;
}

// Whether the database gives the key: SQLite's INTEGER PRIMARY KEY (the row
// id), PostgreSQL's identity or serial column with its sequence.
bool RowWriter::learnKeyGenerator()
{
    const QString key = m_targets[m_keyIndex];
    m_keySequence.clear();
    if (m_connection.engine() == Engine::Postgres) {
        // The column name is taken as written: unquoted names are stored folded.
        Statement sequence = m_connection.prepare(QStringLiteral("SELECT pg_get_serial_sequence(?, ?)"),
                                                  Connection::StatementUse::Once);
        if (!sequence.isValid() || !sequence.exec({Value(m_table), Value(key.toLower())}))
            return false;
        // pg_get_serial_sequence gives the sequence's name, or Null when the column has none.
        const Value name = sequence.next() ? sequence.value(0) : Value::null();
        if (sequence.failed())
            return false;
        m_keyGenerated = !name.isEmptyOrNull();
        if (m_keyGenerated)
            m_keySequence = name.toText();
        return true;
    }
    Statement info = m_connection.prepare(
        QStringLiteral("SELECT upper(type), (SELECT count(*) FROM pragma_table_info(?) WHERE pk > 0) "
                       "FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE AND pk > 0"),
        Connection::StatementUse::Once);
    if (!info.isValid() || !info.exec({Value(m_table), Value(m_table), Value(key)}))
        return false;
    // On SQLite the key is generated only when it is the table's one primary-key column declared
    // exactly INTEGER: INT, or a two-column key, is written like any column.
    m_keyGenerated = info.next() && info.value(0).toText() == QLatin1String("INTEGER")
                     && info.value(1).toInteger() == 1;
    return !info.failed();
}

QString RowWriter::sameValueTest(int column, const Value &original) const
{
    const QString &name = m_targets[column];
    const bool server = m_connection.engine() == Engine::Postgres;
    // Both forms treat two Nulls as equal, so an original Null matches a stored Null.
    const QString same = server ? QStringLiteral("IS NOT DISTINCT FROM") : QStringLiteral("IS");
    // Money is written rounded; compare the stored value the same way.
    if (original.kind() == Value::Kind::Double) {
        if (server)
            return QStringLiteral("round(CAST(%1 AS numeric), 4) IS NOT DISTINCT FROM round(CAST(? AS numeric), 4)")
                .arg(name);
        return QStringLiteral("round(%1, 4) IS round(?, 4)").arg(name);
    }
    // A date may be stored in another of its text forms in the file.
    if (original.kind() == Value::Kind::DateTime && !server)
        return QStringLiteral("julianday(%1) IS julianday(?)").arg(name);
    return QStringLiteral("%1 %2 ?").arg(name, same);
}

// Empty goes out as Null; other values are bound to the column's stored places through
// StoredPlaces.
Value RowWriter::written(size_t column, const Value &value) const
{
    if (value.isEmpty())
        return Value::null();
    return column < m_places.size() ? StoredPlaces::bound(m_places[column], value) : value;
}

BatchStep RowWriter::insertStep(const RecordsetRow &row) const
{
    QStringList names;
    QStringList marks;
    QList<Value> values;
    // Only PostgreSQL records a sequence; SQLite with a generated key leaves the key out and lets
    // the row id be given.
    const bool keyGiven = m_keyGenerated && !m_keySequence.isEmpty();
    if (keyGiven) {
        // Rows inserted with keys of their own leave the sequence behind:
        // the new key is past both the sequence and the highest key. The
        // sequence is set only when it is behind: setting it every time let
        // a slower clerk's save move it back under a key another had taken.
        names.append(m_targets[m_keyIndex]);
        // Example: the sequence yields 8 while the highest key is 20, so m is 21, setval moves the
        // sequence to 21 and the row gets 21; had it yielded 25, it keeps 25.
        marks.append(QStringLiteral("(SELECT CASE WHEN k.n >= k.m THEN k.n ELSE setval(CAST(? AS regclass), k.m) END"
                                    " FROM (SELECT nextval(CAST(? AS regclass)) AS n,"
                                    " (SELECT COALESCE(MAX(%1), 0) + 1 FROM %2) AS m) AS k)")
                         .arg(m_targets[m_keyIndex], m_table));
        values.append(Value(m_keySequence));
        values.append(Value(m_keySequence));
    }
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_targets[i].isEmpty())
            continue;
        // The database gives a generated key; a key of a table without one
        // is written like any column.
        if (static_cast<int>(i) == m_keyIndex && m_keyGenerated)
            continue;
        // Columns not given a value take the table's defaults.
        if (i < row.assigned.size() ? !row.assigned[i] : row.values()[i].isEmpty())
            continue;
        names.append(m_targets[i]);
        marks.append(QStringLiteral("?"));
        values.append(written(i, row.values()[i]));
    }
    // RETURNING * brings back the row as stored, generated key and defaults included.
    const QString sql = names.isEmpty()
                            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING *").arg(m_table)
                            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING *")
                                  .arg(m_table, names.join(QLatin1String(", ")),
                                       marks.join(QLatin1String(", ")));
    return { sql, values };
}

bool RowWriter::missingNewRow()
{
    // No row back: a trigger of the table skipped the insert.
    m_connection.setError(0, QStringLiteral("The database did not store the new row of %1.").arg(m_table));
    return false;
}

bool RowWriter::insert(const RecordsetRow &row, std::vector<Value> *stored)
{
    const BatchStep step = insertStep(row);
    // The SQL differs with the set of columns given, and each distinct text is prepared once and
    // reused.
    Statement *prepared = statementFor(step.sql);
    if (!prepared || !prepared->exec(step.values))
        return false;
    Statement &statement = *prepared;
    if (!statement.next())
        return statement.failed() ? false : missingNewRow();
    // Starts from the row's values, so columns the table does not have keep what they held.
    std::vector<Value> result = row.values();
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_targets[i].isEmpty())
            continue;
        const int at = statement.columnIndex(m_targets[i]);
        if (at >= 0)
            result[i] = statement.value(at);
    }
    // A statement with RETURNING runs to its end only when its rows are read.
    while (statement.next()) {
    }
    if (statement.failed())
        return false;
    if (stored)
        *stored = std::move(result);
    return true;
}

bool RowWriter::inserted(const BatchStep &step, const RecordsetRow &row, std::vector<Value> *stored)
{
    if (step.returnedRows.empty())
        return missingNewRow();
    // Only the first returned row is used; columns are matched by name, ignoring case, as the
    // batch gives no column index.
    const std::vector<Value> &back = step.returnedRows.front();
    std::vector<Value> result = row.values();
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_targets[i].isEmpty())
            continue;
        qsizetype found = -1;
        for (qsizetype c = 0; c < step.returnedColumns.size() && found < 0; ++c)
            if (step.returnedColumns[c].compare(m_targets[i], Qt::CaseInsensitive) == 0)
                found = c;
        if (found >= 0 && size_t(found) < back.size())
            result[i] = back[found];
    }
    if (stored)
        *stored = std::move(result);
    return true;
}

Statement *RowWriter::statementFor(const QString &sql)
{
    auto found = m_statements.find(sql);
    if (found != m_statements.end())
        return &found->second;
    Statement statement = m_connection.prepare(sql);
    // A failed prepare is not cached, so the next call tries again.
    if (!statement.isValid())
        return nullptr;
    return &m_statements.emplace(sql, std::move(statement)).first->second;
}

std::optional<BatchStep> RowWriter::updateStep(const RecordsetRow &row) const
{
    const std::vector<Value> &original = row.originalValues();
    QStringList assignments;
    QStringList tests;
    QList<Value> newValues;
    QList<Value> testValues;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_targets[i].isEmpty())
            continue;
        const Value &now = row.values()[i];
        const Value &before = original[i];
        // Only changed columns are set and tested, kind included; others written meanwhile by
        // someone else are left alone.
        if (now.kind() == before.kind() && now == before)
            continue;
        assignments.append(QStringLiteral("%1 = ?").arg(m_targets[i]));
        newValues.append(written(i, now));
        tests.append(sameValueTest(static_cast<int>(i), before));
        testValues.append(before);
    }
    if (assignments.isEmpty())
        return std::nullopt;
    // For a name changed from "A" to "B" on SQLite: UPDATE t SET name = ? WHERE id = ? AND name IS
    // ?, with values B, the original key, A.
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?%4")
                            .arg(m_table, assignments.join(QLatin1String(", ")),
                                 m_targets[m_keyIndex],
                                 tests.isEmpty() ? QString()
                                                 : QStringLiteral(" AND ") + tests.join(QLatin1String(" AND ")));
    // The values follow the order of the marks: new values, the key, then the original values
    // tested.
    QList<Value> values = newValues;
    values.append(original[m_keyIndex]);
    values.append(testValues);
    return BatchStep { sql, values };
}

bool RowWriter::update(const RecordsetRow &row)
{
    const std::optional<BatchStep> step = updateStep(row);
    // No column changed: nothing is sent and the row counts as written.
    if (!step)
        return true;
    if (!m_connection.execute(step->sql, step->values))
        return false;
    // Zero rows means the key or a tested value no longer matches what was read.
    return m_connection.rowsAffected() == 1 || conflict();
}

BatchStep RowWriter::removeStep(const RecordsetRow &row) const
{
    const std::vector<Value> &original = row.originalValues();
    // The key as read is used, so a row whose key was edited before deleting is still found; no
    // other value is tested.
    return { QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_table, m_targets[m_keyIndex]),
             { original[m_keyIndex] } };
}

bool RowWriter::remove(const RecordsetRow &row)
{
    const BatchStep step = removeStep(row);
    if (!m_connection.execute(step.sql, step.values))
        return false;
    return m_connection.rowsAffected() == 1 || conflict();
}

bool RowWriter::changedOne(const BatchStep &step)
{
    return step.rowsAffected == 1 || conflict();
}

bool RowWriter::insertAfter(std::vector<BatchStep> &ahead, const RecordsetRow &row, std::vector<Value> *stored)
{
    ahead.push_back(insertStep(row));
    // The insert joins the steps ahead in one batch; the new row is read from its step, the last
    // one.
    return m_connection.executeBatch(ahead) && inserted(ahead.back(), row, stored);
}

bool RowWriter::updateAfter(std::vector<BatchStep> &ahead, const RecordsetRow &row)
{
    const std::optional<BatchStep> step = updateStep(row);
    if (step)
        ahead.push_back(*step);
    if (!m_connection.executeBatch(ahead))
        return false;
    // When no column changed, only the steps ahead run and their success is enough.
    return !step || changedOne(ahead.back());
}

}  // namespace tiz::db
