#pragma once

#include "platform/db/driver_p.h"

#include <QHash>

struct pg_conn;
struct pg_result;

namespace tiz::db {

// A database on the server through libpq.
class PostgresDriver : public Driver
{
public:
    ~PostgresDriver() override;

    Engine engine() const override { return Engine::Postgres; }
    bool open(const ConnectionParameters &parameters) override;
    void close() override;
    bool isOpen() const override { return m_handle != nullptr; }
    std::unique_ptr<DriverStatement> prepare(const QString &sql, bool reusable) override;
    bool executeScript(const QString &sql, std::int64_t *rowsAffected = nullptr) override;
    bool transactionFailed() const override;
    bool engineInTransaction() const override;

    pg_conn *handle() const { return m_handle; }
    // True for a result that succeeded; otherwise records its error.
    bool checkResult(pg_result *result);
    QString nextStatementName();
    // The name of a table and of one of its columns by the ids a result
    // reports (for base-table metadata); empty when unknown.
    QString tableName(unsigned int oid);
    QString columnName(unsigned int tableOid, int columnNumber);

private:
    struct TableNames
    {
        QString table;
        QHash<int, QString> columns;
    };
    const TableNames &namesOf(unsigned int oid);

    pg_conn *m_handle = nullptr;
    int m_statementNumber = 0;
    QHash<unsigned int, TableNames> m_tableNames;
};

}  // namespace tiz::db
