// New database file from the template, and a new server database built by
// the table script, the views and the default rows.
#include "core/connection/connectionsecrets.h"
#include "core/connection/database.h"
#include "core/database/commandhelpers.h"
#include "core/database/newdatabasefile.h"
#include "core/database/newserverdatabase.h"
#include "core/database/serverdatabases.h"
#include "databasecommandtest.h"
#include "core/settings/encryption.h"
#include "core/settings/modini.h"
#include "core/windows/dialogs/frmloginsql.h"
#include "db/viewtexts.h"
#include "recordinghost.h"
#include "support/manualclock.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"
#include "support/testenv.h"
#include "platform/ini/filecalls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Fixture for the database-file and server-database commands; it adds a file-copy helper, a row
// counter on the program's connection and a ManualClock held for each test, on top of the closed
// connection, own folder and OK answers of its base.
class NewDatabaseTest : public tiz::test::DatabaseCommandTest
{
protected:
    // Copies a file of the built application into the test's folder under the same name; a failed
    // ASSERT here ends only this helper, so callers go on unless they check.
    void copyBuilt(const QString &name)
    {
        ASSERT_TRUE(QFile::copy(tiz::test::builtAppDir() + "/" + name, folder.filePath(name)));
    }
    // Counts a table's rows on the program's one connection, which it uses without a check: each
    // caller asserts gConnection is open first.
    qint64 count(const QString &table)
    {
        return Module1::gConnection->scalar("SELECT COUNT(*) FROM " + table).toInteger();
    }

    tiz::test::ManualClock clock { QDateTime(QDate(2005, 5, 3), QTime(9, 0)) };
};

TEST_F(NewDatabaseTest, ANewFileIsACopyOfTheTemplateAndBecomesTheDatabase)
{
    // Database files are SQLite only, so this and the other file tests skip on a PostgreSQL run.
    if (tiz::test::onPostgres())
        GTEST_SKIP() << "database files are SQLite";
    copyBuilt("Ginvent.ddb");
    const QString chosen = folder.filePath("Invent0505.idb");
    // The next file dialog is answered with this path; the command must ask for the file exactly
    // once.
    responder.answerFile(chosen);
    Module1::NewDatabaseFile(host);
    ASSERT_EQ(responder.files().size(), 1);
    EXPECT_TRUE(responder.files().first().initialPath.endsWith("/Invent0505.idb"));
    EXPECT_EQ(modINI::GetProfileValue(modINI::MainSettingsPath(), "InventoryMain", "Database", {}),
        chosen);
    // The host's calls, in order, after a new file becomes the database: dock, reset, load 1 and
    // select.
    EXPECT_EQ(host.calls.join(","), "dock,reset,load 1,select");
    ASSERT_TRUE(Module1::gConnection);
    // One company and twelve item types come from the copied template, which shows the new file is
    // its copy.
    EXPECT_EQ(count("Company"), 1);
    EXPECT_EQ(count("ItemType"), 12);
}

TEST_F(NewDatabaseTest, ANewFileOverAnExistingOneAsksOnceAndNoKeepsIt)
{
    if (tiz::test::onPostgres())
        GTEST_SKIP() << "database files are SQLite";
    copyBuilt("Ginvent.ddb");
    const QString chosen = folder.filePath("Invent0505.idb");
    folder.writeFile("Invent0505.idb", "old");
    // The one question a replaced file asks; the responder keeps every question, so the second run
    // adds just one more.
    const QStringList oneQuestion { "Are you sure you want to replace existing file?" };

    responder.answerFile(chosen);
    // No to the replace question: the old file stays byte for byte and the host is never called.
    responder.answerMessage(tiz::ui::vbNo);
    Module1::NewDatabaseFile(host);
    EXPECT_EQ(responder.questions(), oneQuestion);
    EXPECT_EQ(folder.readFile("Invent0505.idb"), QByteArray("old"));
    EXPECT_TRUE(host.calls.isEmpty());

    responder.answerFile(chosen);
    responder.answerMessage(tiz::ui::vbYes);
    Module1::NewDatabaseFile(host);
    EXPECT_EQ(responder.questions(), oneQuestion + oneQuestion);
    ASSERT_TRUE(Module1::gConnection);
    EXPECT_EQ(count("ItemType"), 12);
    EXPECT_EQ(modINI::GetProfileValue(modINI::MainSettingsPath(), "InventoryMain", "Database", {}), chosen);
}

// The program killed as it writes a file whose path holds `pathPart`: it
// ends there, as a killed program does (no destructor runs).
class KilledWhileWriting : public tiz::ini::FileCalls
{
public:
    // Installs itself as the file-call hook for its lifetime; the destructor only runs if the
    // process was not ended by the hook.
    explicit KilledWhileWriting(const QString &pathPart) : m_pathPart(pathPart) { install(this); }
    ~KilledWhileWriting() override { install(nullptr); }
    ssize_t write(int descriptor, const void *data, size_t size) override
    {
        // Linux keeps each open descriptor as a link under /proc/self/fd, whose target is the
        // file's path; a write to a path holding the part ends the process at once with status 0,
        // skipping destructors and buffers as a kill would, and any other write passes on
        // unchanged.
        if (QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(descriptor)).symLinkTarget().contains(m_pathPart))
            ::_exit(0);
        return FileCalls::write(descriptor, data, size);
    }

