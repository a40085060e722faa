/*
 * Makes a company database for benchmarks in a temporary folder that also becomes the application
 * folder. It is either a SQLite file or, on PostgreSQL, a database dropped and created afresh on
 * the server named by the TIZ_PG_* variables. Construction builds the schema and records any
 * failure in m_problem, which ready() reads. shared() keeps one company per engine and file name
 * in a static map and fills it once inside a transaction; on PostgreSQL it then resets the
 * identity sequences and vacuums. The free helpers add numbered items, write a number-series WITH
 * clause per dialect and name engines for benchmark labels.
 */
#include "support/benchcompany.h"

#include "db/databasebuilder.h"
#include "platform/app/applicationfolder.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

#include <QFileInfo>
#include <map>
#include <memory>

namespace tiz::bench {

namespace benchcompany_detail {

db::ConnectionParameters benchServerDatabase(const QString &database)
{
    // The port is 0 when TIZ_PG_PORT is unset or not a number, and the user defaults to postgres.
    return db::ConnectionParameters::postgres(qEnvironmentVariable("TIZ_PG_HOST"),
        qEnvironmentVariableIntValue("TIZ_PG_PORT"), database,
        qEnvironmentVariable("TIZ_PG_USER", QStringLiteral("postgres")), qEnvironmentVariable("TIZ_PG_PASSWORD"));
}

QString benchDatabaseName(const QString &fileName)
{
    // For "Big Company.ddb" the base "big company" becomes "tiz_bench_big_company", since the loop
    // below turns each character other than a letter, digit or underscore into an underscore; the
    // name then stands unquoted in DROP and CREATE.
    QString name = QStringLiteral("tiz_bench_") + QFileInfo(fileName).completeBaseName().toLower();
    for (QChar &c : name)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    return name;
}

QString firstBenchError(const db::Connection &connection, const QString &otherwise)
{
    const QString text = connection.errors().value(0).description;
    // The fallback text keeps m_problem non-empty when the connection recorded no error, so
    // ready() still reports the failure.
    return text.isEmpty() ? otherwise : text;
}

} // namespace benchcompany_detail

BenchCompany::BenchCompany(const QString &fileName)
{
    ApplicationFolder::setPath(m_folder.path());
    m_connection.open(db::ConnectionParameters::sqliteFile(m_folder.filePath(fileName), true));
    schema::DatabaseBuilder(m_connection).build();
}

BenchCompany::BenchCompany(db::Engine engine, const QString &fileName)
{
    ApplicationFolder::setPath(m_folder.path());
    if (engine == db::Engine::Postgres) {
        // On PostgreSQL no SQLite file is made in the folder.
        makeOnServer(fileName);
        return;
    }
    // The schema is built only if the open succeeded, and either failure records the first error.
    if (!m_connection.open(db::ConnectionParameters::sqliteFile(m_folder.filePath(fileName), true))
        || !schema::DatabaseBuilder(m_connection).build())
        m_problem = benchcompany_detail::firstBenchError(m_connection, QStringLiteral("the company file was not made"));
}

void BenchCompany::makeOnServer(const QString &fileName)
{
    using namespace benchcompany_detail;
    // Without a host no connection is tried, and the company stays not ready.
    if (qEnvironmentVariable("TIZ_PG_HOST").isEmpty()) {
        m_problem = QStringLiteral("no PostgreSQL server (TIZ_PG_HOST, TIZ_PG_PORT, TIZ_PG_USER, TIZ_PG_PASSWORD)");
        return;
    }
    const QString name = benchDatabaseName(fileName);
    // The drop and create run from a separate connection to the postgres database, because a
    // database cannot be dropped by a session connected to it. WITH (FORCE) ends other sessions
    // still attached to a leftover database.
    db::Connection maintenance;
    if (!maintenance.open(benchServerDatabase(QStringLiteral("postgres")))
        || !maintenance.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name))
        || !maintenance.execute(QStringLiteral("CREATE DATABASE %1").arg(name))) {
        m_problem = firstBenchError(maintenance, QStringLiteral("the server refused the database"));
        return;
    }
    if (!m_connection.open(benchServerDatabase(name))
        || !m_connection.execute(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"))
        || !schema::DatabaseBuilder(m_connection).build())
        m_problem = firstBenchError(m_connection, QStringLiteral("the company database was not made"));
}

