/*
 * Makes SQLite company files for benchmarks inside one temporary folder kept for the whole run.
 * Each file gets the schema, then the given SQL rows in a single transaction. companyFile reuses a
 * file that is already there and deletes a file whose making failed.
 */
#include "support/companyfile.h"

#include "db/databasebuilder.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"

#include <QFile>
#include <QTemporaryDir>

namespace tiz::bench {

namespace {

bool makeCompanyFile(const QString &path, std::span<const char *const> rows, QString *problem)
{
    db::Connection connection;
    // The open creates the file at path, so each failure below leaves a file that companyFile then
    // removes.
    if (!connection.open(db::ConnectionParameters::sqliteFile(path, true))) {
        *problem = QStringLiteral("cannot create the database");
        return false;
    }
    schema::DatabaseBuilder builder(connection);
    if (!builder.build()) {
        *problem = builder.lastError();
        return false;
    }
    db::Transaction transaction(connection);
    for (const char *sql : rows) {
        if (!connection.execute(QString::fromLatin1(sql))) {
            *problem = connection.errors().value(0).description;
            return false;
        }
    }
    if (!transaction.commit()) {
        *problem = QStringLiteral("cannot commit the rows");
        return false;
    }
    return true;
}

}  // namespace

QString companyFile(const QString &fileName, std::span<const char *const> rows, QString *problem)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(fileName);
    // A file already on disk counts as made, because a failed making removes its file below.
    if (QFile::exists(path))
        return path;
    if (makeCompanyFile(path, rows, problem))
        return path;
    QFile::remove(path);
    // A generic reason is used only when makeCompanyFile left problem empty.
    if (problem->isEmpty())
        *problem = QStringLiteral("cannot make the database");
    return {};
}

}  // namespace tiz::bench
