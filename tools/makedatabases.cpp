// Writes into the given folder the files the program copies when it makes a
// company database: the empty template Ginvent.ddb, the starter Dinvent.ddb,
// the template Invent.ddb (all three the same new database file) and the
// server table script InvSQL.psw. All come from the one schema description.
#include "db/databasebuilder.h"
#include "db/ddlwriter.h"
#include "db/schema.h"
#include "platform/db/connection.h"
#include "platform/db/connectionparameters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cstdio>

namespace {

bool fail(const QString &message)
{
    std::fprintf(stderr, "makedatabases: %s\n", qPrintable(message));
    return false;
}

bool buildFile(const QString &path)
{
    QFile::remove(path);
    tiz::db::Connection connection;
    if (!connection.open(tiz::db::ConnectionParameters::sqliteFile(path, true)))
        return fail(path + QStringLiteral(": ") + connection.errors().value(0).description);
    tiz::schema::DatabaseBuilder builder(connection);
    if (!builder.build())
        return fail(path + QStringLiteral(": ") + builder.lastError());
    connection.close();
    return true;
}

bool copyFile(const QString &from, const QString &to)
{
    QFile::remove(to);
    return QFile::copy(from, to) || fail(QStringLiteral("cannot write ") + to);
}

bool writeScript(const QString &path)
{
    // The server command runs the whole file but its last character.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot write ") + path);
    const tiz::schema::DdlWriter writer(tiz::db::Engine::Postgres);
    file.write(writer.script(tiz::schema::Schema::instance()).toUtf8());
    return file.commit() || fail(QStringLiteral("cannot write ") + path);
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2)
        return fail(QStringLiteral("usage: makedatabases <folder>")), 2;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(folder.path()))
        return fail(QStringLiteral("cannot make ") + folder.path()), 1;

    const QString building = folder.filePath(QStringLiteral("Ginvent.ddb.new"));
    const bool ok = buildFile(building)
                    && copyFile(building, folder.filePath(QStringLiteral("Dinvent.ddb")))
                    && copyFile(building, folder.filePath(QStringLiteral("Invent.ddb")))
                    && copyFile(building, folder.filePath(QStringLiteral("Ginvent.ddb")))
                    && writeScript(folder.filePath(QStringLiteral("InvSQL.psw")));
    QFile::remove(building);
    return ok ? 0 : 1;
}