bool BenchCompany::afterFill()
{
    // SQLite needs nothing after the fill.
    if (m_connection.engine() != db::Engine::Postgres)
        return true;
    // Keys given by the fill leave the identity sequences behind.
    db::Statement identities = m_connection.prepare(QStringLiteral(
        "SELECT table_name, column_name FROM information_schema.columns "
        "WHERE table_schema = current_schema() AND is_identity = 'YES'"));
    if (!identities.exec())
        return false;
    // All identity columns are read out first, and only then do the setval statements run on the
    // same connection.
    std::vector<std::pair<QString, QString>> columns;
    while (identities.next())
        columns.emplace_back(identities.value(0).toText(), identities.value(1).toText());
    for (const auto &[table, column] : columns)
        if (!m_connection.execute(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), MAX(%2)) FROM %1")
                                      .arg(table, column)))
            return false;
    // VACUUM cannot run inside a transaction block on PostgreSQL, so this runs after shared() has
    // committed the fill.
    return m_connection.execute(QStringLiteral("VACUUM ANALYZE"));
}

BenchCompany &BenchCompany::shared(const QString &fileName, const std::function<void(db::Connection &)> &fill)
{
    // The form without an engine gives the SQLite company.
    return shared(db::Engine::Sqlite, fileName, fill);
}

BenchCompany &BenchCompany::shared(db::Engine engine, const QString &fileName,
                                   const std::function<void(db::Connection &)> &fill)
{
    static std::map<std::pair<db::Engine, QString>, std::unique_ptr<BenchCompany>> companies;
    // Once made, a company is returned as it is, even when it failed, so it is neither retried nor
    // filled twice.
    std::unique_ptr<BenchCompany> &company = companies[{ engine, fileName }];
    if (company)
        return *company;
    company = std::make_unique<BenchCompany>(engine, fileName);
    // A company that could not be made is returned unfilled, with its problem set.
    if (!company->ready())
        return *company;
    db::Connection &connection = company->connection();
    db::Transaction transaction(connection);
    fill(connection);
    // afterFill runs only after a successful commit, and either failure leaves ready() false for
    // the rest of the run.
    if (!transaction.commit() || !company->afterFill())
        company->m_problem = benchcompany_detail::firstBenchError(connection, QStringLiteral("the rows were not stored"));
    return *company;
}

void addNumberedItems(db::Connection &connection, int count)
{
    // ProdType is fixed at 2 in the statement text. The seven placeholders take the code three
    // times, then the description, price, cost and key code.
    db::Statement insert = connection.prepare("INSERT INTO Product (ProductName, FullName, "
                                              "ProductCode, InvDescription, SalesPrice, YourCost, "
                                              "KeyCode, ProdType) VALUES (?, ?, ?, ?, ?, ?, ?, 2)");
    for (int i = 1; i <= count; ++i) {
        // Codes are zero-padded to seven digits, so item 42 is IT0000042, which also serves as its
        // name and full name.
        const QString code = QStringLiteral("IT%1").arg(i, 7, 10, QLatin1Char('0'));
        // Item 42 sells at 10.5, costs 8.4 and goes to Dept 2; departments cycle through 0 to 19.
        insert.exec({ Value(code), Value(code), Value(code), Value(QStringLiteral("Item number %1").arg(i)),
                      Value(i * 0.25), Value(i * 0.2), Value(QStringLiteral("Dept %1").arg(i % 20)) });
    }
}

QString numbersUpTo(const db::Connection &connection, int last)
{
    // For last = 3 both forms give the rows 0, 1, 2 and 3: generate_series includes both ends, and
    // the recursive form stops once k reaches 3.
    if (connection.engine() == db::Engine::Postgres)
        return QStringLiteral("WITH n(k) AS (SELECT generate_series(0, %1)) ").arg(last);
    return QStringLiteral("WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n WHERE k < %1) ").arg(last);
}

std::string engineLabel(db::Engine engine)
{
    // Any engine other than PostgreSQL is labelled sqlite.
    return engine == db::Engine::Postgres ? "pg" : "sqlite";
}

}  // namespace tiz::bench
