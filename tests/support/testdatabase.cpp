/*
 * Gives each test its own database: an SQLite file in the object's folder, or a new database on
 * the Postgres server. A fresh server database is copied from one empty database, made once per
 * process with citext installed. A copy of a prepared TestDatabase either copies its file or names
 * its server database as the CREATE DATABASE template. Failures are reported through gtest and
 * leave m_ready false. Server databases are created and dropped through a maintenance session on
 * the "postgres" database.
 */
#include "support/testdatabase.h"

#include "platform/db/dialect.h"
#include "support/maintenancesession.h"
#include "support/testenv.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

#include <mutex>

namespace tiz::test {

// Gives one line per error, "number - description".
QString errorsOf(const db::Connection &connection)
{
    QString text;
    for (const ProviderError &error : connection.errors())
        text += QStringLiteral("%1 - %2\n").arg(error.number).arg(error.description);
    return text;
}

namespace {

db::Engine runEngine()
{
    return onPostgres() ? db::Engine::Postgres : db::Engine::Sqlite;
}

} // namespace

// The engine follows onPostgres at run time.
TestDatabase::TestDatabase() : TestDatabase(runEngine()) {}

TestDatabase::TestDatabase(db::Engine engine)
{
    openFresh(engine);
}

// A null `prepared` gives a fresh database.
TestDatabase::TestDatabase(const TestDatabase *prepared)
{
    if (prepared)
        openCopy(*prepared);
    else
        openFresh(runEngine());
}

namespace {

// Set while this thread makes the empty server database the others copy.
thread_local bool makingEmptyServerDatabase = false;

// Created on first use.
std::unique_ptr<TestDatabase> &emptyServerDatabaseHeld()
{
    static std::unique_ptr<TestDatabase> database;
    return database;
}

// Dropped while the program's application still stands, as the tests' own
// databases are: the connections need it.
void dropEmptyServerDatabase()
{
    // The reset runs ~TestDatabase, which drops the server database.
    emptyServerDatabaseHeld().reset();
}

// The empty server database a fresh one is copied from: made once, its
// connection closed.
const TestDatabase &emptyServerDatabase()
{
    // Held so that concurrent threads make the database only once.
    static std::mutex making;
    const std::lock_guard<std::mutex> hold(making);
    std::unique_ptr<TestDatabase> &database = emptyServerDatabaseHeld();
    if (!database) {
        qAddPostRoutine(dropEmptyServerDatabase);
        // Makes the nested openFresh build from template1 instead of calling back here, which
        // would lock the non-recursive mutex again and deadlock.
        makingEmptyServerDatabase = true;
        database = std::make_unique<TestDatabase>(db::Engine::Postgres);
        makingEmptyServerDatabase = false;
        // Postgres refuses a template database that has other open sessions, so copies need this
        // one closed.
        database->closeForCopies();
    }
    return *database;
}

}  // namespace

void TestDatabase::openFresh(db::Engine engine)
{
    if (engine == db::Engine::Sqlite) {
        m_parameters = db::ConnectionParameters::sqliteFile(m_folder.filePath(QStringLiteral("test.db")), true);
        m_ready = m_connection.open(m_parameters);
        if (!m_ready)
            ADD_FAILURE() << "Cannot create the test database file: " << errorsOf(m_connection).toStdString();
        // Set after the open because openAnother reuses m_parameters, so a later connection does
        // not create a missing file.
        m_parameters.createIfMissing = false;
        return;
    }
    // On the server a fresh database is a file copy of an empty one this
    // program made once: the server's own way of making one logs every block
    // of its template and took several times as long, the extension as much
    // again.
    if (!makingEmptyServerDatabase) {
        openCopy(emptyServerDatabase());
        return;
    }
    const PostgresAddress address = postgresAddress();
    // With no server address configured, it returns without reporting a failure and m_ready stays
    // false.
    if (address.host.isEmpty())
        return;
    const QString name = createOnServer(QStringLiteral("template1"));
    if (name.isEmpty())
        return;
    m_parameters = db::ConnectionParameters::postgres(address.host, address.port, name, address.user,
                                                      address.password);
    if (!m_connection.open(m_parameters)) {
        ADD_FAILURE() << "Cannot open the test database: " << errorsOf(m_connection).toStdString();
        return;
    }
    // Installed here once, so every copy inherits it.
    if (!m_connection.execute(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"))) {
        ADD_FAILURE() << "Cannot install citext: " << errorsOf(m_connection).toStdString();
        return;
    }
    m_ready = true;
}

void TestDatabase::openCopy(const TestDatabase &prepared)
{
    // Checked first, so a failed prepared database gives one clear failure instead of a copy
    // error.
    if (!prepared.m_ready) {
        ADD_FAILURE() << "The database to copy was never made";
        return;
    }
    if (prepared.m_parameters.engine == db::Engine::Sqlite) {
        m_parameters = db::ConnectionParameters::sqliteFile(m_folder.filePath(QStringLiteral("test.db")));
        // The destination lies in this object's own folder.
        if (!QFile::copy(prepared.m_parameters.filePath, m_parameters.filePath)) {
            ADD_FAILURE() << "Cannot copy the prepared database file " << prepared.m_parameters.filePath.toStdString();
            return;
        }
        m_ready = m_connection.open(m_parameters);
        if (!m_ready)
            ADD_FAILURE() << "Cannot open the copied database file: " << errorsOf(m_connection).toStdString();
        return;
    }
    const QString name = createOnServer(prepared.m_createdDatabase);
    if (name.isEmpty())
        return;
    // Only the database name changes; host, port, user and password come from the prepared
    // database.
    m_parameters = prepared.m_parameters.withDatabase(name);
    m_ready = m_connection.open(m_parameters);
    if (!m_ready)
        ADD_FAILURE() << "Cannot open the test database: " << errorsOf(m_connection).toStdString();
}

QString TestDatabase::createOnServer(const QString &templateName)
{
    const db::Dialect &dialect = db::Dialect::forEngine(db::Engine::Postgres);
    const QString name = uniqueDatabaseName();
    QString statement = QStringLiteral("CREATE DATABASE ") + dialect.quoteIdentifier(name);
    // A copy's files are copied whole: a copy written block by block to the
    // log (the server's default) took several times as long.
    if (!templateName.isEmpty())
        statement += QStringLiteral(" TEMPLATE %1 STRATEGY FILE_COPY").arg(dialect.quoteIdentifier(templateName));
    QString errors;
    if (!MaintenanceSession::execute(maintenanceParameters(), statement, &errors)) {
        ADD_FAILURE() << "Cannot create the test database: " << errors.toStdString();
        return {};
    }
    // Recorded only after the CREATE succeeds, so the destructor drops only a database this object
    // made.
    m_createdDatabase = name;
    return name;
}

TestDatabase::~TestDatabase()
{
    // Closed before the drop; WITH (FORCE) also ends other sessions, such as those from
    // openAnother. Errors from the drop are collected but not reported.
    m_connection.close();
    if (m_createdDatabase.isEmpty())
        return;
    QString errors;
    MaintenanceSession::execute(maintenanceParameters(),
                                QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)")
                                    .arg(db::Dialect::forEngine(db::Engine::Postgres).quoteIdentifier(m_createdDatabase)),
                                &errors);
}

QString TestDatabase::connectionString() const
{
    return m_parameters.toConnectionString();
}

std::unique_ptr<db::Connection> TestDatabase::openAnother() const
{
    auto connection = std::make_unique<db::Connection>();
    // The connection is returned even if opening fails; the failure is only reported.
    if (!connection->open(m_parameters))
        ADD_FAILURE() << "Cannot open a second connection: " << errorsOf(*connection).toStdString();
    return connection;
}

db::ConnectionParameters TestDatabase::maintenanceParameters() const
{
    const PostgresAddress address = postgresAddress();
    // Creating and dropping go through "postgres", since Postgres cannot drop the database a
    // session is connected to.
    return db::ConnectionParameters::postgres(address.host, address.port, QStringLiteral("postgres"),
                                              address.user, address.password);
}

}  // namespace tiz::test