private:
    QString m_pathPart;
};

// Killed while it copies the template beside the chosen file, the command
// leaves a partial file there, which the next start removes with the
// killed run's work folder; the file the user chose to replace stays.
TEST_F(NewDatabaseTest, WhatAKilledNewFileLeftBesideTheChosenOneGoesAtTheNextStart)
{
    if (tiz::test::onPostgres())
        GTEST_SKIP() << "database files are SQLite";
    copyBuilt("Ginvent.ddb");
    ASSERT_TRUE(QDir().mkpath(folder.filePath("shop")));
    const QString chosen = folder.filePath("shop/Invent0505.idb");
    folder.writeFile("shop/Invent0505.idb", "the old file");
    // The kill ends only the forked child, so the parent keeps its test state and then looks at
    // what the child left.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const KilledWhileWriting killed(chosen);
        responder.answerFile(chosen);
        responder.answerMessage(tiz::ui::vbYes);
        // If the command ever returns, nothing matching the chosen path was written, and the child
        // ends with 1.
        Module1::NewDatabaseFile(host);
        ::_exit(1);
    }
    int status = 0;
    // Only the hook exits with 0, so any other status means the command never reached its copy.
    ASSERT_TRUE(::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the command was never killed in its copy";
    const QStringList left = QDir(folder.filePath("shop")).entryList(QDir::Files | QDir::NoDotAndDotDot);
    // The old file plus the partial copy: the hook fires only on a path holding the whole chosen
    // path, so the partial copy is a file beside it whose name extends the chosen one.
    ASSERT_EQ(left.size(), 2) << left.join(", ").toStdString();

    // Returns the paths it removed, shown if the folder is not back to the old file alone.
    const QStringList removed = Module1::DatabaseCommandSteps::removeWhatKilledRunsLeft();
    EXPECT_EQ(QDir(folder.filePath("shop")).entryList(QDir::Files | QDir::NoDotAndDotDot),
              QStringList { "Invent0505.idb" })
        << removed.join(", ").toStdString();
    EXPECT_EQ(folder.readFile("shop/Invent0505.idb"), QByteArray("the old file"));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("TMP")));
}

TEST_F(NewDatabaseTest, TheTemplateItselfAndAMissingTemplateAreRefused)
{
    if (tiz::test::onPostgres())
        GTEST_SKIP() << "database files are SQLite";
    // No template in the folder yet: refused with a message before any file dialog is shown.
    Module1::NewDatabaseFile(host);
    EXPECT_TRUE(responder.lastPrompt().contains("is missing")) << responder.lastPrompt().toStdString();
    EXPECT_TRUE(responder.files().isEmpty());

    copyBuilt("Ginvent.ddb");
    const QByteArray before = folder.readFile("Ginvent.ddb");
    // Choosing the template itself as the new file is refused and leaves the template unchanged.
    responder.answerFile(folder.filePath("Ginvent.ddb"));
    Module1::NewDatabaseFile(host);
    EXPECT_TRUE(responder.lastPrompt().contains("template database cannot be the new database"));
    EXPECT_EQ(folder.readFile("Ginvent.ddb"), before);
    EXPECT_TRUE(host.calls.isEmpty());
}

class NewServerDatabaseTest : public NewDatabaseTest
{
protected:
    void SetUp() override
    {
        NewDatabaseTest::SetUp();
        // A skip in SetUp skips the test body, yet TearDown still runs, which is why TearDown
        // checks the engine too.
        if (!tiz::test::onPostgres())
            GTEST_SKIP() << "the server database is PostgreSQL";
        address = tiz::test::postgresAddress();
        name = tiz::test::uniqueDatabaseName();
        // The settings the server login starts from: a fresh database name, the server as
        // "host,port", the user, and the password ciphered with the program's key.
        QString key = Module1::ConnectionSecrets::passwordCipherKey();
        put("DatabaseSQL", name);
        put("Server", address.host + "," + QString::number(address.port));
        put("UserID", address.user);
        put("Password", Encryption::CipherText(address.password, key));
        copyBuilt("InvSQL.psw");
    }
    void TearDown() override
    {
        NewDatabaseTest::TearDown();
        if (!tiz::test::onPostgres())
            return;
        // Drops the test's database through the server's "postgres" database, so a run that
        // created it leaves nothing behind; if that connection fails nothing is dropped.
        Module1::ServerDatabases server;
        if (server.open(tiz::db::ConnectionParameters::postgres(
                            address.host, address.port, "postgres", address.user, address.password),
                "postgres"))
            server.drop(name);
    }
    // OK in the server login, the password typed again and maybe another
    // database name.
    void answerLogin(const QString &database = {})
    {
        const QString password = address.password;
        // The lambda holds copies of the password and name; the responder hands it the login
        // window, answered OK with the password typed and, when given, another database name.
        responder.answerModal([password, database](QDialog &dialog) {
            auto &login = static_cast<frmLoginSQL &>(dialog);
            login.txtPassword->setText(password);
            if (!database.isEmpty())
                login.txtDatabase->setText(database);
            login.cmdOK->click();
            return int(QDialog::Accepted);
        });
    }

