#pragma once

#include "platform/db/batchstep.h"

#include "platform/db/statement.h"
#include "platform/db/value.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace tiz::db {
class Connection;
}

namespace qb {

using Row = QList<tiz::Value>;

// The database side of an import: prepared statements kept for the whole
// run (an import repeats the same few statements thousands of times), every
// value bound, every failure thrown as an ImportFailure with the engine's
// description. Every statement is read to its end before the next one runs,
// so no open cursor outlives a savepoint.
class ImportDatabase
{
public:
    explicit ImportDatabase(tiz::db::Connection &connection);
    ~ImportDatabase();
    ImportDatabase(const ImportDatabase &) = delete;
    ImportDatabase &operator=(const ImportDatabase &) = delete;

    tiz::db::Connection &connection() { return m_connection; }

    // All rows of a query.
    QList<Row> rows(const QString &sql, const Row &values = {});
    // The first column of the first row; Empty when there is no row.
    tiz::Value scalar(const QString &sql, const Row &values = {});
    // A statement that returns no rows.
    void execute(const QString &sql, const Row &values = {});
    // Adds a row and returns the key the database gave it.
    std::int32_t insert(const QString &table, const QString &keyColumn, const QStringList &columns,
        const Row &values);
    // Writes the columns of the row with that key.
    void update(const QString &table, const QString &keyColumn, std::int32_t key,
        const QStringList &columns, const Row &values);

    // The same writes as steps of a batch, for rows whose new keys are not
    // needed: sent together, they cost one round trip to a server.
    static tiz::db::BatchStep insertStep(const QString &table, const QStringList &columns, const Row &values);
    static tiz::db::BatchStep updateStep(const QString &table, const QString &keyColumn, std::int32_t key,
        const QStringList &columns, const Row &values);
    // Runs the steps in order; the first that fails is thrown.
    void executeBatch(std::vector<tiz::db::BatchStep> &steps);

    // The text as its column stores it: cut to the column's declared size.
    static QString cut(const QString &table, const QString &column, const QString &text);

    // Records of this run that could not be saved, by table and ListID, as
    // the failure list names them. A record that refers to one of them is
    // refused (see ImportFailure::refusedReference), never given a stand-in.
    void rememberFailed(const QString &table, const QString &listId, const QString &record);
    // Throws the refusal when the entry with that ListID failed in this run.
    void refuseFailedReference(const QString &table, const QString &listId) const;

private:
    // The values as bound for the table's columns (ImportDatabase keeps
    // each column's places).
    static Row keptPlaces(const QString &table, const QStringList &columns, const Row &values);

    tiz::db::Statement &statement(const QString &sql);
    [[noreturn]] void fail(const QString &sql);

    tiz::db::Connection &m_connection;
    QHash<QString, std::shared_ptr<tiz::db::Statement>> m_statements;
    QHash<QString, QString> m_failedRecords; // "table\nListID" -> the record's name
};

// Whole-number conversion of a database value (a key read back, a count).
std::int32_t keyOf(const tiz::Value &value);

} // namespace qb
