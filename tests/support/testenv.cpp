/*
 * Reads this test run's settings from environment variables: the engine (TIZ_TEST_ENGINE, default
 * sqlite, lowercased before comparing), the PostgreSQL server's address, and the source and
 * application folders, which come back empty when unset. postgresAddress records a non-fatal test
 * failure when host or port is missing, and still returns the address.
 */
#include "support/testenv.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QtGlobal>
#include <gtest/gtest.h>

namespace tiz::test {

QString engineName()
{
    const QString engine = qEnvironmentVariable("TIZ_TEST_ENGINE", QStringLiteral("sqlite"));
    return engine.toLower();
}

bool onPostgres()
{
    return engineName() == QLatin1String("postgres");
}

PostgresAddress postgresAddress()
{
    PostgresAddress address;
    address.host = qEnvironmentVariable("TIZ_PG_HOST");
    address.port = qEnvironmentVariableIntValue("TIZ_PG_PORT");
    address.user = qEnvironmentVariable("TIZ_PG_USER", QStringLiteral("postgres"));
    address.password = qEnvironmentVariable("TIZ_PG_PASSWORD");
    if (address.host.isEmpty() || address.port == 0)
        ADD_FAILURE() << "No PostgreSQL server: TIZ_PG_HOST/TIZ_PG_PORT are not set "
                         "(run the tests through ./test.sh)";
    return address;
}

QString uniqueDatabaseName()
{
    // Process id plus 24 random bits written as six zero-padded hex digits: pid 4242 with bits
    // 0xa3f gives tiz_t_4242_000a3f.
    return QStringLiteral("tiz_t_%1_%2")
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::global()->generate() & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

QString sourceDir()
{
    return qEnvironmentVariable("TIZ_SOURCE_DIR");
}

QString builtAppDir()
{
    return qEnvironmentVariable("TIZ_APP_DIR");
}

}  // namespace tiz::test