    tiz::test::PostgresAddress address;
    QString name;
};

TEST_F(NewServerDatabaseTest, CreatesTablesViewsAndDefaultRowsAndSwitchesToIt)
{
    answerLogin();
    // The second answer says Yes to creating the database on the server.
    responder.answerMessage(tiz::ui::vbYes); // create the database
    Module1::NewServerDatabase(host);
    EXPECT_TRUE(responder.messages().size() >= 2);
    ASSERT_TRUE(Module1::gConnection) << responder.lastPrompt().toStdString();
    EXPECT_EQ(Module1::gConnection->parameters().database, name);
    // Every view text for PostgreSQL became a view of the new database.
    EXPECT_EQ(Module1::gConnection->viewNames().size(),
        ModuleSQL::viewTexts(tiz::db::Engine::Postgres).size());
    EXPECT_EQ(count("ItemType"), 12);
    EXPECT_EQ(count("Status"), 5);
    EXPECT_EQ(count("Warehouse"), 1);
    EXPECT_EQ(count("Company"), 1);
    EXPECT_EQ(host.calls.join(","), "dock,reset,load 2,select");
    // The last progress value reported, 7000.
    EXPECT_EQ(host.progress.last(), 7000);
}

TEST_F(NewServerDatabaseTest, AnUnreadableTableScriptStopsBeforeTheServer)
{
    // The script opens but cannot be read: nothing partial may be run.
    const QString script = folder.filePath("InvSQL.psw");
    ASSERT_TRUE(QFile::remove(script));
    // A link to /proc/self/mem opens but cannot be read from its start, so the script fails after
    // it was opened.
    ASSERT_TRUE(QFile::link("/proc/self/mem", script));
    answerLogin();
    Module1::NewServerDatabase(host);
    EXPECT_TRUE(responder.lastPrompt().contains("cannot be read")) << responder.lastPrompt().toStdString();
    EXPECT_FALSE(Module1::gConnection);
    Module1::ServerDatabases server;
    ASSERT_TRUE(server.open(tiz::db::ConnectionParameters::postgres(
                                address.host, address.port, "postgres", address.user, address.password),
        "postgres"));
    // The database was never created: the server is asked only after the whole script is read.
    EXPECT_EQ(server.exists(name), std::optional<bool>(false));
}

TEST_F(NewServerDatabaseTest, NoToTheQuestionAndAQuotedNameChangeNothing)
{
    answerLogin();
    responder.answerMessage(tiz::ui::vbNo);
    Module1::NewServerDatabase(host);
    EXPECT_FALSE(Module1::gConnection);
    Module1::ServerDatabases server;
    ASSERT_TRUE(server.open(tiz::db::ConnectionParameters::postgres(
                                address.host, address.port, "postgres", address.user, address.password),
        "postgres"));
    EXPECT_EQ(server.exists(name), std::optional<bool>(false));

    // A name holding a double quote is refused as not valid, and no database of that name appears.
    answerLogin("inv\"entory");
    Module1::NewServerDatabase(host);
    EXPECT_TRUE(responder.lastPrompt().contains("is not valid")) << responder.lastPrompt().toStdString();
    EXPECT_EQ(server.exists("inv\"entory"), std::optional<bool>(false));
}

// A company named as a restore names the databases it makes while it runs
// would be taken for what a stopped restore left: refused before the server
// is asked, as the restore refuses it.
TEST_F(NewServerDatabaseTest, ANameShapedLikeARestoresDatabaseIsRefused)
{
    Module1::ServerDatabases server;
    ASSERT_TRUE(server.open(tiz::db::ConnectionParameters::postgres(
                                address.host, address.port, "postgres", address.user, address.password),
        "postgres"));
    // Both endings of a restore's own databases: "_restoring_" with eight hex digits, and
    // "_replaced".
    for (const QString &shaped : { name + "_restoring_89abcdef", name + "_replaced" }) {
        SCOPED_TRACE(shaped.toStdString());
        answerLogin(shaped);
        Module1::NewServerDatabase(host);
        EXPECT_EQ(responder.lastPrompt(),
                  "The database name '" + shaped
                      + "' ends as the names of the databases a restore makes while it runs (…_restoring, …_replaced); "
                        "a company made under it could be taken for what a stopped restore left. Give the company "
                        "another name.");
        EXPECT_FALSE(Module1::gConnection);
        EXPECT_EQ(server.exists(shaped), std::optional<bool>(false));
    }
    // A name that only holds such a word is a name like any other.
    answerLogin(name + "_restoring_shop");
    responder.answerMessage(tiz::ui::vbYes);
    Module1::NewServerDatabase(host);
    ASSERT_TRUE(Module1::gConnection) << responder.lastPrompt().toStdString();
    Module1::CloseConnection();
    EXPECT_TRUE(server.drop(name + "_restoring_shop"));
}

} // namespace
