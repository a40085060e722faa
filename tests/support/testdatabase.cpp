#include "support/testdatabase.h"

#include "platform/db/dialect.h"
#include "support/testenv.h"

#include <QFile>
#include <gtest/gtest.h>

namespace tiz::test {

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

TestDatabase::TestDatabase() : TestDatabase(runEngine()) {}

TestDatabase::TestDatabase(db::Engine engine)
{
    openFresh(engine);
}

TestDatabase::TestDatabase(const TestDatabase *prepared)
{
    if (prepared)
        openCopy(*prepared);
    else
        openFresh(runEngine());
}

void TestDatabase::openFresh(db::Engine engine)
{
    if (engine == db::Engine::Sqlite) {
        m_parameters = db::ConnectionParameters::sqliteFile(m_folder.filePath(QStringLiteral("test.db")), true);
        m_ready = m_connection.open(m_parameters);
        if (!m_ready)
            ADD_FAILURE() << "Cannot create the test database file: " << errorsOf(m_connection).toStdString();
        m_parameters.createIfMissing = false;
        return;
    }
    const PostgresAddress address = postgresAddress();
    if (address.host.isEmpty())
        return;
    const QString name = createOnServer({});
    if (name.isEmpty())
        return;
    m_parameters = db::ConnectionParameters::postgres(address.host, address.port, name, address.user,
                                                      address.password);
    if (!m_connection.open(m_parameters)) {
        ADD_FAILURE() << "Cannot open the test database: " << errorsOf(m_connection).toStdString();
        return;
    }
    if (!m_connection.execute(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"))) {
        ADD_FAILURE() << "Cannot install citext: " << errorsOf(m_connection).toStdString();
        return;
    }
    m_ready = true;
}

void TestDatabase::openCopy(const TestDatabase &prepared)
{
    if (!prepared.m_ready) {
        ADD_FAILURE() << "The database to copy was never made";
        return;
    }
    if (prepared.m_parameters.engine == db::Engine::Sqlite) {
        m_parameters = db::ConnectionParameters::sqliteFile(m_folder.filePath(QStringLiteral("test.db")));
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
    m_parameters = prepared.m_parameters.withDatabase(name);
    m_ready = m_connection.open(m_parameters);
    if (!m_ready)
        ADD_FAILURE() << "Cannot open the test database: " << errorsOf(m_connection).toStdString();
}

QString TestDatabase::createOnServer(const QString &templateName)
{
    db::Connection maintenance;
    if (!maintenance.open(maintenanceParameters())) {
        ADD_FAILURE() << "Cannot reach the PostgreSQL server: " << errorsOf(maintenance).toStdString();
        return {};
    }
    const db::Dialect &dialect = maintenance.dialect();
    const QString name = uniqueDatabaseName();
    QString statement = QStringLiteral("CREATE DATABASE ") + dialect.quoteIdentifier(name);
    // A copy's files are copied whole: a copy written block by block to the
    // log (the server's default) took several times as long.
    if (!templateName.isEmpty())
        statement += QStringLiteral(" TEMPLATE %1 STRATEGY FILE_COPY").arg(dialect.quoteIdentifier(templateName));
    if (!maintenance.execute(statement)) {
        ADD_FAILURE() << "Cannot create the test database: " << errorsOf(maintenance).toStdString();
        return {};
    }
    m_createdDatabase = name;
    return name;
}

TestDatabase::~TestDatabase()
{
    m_connection.close();
    if (m_createdDatabase.isEmpty())
        return;
    db::Connection maintenance;
    if (maintenance.open(maintenanceParameters()))
        maintenance.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)")
                                .arg(maintenance.dialect().quoteIdentifier(m_createdDatabase)));
}

QString TestDatabase::connectionString() const
{
    return m_parameters.toConnectionString();
}

std::unique_ptr<db::Connection> TestDatabase::openAnother() const
{
    auto connection = std::make_unique<db::Connection>();
    if (!connection->open(m_parameters))
        ADD_FAILURE() << "Cannot open a second connection: " << errorsOf(*connection).toStdString();
    return connection;
}

db::ConnectionParameters TestDatabase::maintenanceParameters() const
{
    const PostgresAddress address = postgresAddress();
    return db::ConnectionParameters::postgres(address.host, address.port, QStringLiteral("postgres"),
                                              address.user, address.password);
}

}  // namespace tiz::test
