#pragma once

#include "platform/db/statements/driverstatement_p.h"
#include "platform/db/sqlite/sqlitestatementcache_p.h"

#include <QString>
#include <cstdint>

#include <vector>

struct sqlite3_stmt;

namespace tiz::db {

class SqliteDriver;

class SqliteStatement : public DriverStatement
{
public:
    SqliteStatement(SqliteDriver &driver, sqlite3_stmt *statement);
    // A statement kept for reuse under its text: given back to the driver's
    // cache when done (its columns kept, unless the engine has prepared it
    // again since they were described).
    SqliteStatement(SqliteDriver &driver, SqliteStatementCache::Entry kept, const QString &sql);
    bool readsOnly() const override;
    ~SqliteStatement() override;

    int parameterCount() const override;
    bool bind(int index, const Value &value) override;
    void clearBindings() override;
    bool exec() override;
    bool next() override;
    bool failed() const override { return m_failed; }
    int columnCount() const override { return static_cast<int>(m_columns.size()); }
    const ColumnInfo &column(int index) const override { return m_columns[index]; }
    Value value(int index) const override;
    void readRow(std::vector<Value> &row) const override;
    std::int64_t rowsAffected() const override { return m_rowsAffected; }
    void finish() override;

private:
    void describeColumns();
    void describeAgainIfReprepared();
    int reprepares() const;
    bool step();
    bool bound(int rc, int position);

    SqliteDriver &m_driver;
    sqlite3_stmt *m_statement;
    std::vector<ColumnInfo> m_columns;
    QString m_cacheKey;              // empty: finalized when done
    std::uint64_t m_generation = 0;  // of the cache, when kept for reuse
    int m_describedAt = 0;           // re-preparation count when the columns were described
    bool m_stepped = false;  // stepped since the last reset: binding needs a reset first
    bool m_rowPending = false;  // exec() already stepped onto the first row
    bool m_onRow = false;
    bool m_failed = false;
    std::int64_t m_rowsAffected = 0;
};

}  // namespace tiz::db
