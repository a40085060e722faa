#include "support/testdatabase.h"

#include "platform/db/dialect.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

namespace tiz::test {

QString errorsOf(const db::Connection &connection)
{
    QString text;
    for (const ProviderError &error : connection.errors())
        text += QStringLiteral("%1 - %2\n").arg(error.number).arg(error.description);
    return text;
}

TestDatabase::TestDatabase()
    : TestDatabase(onPostgres() ? db::Engine::Postgres : db::Engine::Sqlite)
{
}

TestDatabase::TestDatabase(db::Engine engine)
{
    if (engine == db::Engine::Sqlite)
        makeFile();
    else
        makeOnServer(QString());
}

TestDatabase::TestDatabase(const CopyOf &source)
{
    if (onPostgres())
        makeOnServer(source.templateName);
    else
        makeFile();
}

void TestDatabase::makeFile()
{
    m_parameters = db::ConnectionParameters::sqliteFile(m_folder.filePath(QStringLiteral("test.db")), true);
    m_ready = m_connection.open(m_parameters);
    if (!m_ready)
        ADD_FAILURE() << "Cannot create the test database file: " << errorsOf(m_connection).toStdString();
    m_parameters.createIfMissing = false;
}

void TestDatabase::makeOnServer(const QString &templateName)
{
    const PostgresAddress address = postgresAddress();
    if (address.host.isEmpty())
        return;
    db::Connection maintenance;
    if (!maintenance.open(maintenanceParameters())) {
        ADD_FAILURE() << "Cannot reach the PostgreSQL server: " << errorsOf(maintenance).toStdString();
        return;
    }
    const QString name = uniqueDatabaseName();
    const db::Dialect &dialect = maintenance.dialect();
    const QString copied = templateName.isEmpty()
        ? QString()
        : QStringLiteral(" TEMPLATE %1").arg(dialect.quoteIdentifier(templateName));
    if (!maintenance.execute(QStringLiteral("CREATE DATABASE %1%2").arg(dialect.quoteIdentifier(name), copied))) {
        ADD_FAILURE() << "Cannot create the test database: " << errorsOf(maintenance).toStdString();
        return;
    }
    m_createdDatabase = name;
    m_parameters = db::ConnectionParameters::postgres(address.host, address.port, name, address.user,
                                                      address.password);
    if (!m_connection.open(m_parameters)) {
        ADD_FAILURE() << "Cannot open the test database: " << errorsOf(m_connection).toStdString();
        return;
    }
    // A copy has citext from its template.
    if (templateName.isEmpty() && !m_connection.execute(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"))) {
        ADD_FAILURE() << "Cannot install citext: " << errorsOf(m_connection).toStdString();
        return;
    }
    m_ready = true;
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
