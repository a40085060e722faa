#pragma once

#include "platform/db/connection.h"
#include "platform/db/engine.h"

#include <QString>
#include <QTemporaryDir>
#include <functional>

namespace tiz::bench {

// A company database (tables, views and fixed rows) in a temporary folder of
// its own, which is also the application folder: a SQLite file there, or on
// PostgreSQL a database of its own on the server of TIZ_PG_HOST, TIZ_PG_PORT,
// TIZ_PG_USER and TIZ_PG_PASSWORD, made afresh.
class BenchCompany
{
public:
    explicit BenchCompany(const QString &fileName = QStringLiteral("bench.ddb"));
    // `fileName` names the SQLite file; on PostgreSQL its base names the
    // database ("tiz_bench_<base>").
    BenchCompany(db::Engine engine, const QString &fileName);

    db::Connection &connection() { return m_connection; }
    // A file of the company's folder.
    QString filePath(const QString &name) const { return m_folder.filePath(name); }
    // False, with the reason in problem(), when the company could not be made.
    bool ready() const { return m_problem.isEmpty(); }
    const QString &problem() const { return m_problem; }

    // One company per engine and file name for the whole run, made on first
    // use; `fill` adds the benchmark's rows in one transaction. On PostgreSQL
    // the identity sequences are then moved past the keys the rows gave and
    // the tables vacuumed and analysed, as a company in use would be.
    static BenchCompany &shared(const QString &fileName, const std::function<void(db::Connection &)> &fill);
    static BenchCompany &shared(db::Engine engine, const QString &fileName,
                                const std::function<void(db::Connection &)> &fill);

private:
    void makeOnServer(const QString &fileName);
    bool afterFill();

    QTemporaryDir m_folder;
    db::Connection m_connection;
    QString m_problem;
};

// Adds `count` stock items "IT0000001"… with prices, costs and departments,
// through one prepared statement (the caller holds the transaction).
void addNumberedItems(db::Connection &connection, int count);

// A WITH clause naming the table n(k) of the numbers 0 to `last`, in the
// connection's dialect ("WITH RECURSIVE n(k) AS (…) ", or generate_series).
QString numbersUpTo(const db::Connection &connection, int last);

// "sqlite" or "pg", for benchmark names.
std::string engineLabel(db::Engine engine);

}  // namespace tiz::bench
