/*
 * Checks the files the build writes beside the program. When not running on Postgres, each of
 * three database files is copied to a temporary folder and opened there, and it must hold every
 * schema table, every view in the SQLite view texts, the fixed ItemType and Status rows, and no
 * Company row. On Postgres, the server script InvSQL.psw is run into a fresh test database and
 * must create every table.
 */
#include "db/schema.h"
#include "db/viewtexts.h"
#include "platform/db/connection.h"
#include "platform/db/connectionparameters.h"
#include "support/testdatabase.h"
#include "support/testenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tiz::schema;

namespace {

// The files the build writes beside the program.
QString appFile(const QString &name)
{
    return QDir(tiz::test::builtAppDir())
        .filePath(name);
}

// Table names are compared without regard to case. Only the tables' presence is checked here, not
// their columns.
void expectEveryTable(tiz::db::Connection &connection)
{
    const QStringList tables = connection.tableNames();
    for (const TableDef &table : Schema::instance().tables())
        EXPECT_TRUE(tables.contains(table.name(), Qt::CaseInsensitive))
            << table.name().toStdString();
}

} // namespace

TEST(GeneratedFiles, DatabaseFilesAndServerScriptHoldEveryTable)
{
    if (!tiz::test::onPostgres()) {
        for (const char *name : { "Ginvent.ddb", "Dinvent.ddb", "Invent.ddb" }) {
            // Opened on a copy: the shipped files stay untouched.
            QTemporaryDir folder;
            const QString copy = folder.filePath(QString::fromLatin1(name));
            ASSERT_TRUE(QFile::copy(appFile(QString::fromLatin1(name)), copy)) << name;
            tiz::db::Connection connection;
            ASSERT_TRUE(connection.open(tiz::db::ConnectionParameters::sqliteFile(copy)))
                << connection.errors().value(0).description.toStdString();
            expectEveryTable(connection);
            const QStringList views = connection.viewNames();
            for (const ModuleSQL::ViewText &view : ModuleSQL::viewTexts(tiz::db::Engine::Sqlite))
                EXPECT_TRUE(views.contains(view.name, Qt::CaseInsensitive))
                    << view.name.toStdString();
            EXPECT_EQ(
                connection.scalar(QStringLiteral("SELECT COUNT(*) FROM ItemType")).toInteger(), 12);
            EXPECT_EQ(
                connection.scalar(QStringLiteral("SELECT COUNT(*) FROM Status")).toInteger(), 5);
            // The company row is added by the first open.
            EXPECT_EQ(
                connection.scalar(QStringLiteral("SELECT COUNT(*) FROM Company")).toInteger(), 0);
        }
        // The SQLite files have been checked, so the server script is not run on this engine.
        return;
    }
    // The server command runs the script file but its last character.
    QFile file(appFile(QStringLiteral("InvSQL.psw")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString script = QString::fromUtf8(file.readAll());
    script.chop(1);
    tiz::test::TestDatabase database;
    ASSERT_TRUE(database.isReady());
    // The whole script is sent as one text, so any statement in it that fails makes the execute
    // call fail.
    ASSERT_TRUE(database.connection().execute(script))
        << database.connection().errors().value(0).description.toStdString();
    expectEveryTable(database.connection());
}
