/*
 * Finds or makes a generated benchmark company, either as a SQLite file in the temporary folder or
 * as a PostgreSQL database, named by size and by a hash of both engines' schema and the generator
 * version. Each path first looks for a complete copy and otherwise builds one with
 * CompanyGenerator. The result is published only when finished: the file by renaming it from a
 * ".making" name, the server database by a marker table made after the build. A failed build
 * removes what it made.
 */
#include "support/generatedcompany.h"

#include "db/ddlwriter.h"
#include "db/schema.h"
#include "db/viewtexts.h"
#include "platform/db/connection.h"
#include "support/companygenerator.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace tiz::bench {

namespace {

// Bumped when the generator's rows change.
constexpr int kGeneratorVersion = 1;

// qEnvironmentVariableIntValue gives port 0 when TIZ_PG_PORT is unset or not a number; the user
// defaults to postgres.
db::ConnectionParameters serverDatabase(const QString &database)
{
    return db::ConnectionParameters::postgres(qEnvironmentVariable("TIZ_PG_HOST"),
        qEnvironmentVariableIntValue("TIZ_PG_PORT"), database,
        qEnvironmentVariable("TIZ_PG_USER", QStringLiteral("postgres")), qEnvironmentVariable("TIZ_PG_PASSWORD"));
}

// Empty text when the connection recorded no error, since value(0) on an empty list yields a
// default entry.
QString firstError(const db::Connection &connection)
{
    return connection.errors().value(0).description;
}

} // namespace

QString generatedSchemaHash()
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // The version goes in first, so changing the generator's rows renames every cached company
    // even when the DDL and views are unchanged.
    hash.addData(QByteArray::number(kGeneratorVersion));
    // Both engines are hashed whichever one a caller uses, so the file and the server database
    // carry the same hash.
    for (const db::Engine engine : { db::Engine::Sqlite, db::Engine::Postgres }) {
        hash.addData(schema::DdlWriter(engine).script(schema::Schema::instance()).toUtf8());
        for (const ModuleSQL::ViewText &view : ModuleSQL::viewTexts(engine))
            hash.addData(view.sql.toUtf8());
    }
    // Only the first 12 hex digits are kept, which keeps file and database names short.
    return QString::fromLatin1(hash.result().toHex().left(12));
}

QString generatedCompanyFile(const CompanySize &size, QString *problem)
{
    const QDir folder(QDir::temp().filePath(QStringLiteral("tiz-company")));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        *problem = QStringLiteral("cannot make %1").arg(folder.path());
        return {};
    }
    // For the tenth size this gives "tiz-company/div10-<hash>.ddb"; an existing file at this path
    // is taken as complete.
    const QString path = folder.filePath(QStringLiteral("%1-%2.ddb").arg(size.name, generatedSchemaHash()));
    if (QFile::exists(path))
        return path;
    // Made under another name and renamed when complete.
    const QString making = path + QStringLiteral(".making");
    // A leftover from an interrupted run is removed first.
    QFile::remove(making);
    {
        db::Connection connection;
        if (!connection.open(db::ConnectionParameters::sqliteFile(making, true))) {
            *problem = firstError(connection);
            return {};
        }
        CompanyGenerator generator(connection, size);
        if (!generator.build()) {
            *problem = generator.lastError();
            connection.close();
            QFile::remove(making);
            return {};
        }
    }
    // QFile::rename does not overwrite, so a path published by another run in the meantime makes
    // this fail.
    if (!QFile::rename(making, path)) {
        *problem = QStringLiteral("cannot rename %1").arg(making);
        QFile::remove(making);
        return {};
    }
    return path;
}

std::optional<db::ConnectionParameters> generatedCompanyOnServer(const CompanySize &size, QString *problem)
{
    // Only the host is checked; an unset port reaches the parameters as 0.
    if (qEnvironmentVariable("TIZ_PG_HOST").isEmpty()) {
        *problem = QStringLiteral("no PostgreSQL server (TIZ_PG_HOST/TIZ_PG_PORT not set)");
        return std::nullopt;
    }
    // The name is placed into SQL unquoted, so it must stay plain identifier text such as
    // tiz_company_div10_ followed by the lower-case hex hash.
    const QString name = QStringLiteral("tiz_company_%1_%2").arg(size.name, generatedSchemaHash());
    db::Connection maintenance;
    if (!maintenance.open(serverDatabase(QStringLiteral("postgres")))) {
        *problem = firstError(maintenance);
        return std::nullopt;
    }
    // A complete database carries the marker table made last.
    const db::ConnectionParameters parameters = serverDatabase(name);
    // A database that exists without the marker table is a build that never finished. It is
    // dropped, with FORCE ending any sessions on it, and made again.
    if (maintenance.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"), { Value(name) })
            .toInteger()
        > 0) {
        db::Connection existing;
        if (existing.open(parameters) && existing.hasTable(QStringLiteral("tiz_generated")))
            return parameters;
        existing.close();
        maintenance.execute(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(name));
    }
    if (!maintenance.execute(QStringLiteral("CREATE DATABASE %1").arg(name))) {
        *problem = firstError(maintenance);
        return std::nullopt;
    }
    db::Connection connection;
    if (!connection.open(parameters) || !connection.execute(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"))) {
        *problem = firstError(connection);
        return std::nullopt;
    }
    CompanyGenerator generator(connection, size);
    // The marker is created only after build() succeeds, so a database that has it is complete.
    if (!generator.build() || !connection.execute(QStringLiteral("CREATE TABLE tiz_generated (done integer)"))) {
        *problem = generator.lastError().isEmpty() ? firstError(connection) : generator.lastError();
        connection.close();
        maintenance.execute(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(name));
        return std::nullopt;
    }
    return parameters;
}

} // namespace tiz::bench
