#pragma once

#include "platform/db/statements/driver_p.h"
#include "platform/db/sqlite/sqlitestatementcache_p.h"

struct sqlite3;

namespace tiz::db {

// A database file through the SQLite C API.
class SqliteDriver : public Driver
{
public:
    ~SqliteDriver() override;

    Engine engine() const override { return Engine::Sqlite; }
    bool open(const ConnectionParameters &parameters) override;
    void close() override;
    bool isOpen() const override { return m_handle != nullptr; }
    std::unique_ptr<DriverStatement> prepare(const QString &sql, bool reusable) override;
    bool executeScript(const QString &sql, std::int64_t *rowsAffected = nullptr) override;
    bool engineInTransaction() const override;
    // False, with the server's kind of error, while the transaction has failed.
    bool acceptsStatements();
    // The engine's error for the statement that just failed; it fails the
    // open transaction.
    void takeStatementError();

    void forgetSchemaNames() override { m_statements.clear(); }

    sqlite3 *handle() const { return m_handle; }
    std::function<void()> interrupter() override;
    void takeError();  // the handle's current error into the error list
    SqliteStatementCache &statements() { return m_statements; }

private:
    sqlite3 *m_handle = nullptr;
    SqliteStatementCache m_statements;
};

}  // namespace tiz::db
