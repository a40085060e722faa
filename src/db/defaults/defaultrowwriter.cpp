/*
 * Writes DefaultRowSets into a database through one connection. write() opens a transaction,
 * writes each set in turn and commits only when all of them succeed, so the first failure keeps no
 * rows of any set. For each set, the mode decides between counting the table, probing each key,
 * updating and inserting; values always travel as bound parameters. When keys were inserted
 * explicitly into a table the database numbers, that table's numbering is moved past them. fail()
 * gives every failing path one message that names the table.
 */
#include "db/defaults/defaultrowwriter.h"

#include "db/schema.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"

namespace tiz::schema {

namespace {

    // Builds one placeholder per value: marks(3) is "?,?,?".
    QString marks(qsizetype count)
    {
        QStringList list;
        for (qsizetype i = 0; i < count; ++i)
            list << QStringLiteral("?");
        return list.join(QStringLiteral(","));
    }

} // namespace

bool DefaultRowWriter::write(const QList<DefaultRowSet> &sets)
{
    m_lastError.clear();
    tiz::db::Transaction transaction(m_connection);
    if (!transaction.isActive())
        return fail(QString());
    for (const DefaultRowSet &set : sets)
        if (!writeSet(set))
            return false;
    if (!transaction.commit())
        return fail(QString());
    return true;
}

bool DefaultRowWriter::writeSet(const DefaultRowSet &set)
{
    using Mode = DefaultRowSet::Mode;
    // A WhenEmpty set is skipped whole once the table has any row, so LastNum keeps its single row
    // however often the defaults are written. An empty count means the query itself failed.
    if (set.mode == Mode::WhenEmpty) {
        const tiz::Value count
            = m_connection.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(set.table));
        if (count.isEmpty())
            return fail(set.table);
        if (count.toInteger() > 0)
            return true;
    }
    bool keyWritten = false;
    for (const QList<tiz::Value> &row : set.rows) {
        // In the keyed modes the first value of each row is the key. An existing key is rewritten
        // under ByKey and left alone under MissingKey; either way the row is not inserted.
        if (set.mode == Mode::ByKey || set.mode == Mode::MissingKey) {
            const std::optional<bool> exists = keyExists(set, row.first());
            if (!exists)
                return false;
            if (*exists) {
                if (set.mode == Mode::ByKey && !rewrite(set, row))
                    return false;
                continue;
            }
            // Only inserting a row with its key marks the set. A rewrite leaves the key as it was
            // and needs no catching up.
            keyWritten = true;
        }
        if (!insert(set, row))
            return false;
    }
    // Keys written explicitly: the numbering must go on after them.
    if (keyWritten) {
        // Only a table whose key the database numbers needs catching up; the explicit keys are in
        // the set's first column.
        const TableDef *table = Schema::instance().table(set.table);
        if (table && table->hasIdentityKey())
            return catchUpKeyNumbering(set.table, set.columns.first());
    }
    return true;
}

bool DefaultRowWriter::insert(const DefaultRowSet &set, const QList<tiz::Value> &row)
{
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(set.table, set.columns.join(QLatin1Char(',')), marks(row.size()));
    return m_connection.execute(sql, row) || fail(set.table);
}

std::optional<bool> DefaultRowWriter::keyExists(const DefaultRowSet &set, const tiz::Value &key)
{
    const tiz::Value count = m_connection.scalar(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2=?").arg(set.table, set.columns.first()),
        { key });
    if (count.isEmpty()) {
        fail(set.table);
        return std::nullopt;
    }
    return count.toInteger() > 0;
}

// Sets every column but the first and binds the key last, to match the WHERE. The ItemType row
// {3,3,"Non-Inventory Part"} gives "UPDATE ItemType SET ItemKey=?,iType=? WHERE PKey=?", bound to
// 3, "Non-Inventory Part" and 3.
bool DefaultRowWriter::rewrite(const DefaultRowSet &set, const QList<tiz::Value> &row)
{
    QStringList assignments;
    for (qsizetype i = 1; i < set.columns.size(); ++i)
        assignments << set.columns.at(i) + QStringLiteral("=?");
    QList<tiz::Value> values = row.mid(1);
    values << row.first();
    const QString sql
        = QStringLiteral("UPDATE %1 SET %2 WHERE %3=?")
              .arg(set.table, assignments.join(QLatin1Char(',')), set.columns.first());
    return m_connection.execute(sql, values) || fail(set.table);
}

bool DefaultRowWriter::catchUpKeyNumbering(const QString &table, const QString &keyColumn)
{
    // A database file numbers on from the largest key by itself.
    if (m_connection.engine() != tiz::db::Engine::Postgres)
        return true;
    // Postgres stores unquoted names in lower case, so both names are lowered for
    // pg_get_serial_sequence. Setting the sequence to the largest key makes the next numbered row
    // take the value after it: 13 after ItemType's keys 1 to 12.
    const QString sql = QStringLiteral(
        "SELECT setval(pg_get_serial_sequence('%1', '%2'), (SELECT MAX(%2) FROM %1))")
                            .arg(table.toLower(), keyColumn.toLower());
    return m_connection.execute(sql) || fail(table);
}

// The message is "table: engine message". With no engine message it is the table name alone, and
// with no table it is the engine message alone. Always returns false.
bool DefaultRowWriter::fail(const QString &table)
{
    const QString message = tiz::errorDescriptions(m_connection.errors());
    m_lastError = table.isEmpty() ? message : QStringLiteral("%1: %2").arg(table, message);
    if (m_lastError.isEmpty())
        m_lastError = table;
    return false;
}

} // namespace tiz::schema
