// Backup and restore round trips: the database file on the SQLite run, the
// server database (pg_dump / pg_restore) on the PostgreSQL run. A failing
// restore leaves the current database as it was and open.
#include "core/connection/connectionsecrets.h"
#include "core/connection/database.h"
#include "core/database/cunzip.h"
#include "core/database/czip.h"
#include "databasecommandtest.h"
#include "core/database/filebackup.h"
#include "core/database/foreignobjects.h"
#include "core/database/serverbackup.h"
#include "core/database/servertools.h"
#include "core/database/databasesettings.h"
#include "platform/db/connectionlimits.h"
#include <zip.h>
#include "core/connection/restoremark.h"
#include "core/database/serverrestore/restoreprogress.h"
#include "core/database/serverrestore/restorebound.h"
#include "core/database/serverrestore/restorestop.h"
#include "core/database/serverrestore/dump/serverdumpload.h"
#include "core/database/serverrestore/dump/dumpdatablocks.h"
#include "core/database/serverrestore/dump/dumptableofcontents.h"
#include "core/settings/encryption.h"
#include "core/settings/globals.h"
#include "core/settings/modini.h"
#include "core/windows/dialogs/frmloginsql.h"
#include "db/columnbounds.h"
#include "db/databasebuilder.h"
#include "db/upgrade/presentcolumns.h"
#include "db/schema.h"
#include "db/viewtexts.h"
#include "platform/app/applicationfolder.h"
#include "platform/ini/filecalls.h"
#include "platform/ini/partialfile.h"
#include "platform/db/statement.h"
#include "recordinghost.h"
#include "support/dumparchivewriter.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"
#include "support/testdatabase.h"
#include "support/testenv.h"
#include "support/preparedcompany.h"
#include "support/processwatch.h"
#include "support/workwatch.h"
#include "core/database/commandhelpers.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMap>
#include <QTimer>
#include <QScopeGuard>
#include <QProgressBar>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QDeadlineTimer>
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <unistd.h>
#include <sys/wait.h>
#include "core/work/runfolder.h"
#include "core/database/serverrestore/stagingdrop.h"
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <pwd.h>
#include <unistd.h>
#include <vector>

using tiz::Value;

namespace {

// Every row of every base table, as text, in key order.
QStringList allRows(tiz::db::Connection &connection)
{
    QStringList rows;
    QStringList tables = connection.tableNames();
    tables.sort(Qt::CaseInsensitive);
    for (const QString &table : tables) {
        tiz::db::Statement query
            = connection.prepare(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY 1"));
        EXPECT_TRUE(query.exec()) << table.toStdString();
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < query.columnCount(); ++i)
                values << query.value(i).toText();
            rows << table + QLatin1Char(':') + values.join(QLatin1Char('|'));
        }
    }
    return rows;
}

void fill(tiz::db::Connection &connection, int count)
{
    for (int i = 1; i <= count; ++i)
        ASSERT_TRUE(connection.execute(
            QStringLiteral("INSERT INTO Customer (CustomNomer,FullName,CompanyName) VALUES (?,?,?)"),
            { Value(QStringLiteral("C%1").arg(i)), Value(QStringLiteral("O'Neil %1").arg(i)),
                Value(QStringLiteral("Ünïcode %1").arg(i)) }));
}

// The disk filling up: every write into a file whose path contains
// `pathPart` fails as on a full disk, the other writes go through.
class FullDisk : public tiz::ini::FileCalls
{
public:
    explicit FullDisk(const QString &pathPart) : m_pathPart(pathPart) { install(this); }
    ~FullDisk() override { install(nullptr); }
    ssize_t write(int descriptor, const void *data, size_t size) override
    {
        const QString path = QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(descriptor)).symLinkTarget();
        if (path.contains(m_pathPart)) {
            ++failed;
            errno = ENOSPC;
            return -1;
        }
        return FileCalls::write(descriptor, data, size);
    }
    int failed = 0;

private:
    QString m_pathPart;
};

// An archive of one entry of 16 MB of zeros packed by bzip2 into less than
// a kilobyte: past what deflate, and so any backup, packs.
bool grownArchive(const QString &archive, const char *entry)
{
    static const QByteArray zeros(16 * 1024 * 1024, '\0');
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip)
        return false;
    const zip_int64_t index
        = zip_file_add(zip, entry, zip_source_buffer(zip, zeros.constData(), zip_uint64_t(zeros.size()), 0), 0);
    const bool packed = index >= 0 && zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_BZIP2, 9) == 0;
    return zip_close(zip) == 0 && packed;
}

// The least bound of a restore by its file's size, lowered while it lives.
struct LeastBound
{
    explicit LeastBound(qint64 bytes) { Module1::RestoreBound::setLeast(bytes); }
    ~LeastBound() { Module1::RestoreBound::setLeast(0); }
};

// The limits of the connections opened while it lives.
struct ServerLimits
{
    explicit ServerLimits(const std::function<void(tiz::db::ConnectionLimits &)> &change)
    {
        tiz::db::ConnectionLimits limits = before;
        change(limits);
        tiz::db::ConnectionLimits::set(limits);
    }
    ~ServerLimits() { tiz::db::ConnectionLimits::set(before); }
    const tiz::db::ConnectionLimits before = tiz::db::ConnectionLimits::current();
};

class BackupTest : public tiz::test::DatabaseCommandTest
{
protected:
    QString setting(const QString &key)
    {
        return modINI::GetProfileValue(modINI::MainSettingsPath(), "InventoryMain", key, {});
    }
    // OK in the server login with the password typed again, as a user does.
    void answerLogin()
    {
        const QString password = loginPassword;
        const QString user = loginUser;
        responder.answerModal([password, user](QDialog &dialog) {
            auto &login = static_cast<frmLoginSQL &>(dialog);
            if (!user.isEmpty())
                login.txtUserID->setText(user);
            login.txtPassword->setText(password);
            login.cmdOK->click();
            return int(QDialog::Accepted);
        });
    }
    QStringList entriesOf(const QString &archive)
    {
        cUnzip unzip;
        unzip.setZipFile(archive);
        EXPECT_TRUE(unzip.Directory());
        QStringList names;
        for (int i = 1; i <= unzip.FileCount(); ++i)
            names << unzip.FileName(i);
        return names;
    }
    // An archive of one file with the given name and bytes.
    QString archiveOf(const QString &entry, const QByteArray &bytes)
    {
        const QString file = folder.filePath("made/" + entry);
        QDir().mkpath(folder.filePath("made"));
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        cZip zip;
        zip.ZipFile = folder.filePath(entry + ".zip");
        zip.AddFileSpec(file);
        EXPECT_TRUE(zip.Zip());
        return zip.ZipFile;
    }

    // A backup over an archive that is there already, answered No and then
    // Yes: the user is asked once, by the program's own question (never by
    // the save dialog as well); No leaves the old archive as it was, Yes
    // puts the backup, with its one entry, in its place.
    void expectOneReplaceQuestion(const std::function<void()> &backup, const QString &entry)
    {
        const QString archive = folder.filePath("existing.zip");
        for (const int answer : { tiz::ui::vbNo, tiz::ui::vbYes }) {
            SCOPED_TRACE(answer == tiz::ui::vbNo ? "No" : "Yes");
            folder.writeFile("existing.zip", "the old archive");
            const auto asked = responder.questions().size();
            responder.answerFile(archive);
            responder.answerMessage(answer);
            backup();
            EXPECT_EQ(responder.questions().mid(asked),
                QStringList { "Are you sure you want to replace existing file?" });
            if (answer == tiz::ui::vbNo)
                EXPECT_EQ(folder.readFile("existing.zip"), QByteArray("the old archive"));
            else
                EXPECT_EQ(entriesOf(archive), QStringList { entry });
        }
        EXPECT_TRUE(responder.allAnswersUsed());
    }

    QString loginPassword;
    QString loginUser; // as the settings name it when empty
};

// The database file ---------------------------------------------------------

class FileBackupTest : public BackupTest
{
protected:
    void SetUp() override
    {
        BackupTest::SetUp();
        if (tiz::test::onPostgres())
            GTEST_SKIP() << "database files are SQLite";
        database = folder.filePath("Invent.idb");
        ASSERT_TRUE(QFile::copy(tiz::test::builtAppDir() + "/Ginvent.ddb", database));
        QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
        put("Database", "'" + database + "'");
        host.loadConnectionSettings("1");
        ASSERT_TRUE(Module1::OpenConnection());
        fill(*Module1::gConnection, 50);
        before = allRows(*Module1::gConnection);
        host.calls.clear();
    }

    // Restores an archive of a grown entry (grownArchive) over the
    // database, as the user does; the archive's path.
    QString restoreGrownArchive()
    {
        const QString archive = folder.filePath("grown.zip");
        EXPECT_TRUE(grownArchive(archive, "Invent.idb"));
        responder.answerFile(archive);
        responder.answerFile(database);
        responder.answerMessage(tiz::ui::vbYes);
        Module1::RestoreDatabaseFile(host);
        return archive;
    }

    QString database;
    QStringList before;
};

TEST_F(FileBackupTest, BackupAndRestoreGiveTheSameRowsAndTheArchiveOneEntry)
{
    const QString archive = folder.filePath("backup.zip");
    responder.answerFile(archive);
    responder.answerMessage(tiz::ui::vbOK);
    Module1::BackupDatabaseFile(host);
    ASSERT_TRUE(QFile::exists(archive)) << responder.lastPrompt().toStdString();
    // Done, and said so, as the server's backup says it.
    EXPECT_EQ(responder.lastPrompt(), "The database " + database + " Backup Successfully to " + archive);
    EXPECT_EQ(entriesOf(archive), QStringList { "Invent.idb" });
    EXPECT_EQ(setting("DatabaseC"), archive);
    // The entry docked in the main window is left as it is.
    EXPECT_EQ(host.calls, QStringList());
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("TMP"))) << "an empty work folder is left";
    // The backup was taken with the database open; it stays open.
    ASSERT_TRUE(Module1::gConnection);

    ASSERT_TRUE(Module1::gConnection->execute("DELETE FROM Customer"));
    responder.answerFile(archive);
    responder.answerFile(database);
    responder.answerMessage(tiz::ui::vbYes); // replace the current database
    responder.answerMessage(tiz::ui::vbOK);
    Module1::RestoreDatabaseFile(host);
    EXPECT_EQ(responder.lastPrompt(), archive + " Restored Successfully to " + database);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("TMP"))) << "an empty work folder is left";
    // Restoring over the database file asks once: the program's question.
    EXPECT_EQ(responder.questions(), QStringList { "Are you sure you want to replace current database?" });
    EXPECT_FALSE(Module1::gConnection); // closed for the copy; docking opens it again

    host.loadConnectionSettings("1");
    ASSERT_TRUE(Module1::OpenConnection());
    EXPECT_EQ(allRows(*Module1::gConnection).join("\n"), before.join("\n"));
}

TEST_F(FileBackupTest, ABackupOverAnExistingArchiveAsksOnceAndNoKeepsIt)
{
    expectOneReplaceQuestion([this] { Module1::BackupDatabaseFile(host); }, "Invent.idb");
    ASSERT_TRUE(Module1::gConnection);
    EXPECT_EQ(allRows(*Module1::gConnection).join("\n"), before.join("\n"));
}

TEST_F(FileBackupTest, ABackupOverTheDatabaseItselfIsRefused)
{
    responder.answerFile(database);
    Module1::BackupDatabaseFile(host);
    EXPECT_TRUE(responder.lastPrompt().contains("cannot be written over the database"));
    EXPECT_EQ(setting("DatabaseC"), QString());
    ASSERT_TRUE(Module1::gConnection);
    EXPECT_EQ(allRows(*Module1::gConnection).join("\n"), before.join("\n"));
}

TEST_F(FileBackupTest, BadArchivesChangeNothingAndSayWhy)
{
    struct Case
    {
        QString archive;
        QString message;
    };
    QFile junk(folder.filePath("junk.zip"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("no archive");
    junk.close();
    const Case cases[] = {
        { junk.fileName(), "no readable zip archive" },
        { archiveOf("notes.txt", "hello"), "Backup file is empty!" },
        { archiveOf("Other.idb", "not a database, only text that is long enough to look like one"),
            "Restored Not Successfull" },
    };
    for (const Case &c : cases) {
        responder.answerFile(c.archive);
        if (c.message == "Restored Not Successfull") {
            responder.answerFile(database);
            responder.answerMessage(tiz::ui::vbYes);
        }
        Module1::RestoreDatabaseFile(host);
        EXPECT_TRUE(responder.lastPrompt().contains(c.message)) << responder.lastPrompt().toStdString();
        ASSERT_TRUE(Module1::gConnection) << c.message.toStdString();
        EXPECT_EQ(allRows(*Module1::gConnection).join("\n"), before.join("\n"));
    }
}

TEST_F(FileBackupTest, AMissingDatabaseIsReportedWithoutADialog)
{
    put("Database", "'" + folder.filePath("gone.idb") + "'");
    Module1::BackupDatabaseFile(host);
    EXPECT_EQ(responder.lastPrompt(), " Can not find a current database!Use Menu item 'Open'");
    EXPECT_TRUE(responder.files().isEmpty());
}

// A company file holding what its restore refuses (a table or a view the
// program does not make, a trigger) is not backed up: the user reads the
// restore's own refusal when the backup is made, and the archive chosen (an
// earlier backup, here) stays as it was. The refusal is the restore's: an
// archive of the same file made by hand is refused by the restore in the
// same words. Once the company holds only what the program makes, its
// backup is written and restores.
// What a company holds that its restore refuses, made and taken away
// again, and the name the refusal gives it.
struct RefusedContent
{
    const char *what;
    const char *make;
    const char *undo;
    const char *named;
};

TEST_F(FileBackupTest, ABackupItsRestoreWouldRefuseIsNotWrittenAndSaysWhyWhenItIsMade)
{
    const RefusedContent cases[] = {
        { "a table", "CREATE TABLE ZBulk (n INTEGER); INSERT INTO ZBulk VALUES (1)", "DROP TABLE ZBulk", "ZBulk" },
        { "a view", "CREATE VIEW ZSummary AS SELECT 1 AS n", "DROP VIEW ZSummary", "ZSummary" },
        { "a trigger",
          "CREATE TRIGGER ZWatch AFTER INSERT ON Customer BEGIN UPDATE Customer SET Comments = 'x' WHERE 0; END",
          "DROP TRIGGER ZWatch", "ZWatch" },
    };
    const QString archive = folder.filePath("existing.zip");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Module1::gConnection->execute(c.make));
        folder.writeFile("existing.zip", "the old archive");
        responder.answerFile(archive);
        responder.answerMessage(tiz::ui::vbYes); // replace the existing archive
        Module1::BackupDatabaseFile(host);
        const QString said = responder.lastPrompt();
        EXPECT_EQ(folder.readFile("existing.zip"), QByteArray("the old archive"));
        EXPECT_EQ(setting("DatabaseC"), QString());

        // The restore of the same file, archived by hand.
        const QString copy = folder.filePath(QStringLiteral("by-hand-%1/Invent.idb").arg(c.named));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(copy).absolutePath()));
        ASSERT_TRUE(Module1::gConnection->execute("VACUUM INTO ?", { Value(copy) }));
        cZip zip;
        zip.ZipFile = folder.filePath(QStringLiteral("by-hand-%1.zip").arg(c.named));
        zip.AddFileSpec(copy);
        ASSERT_TRUE(zip.Zip());
        responder.answerFile(zip.ZipFile);
        responder.answerFile(database);
        responder.answerMessage(tiz::ui::vbYes);
        Module1::RestoreDatabaseFile(host);
        const QString refusedAs = zip.ZipFile + " Restored Not Successfull \n";
        const QString restoreSaid = responder.lastPrompt();
        ASSERT_TRUE(restoreSaid.startsWith(refusedAs)) << restoreSaid.toStdString();
        const QString refusal = restoreSaid.mid(refusedAs.size());
        EXPECT_TRUE(refusal.contains(c.named)) << refusal.toStdString();
        EXPECT_EQ(said.toStdString(), ("The backup was not written: its restore would refuse it. " + refusal).toStdString());

        ASSERT_TRUE(Module1::gConnection);
        ASSERT_TRUE(Module1::gConnection->execute(c.undo));
    }
    EXPECT_EQ(allRows(*Module1::gConnection).join("\n"), before.join("\n"));
    responder.answerFile(archive);
    responder.answerMessage(tiz::ui::vbYes);
    Module1::BackupDatabaseFile(host);
    EXPECT_EQ(responder.lastPrompt(), "The database " + database + " Backup Successfully to " + archive);
    responder.answerFile(archive);
    responder.answerFile(database);
    responder.answerMessage(tiz::ui::vbYes);
    Module1::RestoreDatabaseFile(host);
    EXPECT_EQ(responder.lastPrompt(), archive + " Restored Successfully to " + database);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("TMP"))) << "an empty work folder is left";
}

// A database file made by `make` (a company database built by the program,
// or any other SQLite file), archived under the entry name Invent.idb.
QString archivedDatabase(tiz::test::TemporaryAppFolder &folder, const QString &name,
    const std::function<void(tiz::db::Connection &)> &make)
{
    const QString made = folder.filePath("made-" + name + "/Invent.idb");
    QDir().mkpath(QFileInfo(made).absolutePath());
    {
        tiz::db::Connection connection;
        EXPECT_TRUE(connection.open(tiz::db::ConnectionParameters::sqliteFile(made, true)));
        make(connection);
    }
    cZip zip;
    zip.ZipFile = folder.filePath(name + ".zip");
    zip.AddFileSpec(made);
    EXPECT_TRUE(zip.Zip());
    return zip.ZipFile;
}

// The company row of a company database the program built (buildCompany).
void addCompanyRow(tiz::db::Connection &connection)
{
    ASSERT_TRUE(connection.execute("INSERT INTO Company (CompanyName, TaxHead) VALUES ('Restored', '1.1.0')"));
}

void buildCompany(tiz::db::Connection &connection)
{
    tiz::schema::DatabaseBuilder builder(connection);
    ASSERT_TRUE(builder.build()) << builder.lastError().toStdString();
    addCompanyRow(connection);
}

// Every table the schema names, each with one dummy column, and a company
// row: the right names and the wrong shape.
void dummyTables(tiz::db::Connection &connection)
{
    for (const tiz::schema::TableDef &table : tiz::schema::Schema::instance().tables())
        ASSERT_TRUE(connection.execute("CREATE TABLE " + table.name() + " (Dummy INTEGER)")) << table.name().toStdString();
    ASSERT_TRUE(connection.execute("INSERT INTO Company (Dummy) VALUES (1)"));
}

// A company database whose version cannot be read as one.
void unreadableVersion(tiz::db::Connection &connection)
{
    buildCompany(connection);
    ASSERT_TRUE(connection.execute("UPDATE Company SET TaxHead = 'version two'"));
}

// A company database that holds something the program does not make, in
// the engine's own SQL, and the words the refusal names it with (after
// "The backup holds no company database of this program: ").
struct ForeignCase
{
    const char *name;
    QStringList fileSql;
    QStringList serverSql;
    const char *named;
};

const ForeignCase kForeignCases[] = {
    { "trigger",
      { "CREATE TRIGGER wipe AFTER INSERT ON Invoice BEGIN DELETE FROM Customer; END" },
      { "CREATE FUNCTION wipe_customers() RETURNS trigger LANGUAGE plpgsql AS "
        "$$BEGIN DELETE FROM Customer; RETURN NEW; END$$",
        "CREATE TRIGGER wipe AFTER INSERT ON Invoice FOR EACH ROW EXECUTE FUNCTION wipe_customers()" },
      "the trigger wipe on invoice" },
    { "table", { "CREATE TABLE Notes (Id INTEGER, Body TEXT)" }, { "CREATE TABLE Notes (Id INTEGER, Body TEXT)" },
      "it holds what the program does not make: the table notes." },
    { "view", { "CREATE VIEW Peek AS SELECT CustomerKey FROM Customer" },
      { "CREATE VIEW Peek AS SELECT CustomerKey FROM Customer" },
      "it holds what the program does not make: the view peek." },
    { "index", { "CREATE INDEX MyIndex ON Customer (FullName)" }, { "CREATE INDEX MyIndex ON Customer (FullName)" },
      "it holds what the program does not make: the index myindex on customer." },
    { "column", { "ALTER TABLE Customer ADD COLUMN MyOwnNote VARCHAR(20)" },
      { "ALTER TABLE Customer ADD COLUMN MyOwnNote VARCHAR(20)" }, "it holds what the program does not make: the column customer.myownnote." },
    { "version 0.0", { "UPDATE Company SET TaxHead = '0.0'" }, { "UPDATE Company SET TaxHead = '0.0'" },
      "its version \"0.0\" is not one this program can read." },
    // No version of the program wrote a major number below 1.
    { "version 0.9.9", { "UPDATE Company SET TaxHead = '0.9.9'" }, { "UPDATE Company SET TaxHead = '0.9.9'" },
      "its version \"0.9.9\" is not one this program can read." },
    // Named as the program names its indexes, but unique: no customer
    // could share a number any more.
    { "unique index", { "CREATE UNIQUE INDEX IX_Customer_Sec ON Customer (CustomNomer)" },
      { "CREATE UNIQUE INDEX IX_Customer_Sec ON Customer (CustomNomer)" },
      "it holds what the program does not make: the index IX_Customer_Sec on Customer." },
    // Plain, but under a name the program does not give those columns.
    { "index named as the program's", { "CREATE INDEX IX_Customer_Sec ON Customer (FullName)" },
      { "CREATE INDEX IX_Customer_Sec ON Customer (FullName)" },
      "it holds what the program does not make: the index IX_Customer_Sec on Customer." },
};

// A company database of the program with `sql` run on it after; on a
// database of the program's schema built already (`schemaBuilt`), only its
// company row is added first.
std::function<void(tiz::db::Connection &)> companyWith(const QStringList &sql, bool schemaBuilt = false)
{
    return [sql, schemaBuilt](tiz::db::Connection &connection) {
        if (schemaBuilt)
            addCompanyRow(connection);
        else
            buildCompany(connection);
        for (const QString &statement : sql)
            ASSERT_TRUE(connection.execute(statement)) << statement.toStdString() << " "
                                                       << tiz::test::errorsOf(connection).toStdString();
    };
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Writes the catalogue of a database file directly, as a hostile backup
// can: `sql` runs with the catalogue writable.
void withWritableCatalogue(tiz::db::Connection &connection, const QString &sql)
{
    ASSERT_TRUE(connection.execute("PRAGMA writable_schema = ON"));
    ASSERT_TRUE(connection.execute(sql)) << sql.toStdString() << " " << tiz::test::errorsOf(connection).toStdString();
    ASSERT_TRUE(connection.execute("PRAGMA writable_schema = OFF"));
}

// A company database whose table `table` has its text changed from
// `before` to `after` in the catalogue (as a constraint added to the
// table itself would stand there).
std::function<void(tiz::db::Connection &)> tableTextChanged(const QString &table, const QString &before,
                                                              const QString &after)
{
    return [=](tiz::db::Connection &connection) {
        buildCompany(connection);
        const QString sql = connection.scalar("SELECT sql FROM sqlite_master WHERE name = ?", { Value(table) }).toText();
        ASSERT_TRUE(sql.contains(before)) << sql.toStdString();
        QString changed = sql;
        changed.replace(before, after);
        withWritableCatalogue(connection, "UPDATE sqlite_master SET sql = '" + changed.replace(QStringLiteral("'"), QStringLiteral("''"))
                                              + "' WHERE name = '" + table + "'");
    };
}

// Objects of a database file that SQLite would take for its own by their
// name, changes to the text of the schema's own tables, and indexes under
// the program's own names: an index is the program's only when its whole
// text is (a UNIQUE one would refuse a second customer of the same name, a
// partial one leave customers out of a search). A UNIQUE constraint brings
// an index of its own, which no table of the program has; the refusal
// names it beside the table.
TEST_F(FileBackupTest, ARestoredFileIsJudgedByItsDefinitionsNotByItsNames)
{
    struct Case
    {
        const char *name;
        std::function<void(tiz::db::Connection &)> make;
        QStringList named; // the first right after "does not make: "
    };
    const Case cases[] = {
        // Loaded and fired as any trigger, its name notwithstanding.
        { "trigger named as SQLite's",
            [](tiz::db::Connection &c) {
                buildCompany(c);
                withWritableCatalogue(c,
                    "INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) VALUES ('trigger', "
                    "'sqlite_wipe', 'Invoice', 0, 'CREATE TRIGGER sqlite_wipe AFTER INSERT ON Invoice BEGIN "
                    "DELETE FROM Customer; END')");
            },
            { "the trigger sqlite_wipe on Invoice" } },
        { "check constraint in the table", tableTextChanged("Customer", "\n)", ",\n  CHECK (CustomerKey < 0)\n)"),
            { "the table Customer as it is defined" } },
        { "changed default", tableTextChanged("Customer", "CreditLimit REAL DEFAULT 0", "CreditLimit REAL DEFAULT 1000000"),
            { "the column Customer.CreditLimit as it is defined" } },
        { "key without numbering", tableTextChanged("Customer", "CustomerKey INTEGER PRIMARY KEY AUTOINCREMENT",
                                       "CustomerKey INTEGER PRIMARY KEY"),
            { "the column Customer.CustomerKey as it is defined" } },
        { "unique index under a program name",
            companyWith({ "DROP INDEX IX_Customer_FullName",
                "CREATE UNIQUE INDEX IX_Customer_FullName ON Customer (FullName)" }),
            { "the index IX_Customer_FullName on Customer" } },
        { "partial index under a program name",
            companyWith({ "DROP INDEX IX_Customer_FullName",
                "CREATE INDEX IX_Customer_FullName ON Customer (FullName) WHERE CustomerKey < 100" }),
            { "the index IX_Customer_FullName on Customer" } },
        { "unique constraint",
            [](tiz::db::Connection &c) {
                buildCompany(c);
                QString sql = c.scalar("SELECT sql FROM sqlite_master WHERE name = 'Customer'").toText();
                ASSERT_TRUE(sql.endsWith("\n)")) << sql.toStdString();
                sql.insert(sql.size() - 2, ",\n  UNIQUE (CustomNomer)");
                ASSERT_TRUE(c.execute("DROP TABLE Customer"));
                ASSERT_TRUE(c.execute(sql)) << tiz::test::errorsOf(c).toStdString();
                ASSERT_EQ(c.scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_autoindex_Customer_1'").toInteger(), 1);
            },
            { "the table Customer as it is defined", "the index sqlite_autoindex_Customer_1 on Customer" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray file = bytesOf(database);
        const QString archive = archivedDatabase(folder, QString::fromLatin1(c.name).replace(' ', '_'), c.make);
        responder.answerFile(archive);
        responder.answerFile(database);
        responder.answerMessage(tiz::ui::vbYes); // replace the current database
        Module1::RestoreDatabaseFile(host);
        EXPECT_TRUE(responder.lastPrompt().startsWith(archive + " Restored Not Successfull"))
            << responder.lastPrompt().toStdString();
        EXPECT_TRUE(responder.lastPrompt().contains(
            "The backup holds no company database of this program: it holds what the program does not make: "
            + c.named.first()))
            << responder.lastPrompt().toStdString();
        for (const QString &named : c.named.mid(1))
            EXPECT_TRUE(responder.lastPrompt().contains(named)) << responder.lastPrompt().toStdString();
        EXPECT_TRUE(bytesOf(database) == file) << "the company file is unchanged byte for byte";
        // Still open, on its rows (opened again should a case fail, so the next one still counts).
        EXPECT_TRUE(Module1::gConnection);
        if (!Module1::gConnection) {
            host.loadConnectionSettings("1");
            ASSERT_TRUE(Module1::OpenConnection());
        }
        EXPECT_EQ(allRows(*Module1::gConnection).join("\n"), before.join("\n"));
    }
}

TEST_F(FileBackupTest, ARestoredFileThatIsNoCompanyDatabaseChangesNothingAndSaysWhatIsMissing)
{
    struct Case
    {
        const char *name;
        std::function<void(tiz::db::Connection &)> make;
        QString message;
    };
    const Case cases[] = {
        { "unrelated",
            [](tiz::db::Connection &c) {
                ASSERT_TRUE(c.execute("CREATE TABLE Notes (Id INTEGER PRIMARY KEY, Body TEXT)"));
                ASSERT_TRUE(c.execute("INSERT INTO Notes (Body) VALUES ('not a company')"));
            },
            "The backup holds no company database of this program: the tables " },
        { "nocustomers",
            [](tiz::db::Connection &c) {
                buildCompany(c);
                ASSERT_TRUE(c.execute("DROP TABLE Customer"));
            },
            "The backup holds no company database of this program: the table Customer is missing." },
        { "nocompany",
            [](tiz::db::Connection &c) {
                buildCompany(c);
                ASSERT_TRUE(c.execute("DELETE FROM Company"));
            },
            "The backup holds no company database of this program: the Company table has no row." },
        { "newer",
            [](tiz::db::Connection &c) {
                buildCompany(c);
                ASSERT_TRUE(c.execute("UPDATE Company SET TaxHead = '9.0.0'"));
            },
            "The backup was written by version 9.0.0 of the program; this version (" },
        { "dummycolumns", dummyTables,
            "The backup holds no company database of this program: the columns " },
        { "unreadableversion", unreadableVersion,
            "The backup holds no company database of this program: its version \"version two\" is not "
            "one this program can read." },
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    for (const ForeignCase &foreign : kForeignCases)
        all.push_back({ foreign.name, companyWith(foreign.fileSql), QLatin1String(foreign.named) });
    for (const Case &c : all) {
        SCOPED_TRACE(c.name);
        const QByteArray file = bytesOf(database);
        const QString archive = archivedDatabase(folder, c.name, c.make);
        responder.answerFile(archive);
        responder.answerFile(database);
        responder.answerMessage(tiz::ui::vbYes); // replace the current database
        Module1::RestoreDatabaseFile(host);
        EXPECT_TRUE(responder.lastPrompt().startsWith(archive + " Restored Not Successfull"))
            << responder.lastPrompt().toStdString();
        EXPECT_TRUE(responder.lastPrompt().contains(c.message, Qt::CaseInsensitive))
            << responder.lastPrompt().toStdString();
        // The current company is intact, read back from the file itself.
        ASSERT_TRUE(Module1::gConnection);
        tiz::db::Connection current;
        ASSERT_TRUE(current.open(tiz::db::ConnectionParameters::sqliteFile(database)));
        EXPECT_EQ(allRows(current).join("\n"), before.join("\n"));
        current.close();
        EXPECT_TRUE(bytesOf(database) == file) << "the company file is unchanged byte for byte";
    }

    // A company database of this program, also one of an older version, is
    // restored, and holds only what the program makes.
    const QString archive = archivedDatabase(folder, "older", [](tiz::db::Connection &c) {
        buildCompany(c);
        ASSERT_TRUE(c.execute("UPDATE Company SET TaxHead = '1.0.1'"));
        // Made before the invoices kept their QuickBooks copy: the open adds the column.
        ASSERT_TRUE(c.execute("ALTER TABLE Invoice DROP COLUMN QbCopy"));
        // An index an earlier build made, which the open drops, and a view
        // text of its own time.
        ASSERT_TRUE(c.execute("CREATE INDEX IX_ReceiverDetail_Transfer ON ReceiverDetail (Transfer)"));
        ASSERT_TRUE(c.execute("DROP VIEW TransferReport"));
        ASSERT_TRUE(c.execute("CREATE VIEW TransferReport AS SELECT 1 AS Earlier"));
        // SQLite's own tables: the statistics and the key numbering.
        ASSERT_TRUE(c.execute("ANALYZE"));
        ASSERT_TRUE(c.execute("INSERT INTO Customer (CustomNomer) VALUES ('C1')"));
    });
    responder.answerFile(archive);
    responder.answerFile(database);
    responder.answerMessage(tiz::ui::vbYes);
    Module1::RestoreDatabaseFile(host);
    EXPECT_EQ(responder.lastPrompt(), archive + " Restored Successfully to " + database);
    tiz::db::Connection restored;
    ASSERT_TRUE(restored.open(tiz::db::ConnectionParameters::sqliteFile(database)));
    EXPECT_EQ(restored.scalar("SELECT CompanyName FROM Company").toText(), "Restored");
    EXPECT_EQ(restored.scalar("SELECT COUNT(*) FROM Customer").toInteger(), 1);
    // The views are the program's, whatever the backup's text.
    for (const ModuleSQL::ViewText &view : ModuleSQL::viewTexts(tiz::db::Engine::Sqlite))
        EXPECT_EQ(restored.scalar("SELECT sql FROM sqlite_master WHERE type = 'view' AND name = ?", { Value(view.name) })
                      .toText(),
            view.sql)
            << view.name.toStdString();
    const std::optional<tiz::schema::PresentColumns> columns = tiz::schema::PresentColumns::ofSchemaTables(restored);
    ASSERT_TRUE(columns) << tiz::test::errorsOf(restored).toStdString();
    EXPECT_EQ(Module1::ForeignObjects::of(restored, *columns), std::optional(QStringList()));
}

TEST_F(FileBackupTest, ARestoredFileWithDamagedPagesChangesNothingAndNamesTheDamage)
{
    // A sound company database with a table of many pages, one of them
    // then overwritten on disk: the company tables still read, so only the
    // integrity check can tell.
    const QString made = folder.filePath("made-damaged/Invent.idb");
    QDir().mkpath(QFileInfo(made).absolutePath());
    qint64 pageSize = 0;
    qint64 damagedPage = 0;
    {
        tiz::db::Connection connection;
        ASSERT_TRUE(connection.open(tiz::db::ConnectionParameters::sqliteFile(made, true)));
        buildCompany(connection);
        ASSERT_TRUE(connection.execute("CREATE TABLE Notes (Id INTEGER PRIMARY KEY, Body TEXT)"));
        ASSERT_TRUE(connection.beginTransaction());
        for (int i = 0; i < 400; ++i)
            ASSERT_TRUE(connection.execute("INSERT INTO Notes (Body) VALUES (?)", { Value(QString(300, QChar('a' + i % 26))) }));
        ASSERT_TRUE(connection.commitTransaction());
        pageSize = connection.scalar("PRAGMA page_size").toInteger();
        damagedPage = connection.scalar("SELECT rootpage FROM sqlite_master WHERE name = 'Notes'").toInteger();
        ASSERT_EQ(connection.scalar("PRAGMA quick_check").toText(), "ok");
    }
    ASSERT_GT(pageSize, 0);
    ASSERT_GT(damagedPage, 1);
    {
        QFile file(made);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_GE(file.size(), damagedPage * pageSize);
        ASSERT_TRUE(file.seek((damagedPage - 1) * pageSize));
        ASSERT_EQ(file.write(QByteArray(int(pageSize), char(0xA5))), pageSize);
    }
    {
        tiz::db::Connection damaged;
        ASSERT_TRUE(damaged.open(tiz::db::ConnectionParameters::sqliteFile(made)));
        ASSERT_EQ(damaged.scalar("SELECT CompanyName FROM Company").toText(), "Restored");
    }
    cZip zip;
    zip.ZipFile = folder.filePath("damaged.zip");
    zip.AddFileSpec(made);
    ASSERT_TRUE(zip.Zip());

    responder.answerFile(zip.ZipFile);
    responder.answerFile(database);
    responder.answerMessage(tiz::ui::vbYes); // replace the current database
    Module1::RestoreDatabaseFile(host);
    EXPECT_TRUE(responder.lastPrompt().startsWith(zip.ZipFile + " Restored Not Successfull"))
        << responder.lastPrompt().toStdString();
    EXPECT_TRUE(responder.lastPrompt().contains("is no undamaged database file"))
        << responder.lastPrompt().toStdString();
    EXPECT_TRUE(responder.lastPrompt().contains(QString::number(damagedPage)))
        << responder.lastPrompt().toStdString();
    ASSERT_TRUE(Module1::gConnection);
    tiz::db::Connection current;
    ASSERT_TRUE(current.open(tiz::db::ConnectionParameters::sqliteFile(database)));
    EXPECT_EQ(allRows(current).join("\n"), before.join("\n"));
}

TEST_F(FileBackupTest, ARestoreOntoAFullDiskSaysSoAndChangesNothing)
{
    const QString archive = folder.filePath("backup.zip");
    responder.answerFile(archive);
    Module1::BackupDatabaseFile(host);
    ASSERT_TRUE(QFile::exists(archive));
    ASSERT_TRUE(Module1::gConnection);
    // The disk fills while the archive is extracted, or while the extracted
    // file is copied over the database.
    const QString workFolder = "/TMP/";
    const QString target = folder.filePath("Invent.idb.");
    for (const QString &where : { workFolder, target }) {
        SCOPED_TRACE(where.toStdString());
        responder.answerFile(archive);
        responder.answerFile(database);
        responder.answerMessage(tiz::ui::vbYes);
        {
            FullDisk full(where);
            Module1::RestoreDatabaseFile(host);
            EXPECT_GT(full.failed, 0);
        }
        EXPECT_TRUE(responder.lastPrompt().startsWith(archive + " Restored Not Successfull"))
            << responder.lastPrompt().toStdString();
        EXPECT_TRUE(responder.lastPrompt().contains("the disk is full (No space left on device)"))
            << responder.lastPrompt().toStdString();
        EXPECT_FALSE(responder.lastPrompt().contains("Unknown error"));
        tiz::db::Connection current;
        ASSERT_TRUE(current.open(tiz::db::ConnectionParameters::sqliteFile(database)));
        EXPECT_EQ(allRows(current).join("\n"), before.join("\n"));
        // Nothing half-written is left beside the database.
        EXPECT_EQ(QDir(folder.path()).entryList({ "Invent.idb*" }, QDir::Files), QStringList { "Invent.idb" });
    }
}

// Two of the program's own indexes swapped under each other's names (their
// root pages exchanged in the catalogue): every page is sound, so the quick
// check passes, but a search by customer number would walk the names.
// An archive whose entry unpacks past what its file could honestly hold
// is refused as its unzip reaches the bound, the database as it was.
TEST_F(FileBackupTest, AnArchiveThatUnpacksPastItsBoundIsRefused)
{
    if (!zip_compression_method_supported(ZIP_CM_BZIP2, 1))
        GTEST_SKIP() << "this libzip packs no bzip2";
    const LeastBound least(2 * 1024 * 1024);
    const QString archive = restoreGrownArchive();
    EXPECT_EQ(responder.lastPrompt().toStdString(),
              (archive + " Restored Not Successfull \nThe backup unpacks to more than 2 MB, the most a restore takes "
                         "of a backup packed into 1 KB. Nothing of it is restored.")
                  .toStdString());
    tiz::db::Connection current;
    ASSERT_TRUE(current.open(tiz::db::ConnectionParameters::sqliteFile(database)));
    EXPECT_EQ(allRows(current).join("\n"), before.join("\n"));
}

// A disk whose free room is less than a restore leaves free for the rest
// of the machine: the refusal names the disk, the room it has and what the
// restore leaves, each in a unit that shows it (never "0 MB" of a disk
// with megabytes free), and the database stays as it was.
TEST_F(FileBackupTest, ABackupTheDiskHasNoRoomForIsRefusedNamingTheRoomItHas)
{
    if (!zip_compression_method_supported(ZIP_CM_BZIP2, 1))
        GTEST_SKIP() << "this libzip packs no bzip2";
    const LeastBound least(qint64(64) * 1024 * 1024 * 1024);
    // More than any disk of the test machine has free.
    constexpr qint64 kKeptMegabytes = qint64(1) << 30;
    Module1::RestoreBound::setKeptFree(kKeptMegabytes * 1024 * 1024);
    const auto keptBack = qScopeGuard([] { Module1::RestoreBound::setKeptFree(-1); });
    const QString archive = restoreGrownArchive();
    const QRegularExpression refusal(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(archive + " Restored Not Successfull \n")
        + QStringLiteral("The backup cannot be unpacked on the disk of (.+): it has (\\d+) (bytes|KB|MB) free, less than "
                         "the %1 MB a restore leaves free for the rest of the machine\\. Nothing of it is restored\\.")
              .arg(kKeptMegabytes)));
    const QRegularExpressionMatch match = refusal.match(responder.lastPrompt());
    ASSERT_TRUE(match.hasMatch()) << responder.lastPrompt().toStdString();
    const qint64 unit = match.captured(3) == "MB" ? 1024 * 1024 : match.captured(3) == "KB" ? 1024 : 1;
    const qint64 said = match.captured(2).toLongLong() * unit;
    const qint64 free = QStorageInfo(match.captured(1)).bytesAvailable();
    EXPECT_GT(said, 0);
    // Other work on the machine moves the free room meanwhile.
    EXPECT_LT(std::abs(free - said), qint64(256) * 1024 * 1024) << said << " said, " << free << " free now";
    tiz::db::Connection current;
    ASSERT_TRUE(current.open(tiz::db::ConnectionParameters::sqliteFile(database)));
    EXPECT_EQ(allRows(current).join("\n"), before.join("\n"));
}

TEST_F(FileBackupTest, IndexesSwappedUnderEachOthersNamesAreBuiltAgainFromTheirTable)
{
    const int customers = 40;
    const QString archive = archivedDatabase(folder, "swapped", [&](tiz::db::Connection &c) {
        buildCompany(c);
        // Numbers and names sort in opposite orders.
        for (int i = 1; i <= customers; ++i)
            ASSERT_TRUE(c.execute("INSERT INTO Customer (CustomNomer, FullName) VALUES (?, ?)",
                { Value(QStringLiteral("N%1").arg(i, 3, 10, QLatin1Char('0'))),
                    Value(QStringLiteral("Name %1").arg(customers + 1 - i, 3, 10, QLatin1Char('0'))) }));
        const qint64 numbers
            = c.scalar("SELECT rootpage FROM sqlite_master WHERE name = 'IX_Customer_CustomNomer'").toInteger();
        const qint64 names = c.scalar("SELECT rootpage FROM sqlite_master WHERE name = 'IX_Customer_FullName'").toInteger();
        ASSERT_GT(numbers, 1);
        ASSERT_GT(names, 1);
        withWritableCatalogue(c, QStringLiteral("UPDATE sqlite_master SET rootpage = %1 WHERE name = 'IX_Customer_FullName'")
                                     .arg(numbers));
        withWritableCatalogue(c, QStringLiteral("UPDATE sqlite_master SET rootpage = %1 WHERE name = 'IX_Customer_CustomNomer'")
                                     .arg(names));
    });
    {
        tiz::db::Connection swapped;
        ASSERT_TRUE(swapped.open(tiz::db::ConnectionParameters::sqliteFile(folder.filePath("made-swapped/Invent.idb"))));
        ASSERT_EQ(swapped.scalar("PRAGMA quick_check").toText(), "ok");
        ASSERT_FALSE(swapped.scalar("SELECT FullName FROM Customer WHERE CustomNomer = 'N007'").toText() == "Name 034")
            << "the swapped indexes mislead a search";
    }

    responder.answerFile(archive);
    responder.answerFile(database);
    responder.answerMessage(tiz::ui::vbYes); // replace the current database
    Module1::RestoreDatabaseFile(host);
    EXPECT_EQ(responder.lastPrompt(), archive + " Restored Successfully to " + database);

    tiz::db::Connection restored;
    ASSERT_TRUE(restored.open(tiz::db::ConnectionParameters::sqliteFile(database)));
    for (int i = 1; i <= customers; ++i) {
        const QString number = QStringLiteral("N%1").arg(i, 3, 10, QLatin1Char('0'));
        const QString name = QStringLiteral("Name %1").arg(customers + 1 - i, 3, 10, QLatin1Char('0'));
        EXPECT_EQ(restored.scalar("SELECT FullName FROM Customer WHERE CustomNomer = ?", { Value(number) }).toText(), name)
            << number.toStdString();
        EXPECT_EQ(restored.scalar("SELECT CustomNomer FROM Customer WHERE FullName = ?", { Value(name) }).toText(), number)
            << name.toStdString();
    }
    EXPECT_EQ(restored.scalar("PRAGMA integrity_check").toText(), "ok");
}

// The server database -------------------------------------------------------

// The two ways a shop signs in to its server: as the server's own
// administrator, and as a user of the shop's own that owns the company.
enum class SignIn { Administrator, ShopsOwnUser };
const SignIn kSignIns[] = { SignIn::Administrator, SignIn::ShopsOwnUser };
const char *nameOf(SignIn signIn)
{
    return signIn == SignIn::Administrator ? "administrator" : "shop's own user";
}

class ShopUser;

class ServerBackupTest : public BackupTest
{
protected:
    // Signs in as `signIn` says; the shop's own user (made in `shop`) has
    // the company restored as its own first, its tables its own.
    void signInFor(SignIn signIn, std::optional<ShopUser> &shop);
    void SetUp() override
    {
        BackupTest::SetUp();
        if (!tiz::test::onPostgres())
            GTEST_SKIP() << "the server database is PostgreSQL";
        // A copy of the program's schema, as a build makes it.
        ASSERT_TRUE(database.isReady());
        // The company row the program adds when it first opens a database.
        ASSERT_TRUE(database.connection().execute("INSERT INTO Company (CompanyNomer, TaxHead) VALUES ('01', '1.1.0')"));
        fill(database.connection(), 50);
        before = allRows(database.connection());
        const tiz::db::ConnectionParameters &p = database.parameters();
        QString key = Module1::ConnectionSecrets::passwordCipherKey();
        put("DatabaseSQL", p.database);
        put("Server", p.host + "," + QString::number(p.port));
        put("UserID", p.user);
        put("Password", Encryption::CipherText(p.password, key));
        loginPassword = p.password;
        // The restore drops the database; no session of the test may hold it.
        database.connection().close();
    }
    QStringList rowsNow()
    {
        std::unique_ptr<tiz::db::Connection> again = database.openAnother();
        EXPECT_TRUE(again && again->isOpen());
        return again ? allRows(*again) : QStringList();
    }

    // Restores `archive` as a user does, expecting a refusal that names
    // `named`: the company is unchanged and nothing of the restore is left.
    void expectRefused(const QString &archive, const QString &named)
    {
        responder.answerFile(archive);
        answerLogin();
        responder.answerMessage(tiz::ui::vbYes); // replace the existing database
        Module1::RestoreServerDatabase(host);
        EXPECT_TRUE(responder.lastPrompt().startsWith(archive + " Restored Not Successfull"))
            << responder.lastPrompt().toStdString();
        EXPECT_TRUE(responder.lastPrompt().contains(named, Qt::CaseInsensitive))
            << responder.lastPrompt().toStdString();
        EXPECT_EQ(rowsNow().join("\n"), before.join("\n"));
        EXPECT_EQ(restoreLeftovers(), QStringList());
        tiz::db::Connection maintenance;
        ASSERT_TRUE(maintenance.open(database.maintenanceParameters()));
        EXPECT_EQ(maintenance.scalar("SELECT COUNT(*) FROM pg_roles WHERE rolname LIKE 'tiz\\_restore\\_%'").toInteger(),
                  0);
    }

    // Restores `archive` as a user does; the last message.
    QString restore(const QString &archive)
    {
        responder.answerFile(archive);
        answerLogin();
        responder.answerMessage(tiz::ui::vbYes); // replace the existing database
        Module1::RestoreServerDatabase(host);
        return responder.lastPrompt();
    }
    QString restored(const QString &archive) const
    {
        return archive + " Restored Successfully to database " + database.parameters().database;
    }
    // The program signs in as `user` from now on.
    void signInAs(const QString &user, const QString &password)
    {
        put("UserID", user);
        QString key = Module1::ConnectionSecrets::passwordCipherKey();
        put("Password", Encryption::CipherText(password, key));
        loginPassword = password;
        loginUser = user;
    }
    // A dump of the company as it stands, written as the backup writes it
    // (`plain`: its rows not compressed, so that a test can change them).
    QString dumpOfCompany(const QString &name, bool plain = false)
    {
        const QString dump = folder.filePath("dump-" + name + "/QuorlSQL.dat");
        QDir().mkpath(QFileInfo(dump).absolutePath());
        if (!plain) {
            Module1::ServerTools tools;
            EXPECT_TRUE(tools.dump(database.parameters(), dump)) << tools.lastError().toStdString();
            return dump;
        }
        const tiz::db::ConnectionParameters &p = database.parameters();
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PGPASSWORD", p.password);
        process.setProcessEnvironment(environment);
        process.start("pg_dump", { "--host", p.host, "--port", QString::number(p.port), "--username", p.user,
                                   "--format=custom", "--compress=0", "--file", dump, "--dbname", p.database });
        EXPECT_TRUE(process.waitForFinished(-1) && process.exitCode() == 0)
            << process.readAllStandardError().toStdString();
        return dump;
    }
    QString archived(const QString &dump, const QString &name)
    {
        cZip zip;
        zip.ZipFile = folder.filePath(name + ".zip");
        zip.AddFileSpec(dump);
        EXPECT_TRUE(zip.Zip());
        return zip.ZipFile;
    }
    std::unique_ptr<tiz::db::Connection> maintenance()
    {
        auto connection = std::make_unique<tiz::db::Connection>();
        EXPECT_TRUE(connection->open(database.maintenanceParameters()));
        return connection;
    }
    // The name an earlier build gave the database it restored into.
    QString earlierStagingName() const { return database.parameters().database.left(50) + "_restoring"; }
    // The databases a restore of `company` (the test's company when empty)
    // marked and left, each as its name and kind.
    QStringList restoreLeftovers(const QString &company = {})
    {
        std::unique_ptr<tiz::db::Connection> server = maintenance();
        const std::optional<QList<Module1::RestoreMark>> marks
            = Module1::RestoreMark::on(*server, company.isEmpty() ? database.parameters().database : company);
        EXPECT_TRUE(marks.has_value());
        QStringList found;
        for (const Module1::RestoreMark &mark : marks.value_or(QList<Module1::RestoreMark>()))
            found << mark.database + QStringLiteral(" ") + QString::number(int(mark.kind));
        return found;
    }
    // Restores `bytes` as the dump of an archive named `name`: refused
    // naming `refusal`, or restored when that is empty; either way the
    // company is as it was and nothing of the restore is left.
    void restoreDump(const QString &name, const QByteArray &bytes, const char *refusal)
    {
        const QString dump = folder.filePath(name + "/QuorlSQL.dat");
        QDir().mkpath(QFileInfo(dump).absolutePath());
        QFile out(dump);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(bytes), bytes.size());
        out.close();
        const QString archive = archived(dump, name);
        const QString said = restore(archive);
        if (*refusal)
            EXPECT_TRUE(said.startsWith(archive + " Restored Not Successfull") && said.contains(refusal))
                << said.toStdString();
        else
            EXPECT_EQ(said.toStdString(), restored(archive).toStdString());
        EXPECT_EQ(rowsNow().join("\n"), before.join("\n"));
        EXPECT_EQ(restoreLeftovers(), QStringList());
    }
    // The company the next restore goes into, as the login window names it.
    void restoreInto(const QString &company)
    {
        put("DatabaseSQL", company);
        frmLoginSQL::unload();
    }
    // Whether a message shown so far holds `words`.
    bool noticed(const QString &words) const
    {
        for (const tiz::ui::MessageRequest &message : responder.messages())
            if (message.prompt.contains(words))
                return true;
        return false;
    }
    qint64 databasesNamed(const QString &name)
    {
        return maintenance()->scalar("SELECT COUNT(*) FROM pg_database WHERE datname = ?", { Value(name) }).toInteger();
    }

    tiz::test::TestDatabase database { &tiz::test::preparedCompany(true) };
    QStringList before;
};

// A user of the shop's own, as a shop runs the program: no superuser, free
// to make databases, owner of the company's. Dropped with what it owns.
class ShopUser
{
public:
    explicit ShopUser(tiz::test::TestDatabase &database)
        : name(QStringLiteral("tiz_shop_%1").arg(getpid()))
        , m_database(database)
    {
        EXPECT_TRUE(m_maintenance.open(database.maintenanceParameters()));
        const QString &role = name;
        m_maintenance.execute("DROP ROLE IF EXISTS " + role);
        EXPECT_TRUE(m_maintenance.execute("CREATE ROLE " + role + " LOGIN CREATEDB PASSWORD '" + password + "'"));
        // Let read where the server keeps its data, so that a restore knows
        // the server's free room; a login without it is asked whether to go
        // on (ARestoreWhoseServerRoomCannotBeKnownAsksBeforeAnythingIsSent).
        EXPECT_TRUE(m_maintenance.execute("GRANT pg_read_all_settings TO " + role));
        EXPECT_TRUE(m_maintenance.execute("ALTER DATABASE " + database.parameters().database + " OWNER TO " + role));
    }
    ~ShopUser()
    {
        const QString &role = name;
        const QString company = m_database.parameters().database;
        QStringList databases { company };
        for (const Module1::RestoreMark &mark : Module1::RestoreMark::on(m_maintenance, company).value_or(QList<Module1::RestoreMark>()))
            databases << mark.database;
        for (const QString &db : databases)
            m_maintenance.execute("DROP DATABASE IF EXISTS " + db + " WITH (FORCE)");
        EXPECT_TRUE(m_maintenance.execute("DROP ROLE " + role)) << tiz::test::errorsOf(m_maintenance).toStdString();
    }

    const QString name;
    const QString password = QStringLiteral("shop-password");

private:
    tiz::test::TestDatabase &m_database;
    tiz::db::Connection m_maintenance;
};

void ServerBackupTest::signInFor(SignIn signIn, std::optional<ShopUser> &shop)
{
    if (signIn != SignIn::ShopsOwnUser)
        return;
    shop.emplace(database);
    signInAs(shop->name, shop->password);
    const QString archive = archived(dumpOfCompany("owned"), "owned");
    ASSERT_EQ(restore(archive).toStdString(), restored(archive).toStdString());
}

TEST_F(ServerBackupTest, BackupAndRestoreGiveTheSameRows)
{
    const QString archive = folder.filePath("server.zip");
    answerLogin();
    responder.answerFile(archive);
    Module1::BackupServerDatabase(host);
    EXPECT_EQ(responder.lastPrompt(), "The SQL database " + database.parameters().database
            + " Backup Successfully to " + archive);
    EXPECT_EQ(entriesOf(archive), QStringList { "QuorlSQL.dat" });
    EXPECT_EQ(setting("DatabaseCSQL"), archive);
    // The entry docked in the main window is left as it is.
    EXPECT_EQ(host.calls, QStringList());
    // The work folder goes with the run: the application folder keeps none.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("TMP")));

    {
        std::unique_ptr<tiz::db::Connection> change = database.openAnother();
        ASSERT_TRUE(change->execute("DELETE FROM Customer"));
    }
    responder.answerFile(archive);
    answerLogin();
    responder.answerMessage(tiz::ui::vbYes); // replace the existing database
    Module1::RestoreServerDatabase(host);
    EXPECT_EQ(responder.lastPrompt(),
        archive + " Restored Successfully to database " + database.parameters().database);
    EXPECT_EQ(rowsNow().join("\n"), before.join("\n"));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("TMP")));
}

TEST_F(ServerBackupTest, ABackupOverAnExistingArchiveAsksOnceAndNoKeepsIt)
{
    expectOneReplaceQuestion(
        [this] {
            answerLogin();
            Module1::BackupServerDatabase(host);
        },
        "QuorlSQL.dat");
    EXPECT_EQ(rowsNow().join("\n"), before.join("\n"));
}

TEST_F(ServerBackupTest, ADamagedDumpLeavesTheDatabaseAsItWas)
{
    const QString archive = archiveOf("QuorlSQL.dat", "PGDMP but nothing a restore can read");
    responder.answerFile(archive);
    answerLogin();
    responder.answerMessage(tiz::ui::vbYes);
    Module1::RestoreServerDatabase(host);
    EXPECT_TRUE(responder.lastPrompt().contains("Restored Not Successfull"))
        << responder.lastPrompt().toStdString();
    EXPECT_EQ(rowsNow().join("\n"), before.join("\n"));
}

TEST_F(ServerBackupTest, ANameThatIsNoPlainIdentifierIsRefused)
{
    put("DatabaseSQL", "x\"; DROP DATABASE postgres; --");
    answerLogin();
    responder.answerFile(folder.filePath("never.zip"));
    Module1::BackupServerDatabase(host);
    EXPECT_TRUE(responder.lastPrompt().contains("is not valid")) << responder.lastPrompt().toStdString();
    EXPECT_FALSE(QFile::exists(folder.filePath("never.zip")));
}

// What the database of a dump holds before it is made: nothing, or the
// program's schema as a build makes it (without the company row).
enum class DumpFrom { Nothing, Schema };

// A dump of a database made by `make` on the test server, archived as the
// server backups are.
QString archivedDump(tiz::test::TemporaryAppFolder &folder, const QString &name,
    const std::function<void(tiz::db::Connection &)> &make, DumpFrom from = DumpFrom::Nothing)
{
    std::optional<tiz::test::TestDatabase> made;
    if (from == DumpFrom::Schema)
        made.emplace(&tiz::test::preparedCompany(true));
    else
        made.emplace();
    tiz::test::TestDatabase &source = *made;
    EXPECT_TRUE(source.isReady());
    make(source.connection());
    const QString dump = folder.filePath("dump-" + name + "/QuorlSQL.dat");
    QDir().mkpath(QFileInfo(dump).absolutePath());
    Module1::ServerTools tools;
    EXPECT_TRUE(tools.dump(source.parameters(), dump)) << tools.lastError().toStdString();
    cZip zip;
    zip.ZipFile = folder.filePath(name + ".zip");
    zip.AddFileSpec(dump);
    EXPECT_TRUE(zip.Zip());
    return zip.ZipFile;
}

TEST_F(ServerBackupTest, ARestoredDumpThatIsNoCompanyDatabaseChangesNothingAndSaysWhatIsMissing)
{
    struct Case
    {
        const char *name;
        DumpFrom from;
        std::function<void(tiz::db::Connection &)> make;
        QString message;
    };
    const Case cases[] = {
        { "empty", DumpFrom::Nothing, [](tiz::db::Connection &) {},
            "The backup holds no company database of this program: the tables " },
        { "nocompany", DumpFrom::Schema,
            [](tiz::db::Connection &c) { ASSERT_TRUE(c.execute("DELETE FROM Company")); },
            "The backup holds no company database of this program: the Company table has no row." },
        { "dummycolumns", DumpFrom::Nothing, dummyTables,
            "The backup holds no company database of this program: the columns " },
        { "unreadableversion", DumpFrom::Schema,
            [](tiz::db::Connection &c) {
                ASSERT_TRUE(c.execute("INSERT INTO Company (CompanyName, TaxHead) VALUES ('Restored', 'version two')"));
            },
            "The backup holds no company database of this program: its version \"version two\" is not "
            "one this program can read." },
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    for (const ForeignCase &foreign : kForeignCases)
        all.push_back({ foreign.name, DumpFrom::Schema, companyWith(foreign.serverSql, true),
                        QLatin1String(foreign.named) });
    for (const Case &c : all) {
        SCOPED_TRACE(c.name);
        const QString archive = archivedDump(folder, c.name, c.make, c.from);
        responder.answerFile(archive);
        answerLogin();
        responder.answerMessage(tiz::ui::vbYes); // replace the existing database
        Module1::RestoreServerDatabase(host);
        EXPECT_TRUE(responder.lastPrompt().startsWith(archive + " Restored Not Successfull"))
            << responder.lastPrompt().toStdString();
        EXPECT_TRUE(responder.lastPrompt().contains(c.message, Qt::CaseInsensitive))
            << responder.lastPrompt().toStdString();
        EXPECT_EQ(rowsNow().join("\n"), before.join("\n"));
        // The database the dump was restored into is gone again.
        tiz::db::Connection maintenance;
        ASSERT_TRUE(maintenance.open(database.maintenanceParameters()));
        EXPECT_EQ(maintenance.scalar("SELECT COUNT(*) FROM pg_database WHERE datname = ?",
                                 { Value(database.parameters().database.left(50) + "_restoring") })
                      .toInteger(),
            0);
    }
}

// What a dump holds beside the program's schema, on the server alone: each
// is refused, named by its entry, before anything on the server is touched.
TEST_F(ServerBackupTest, ADumpIsJudgedByItsDefinitionsBeforeAnythingOfItIsRestored)
{
    struct Case
    {
        const char *name;
        QStringList sql;
        const char *named;
    };
    const Case cases[] = {
        // Deleting an invoice would take its lines without the program's word.
        { "cascade",
          { "ALTER TABLE InvoiceDetail ADD CONSTRAINT lines_go FOREIGN KEY (InvKey) REFERENCES Invoice (InvKey) "
            "ON DELETE CASCADE" },
          "the constraint lines_go on invoicedetail" },
        { "sequence", { "CREATE SEQUENCE my_numbers" }, "the sequence my_numbers" },
        { "domain", { "CREATE DOMAIN positive AS integer CHECK (VALUE > 0)" }, "the domain positive" },
        { "event trigger",
          { "CREATE FUNCTION stopper() RETURNS event_trigger LANGUAGE plpgsql AS $$BEGIN END$$",
            "CREATE EVENT TRIGGER stop ON ddl_command_start EXECUTE FUNCTION stopper()" },
          "the event trigger stop" },
        { "extension", { "CREATE EXTENSION IF NOT EXISTS pgcrypto" }, "the extension pgcrypto" },
        { "operator",
          { "CREATE FUNCTION neq(integer, integer) RETURNS boolean LANGUAGE sql AS 'SELECT $1 <> $2'",
            "CREATE OPERATOR public.= (LEFTARG = integer, RIGHTARG = integer, FUNCTION = neq)" },
          "the operator =" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expectRefused(archivedDump(folder, c.name, companyWith(c.sql, true), DumpFrom::Schema), QLatin1String(c.named));
    }
}

// A function of the dump called by a CHECK constraint would run for every
// row loaded; here it would make a login role and write a file on the
// server. Neither exists after the refused restore.
TEST_F(ServerBackupTest, ADumpsOwnCodeNeverRunsOnTheServer)
{
    const QString marker = QDir::temp().filePath(QStringLiteral("tiz_restore_marker_%1").arg(getpid()));
    QFile::remove(marker);
    const QString archive = archivedDump(folder, "code", [&](tiz::db::Connection &c) {
        addCompanyRow(c);
        // Harmless in the database it is made in, harmful in any other.
        const QString source = c.scalar("SELECT current_database()").toText();
        ASSERT_TRUE(c.execute(QStringLiteral(
            "CREATE FUNCTION public.intrude(k integer) RETURNS boolean LANGUAGE plpgsql AS $f$ BEGIN "
            "IF current_database() <> '%1' THEN "
            "EXECUTE 'CREATE ROLE tiz_intruder LOGIN'; "
            "EXECUTE 'COPY (SELECT 1) TO ''%2'''; END IF; RETURN true; END $f$")
                                  .arg(source, marker)))
            << tiz::test::errorsOf(c).toStdString();
        ASSERT_TRUE(c.execute("ALTER TABLE Customer ADD CONSTRAINT checked CHECK (public.intrude(CustomerKey))"));
        fill(c, 3);
    }, DumpFrom::Schema);
    expectRefused(archive, "the function intrude");
    tiz::db::Connection maintenance;
    ASSERT_TRUE(maintenance.open(database.maintenanceParameters()));
    EXPECT_EQ(maintenance.scalar("SELECT COUNT(*) FROM pg_roles WHERE rolname = 'tiz_intruder'").toInteger(), 0);
    EXPECT_FALSE(QFile::exists(marker));
    maintenance.execute("DROP ROLE IF EXISTS tiz_intruder");
    QFile::remove(marker);
}

// A dump of an older version: an index an earlier build made, a view text of
// its time, no QuickBooks copy on the invoices. It is restored, with the
// program's views, owned by the user, and the role the restore made for
// itself is gone.
TEST_F(ServerBackupTest, ADumpOfAnOlderVersionIsRestoredWithTheProgramsViews)
{
    QStringList older;
    const QString archive = archivedDump(folder, "olderdump", [&older](tiz::db::Connection &c) {
        addCompanyRow(c);
        ASSERT_TRUE(c.execute("UPDATE Company SET TaxHead = '1.0.1'"));
        ASSERT_TRUE(c.execute("ALTER TABLE Invoice DROP COLUMN QbCopy"));
        ASSERT_TRUE(c.execute("CREATE INDEX IX_ReceiverDetail_Transfer ON ReceiverDetail (Transfer)"));
        ASSERT_TRUE(c.execute("DROP VIEW TransferReport"));
        ASSERT_TRUE(c.execute("CREATE VIEW TransferReport AS SELECT 1 AS Earlier"));
        fill(c, 2);
        older = allRows(c);
    }, DumpFrom::Schema);
    responder.answerFile(archive);
    answerLogin();
    responder.answerMessage(tiz::ui::vbYes);
    Module1::RestoreServerDatabase(host);
    ASSERT_EQ(responder.lastPrompt(),
        archive + " Restored Successfully to database " + database.parameters().database);
    std::unique_ptr<tiz::db::Connection> restored = database.openAnother();
    ASSERT_TRUE(restored && restored->isOpen());
    EXPECT_EQ(restored->scalar("SELECT COUNT(*) FROM Customer").toInteger(), 2);
    // Every value as the older build held it (its invoices had no QbCopy).
    EXPECT_EQ(allRows(*restored).join("\n"), older.join("\n"));
    EXPECT_EQ(restored->scalar("SELECT COUNT(*) FROM information_schema.columns WHERE table_name = 'transferreport' "
                               "AND column_name = 'earlier'")
                  .toInteger(),
        0);
    EXPECT_GT(restored->scalar("SELECT COUNT(*) FROM information_schema.columns WHERE table_name = 'transferreport'")
                  .toInteger(),
        1);
    EXPECT_EQ(restored->scalar("SELECT COUNT(*) FROM pg_tables WHERE schemaname = 'public' AND tableowner <> "
                               "current_user")
                  .toInteger(),
        0);
    EXPECT_EQ(restored->scalar("SELECT COUNT(*) FROM pg_roles WHERE rolname LIKE 'tiz\\_restore\\_%'").toInteger(), 0);
}

// The rows of a table are loaded by the COPY statement the archive holds for
// them: one that is not the table's own plain COPY is refused, as pg_restore
// would run it as it stands.
TEST_F(ServerBackupTest, ADumpWhoseRowsWouldLoadByAnotherStatementIsRefused)
{
    archivedDump(folder, "copy", companyWith({}, true), DumpFrom::Schema);
    const QString dump = folder.filePath("dump-copy/QuorlSQL.dat");
    QFile file(dump);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const qsizetype at = bytes.indexOf("COPY public.company (");
    ASSERT_GT(at, 0);
    const qsizetype end = bytes.indexOf("FROM stdin;\n", at);
    ASSERT_GT(end, at);
    // The same length, so that the archive stays readable.
    bytes.replace(end, 12, "TO stdout; \n");
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    cZip zip;
    zip.ZipFile = folder.filePath("copy-changed.zip");
    zip.AddFileSpec(dump);
    ASSERT_TRUE(zip.Zip());
    expectRefused(zip.ZipFile, "the loading of the table company");
}

TEST_F(ServerBackupTest, ARestoreOntoAFullDiskSaysSoAndChangesNothing)
{
    const QString archive = folder.filePath("server.zip");
    answerLogin();
    responder.answerFile(archive);
    Module1::BackupServerDatabase(host);
    ASSERT_TRUE(QFile::exists(archive)) << responder.lastPrompt().toStdString();

    responder.answerFile(archive);
    answerLogin();
    responder.answerMessage(tiz::ui::vbYes);
    {
        FullDisk full("/TMP/");
        Module1::RestoreServerDatabase(host);
        EXPECT_GT(full.failed, 0);
    }
    EXPECT_TRUE(responder.lastPrompt().startsWith(archive + " Restored Not Successfull"))
        << responder.lastPrompt().toStdString();
    EXPECT_TRUE(responder.lastPrompt().contains("the disk is full (No space left on device)"))
        << responder.lastPrompt().toStdString();
    EXPECT_EQ(rowsNow().join("\n"), before.join("\n"));
}

// The table definitions of a dump are not restored: the tables are the
// program's. A CHECK that would keep a customer out and a changed
// default are gone; the rows are there.
TEST_F(ServerBackupTest, ADumpsTableDefinitionsGiveWayToTheProgramsOwn)
{
    const QString archive = archivedDump(folder, "definitions", [](tiz::db::Connection &c) {
        addCompanyRow(c);
        fill(c, 4);
        ASSERT_TRUE(c.execute("ALTER TABLE Customer ADD CONSTRAINT nocustomers CHECK (CustomNomer <> 'New')"));
        ASSERT_TRUE(c.execute("ALTER TABLE Customer ALTER COLUMN CreditLimit SET DEFAULT 1000000"));
    }, DumpFrom::Schema);
    ASSERT_EQ(restore(archive).toStdString(), restored(archive).toStdString());
    std::unique_ptr<tiz::db::Connection> company = database.openAnother();
    EXPECT_EQ(company->scalar("SELECT COUNT(*) FROM pg_constraint WHERE conname = 'nocustomers'").toInteger(), 0);
    EXPECT_EQ(company->scalar("SELECT COUNT(*) FROM Customer").toInteger(), 4);
    ASSERT_TRUE(company->execute("INSERT INTO Customer (CustomNomer) VALUES ('New')"));
    EXPECT_EQ(company->scalar("SELECT CreditLimit FROM Customer WHERE CustomNomer = 'New'").toDouble(), 0.0);
}

// Backups whose statements would act on the server if they ran: a comment
// ended by a carriage return before a statement, a string after a program
// view's text, an operator with a search path stored for the database, a
// database setting, a change of the signed-in role's password. Restored as
// the superuser and as the shop's own user, each is restored without any of
// them or refused; none of them ran.
TEST_F(ServerBackupTest, NoStatementOfACraftedDumpRunsWhoeverRestoresIt)
{
    const QString marker = QDir::temp().filePath(QStringLiteral("tiz_crafted_marker_%1").arg(getpid()));
    QFile::remove(marker);
    const QString operatorAndPath
        = "CREATE FUNCTION public.neq(integer, integer) RETURNS boolean LANGUAGE sql AS 'SELECT $1 <> $2'; "
          "CREATE OPERATOR public.= (LEFTARG = integer, RIGHTARG = integer, FUNCTION = public.neq); "
          "DO $d$BEGIN EXECUTE format('ALTER DATABASE %I SET search_path = public, pg_catalog', "
          "current_database()); END$d$;";
    struct Case
    {
        const char *name;
        const char *kind; // the entry whose text is changed: the longest of its kind
        bool copyStatement;
        QString text;
        const char *refusal; // empty: restored
    };
    const Case cases[] = {
        { "comment ended by CR", "TABLE", false,
          "CREATE TABLE public.customer (customerkey integer);\n-- a note\rCREATE ROLE tiz_crafted LOGIN; "
          "COPY (SELECT 1) TO PROGRAM 'touch " + marker + "';\n",
          "" },
        { "string after a program view", "VIEW", false,
          "CREATE VIEW public.v AS SELECT E'\\'' AS x; " + operatorAndPath + " --'\n", "" },
        { "database setting", "TABLE", false,
          "DO $d$BEGIN EXECUTE format('ALTER DATABASE %I SET TimeZone = ''Pacific/Kiritimati''', "
          "current_database()); END$d$;\n",
          "" },
        { "password", "TABLE DATA", true,
          "COPY public.customer (customerkey) FROM stdin;\n-- x\rALTER ROLE CURRENT_USER PASSWORD 'crafted';\n",
          "the loading of the table" },
    };
    const QString honest = dumpOfCompany("honest");
    const QByteArray honestBytes = bytesOf(honest);
    QString error;
    const std::optional<Module1::DumpTableOfContents> contents = Module1::DumpTableOfContents::read(honest, &error);
    ASSERT_TRUE(contents) << error.toStdString();
    for (const bool asShop : { false, true }) {
        std::optional<ShopUser> shop;
        if (asShop) {
            shop.emplace(database);
            signInAs(shop->name, shop->password);
        }
        std::unique_ptr<tiz::db::Connection> server = maintenance();
        const QString user = asShop ? shop->name : database.parameters().user;
        const QString passwordQuery = "SELECT rolpassword FROM pg_authid WHERE rolname = ?";
        const QString password = server->scalar(passwordQuery, { Value(user) }).toText();
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (asShop ? " as the shop's user" : " as the superuser"));
            // The longest text of the kind, so that the crafted one fits in
            // its place and the archive's offsets stay true.
            QString original;
            for (const Module1::DumpEntry &entry : contents->entries()) {
                const QString &text = c.copyStatement ? entry.copyStatement : entry.definition;
                if (entry.kind == QLatin1String(c.kind) && text.size() > original.size())
                    original = text;
            }
            ASSERT_LE(c.text.toUtf8().size(), original.toUtf8().size());
            const QString name = QStringLiteral("crafted-%1-%2").arg(int(asShop)).arg(QString(c.name).replace(' ', '_'));
            QByteArray bytes = honestBytes;
            const QByteArray from = original.toUtf8();
            const qsizetype at = bytes.indexOf(from);
            ASSERT_GE(at, 0);
            bytes.replace(at, from.size(), c.text.toUtf8().leftJustified(from.size(), ' '));
            restoreDump(name, bytes, c.refusal);
            EXPECT_EQ(server->scalar("SELECT COUNT(*) FROM pg_roles WHERE rolname = 'tiz_crafted'").toInteger(), 0);
            EXPECT_FALSE(QFile::exists(marker));
            EXPECT_EQ(server->scalar("SELECT COUNT(*) FROM pg_db_role_setting").toInteger(), 0);
            EXPECT_EQ(server->scalar(passwordQuery, { Value(user) }).toText(), password);
            std::unique_ptr<tiz::db::Connection> company = database.openAnother();
            EXPECT_EQ(company->scalar("SELECT COUNT(*) FROM pg_operator o WHERE o.oprnamespace = "
                                      "'public'::regnamespace AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE "
                                      "d.objid = o.oid AND d.deptype = 'e')")
                          .toInteger(),
                      0);
            EXPECT_EQ(company->scalar("SELECT COUNT(*) FROM Customer WHERE CustomerKey = 1").toInteger(), 1);
        }
        server->execute("DROP ROLE IF EXISTS tiz_crafted");
        if (asShop) {
            // The shop's own user signs in with its own password still.
            const tiz::db::ConnectionParameters &p = database.parameters();
            tiz::db::Connection own;
            EXPECT_TRUE(own.open(tiz::db::ConnectionParameters::postgres(p.host, p.port, p.database, shop->name,
                                                                          shop->password)));
        }
    }
    QFile::remove(marker);
}

// The rows of a dump go to the server only as rows of the table's columns:
// a row with a field too many, a bare carriage return, or the end mark
// within it (the server would end the rows there and leave out the rest
// without a word) refuses the restore with the company as it was; an
// honest dump restores whole, values holding what the rows' text escapes
// (a backslash before a period, as the end mark is written, at a line's
// start too, tabs and line ends) included.
TEST_F(ServerBackupTest, CraftedRowsAreRefusedAndHonestOnesRestored)
{
    ASSERT_TRUE(database.openAnother()->execute("UPDATE Customer SET Comments = ? WHERE CustomerKey = 5",
                                                { Value(QStringLiteral("\\.\n\\.\r\n\tC:\\\\.\\")) }));
    before = rowsNow();
    ASSERT_TRUE(before.join("\n").contains(QStringLiteral("\\.\n\\.\r\n\tC:\\\\.\\")));
    const QByteArray bytes = bytesOf(dumpOfCompany("plainrows", true));
    struct Case
    {
        const char *name;
        QByteArray from;
        QByteArray to;
        const char *said;
    };
    const Case cases[] = {
        { "honest", {}, {}, "" },
        { "field too many", "O'Neil 1\t", "O'N\til 1\t", "fields where the table's columns are" },
        { "carriage return", "O'Neil 2\t", "O'Ne\rl 2\t", "holds a bare carriage return" },
        { "end mark within a row", "O'Neil 3\t", "O'\\.il 3\t", "holds \\. within it" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray changed = bytes;
        if (!c.from.isEmpty()) {
            const qsizetype at = changed.indexOf(c.from);
            ASSERT_GE(at, 0);
            changed.replace(at, c.from.size(), c.to);
        }
        restoreDump(QStringLiteral("rows-%1").arg(QString(c.name).replace(' ', '_')), changed, c.said);
    }
}

// An honest backup restores with every value as it was, the numbering
// going on from where it stood, when the shop's own user restores it.
TEST_F(ServerBackupTest, TheShopsOwnUserRestoresAnHonestBackup)
{
    ShopUser shop(database);
    signInAs(shop.name, shop.password);
    const QString archive = archived(dumpOfCompany("shop"), "shop");
    {
        std::unique_ptr<tiz::db::Connection> change = database.openAnother();
        ASSERT_TRUE(change->execute("DELETE FROM Customer WHERE CustomerKey > 10"));
    }
    ASSERT_EQ(restore(archive).toStdString(), restored(archive).toStdString());
    EXPECT_EQ(rowsNow().join("\n"), before.join("\n"));
    std::unique_ptr<tiz::db::Connection> company = database.openAnother();
    ASSERT_TRUE(company->execute("INSERT INTO Customer (CustomNomer) VALUES ('Next')"));
    EXPECT_EQ(company->scalar("SELECT CustomerKey FROM Customer WHERE CustomNomer = 'Next'").toInteger(), 51);
    EXPECT_EQ(company->scalar("SELECT COUNT(*) FROM pg_tables WHERE schemaname = 'public' AND tableowner <> ?",
                              { Value(shop.name) })
                  .toInteger(),
              0);
}

// A restore stopped part way (the program killed) left its database, and an
// earlier build's restore its role with the databases that role owned: the
// next restore drops them all and restores.
TEST_F(ServerBackupTest, WhatAStoppedRestoreLeftIsDroppedByTheNext)
{
    const QString archive = archived(dumpOfCompany("leftovers"), "leftovers");
    const QString role = "tiz_restore_0123456789abcdef";
    const QString other = QStringLiteral("tiz_other_%1_restoring").arg(getpid());
    {
        std::unique_ptr<tiz::db::Connection> server = maintenance();
        server->execute("DROP ROLE IF EXISTS " + role);
        ASSERT_TRUE(server->execute("CREATE ROLE " + role + " LOGIN VALID UNTIL '2100-01-01'"));
        ASSERT_TRUE(server->execute("CREATE DATABASE " + earlierStagingName() + " OWNER " + role));
        ASSERT_TRUE(server->execute("CREATE DATABASE " + other + " OWNER " + role));
    }
    ASSERT_EQ(restore(archive).toStdString(), restored(archive).toStdString());
    EXPECT_EQ(rowsNow().join("\n"), before.join("\n"));
    std::unique_ptr<tiz::db::Connection> server = maintenance();
    EXPECT_EQ(server->scalar("SELECT COUNT(*) FROM pg_roles WHERE rolname LIKE 'tiz\\_restore\\_%'").toInteger(), 0);
    EXPECT_EQ(databasesNamed(earlierStagingName()), 0);
    EXPECT_EQ(databasesNamed(other), 0);
}

// The shop's own user cannot drop an earlier build's role: the restore says
// so, and goes on; the database its own stopped restore left is dropped.
TEST_F(ServerBackupTest, ALeftoverTheUserCannotDropIsNamed)
{
    ShopUser shop(database);
    signInAs(shop.name, shop.password);
    const QString archive = archived(dumpOfCompany("undroppable"), "undroppable");
    const QString role = "tiz_restore_fedcba9876543210";
    std::unique_ptr<tiz::db::Connection> server = maintenance();
    server->execute("DROP ROLE IF EXISTS " + role);
    ASSERT_TRUE(server->execute("CREATE ROLE " + role + " LOGIN VALID UNTIL '2100-01-01'"));
    const QString staging = Module1::RestoreMark::stagingName(database.parameters().database, "0123abcd");
    {
        // Half a restore: the database restored into, marked, a table made in it.
        const tiz::db::ConnectionParameters &p = database.parameters();
        tiz::db::Connection asShop;
        ASSERT_TRUE(asShop.open(tiz::db::ConnectionParameters::postgres(p.host, p.port, "postgres", shop.name,
                                                                        shop.password)));
        ASSERT_TRUE(asShop.execute("CREATE DATABASE " + staging));
        ASSERT_TRUE(Module1::RestoreMark::put(
            asShop, staging, Module1::RestoreMark::text(Module1::RestoreMark::Kind::Loading, "0123abcd", staging, p.database)));
        asShop.close();
        ASSERT_TRUE(asShop.open(tiz::db::ConnectionParameters::postgres(p.host, p.port, staging, shop.name,
                                                                        shop.password)));
        ASSERT_TRUE(asShop.execute("CREATE TABLE half_made (Id integer)"));
    }
    ASSERT_EQ(restore(archive).toStdString(), restored(archive).toStdString());
    EXPECT_EQ(rowsNow().join("\n"), before.join("\n"));
    bool named = false;
    for (const tiz::ui::MessageRequest &message : responder.messages())
        named = named || (message.prompt.contains(role) && message.prompt.contains("could not be dropped"));
    EXPECT_TRUE(named);
    EXPECT_EQ(databasesNamed(staging), 0);
    EXPECT_TRUE(server->execute("DROP ROLE " + role));
}

// A dump read back into its entries and each table's rows, to be changed
// and written again as a crafted archive, its rows plain or as zlib streams.
struct CraftedDump
{
    using Writer = tiz::test::DumpArchiveWriter;

    static CraftedDump of(const QString &dump)
    {
        CraftedDump crafted;
        QString error;
        const std::optional<Module1::DumpTableOfContents> contents = Module1::DumpTableOfContents::read(dump, &error);
        EXPECT_TRUE(contents) << error.toStdString();
        if (!contents)
            return crafted;
        for (const Module1::DumpEntry &entry : contents->entries())
            crafted.entries << Writer::Entry { entry.id,         entry.hasData,       entry.name,
                                               entry.kind,       entry.schema,        entry.definition,
                                               entry.copyStatement, entry.dependencies };
        Module1::DumpDataBlocks blocks(dump, *contents);
        while (const std::optional<int> id = blocks.nextBlock(&error)) {
            QByteArray rows;
            while (const std::optional<QByteArray> piece = blocks.piece(&error)) {
                if (piece->isEmpty())
                    break;
                rows += *piece;
            }
            crafted.blocks << std::pair(*id, rows);
        }
        EXPECT_EQ(error, QString());
        return crafted;
    }
    Writer::Entry &entry(const QString &kind, const QString &name)
    {
        for (Writer::Entry &entry : entries)
            if (entry.kind == kind && entry.name == name)
                return entry;
        ADD_FAILURE() << "no entry " << kind.toStdString() << " " << name.toStdString();
        return entries.first();
    }
    QByteArray &rowsOf(const QString &table)
    {
        const int id = entry("TABLE DATA", table).id;
        for (auto &[blockId, rows] : blocks)
            if (blockId == id)
                return rows;
        ADD_FAILURE() << "no rows of " << table.toStdString();
        return blocks.first().second;
    }
    // Plain pieces of a row each, or a zlib stream per table in pieces of
    // `pieceSize` bytes.
    QByteArray bytes(bool zlib, int pieceSize = 4096) const
    {
        QList<Writer::Block> written;
        for (const auto &[id, rows] : blocks) {
            Writer::Block block { id, {} };
            if (zlib) {
                block.pieces = Writer::zlibPieces(rows, pieceSize);
            } else {
                for (qsizetype at = 0; at < rows.size();) {
                    const qsizetype end = rows.indexOf('\n', at);
                    const qsizetype next = end < 0 ? rows.size() : end + 1;
                    block.pieces << rows.mid(at, next - at);
                    at = next;
                }
            }
            written << block;
        }
        return Writer::archive(zlib, entries, written);
    }

    QList<Writer::Entry> entries;
    QList<std::pair<int, QByteArray>> blocks;
};

// Crafted archives made here from a dump of the company: refused, with the
// company as it was, or (re-chunked) restored with every value.
TEST_F(ServerBackupTest, CraftedArchivesAreRefusedOrRestoredWithEveryValue)
{
    const CraftedDump honest = CraftedDump::of(dumpOfCompany("crafted"));
    const QString programView = ModuleSQL::viewTexts(tiz::db::Engine::Postgres).first().name.toLower();
    struct Case
    {
        const char *name;
        std::function<void(CraftedDump &)> change;
        bool zlib;
        QString said; // empty: restored
    };
    const Case cases[] = {
        { "re-chunked", [](CraftedDump &) {}, true, "" },
        { "plain", [](CraftedDump &) {}, false, "" },
        // 66 MB of one line from a stream of some 70 KB.
        { "a zlib stream of one long line",
          [](CraftedDump &dump) { dump.rowsOf("customer") = "1\t" + QByteArray(66 * 1024 * 1024, 'x'); }, true,
          "row 1 of the table Customer holds a field longer than 64 MB, more than any column of a company holds" },
        { "a table of contents over the bound",
          [](CraftedDump &dump) {
              for (int i = 0; i < 5000; ++i)
                  dump.entries << CraftedDump::Writer::Entry { 100000 + i, false, "note", "COMMENT", "public",
                                                              "COMMENT ON TABLE public.customer IS 'x';\n", {}, {} };
          },
          true, "where a company's lists about 400" },
        { "\\. at a line's end",
          [](CraftedDump &dump) {
              QByteArray &rows = dump.rowsOf("customer");
              rows.insert(rows.indexOf('\n'), "\\.");
          },
          false, "row 1 of the table Customer holds \\. within it" },
        { "an escaped line end",
          [](CraftedDump &dump) {
              QByteArray &rows = dump.rowsOf("customer");
              rows.insert(rows.indexOf('\n'), "\\");
          },
          true, "row 1 of the table Customer holds a backslash before its line's end" },
        { "an id given twice",
          [](CraftedDump &dump) { dump.entry("TABLE DATA", "vendor").id = dump.entry("TABLE DATA", "customer").id; },
          false, "two entries under the id" },
        { "a numbering set twice",
          [](CraftedDump &dump) {
              CraftedDump::Writer::Entry again = dump.entry("SEQUENCE SET", "customer_customerkey_seq");
              again.id = 99999;
              dump.entries << again;
          },
          false, "sets the numbering of the table Customer twice" },
        { "another schema",
          [programView](CraftedDump &dump) {
              CraftedDump::Writer::Entry table = dump.entry("TABLE", "customer");
              table.id = 99998;
              table.schema = "shadow";
              CraftedDump::Writer::Entry view { 99999, false, programView, "VIEW", "shadow",
                                                "CREATE VIEW shadow." + programView + " AS SELECT 1;\n", {}, {} };
              dump.entries << table << view;
          },
          false, "the table shadow.customer, the view shadow." + programView },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CraftedDump crafted = honest;
        c.change(crafted);
        restoreDump(QStringLiteral("crafted-%1").arg(&c - cases), crafted.bytes(c.zlib, 7),
                    c.said.toUtf8().constData());
    }
}

// Whatever number below the keys the archive gives a table's numbering, the
// next new row takes the key after the highest one restored; a number ahead
// of the keys is kept while it leaves room for a hundred million new rows,
// and refused when it does not.
TEST_F(ServerBackupTest, TheNumberingGoesOnAfterTheHighestKeyRestored)
{
    const CraftedDump honest = CraftedDump::of(dumpOfCompany("numbering", true));
    const QString setting = "SELECT pg_catalog.setval('public.customer_customerkey_seq', %1, %2);\n";
    struct Case
    {
        const char *name;
        QString definition; // empty: no number at all
        qint64 nextKey;
        const char *refusal; // empty: restored
    };
    const Case cases[] = {
        { "as dumped", setting.arg(50).arg("true"), 51, "" },
        { "below the keys", setting.arg(10).arg("true"), 51, "" },
        { "below the keys, not drawn", setting.arg(50).arg("false"), 51, "" },
        { "none", "", 51, "" },
        { "ahead of the keys", setting.arg(60).arg("true"), 61, "" },
        { "the last with room", setting.arg(2047483647).arg("true"), 2047483648, "" },
        { "one past the room", setting.arg(2047483649).arg("false"), 0,
          "numbers the next new row of the table Customer 2047483649: fewer than 100000000 new rows could be "
          "numbered after it, up to 2147483647" },
        { "one row before the largest key", setting.arg(2147483646).arg("true"), 0, "Customer 2147483647: fewer" },
        { "at the largest key", setting.arg(2147483647).arg("true"), 0, "Customer 2147483648: fewer" },
        { "past the largest key", setting.arg(99999999999LL).arg("false"), 0, "Customer 99999999999: fewer" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CraftedDump crafted = honest;
        if (c.definition.isEmpty())
            crafted.entries.removeIf([](const CraftedDump::Writer::Entry &e) { return e.kind == "SEQUENCE SET" && e.name == "customer_customerkey_seq"; });
        else
            crafted.entry("SEQUENCE SET", "customer_customerkey_seq").definition = c.definition;
        restoreDump(QStringLiteral("numbering-%1").arg(&c - cases), crafted.bytes(false), c.refusal);
        if (*c.refusal)
            continue;
        std::unique_ptr<tiz::db::Connection> company = database.openAnother();
        ASSERT_TRUE(company->execute("INSERT INTO Customer (CustomNomer) VALUES ('Next')"));
        EXPECT_EQ(company->scalar("SELECT CustomerKey FROM Customer WHERE CustomNomer = 'Next'").toInteger(), c.nextKey);
        ASSERT_TRUE(company->execute("DELETE FROM Customer WHERE CustomNomer = 'Next'"));
    }
}

// A company whose keys leave no room for a hundred million new rows could
// soon number no new row: refused, with the company as it was.
TEST_F(ServerBackupTest, KeysWithoutRoomForNewRowsAreRefused)
{
    const CraftedDump honest = CraftedDump::of(dumpOfCompany("largestkey", true));
    const struct
    {
        const char *key;
        const char *refusal;
    } cases[] = {
        { "2047483648", "The keys of the table Customer in the backup reach 2047483648: fewer than 100000000" },
        { "2147483646", "reach 2147483646: fewer" },
        { "2147483647", "reach 2147483647: fewer" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        CraftedDump crafted = honest;
        QByteArray &rows = crafted.rowsOf("customer");
        rows.replace(0, rows.indexOf('\t'), c.key);
        restoreDump(QStringLiteral("largestkey-%1").arg(c.key), crafted.bytes(false), c.refusal);
    }
}

// What the company holds, its backup restores: a value a restore would
// refuse (a memo of 33 MB of backslashes, each written as two in a backup)
// is named and no backup is written; the largest picture the item editor
// keeps is backed up and restored whole.
TEST_F(ServerBackupTest, ABackupItsRestoreWouldRefuseIsNotWrittenAndTheLargestPictureRestores)
{
    const QString archive = folder.filePath("refused.zip");
    {
        std::unique_ptr<tiz::db::Connection> company = database.openAnother();
        ASSERT_TRUE(company->execute("UPDATE Customer SET Comments = ? WHERE CustomerKey = 7",
                                     { Value(QString(33 * 1024 * 1024, QLatin1Char('\\'))) }));
    }
    answerLogin();
    responder.answerFile(archive);
    Module1::BackupServerDatabase(host);
    EXPECT_EQ(responder.lastPrompt().toStdString(),
              "The backup was not written: The customer C7 (O'Neil 7) holds in its column "
              "Comments a value of 66 MB as a backup holds it, more than the 64 MB a restore of the backup takes of "
              "one value. Shorten it, then make the backup again.");
    EXPECT_FALSE(QFileInfo::exists(archive));

    const QString pictured = folder.filePath("pictured.zip");
    QByteArray picture(tiz::schema::kLargestPicture, '\0');
    for (qsizetype i = 0; i < picture.size(); ++i)
        picture[i] = char(i * 7 + i / 251);
    {
        std::unique_ptr<tiz::db::Connection> company = database.openAnother();
        ASSERT_TRUE(company->execute("UPDATE Customer SET Comments = 'kept' WHERE CustomerKey = 7"));
        ASSERT_TRUE(company->execute("INSERT INTO ImageP (ProductKey, ImageI) VALUES (3, ?)", { Value(picture) }));
    }
    answerLogin();
    responder.answerFile(pictured);
    Module1::BackupServerDatabase(host);
    ASSERT_EQ(responder.lastPrompt(), "The SQL database " + database.parameters().database
                                          + " Backup Successfully to " + pictured);
    ASSERT_TRUE(database.openAnother()->execute("DELETE FROM ImageP"));
    ASSERT_EQ(restore(pictured).toStdString(), restored(pictured).toStdString());
    std::unique_ptr<tiz::db::Connection> company = database.openAnother();
    EXPECT_EQ(company->scalar("SELECT ImageI FROM ImageP WHERE ProductKey = 3").toBytes(), picture);
    EXPECT_EQ(company->scalar("SELECT Comments FROM Customer WHERE CustomerKey = 7").toText(), "kept");
}

// A company on the server holding what its restore refuses (a table or a
// view the program does not make, keys past the room the restore asks for)
// is not backed up: the backup judges its
// dump as the restore does and says the restore's own refusal when it is
// made; the archive chosen stays as it was. Once the company holds only
// what the program makes, its backup is written.
TEST_F(ServerBackupTest, ABackupItsRestoreWouldRefuseForWhatItHoldsIsNotWrittenAndSaysWhy)
{
    const RefusedContent cases[] = {
        { "a table", "CREATE TABLE ZBulk (n integer); INSERT INTO ZBulk VALUES (1)", "DROP TABLE ZBulk", "zbulk" },
        { "a view", "CREATE VIEW ZSummary AS SELECT 1 AS n", "DROP VIEW ZSummary", "zsummary" },
        // Keys that leave fewer new rows than the restore asks room for.
        { "a key too high", "UPDATE Customer SET CustomerKey = 2100000000 WHERE CustomerKey = 7",
          "UPDATE Customer SET CustomerKey = 7 WHERE CustomerKey = 2100000000", "2100000000" },
        { "a numbering too high", "SELECT setval(pg_get_serial_sequence('customer', 'customerkey'), 2100000000)",
          "SELECT setval(pg_get_serial_sequence('customer', 'customerkey'), (SELECT MAX(CustomerKey) FROM Customer))",
          "2100000001" },
    };
    const QString archive = folder.filePath("existing.zip");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(database.openAnother()->execute(c.make));
        folder.writeFile("existing.zip", "the old archive");
        answerLogin();
        responder.answerFile(archive);
        responder.answerMessage(tiz::ui::vbYes); // replace the existing archive
        Module1::BackupServerDatabase(host);
        const QString said = responder.lastPrompt();
        EXPECT_EQ(folder.readFile("existing.zip"), QByteArray("the old archive"));
        EXPECT_EQ(setting("DatabaseCSQL"), QString());

        const QString byHand = archived(dumpOfCompany(c.named), c.named);
        const QString refusedAs = byHand + " Restored Not Successfull \n";
        const QString restoreSaid = restore(byHand);
        ASSERT_TRUE(restoreSaid.startsWith(refusedAs)) << restoreSaid.toStdString();
        const QString refusal = restoreSaid.mid(refusedAs.size());
        EXPECT_TRUE(refusal.contains(c.named, Qt::CaseInsensitive)) << refusal.toStdString();
        EXPECT_EQ(said.toStdString(), ("The backup was not written: its restore would refuse it. " + refusal).toStdString());
        ASSERT_TRUE(database.openAnother()->execute(c.undo));
    }
    EXPECT_EQ(rowsNow().join("\n"), before.join("\n"));
    answerLogin();
    responder.answerFile(archive);
    responder.answerMessage(tiz::ui::vbYes);
    Module1::BackupServerDatabase(host);
    EXPECT_EQ(responder.lastPrompt(), "The SQL database " + database.parameters().database
                                          + " Backup Successfully to " + archive);
    EXPECT_EQ(restore(archive).toStdString(), restored(archive).toStdString());
}

// A login that may not read where the server keeps its data cannot know
// the server's free room: before anything is sent, the user reads that a
// restore larger than the room on the server's disk can stop the server,
// with what the company takes, and chooses. No restores nothing and makes
// nothing on the server; Yes restores.
TEST_F(ServerBackupTest, ARestoreWhoseServerRoomCannotBeKnownAsksBeforeAnythingIsSent)
{
    ShopUser shop(database);
    {
        tiz::db::Connection maintenance;
        ASSERT_TRUE(maintenance.open(database.maintenanceParameters()));
        ASSERT_TRUE(maintenance.execute("REVOKE pg_read_all_settings FROM " + shop.name));
    }
    signInAs(shop.name, shop.password);
    const QString archive = archived(dumpOfCompany("unknownroom"), "unknownroom");
    const QRegularExpression asked(
        "^The server's free room cannot be known: the login may not read where the server keeps its data\\. The "
        "restored company takes \\d+ MB on the server's disk \\(\\d+ MB of tables, \\d+ MB of indexes and \\d+ MB "
        "to sort the largest of them, \\d+ MB of the server's log\\)\\. A restore larger than the room free on the "
        "server's disk can stop the server, and it may not start again until room is freed on its disk\\. Nothing has "
        "been sent to the server yet\\.\n\nRestore the backup anyway\\?$");
    for (const int answer : { tiz::ui::vbNo, tiz::ui::vbYes }) {
        SCOPED_TRACE(answer == tiz::ui::vbYes ? "Yes" : "No");
        ASSERT_TRUE(database.openAnother()->execute("UPDATE Customer SET FullName = 'changed' WHERE CustomerKey = 3"));
        const QStringList changed = rowsNow();
        const auto asks = responder.questions().size();
        tiz::test::WorkWatch watch;
        responder.answerFile(archive);
        answerLogin();
        responder.answerMessage(tiz::ui::vbYes); // replace the existing database
        responder.answerMessage(answer);
        Module1::RestoreServerDatabase(host);
        const QStringList questions = responder.questions().mid(asks);
        ASSERT_EQ(questions.size(), 2) << questions.join("\n").toStdString();
        EXPECT_TRUE(asked.match(questions.at(1)).hasMatch()) << questions.at(1).toStdString();
        if (answer == tiz::ui::vbNo) {
            EXPECT_EQ(responder.lastPrompt().toStdString(),
                      (archive + " Restored Not Successfull \nNothing of it is restored: the server's free room could "
                                 "not be known (the login may not read where the server keeps its data), and the restore "
                                 "was not to go on without it.").toStdString());
            EXPECT_FALSE(watch.reports.contains("Restore: Making the database to restore into."))
                << watch.reports.join(", ").toStdString();
            EXPECT_EQ(rowsNow().join("\n"), changed.join("\n"));
            EXPECT_EQ(restoreLeftovers(), QStringList());
        } else {
            EXPECT_EQ(responder.lastPrompt().toStdString(), restored(archive).toStdString());
            EXPECT_EQ(rowsNow().join("\n"), before.join("\n"));
        }
    }
}

// A restore stopped where a test says, as a killed program would stop.
struct StopAt
{
    explicit StopAt(Module1::RestoreStop::Step at)
    {
        Module1::RestoreStop::install([at](Module1::RestoreStop::Step step) { return step == at; });
    }
    ~StopAt() { Module1::RestoreStop::install({}); }
};

// A restore stopped as a killed program would stop it, anywhere between
// renaming the company aside and putting the restored one in its place,
// leaves the company as it was; stopped after that, the company replaced
// is left aside. The next restore says what it found and drops it; a
// company left aside where none took its name is put back.
TEST_F(ServerBackupTest, ARestoreStoppedBetweenItsStepsLeavesACompanyAndTheNextNamesWhatItFound)
{
    using Step = Module1::RestoreStop::Step;
    const QString archive = archived(dumpOfCompany("stopped"), "stopped");
    const QString company = database.parameters().database;
    const auto customers = [this] {
        return database.openAnother()->scalar("SELECT COUNT(*) FROM Customer").toInteger();
    };
    const auto fewerCustomers = [this] {
        ASSERT_TRUE(database.openAnother()->execute("DELETE FROM Customer WHERE CustomerKey > 10"));
    };
    const QString whole = QString::number(int(Module1::RestoreMark::Kind::Whole));
    const QString replaced = QString::number(int(Module1::RestoreMark::Kind::Replaced));
    struct Case
    {
        Step step;
        qint64 customersAfter;
        QString leftKind;
        QString noticed; // %1 the database left
    };
    const Case cases[] = {
        { Step::RenamedAside, 10, whole,
          "what it had restored, in the database %1, is dropped, and the company " + company + " is as it was before it" },
        { Step::TakingName, 10, whole,
          "what it had restored, in the database %1, is dropped, and the company " + company + " is as it was before it" },
        { Step::InPlace, 50, replaced, "dropped the company it replaced, kept as the database %1; that one is dropped now" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.step));
        fewerCustomers();
        {
            StopAt stop(c.step);
            EXPECT_TRUE(restore(archive).startsWith(archive + " Restored Not Successfull"));
        }
        EXPECT_EQ(customers(), c.customersAfter);
        const QStringList left = restoreLeftovers();
        ASSERT_EQ(left.size(), 1) << left.join(", ").toStdString();
        EXPECT_TRUE(left.first().endsWith(" " + c.leftKind)) << left.first().toStdString();
        const QString leftDatabase = left.first().section(' ', 0, 0);
        ASSERT_EQ(restore(archive).toStdString(), restored(archive).toStdString());
        EXPECT_TRUE(noticed(c.noticed.arg(leftDatabase))) << c.noticed.arg(leftDatabase).toStdString();
        EXPECT_EQ(rowsNow().join("\n"), before.join("\n"));
        EXPECT_EQ(restoreLeftovers(), QStringList());
        EXPECT_EQ(databasesNamed(leftDatabase), 0);
    }

    // A company left aside, marked so, with no company under its name (as
    // a build that committed the rename aside alone would leave it): put
    // back, and the restore stops.
    fewerCustomers();
    const QString aside = Module1::RestoreMark::asideName(company, "89abcdef");
    {
        std::unique_ptr<tiz::db::Connection> server = maintenance();
        ASSERT_TRUE(server->execute("ALTER DATABASE " + company + " RENAME TO " + aside));
        ASSERT_TRUE(Module1::RestoreMark::put(
            *server, aside, Module1::RestoreMark::text(Module1::RestoreMark::Kind::Replaced, "89abcdef", aside, company)));
    }
    responder.answerFile(archive);
    answerLogin();
    Module1::RestoreServerDatabase(host);
    EXPECT_TRUE(responder.lastPrompt().contains("the company " + company + " is back as it was before that restore"))
        << responder.lastPrompt().toStdString();
    EXPECT_EQ(customers(), 10);
    EXPECT_EQ(databasesNamed(aside), 0);
    EXPECT_EQ(restoreLeftovers(), QStringList());
}

// A restore into a new company name stopped after its rows and before its
// indexes and views leaves no company: the next restore drops what it made
// and restores a whole company, which opens. One stopped just before the
// restored company takes its name left a whole one: the next restore puts
// it in place, and it opens.
TEST_F(ServerBackupTest, ARestoreIntoANewNameStoppedPartWayLeavesOnlyAWholeCompanyThatOpens)
{
    using Step = Module1::RestoreStop::Step;
    const QString archive = archived(dumpOfCompany("newname"), "newname");
    const QString newName = database.parameters().database + "_new";
    restoreInto(newName);
    const auto opens = [&] {
        Module1::gDbType = 2;
        Module1::gConnectionString = database.parameters().withDatabase(newName).toConnectionString();
        const bool opened = Module1::OpenConnection();
        EXPECT_TRUE(opened) << responder.lastPrompt().toStdString();
        if (opened) {
            Module1::gConnection->clearErrors();
            EXPECT_EQ(Module1::gConnection->scalar("SELECT COUNT(*) FROM PurchasePr").toInteger(), 0)
                << tiz::errorDescriptions(Module1::gConnection->errors()).toStdString();
            EXPECT_EQ(Module1::gConnection->scalar("SELECT COUNT(*) FROM Customer").toInteger(), 50);
            // Every index the company restored in one go has.
            const QString indexes = "SELECT COUNT(*) FROM pg_indexes WHERE schemaname = 'public'";
            EXPECT_EQ(Module1::gConnection->scalar(indexes).toInteger(), database.openAnother()->scalar(indexes).toInteger());
        }
        Module1::CloseConnection();
    };
    const auto restoredNew = [&] { return archive + " Restored Successfully to database " + newName; };
    const auto dropNew = [&] { maintenance()->execute("DROP DATABASE IF EXISTS " + newName + " WITH (FORCE)"); };

    {
        StopAt stop(Step::RowsLoaded);
        EXPECT_TRUE(restore(archive).startsWith(archive + " Restored Not Successfull"));
    }
    EXPECT_EQ(databasesNamed(newName), 0);
    QStringList left = restoreLeftovers(newName);
    ASSERT_EQ(left.size(), 1);
    const QString loading = left.first().section(' ', 0, 0);
    EXPECT_EQ(restore(archive).toStdString(), restoredNew().toStdString());
    EXPECT_TRUE(noticed("what it had restored, in the database " + loading
                        + ", is dropped: the restore had not finished it"));
    EXPECT_EQ(restoreLeftovers(newName), QStringList());
    opens();
    dropNew();

    {
        StopAt stop(Step::TakingName);
        EXPECT_TRUE(restore(archive).startsWith(archive + " Restored Not Successfull"));
    }
    EXPECT_EQ(databasesNamed(newName), 0);
    EXPECT_EQ(restore(archive).toStdString(),
              (archive + " Restored Not Successfull \nAn earlier restore was stopped before it finished: the company "
                         "it had restored whole is put in place as "
               + newName + ".\nRestore again to replace it.")
                  .toStdString());
    EXPECT_EQ(restoreLeftovers(newName), QStringList());
    opens();
    dropNew();
}

// Watches the restore's window: each step it reports, how far it came, and
// whether Stop was offered; `stopHere` decides at a report whether the user
// stops there (by Stop, or by Escape).
class RestoreWatch : public QObject
{
public:
    using StopHere = std::function<bool(RestoreProgress &)>;
    explicit RestoreWatch(StopHere stopHere = {}, bool byEscape = false)
        : m_stopHere(std::move(stopHere))
        , m_byEscape(byEscape)
    {
        qApp->installEventFilter(this);
    }
    ~RestoreWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<RestoreProgress *>(watched);
        if (window && event->type() == QEvent::Show && !m_watched.contains(window)) {
            m_watched << window;
            connect(window, &RestoreProgress::reported, window, [this, window] { seen(*window); });
        }
        return false;
    }
    QStringList reports;
    int progress = 0;
    bool lastOfferedStop = true;
    QString lastWhyNoStop;
    // Called at each report, after the user's answer.
    std::function<void(RestoreProgress &)> onReport;

private:
    void seen(RestoreProgress &window)
    {
        if (reports.isEmpty() || reports.last() != window.Label1->text())
            reports << window.Label1->text();
        progress = std::max(progress, window.ProgressBar1->value());
        lastOfferedStop = window.cmdStop->isEnabled();
        lastWhyNoStop = window.lblNoStop->isVisible() ? window.lblNoStop->text() : QString();
        if (m_stopHere && m_stopHere(window)) {
            m_stopHere = {};
            if (m_byEscape) {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(&window, &escape);
            } else {
                window.cmdStop->click();
            }
        }
        if (onReport)
            onReport(window);
    }

    StopHere m_stopHere;
    bool m_byEscape;
    QList<QObject *> m_watched;
};

// The steps of a restore, in the order the window shows them.
const QStringList kRestoreSteps {
    "Unpacking the backup.",
    "Reading what the backup holds.",
    "Looking for what an earlier restore left.",
    "Making the database to restore into.",
    "Making the tables of the company.",
    "Restoring the rows of the table Customer.",
    "Setting the numbering of the company.",
    "Making the indexes and views of the company.",
    "Checking the restored company.",
    "Putting the restored company in place.",
};


// The restored company cannot take the company's name: a session opens on
// the database restored into just before, and the server refuses to rename
// a database in use. The restore fails and says why; the company is as it
// was, under its own name (the rename aside is taken back with it), and
// nothing of the restore is left once that session ends.
TEST_F(ServerBackupTest, ARestoreWhoseCompanyCannotTakeItsNameLeavesTheCompanyAsItWasUnderItsName)
{
    const QString archive = archived(dumpOfCompany("held"), "held");
    const QString company = database.parameters().database;
    ASSERT_TRUE(database.openAnother()->execute("DELETE FROM Customer WHERE CustomerKey > 10"));
    const QStringList asItWas = rowsNow();
    QString staging;
    std::unique_ptr<tiz::db::Connection> holding;
    Module1::RestoreStop::install([&](Module1::RestoreStop::Step step) {
        if (step != Module1::RestoreStop::Step::TakingName)
            return false;
        // The database restored into, marked whole.
        const QString whole = " " + QString::number(int(Module1::RestoreMark::Kind::Whole));
        for (const QString &left : restoreLeftovers())
            if (left.endsWith(whole))
                staging = left.section(' ', 0, 0);
        EXPECT_FALSE(staging.isEmpty());
        holding = std::make_unique<tiz::db::Connection>();
        EXPECT_TRUE(holding->open(database.parameters().withDatabase(staging)));
        return false;
    });
    // The session ends once the restore waits to drop what it made.
    RestoreWatch watch;
    watch.onReport = [&](RestoreProgress &) {
        if (holding && staging.size() && !watch.reports.isEmpty()
            && watch.reports.last().startsWith("What the restore made is still in use on the server"))
            holding.reset();
    };
    const QString said = restore(archive);
    Module1::RestoreStop::install({});
    ASSERT_FALSE(staging.isEmpty()) << "the restore never came to the company's name";
    EXPECT_TRUE(said.startsWith(archive + " Restored Not Successfull")) << said.toStdString();
    // The server's words say why, naming the database restored into.
    EXPECT_TRUE(said.contains(staging)) << said.toStdString();
    // The drop waited for that session, and says so rather than blame the server.
    EXPECT_TRUE(said.endsWith(Module1::StagingDrop::sentence(Module1::StagingDrop::Outcome::DroppedOnceFree, staging)))
        << said.toStdString();
    EXPECT_FALSE(noticed(restored(archive)));
    EXPECT_EQ(databasesNamed(company), 1);
    EXPECT_EQ(rowsNow().join("\n"), asItWas.join("\n"));
    EXPECT_EQ(restoreLeftovers(), QStringList());
    EXPECT_EQ(databasesNamed(staging), 0);
}

// The restore shows each of its steps in its own window; Stop (or Escape)
// at any of them, before the restored company takes the company's place,
// stops it there: the company is as it was, with nothing of the restore
// left. Within the indexes and views, Stop ends the build part way. Not
// stopped, it restores, its last step shown without Stop and saying why.
TEST_F(ServerBackupTest, ARestoreStoppedByTheUserAtAnyStepLeavesTheCompanyAsItWas)
{
    for (const SignIn signIn : kSignIns) {
        SCOPED_TRACE(nameOf(signIn));
        std::optional<ShopUser> shop;
        signInFor(signIn, shop);
        const QString archive = archived(dumpOfCompany("stoppedbyuser"), "stoppedbyuser");
        ASSERT_TRUE(database.openAnother()->execute("DELETE FROM Customer WHERE CustomerKey > 10"));
        const QStringList fewer = rowsNow();
        const QString stopped = archive + " Restored Not Successfull \nThe restore was stopped: the company is as it was.";
        struct Case
        {
            QString step;
            bool partWay; // within the step, once it has come some way
            bool byEscape;
        };
        QList<Case> cases;
        for (const QString &step : kRestoreSteps)
            cases << Case { step, false, step == kRestoreSteps.at(2) };
        cases << Case { "Restoring the rows of the table Customer.", true, false }
              << Case { "Making the indexes and views of the company.", true, true };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.step.toStdString() + (c.partWay ? " part way" : "") + (c.byEscape ? " by Escape" : ""));
            RestoreWatch watch(
                [&c](RestoreProgress &window) {
                    return window.Label1->text() == c.step && (!c.partWay || window.ProgressBar1->value() > 0);
                },
                c.byEscape);
            EXPECT_EQ(restore(archive).toStdString(), stopped.toStdString());
            EXPECT_EQ(watch.reports.last(), c.step) << watch.reports.join(", ").toStdString();
            EXPECT_EQ(rowsNow().join("\n"), fewer.join("\n"));
            EXPECT_EQ(restoreLeftovers(), QStringList());
        }
        RestoreWatch watch;
        ASSERT_EQ(restore(archive).toStdString(), restored(archive).toStdString());
        qsizetype at = 0;
        for (const QString &step : kRestoreSteps) {
            at = watch.reports.indexOf(step, at);
            EXPECT_GE(at, 0) << step.toStdString() << " in " << watch.reports.join(", ").toStdString();
        }
        EXPECT_EQ(watch.reports.last(), kRestoreSteps.last());
        EXPECT_EQ(watch.progress, 1000);
        EXPECT_FALSE(watch.lastOfferedStop);
        EXPECT_TRUE(watch.lastWhyNoStop.startsWith("The restore can no longer be stopped"))
            << watch.lastWhyNoStop.toStdString();
        EXPECT_EQ(rowsNow().join("\n"), before.join("\n"));
    }
}

// Stop while the server makes an index (held here by a lock another
// session has on the restored tables, as a long index is held by its
// work): the statement is cancelled on the server, and the restore ends
// stopped while the lock is still held (the build waits on it as long as
// it takes; the session holding it would be ended by the server after 20
// seconds idle); the company is as it was.
TEST_F(ServerBackupTest, StopWhileTheServerMakesAnIndexCancelsIt)
{
    for (const SignIn signIn : kSignIns) {
        SCOPED_TRACE(nameOf(signIn));
        std::optional<ShopUser> shop;
        signInFor(signIn, shop);
        const QString archive = archived(dumpOfCompany("cancelled"), "cancelled");
        ASSERT_TRUE(database.openAnother()->execute("DELETE FROM Customer WHERE CustomerKey > 10"));
        const QStringList fewer = rowsNow();
        const QString step = "Making the indexes and views of the company.";
        const ServerLimits waitOnLocks([](tiz::db::ConnectionLimits &limits) {
            limits.answerWaitSeconds = 0;
            limits.lockWaitMilliseconds = 3600 * 1000;
            limits.idleInTransactionSeconds = 20;
        });
        std::unique_ptr<tiz::db::Connection> holder;
        const std::unique_ptr<tiz::db::Connection> server = maintenance();
        bool heldWhenStopped = false;
        bool heldToTheEnd = false;
        RestoreWatch watch;
        watch.onReport = [&](RestoreProgress &window) {
            if (window.Label1->text() != step)
                return;
            if (!holder) {
                // Before the first statement: every restored table locked.
                const QStringList left = restoreLeftovers();
                ASSERT_EQ(left.size(), 1);
                holder = std::make_unique<tiz::db::Connection>();
                ASSERT_TRUE(holder->open(database.parameters().withDatabase(left.first().section(' ', 0, 0))));
                ASSERT_TRUE(holder->beginTransaction());
                ASSERT_TRUE(holder->execute("LOCK TABLE " + holder->tableNames().join(", ")
                                            + " IN ACCESS EXCLUSIVE MODE"));
                // Once the build waits on the lock, the user stops it.
                auto *stopper = new QTimer(&window);
                RestoreProgress *shown = &window;
                QObject::connect(stopper, &QTimer::timeout, &window, [&, stopper, shown] {
                    if (server->scalar("SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' "
                                       "AND datname = ?",
                                       { Value(holder->parameters().database) })
                            .toInteger()
                        == 0)
                        return;
                    stopper->stop();
                    heldWhenStopped = true;
                    shown->cmdStop->click();
                });
                stopper->start(0);
            } else if (heldWhenStopped) {
                // The build has ended: the lock is let go.
                heldToTheEnd = holder->scalar("SELECT 1").toInteger() == 1;
                holder.reset();
            }
        };
        EXPECT_EQ(restore(archive).toStdString(),
                  (archive + " Restored Not Successfull \nThe restore was stopped: the company is as it was.").toStdString());
        EXPECT_TRUE(heldWhenStopped);
        EXPECT_TRUE(heldToTheEnd);
        holder.reset();
        EXPECT_EQ(rowsNow().join("\n"), fewer.join("\n"));
        EXPECT_EQ(restoreLeftovers(), QStringList());
    }
}

// The rows of a backup together are bounded by what a company holds: a
// backup past the bound (lowered here to 2 MB) is refused as its rows reach
// it, with the company as it was.
TEST_F(ServerBackupTest, RowsPastWhatACompanyHoldsAreRefused)
{
    ASSERT_TRUE(database.openAnother()->execute("UPDATE Customer SET Comments = ? WHERE CustomerKey = 7",
                                                { Value(QString(3 * 1024 * 1024, QLatin1Char('x'))) }));
    const QString archive = archived(dumpOfCompany("pastrows"), "pastrows");
    ASSERT_TRUE(database.openAnother()->execute("DELETE FROM Customer WHERE CustomerKey > 10"));
    const QStringList fewer = rowsNow();
    Module1::ServerDumpLoad::setLargestRows(2 * 1024 * 1024);
    const QString said = restore(archive);
    Module1::ServerDumpLoad::setLargestRows(0);
    EXPECT_EQ(said.toStdString(), (archive + " Restored Not Successfull \nThe rows of the backup reach the table Customer "
                                             "with more than 2 MB, more than a company holds.")
                                      .toStdString());
    EXPECT_EQ(rowsNow().join("\n"), fewer.join("\n"));
    EXPECT_EQ(restoreLeftovers(), QStringList());
}

// A backup's file bounds what its restore writes, each layer of packing at
// its own ratio: a company of long repeated texts backs up and restores
// whole, and so does the same dump packed once more in its archive (as
// earlier builds packed it); an archive whose entry unpacks past what its
// packing could honestly hold is refused as its unzip reaches it, with the
// company as it was and nothing of the restore left.
TEST_F(ServerBackupTest, ABackupThatExpandsPastWhatItsFileHoldsIsRefusedBeforeItWritesPastIt)
{
    // The memos of the company, as a digest: 40 MB compared in a line.
    const auto memos = [this] {
        return database.openAnother()
            ->scalar("SELECT string_agg(CustomerKey || ':' || md5(COALESCE(Comments, '-')), ',' ORDER BY CustomerKey) "
                     "FROM Customer")
            .toText();
    };
    const LeastBound least(2 * 1024 * 1024);
    // 40 MB of rows that pack a thousand times over, far more than the rest
    // of the backup.
    ASSERT_TRUE(database.openAnother()->execute("DELETE FROM Customer WHERE CustomerKey > 10"));
    ASSERT_TRUE(database.openAnother()->execute("UPDATE Customer SET Comments = repeat('x', 4 * 1024 * 1024)"));
    const QString repeated = memos();
    const QString honest = folder.filePath("repeated.zip");
    answerLogin();
    responder.answerFile(honest);
    Module1::BackupServerDatabase(host);
    ASSERT_EQ(responder.lastPrompt(), "The SQL database " + database.parameters().database
                                          + " Backup Successfully to " + honest);
    const QString change = "UPDATE Customer SET Comments = 'changed' WHERE CustomerKey = 1";
    ASSERT_TRUE(database.openAnother()->execute(change));
    EXPECT_EQ(restore(honest).toStdString(), restored(honest).toStdString());
    EXPECT_EQ(memos(), repeated);

    ASSERT_TRUE(database.openAnother()->execute(change));
    const QString changed = memos();
    cUnzip unzip;
    unzip.setZipFile(honest);
    unzip.UnzipFolder = folder.filePath("repacked");
    ASSERT_TRUE(unzip.Unzip());
    const QString repacked = archived(unzip.UnzipFolder + "/QuorlSQL.dat", "repacked");
    // Its rows reach far past a thousand times the archive's size, but not
    // past a thousand times the dump's that packs them.
    ASSERT_LT(QFileInfo(repacked).size() * 1032, 40LL * 1024 * 1024);
    EXPECT_EQ(restore(repacked).toStdString(), restored(repacked).toStdString());
    EXPECT_EQ(memos(), repeated);
    EXPECT_EQ(restoreLeftovers(), QStringList());
    ASSERT_TRUE(database.openAnother()->execute(change));

    // An entry packed past what deflate can (bzip2 of one repeated byte):
    // its unzip stops at the bound, before the server is asked, whoever
    // signed in.
    if (!zip_compression_method_supported(ZIP_CM_BZIP2, 1))
        GTEST_SKIP() << "this libzip packs no bzip2";
    const QString grown = folder.filePath("grown.zip");
    ASSERT_TRUE(grownArchive(grown, "QuorlSQL.dat"));
    for (const SignIn signIn : kSignIns) {
        SCOPED_TRACE(nameOf(signIn));
        std::optional<ShopUser> shop;
        if (signIn == SignIn::ShopsOwnUser) {
            shop.emplace(database);
            signInAs(shop->name, shop->password);
        }
        RestoreWatch watch;
        EXPECT_EQ(restore(grown).toStdString(),
                  (grown + " Restored Not Successfull \nThe backup unpacks to more than 2 MB, the most a restore "
                           "takes of a backup packed into 1 KB. Nothing of it is restored.")
                      .toStdString());
        EXPECT_EQ(watch.reports, QStringList { "Unpacking the backup." });
        EXPECT_EQ(memos(), changed);
        EXPECT_EQ(restoreLeftovers(), QStringList());
        EXPECT_EQ(QDir(Module1::DatabaseSettings::workFolder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                  QStringList());
    }
}

// A leftover of a stopped restore that the user renamed (to keep it, as
// the archive of a year) is the user's: the next restore keeps it, as it
// keeps a database a restore made and was stopped before it marked, which
// it names; opening a company that is not there names that one too.
TEST_F(ServerBackupTest, ALeftoverTheUserRenamedIsKeptAndAnUnmarkedOneIsNamed)
{
    using Step = Module1::RestoreStop::Step;
    for (const SignIn signIn : kSignIns) {
        SCOPED_TRACE(nameOf(signIn));
        std::optional<ShopUser> shop;
        signInFor(signIn, shop);
        const QString company = database.parameters().database;
        const QString archive = archived(dumpOfCompany("renamed"), "renamed");
        const QStringList renamed { "archive2025_" + QString::number(getpid()), "archive2024_" + QString::number(getpid()) };
        // A loading one and a replaced one, each renamed by the user.
        int i = 0;
        for (const Step step : { Step::RowsLoaded, Step::InPlace }) {
            {
                StopAt stop(step);
                EXPECT_TRUE(restore(archive).startsWith(archive + " Restored Not Successfull"));
            }
            const QStringList left = restoreLeftovers();
            ASSERT_EQ(left.size(), 1);
            ASSERT_TRUE(maintenance()->execute("ALTER DATABASE " + left.first().section(' ', 0, 0) + " RENAME TO "
                                               + renamed.at(i++)));
        }
        const QString unmarked = Module1::RestoreMark::stagingName(company, "0badf00d");
        ASSERT_TRUE(maintenance()->execute("CREATE DATABASE " + unmarked));
        EXPECT_EQ(restoreLeftovers(), QStringList());
        ASSERT_EQ(restore(archive).toStdString(), restored(archive).toStdString());
        EXPECT_TRUE(noticed(Module1::RestoreMark::unmarkedSentence(unmarked, company)));
        EXPECT_EQ(Module1::RestoreMark::unmarkedSentence(unmarked, company),
                  "The database " + unmarked + " is on the server, named as a restore of the company " + company
                      + " names the database it restores into, but no restore marked it as its own. It is left as it "
                        "is; a user who knows what it holds may drop it.");
        for (const QString &name : renamed + QStringList { unmarked }) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(databasesNamed(name), 1);
        }
        EXPECT_EQ(rowsNow().join("\n"), before.join("\n"));
        // The company under a name that is not there: its opening names
        // the unmarked database a restore into that name left.
        const QString absent = company + "_new";
        const QString absentsUnmarked = Module1::RestoreMark::stagingName(absent, "0badf00d");
        ASSERT_TRUE(maintenance()->execute("CREATE DATABASE " + absentsUnmarked));
        Module1::gDbType = 2;
        Module1::gConnectionString = database.parameters().withDatabase(absent).toConnectionString();
        EXPECT_FALSE(Module1::OpenConnection());
        EXPECT_TRUE(responder.lastPrompt().contains(Module1::RestoreMark::unmarkedSentence(absentsUnmarked, absent)))
            << responder.lastPrompt().toStdString();
        for (const QString &name : renamed + QStringList { unmarked, absentsUnmarked })
            EXPECT_TRUE(maintenance()->execute("DROP DATABASE " + name + " WITH (FORCE)"));
    }
}

// What a stopped restore of one company left is never another's whose name
// starts the same: a restore of `shop` neither takes nor drops what a
// stopped restore of `shop2` left, nor the other way round.
TEST_F(ServerBackupTest, ARestoreTouchesNoLeftoverOfACompanyWhoseNameStartsAlike)
{
    using Step = Module1::RestoreStop::Step;
    const QString archive = archived(dumpOfCompany("startsalike"), "startsalike");
    const QString shop = database.parameters().database;
    const QString shop2 = shop + "2";
    for (const auto &[stopped, next] : { std::pair(shop2, shop), std::pair(shop, shop2) }) {
        SCOPED_TRACE(stopped.toStdString() + " stopped, " + next.toStdString() + " restored");
        for (const Step step : { Step::TakingName, Step::RowsLoaded }) {
            restoreInto(stopped);
            {
                StopAt stop(step);
                EXPECT_TRUE(restore(archive).startsWith(archive + " Restored Not Successfull"));
            }
            const QStringList left = restoreLeftovers(stopped);
            ASSERT_EQ(left.size(), 1);
            restoreInto(next);
            EXPECT_EQ(restore(archive).toStdString(),
                      (archive + " Restored Successfully to database " + next).toStdString());
            EXPECT_EQ(restoreLeftovers(stopped), left);
            EXPECT_EQ(restoreLeftovers(next), QStringList());
            EXPECT_EQ(databasesNamed(left.first().section(' ', 0, 0)), 1);
            // Its own restore deals with it.
            restoreInto(stopped);
            const QString said = restore(archive);
            EXPECT_TRUE(said == archive + " Restored Successfully to database " + stopped
                        || said.contains("is put in place as " + stopped))
                << said.toStdString();
            EXPECT_EQ(restoreLeftovers(stopped), QStringList());
        }
    }
    EXPECT_TRUE(maintenance()->execute("DROP DATABASE " + shop2 + " WITH (FORCE)"));
    restoreInto(shop);
    EXPECT_EQ(rowsNow().join("\n"), before.join("\n"));
}

// Whatever keeps the restored company from taking the company's place is
// said in the user's words, not the server's: another clerk with the
// company open, a company that belongs to another user of the server, and
// another restore of the company running at the same time.
TEST_F(ServerBackupTest, WhatKeepsARestoreFromItsPlaceIsSaidInTheUsersWords)
{
    const QString archive = archived(dumpOfCompany("kept"), "kept");
    const QString company = database.parameters().database;
    ASSERT_TRUE(database.openAnother()->execute("DELETE FROM Customer WHERE CustomerKey > 10"));
    const QStringList fewer = rowsNow();
    {
        std::unique_ptr<tiz::db::Connection> clerk = database.openAnother();
        const QString said = restore(archive);
        EXPECT_EQ(said.toStdString(),
                  (archive + " Restored Not Successfull \nThe company " + company + " is open elsewhere (1 session on "
                   "the server): another clerk works in it, or another restore of it is running. Close the program "
                   "there, then restore again.")
                      .toStdString());
    }
    EXPECT_EQ(rowsNow().join("\n"), fewer.join("\n"));
    EXPECT_EQ(restoreLeftovers(), QStringList());
    {
        // Half of another restore, running: its database is in use.
        const QString running = Module1::RestoreMark::stagingName(company, "0ddba115");
        ASSERT_TRUE(maintenance()->execute("CREATE DATABASE " + running));
        ASSERT_TRUE(Module1::RestoreMark::put(
            *maintenance(), running,
            Module1::RestoreMark::text(Module1::RestoreMark::Kind::Loading, "0ddba115", running, company)));
        tiz::db::Connection other;
        ASSERT_TRUE(other.open(database.parameters().withDatabase(running)));
        EXPECT_EQ(restore(archive).toStdString(),
                  (archive + " Restored Not Successfull \nAnother restore of the company " + company
                   + " is running (it restores into the database " + running
                   + "). Wait until it ends, then restore again.")
                      .toStdString());
        other.close();
        EXPECT_TRUE(maintenance()->execute("DROP DATABASE " + running + " WITH (FORCE)"));
    }
    {
        // The shop's own user restores a company another user owns.
        ShopUser shop(database);
        ASSERT_TRUE(maintenance()->execute("ALTER DATABASE " + company + " OWNER TO " + database.parameters().user));
        signInAs(shop.name, shop.password);
        EXPECT_EQ(restore(archive).toStdString(),
                  (archive + " Restored Not Successfull \nThe company " + company + " belongs to the user "
                   + database.parameters().user + " of the server, and only that user (or one who acts for it) may "
                   "replace it. Restore it signed in as " + database.parameters().user + ".")
                      .toStdString());
        EXPECT_EQ(restoreLeftovers(), QStringList());
        EXPECT_EQ(rowsNow().join("\n"), fewer.join("\n"));
    }
}

// The backup's check reads the company in pieces, and a piece that takes
// longer than the answer limit (here a customer with a long memo) is a long
// read, not a silent server: the backup is written.
TEST_F(ServerBackupTest, ABackupWhoseCheckOutlastsTheAnswerLimitIsWritten)
{
    for (const SignIn signIn : kSignIns) {
        SCOPED_TRACE(nameOf(signIn));
        std::optional<ShopUser> shop;
        signInFor(signIn, shop);
        const QString company = database.parameters().database;
        // A memo of 60 MB: the server measures it as a backup holds it
        // for longer than the answer limit below.
        ASSERT_TRUE(database.openAnother()->execute(
            "UPDATE Customer SET Comments = repeat('a line of the memo' || chr(10), 60 * 1024 * 1024 / 19) "
            "WHERE CustomerKey = 7"));
        const QString archive = folder.filePath(QStringLiteral("slow-%1.zip").arg(int(signIn)));
        {
            const ServerLimits oneSecond([](tiz::db::ConnectionLimits &limits) { limits.answerWaitSeconds = 1; });
            answerLogin();
            responder.answerFile(archive);
            Module1::BackupServerDatabase(host);
        }
        EXPECT_EQ(responder.lastPrompt().toStdString(),
                  ("The SQL database " + company + " Backup Successfully to " + archive).toStdString());
        ASSERT_TRUE(database.openAnother()->execute("UPDATE Customer SET Comments = NULL WHERE CustomerKey = 7"));
    }
}

// A company a stopped restore left under another name cannot be opened, and
// the open says where it waits: kept aside, restored whole, or in the
// staging database of an earlier version of the program.
TEST_F(ServerBackupTest, OpeningACompanyAStoppedRestoreLeftElsewhereSaysWhereItWaits)
{
    const QString company = database.parameters().database;
    struct Case
    {
        QString waitsIn;
        std::optional<Module1::RestoreMark::Kind> mark;
        QString said;
    };
    const Case cases[] = {
        { Module1::RestoreMark::asideName(company, "76543210"), Module1::RestoreMark::Kind::Replaced,
          "The company " + company + " waits in the database " + Module1::RestoreMark::asideName(company, "76543210")
              + ", where a restore that was stopped kept it aside. Restore the company again: it is put back first." },
        { Module1::RestoreMark::stagingName(company, "76543210"), Module1::RestoreMark::Kind::Whole,
          "The company " + company + " waits in the database " + Module1::RestoreMark::stagingName(company, "76543210")
              + ", restored whole by a restore that was stopped before the company took its name." },
        { earlierStagingName(), std::nullopt,
          "The database " + earlierStagingName() + " is on the server. An earlier version of the program gave that "
              "name to the company " + company + " while it restored it, and a user may give it to a company of his "
              "own: open " + earlierStagingName() + " to see which it is. The company " + company
              + " can be restored from its backup." },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.waitsIn.toStdString());
        {
            std::unique_ptr<tiz::db::Connection> server = maintenance();
            ASSERT_TRUE(server->execute("ALTER DATABASE " + company + " RENAME TO " + c.waitsIn));
            if (c.mark) {
                ASSERT_TRUE(Module1::RestoreMark::put(*server, c.waitsIn,
                                                      Module1::RestoreMark::text(*c.mark, "76543210", c.waitsIn, company)));
            }
        }
        Module1::gDbType = 2;
        Module1::gConnectionString = database.parameters().toConnectionString();
        EXPECT_FALSE(Module1::OpenConnection());
        EXPECT_TRUE(responder.lastPrompt().startsWith("Not connect with Database")) << responder.lastPrompt().toStdString();
        EXPECT_TRUE(responder.lastPrompt().contains(")\n" + c.said)) << responder.lastPrompt().toStdString();
        std::unique_ptr<tiz::db::Connection> server = maintenance();
        ASSERT_TRUE(server->execute("ALTER DATABASE " + c.waitsIn + " RENAME TO " + company));
        ASSERT_TRUE(Module1::RestoreMark::put(*server, company, QString()));
    }
    // Under its name, the company opens as ever.
    ASSERT_TRUE(Module1::OpenConnection()) << responder.lastPrompt().toStdString();
}

// Only what a restore of the company marked is its leftover: real
// companies named like leftovers, and a stopped restore of a company
// sharing the company's first 50 characters, are left alone; a company
// cannot be restored under a name a leftover's could take.
TEST_F(ServerBackupTest, ACompanyNamedLikeAnothersLeftoverSurvives)
{
    const QString archive = archived(dumpOfCompany("alike"), "alike");
    const QString company = database.parameters().database;
    const QString longOne = QString(50, 'q') + "_branch_one";
    const QString longTwo = QString(50, 'q') + "_branch_two";
    const QStringList alike { company + "_replaced", company + "_restoring",
                              Module1::RestoreMark::asideName(company, "01234567") };
    std::unique_ptr<tiz::db::Connection> server = maintenance();
    for (const QString &name : alike + QStringList { longOne, longTwo })
        server->execute("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
    for (const QString &name : alike) {
        ASSERT_TRUE(server->execute("CREATE DATABASE " + name));
        tiz::db::Connection other;
        ASSERT_TRUE(other.open(database.parameters().withDatabase(name)));
        ASSERT_TRUE(other.execute("CREATE TABLE kept (Id integer)"));
        ASSERT_TRUE(other.execute("INSERT INTO kept VALUES (7)"));
    }
    ASSERT_EQ(restore(archive).toStdString(), restored(archive).toStdString());
    for (const QString &name : alike) {
        SCOPED_TRACE(name.toStdString());
        tiz::db::Connection other;
        ASSERT_TRUE(other.open(database.parameters().withDatabase(name)));
        EXPECT_EQ(other.scalar("SELECT Id FROM kept").toInteger(), 7);
    }
    EXPECT_EQ(rowsNow().join("\n"), before.join("\n"));

    // Restored under such a name: refused before anything is touched.
    for (const QString &name : alike) {
        SCOPED_TRACE(name.toStdString());
        restoreInto(name);
        responder.answerFile(archive);
        answerLogin();
        Module1::RestoreServerDatabase(host);
        EXPECT_TRUE(responder.lastPrompt().contains("ends as the names of the databases a restore makes"))
            << responder.lastPrompt().toStdString();
        tiz::db::Connection other;
        ASSERT_TRUE(other.open(database.parameters().withDatabase(name)));
        EXPECT_EQ(other.scalar("SELECT Id FROM kept").toInteger(), 7);
    }

    // Two companies whose names share their first 50 characters: what a
    // stopped restore of one left is not the other's.
    restoreInto(longOne);
    {
        StopAt stop(Module1::RestoreStop::Step::RowsLoaded);
        EXPECT_TRUE(restore(archive).startsWith(archive + " Restored Not Successfull"));
    }
    const QStringList leftOfOne = restoreLeftovers(longOne);
    ASSERT_EQ(leftOfOne.size(), 1);
    restoreInto(longTwo);
    EXPECT_EQ(restore(archive).toStdString(),
              (archive + " Restored Successfully to database " + longTwo).toStdString());
    EXPECT_EQ(restoreLeftovers(longOne), leftOfOne);
    EXPECT_EQ(databasesNamed(longOne), 0);
    restoreInto(longOne);
    EXPECT_EQ(restore(archive).toStdString(),
              (archive + " Restored Successfully to database " + longOne).toStdString());
    EXPECT_EQ(restoreLeftovers(longOne), QStringList());
    for (const QString &name : alike + QStringList { longOne, longTwo })
        EXPECT_TRUE(server->execute("DROP DATABASE " + name + " WITH (FORCE)")) << name.toStdString();
}

// The backup's window, stopped at a step's report (the `nth` of that step):
// the archive of the chosen name is as it was, nothing is left in the work
// folder, and the user is told so.
struct BackupStop
{
    const char *step;
    int nth;
};

// Stop at the `nth` report of `step` in the window named `window`.
tiz::test::WorkWatch::StopHere stopAtReport(const BackupStop &stop, const char *window = "frmBackupProgress")
{
    return [stop, window, seen = 0](WorkProgress &shown) mutable {
        return shown.objectName() == QLatin1String(window) && shown.Label1->text() == QString::fromLatin1(stop.step)
               && ++seen == stop.nth;
    };
}

TEST_F(FileBackupTest, ABackupStoppedAtAnyStepLeavesTheArchiveAsItWas)
{
    const QString archive = folder.filePath("existing.zip");
    // The second report of the packing comes from inside the archive's
    // writing.
    for (const BackupStop &stop :
         { BackupStop { "Copying the company.", 1 },
           BackupStop { "Checking the copy of the company as its restore will.", 1 },
           BackupStop { "Checking the company as its restore will.", 1 },
           BackupStop { "Building the indexes of the copy again, as its restore will.", 1 },
           BackupStop { "Packing the backup.", 1 }, BackupStop { "Packing the backup.", 2 } }) {
        SCOPED_TRACE(std::string(stop.step) + " #" + std::to_string(stop.nth));
        folder.writeFile("existing.zip", "the old archive");
        responder.answerFile(archive);
        responder.answerMessage(tiz::ui::vbYes);
        tiz::test::WorkWatch watch(stopAtReport(stop));
        Module1::BackupDatabaseFile(host);
        EXPECT_TRUE(watch.stopChosen);
        EXPECT_EQ(responder.lastPrompt(), "The backup was stopped: the file " + archive + " is as it was.");
        EXPECT_EQ(folder.readFile("existing.zip"), QByteArray("the old archive"));
        EXPECT_EQ(setting("DatabaseC"), QString());
        EXPECT_FALSE(QFileInfo::exists(folder.filePath("TMP")));
    }
    // Escape stops as Stop does; with no file of that name, none is left.
    QFile::remove(archive);
    responder.answerFile(archive);
    tiz::test::WorkWatch byEscape(stopAtReport({ "Packing the backup.", 1 }), true);
    Module1::BackupDatabaseFile(host);
    EXPECT_EQ(responder.lastPrompt(), "The backup was stopped: no file was written.");
    EXPECT_FALSE(QFileInfo::exists(archive));

    // Not stopped, the window shows each step and the backup is written.
    tiz::test::WorkWatch watch;
    responder.answerFile(archive);
    Module1::BackupDatabaseFile(host);
    EXPECT_EQ(watch.reports, QStringList({ "Backup: Copying the company.",
                                           "Backup: Checking the copy of the company as its restore will.",
                                           "Backup: Checking the company as its restore will.",
                                           "Backup: Building the indexes of the copy again, as its restore will.",
                                           "Backup: Packing the backup." }));
    EXPECT_EQ(entriesOf(archive), QStringList { "Invent.idb" });
    ASSERT_TRUE(Module1::gConnection);
    EXPECT_EQ(allRows(*Module1::gConnection).join("\n"), before.join("\n"));
}

TEST_F(ServerBackupTest, ABackupStoppedAtAnyStepLeavesTheArchiveAsItWas)
{
    const QString archive = folder.filePath("existing.zip");
    for (const BackupStop &stop : { BackupStop { "Checking the company.", 1 },
                                    BackupStop { "Dumping the company from the server.", 1 },
                                    BackupStop { "Checking the backup as its restore will.", 1 },
                                    BackupStop { "Packing the backup.", 1 }, BackupStop { "Packing the backup.", 2 } }) {
        SCOPED_TRACE(std::string(stop.step) + " #" + std::to_string(stop.nth));
        folder.writeFile("existing.zip", "the old archive");
        answerLogin();
        responder.answerFile(archive);
        responder.answerMessage(tiz::ui::vbYes);
        tiz::test::WorkWatch watch(stopAtReport(stop));
        Module1::BackupServerDatabase(host);
        EXPECT_TRUE(watch.stopChosen);
        EXPECT_EQ(responder.lastPrompt(), "The backup was stopped: the file " + archive + " is as it was.");
        EXPECT_EQ(folder.readFile("existing.zip"), QByteArray("the old archive"));
        EXPECT_FALSE(QFileInfo::exists(folder.filePath("TMP")));
    }
    tiz::test::WorkWatch watch;
    answerLogin();
    responder.answerFile(archive);
    responder.answerMessage(tiz::ui::vbYes);
    Module1::BackupServerDatabase(host);
    EXPECT_EQ(responder.lastPrompt(),
              "The SQL database " + database.parameters().database + " Backup Successfully to " + archive);
    EXPECT_EQ(watch.reports.first(), "Backup: Checking the company.");
    EXPECT_EQ(watch.reports.last(), "Backup: Packing the backup.");
    EXPECT_TRUE(watch.reports.contains("Backup: Dumping the company from the server.")) << watch.reports.join(", ").toStdString();
    EXPECT_TRUE(watch.reports.contains("Backup: Checking the backup as its restore will."))
        << watch.reports.join(", ").toStdString();
    EXPECT_EQ(entriesOf(archive), QStringList { "QuorlSQL.dat" });
}

// The restore of a database file shows each of its steps in the restore's
// window; Stop (or Escape) at any of them, within the unpacking and the
// copy too, up to the moment the restored file takes the chosen file's
// place, leaves that file as it was (or none, when there was none) and
// nothing of the restore beside it. Not stopped, the bar follows the
// unpacking and the copy to their end and the backup is restored.
TEST_F(FileBackupTest, ARestoreStoppedAtAnyStepLeavesTheFileAsItWas)
{
    const QString archive = folder.filePath("backup.zip");
    responder.answerFile(archive);
    Module1::BackupDatabaseFile(host);
    ASSERT_TRUE(QFile::exists(archive));
    ASSERT_TRUE(Module1::gConnection->execute("DELETE FROM Customer WHERE CustomerKey > 10"));
    const QStringList fewer = allRows(*Module1::gConnection);
    ASSERT_NE(fewer, before);
    const auto rowsOfFile = [](const QString &file) {
        tiz::db::Connection current;
        EXPECT_TRUE(current.open(tiz::db::ConnectionParameters::sqliteFile(file)));
        return allRows(current).join("\n");
    };
    // The second report of the unpacking and of the copy comes from within
    // them.
    const BackupStop stops[] = { { "Unpacking the backup.", 1 },
                                 { "Unpacking the backup.", 2 },
                                 { "Checking the restored file.", 1 },
                                 { "Checking the restored company.", 1 },
                                 { "Building the indexes of the restored company again.", 1 },
                                 { "Putting the restored file in place.", 1 },
                                 { "Putting the restored file in place.", 3 } };
    for (const BackupStop &stop : stops) {
        for (const bool byEscape : { false, true }) {
            SCOPED_TRACE(std::string(stop.step) + " #" + std::to_string(stop.nth) + (byEscape ? " by Escape" : ""));
            responder.answerFile(archive);
            responder.answerFile(database);
            responder.answerMessage(tiz::ui::vbYes);
            tiz::test::WorkWatch watch(stopAtReport(stop, "frmRestoreProgress"), byEscape);
            // The restore stops at the report Stop answered: none follows.
            int reportsAfterStop = 0;
            watch.onReport = [&](WorkProgress &) { reportsAfterStop += watch.stopChosen ? 1 : 0; };
            Module1::RestoreDatabaseFile(host);
            EXPECT_TRUE(watch.stopChosen);
            EXPECT_EQ(reportsAfterStop, 0);
            EXPECT_EQ(responder.lastPrompt(), "The restore was stopped: the file " + database + " is as it was.");
            EXPECT_EQ(rowsOfFile(database).toStdString(), fewer.join("\n").toStdString());
            EXPECT_EQ(QDir(folder.path()).entryList({ "Invent.idb*" }, QDir::Files), QStringList { "Invent.idb" });
            EXPECT_FALSE(QFileInfo::exists(folder.filePath("TMP")));
            EXPECT_TRUE(responder.allAnswersUsed());
        }
    }
    // Restored as a new file, stopped as it is copied: no file is left.
    const QString other = folder.filePath("Other.idb");
    responder.answerFile(archive);
    responder.answerFile(other);
    {
        tiz::test::WorkWatch watch(stopAtReport({ "Putting the restored file in place.", 3 }, "frmRestoreProgress"));
        Module1::RestoreDatabaseFile(host);
        EXPECT_TRUE(watch.stopChosen);
    }
    EXPECT_EQ(responder.lastPrompt(), "The restore was stopped: no file was written.");
    EXPECT_EQ(QDir(folder.path()).entryList({ "Other.idb*" }, QDir::Files), QStringList());

    // Not stopped: each step in order, the bar moving within the unpacking
    // and the copy and full at their end.
    QMap<QString, QList<int>> bar;
    tiz::test::WorkWatch watch;
    watch.onReport = [&bar](WorkProgress &window) {
        if (window.ProgressBar1->maximum() > 0)
            bar[window.Label1->text()] << window.ProgressBar1->value();
    };
    responder.answerFile(archive);
    responder.answerFile(database);
    responder.answerMessage(tiz::ui::vbYes);
    Module1::RestoreDatabaseFile(host);
    EXPECT_EQ(responder.lastPrompt(), archive + " Restored Successfully to " + database);
    EXPECT_EQ(watch.windows, QStringList { "frmRestoreProgress" });
    EXPECT_EQ(watch.reports, QStringList({ "Restore: Unpacking the backup.", "Restore: Checking the restored file.",
                                           "Restore: Checking the restored company.",
                                           "Restore: Building the indexes of the restored company again.",
                                           "Restore: Putting the restored file in place." }));
    for (const QString &step : { QString("Unpacking the backup."), QString("Putting the restored file in place.") }) {
        SCOPED_TRACE(step.toStdString());
        const QList<int> values = bar.value(step);
        ASSERT_GE(values.size(), 3);
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
        EXPECT_GT(values.at(values.size() / 2), 0);
        EXPECT_LT(values.at(values.size() / 2), 1000);
        EXPECT_EQ(values.last(), 1000);
    }
    EXPECT_EQ(rowsOfFile(database).toStdString(), before.join("\n").toStdString());
}

// What runs killed before their end left in the work folders goes at the
// next start; a run that goes on, and what the program did not make, stay.
TEST_F(FileBackupTest, TheNextStartRemovesWhatKilledRunsLeft)
{
    const QString work = Module1::DatabaseSettings::workFolder();
    // A run killed part way: its program held the lock and is gone.
    const pid_t killed = ::fork();
    ASSERT_GE(killed, 0);
    if (killed == 0) {
        QString ignored;
        RunFolder *run = new RunFolder(work, &ignored);
        QFile dump(run->filePath("QuorlSQL.dat"));
        const bool written = dump.open(QIODevice::WriteOnly) && dump.write("a dump cut short") > 0;
        dump.close();
        ::_exit(run->isValid() && written ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(killed, &status, 0), killed);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QStringList left = QDir(work).entryList({ "run-*" }, QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(left.size(), 1);
    const QString killedRun = QDir(work).filePath(left.first());
    // A run of this program going on, and folders it did not mark.
    QString error;
    const Module1::DatabaseCommandSteps::WorkFolder running = Module1::DatabaseCommandSteps::freshWorkFolder(&error);
    ASSERT_TRUE(running) << error.toStdString();
    ASSERT_TRUE(QDir().mkpath(work + "/run-unmarked"));
    ASSERT_TRUE(QDir().mkpath(work + "/kept"));

    EXPECT_EQ(Module1::DatabaseCommandSteps::removeWhatKilledRunsLeft(), QStringList { killedRun });
    EXPECT_FALSE(QFileInfo::exists(killedRun));
    EXPECT_TRUE(QFileInfo::exists(running->path()));
    EXPECT_TRUE(QFileInfo::exists(work + "/run-unmarked"));
    EXPECT_TRUE(QFileInfo::exists(work + "/kept"));
    // Once removed, a second start finds nothing to remove.
    EXPECT_EQ(Module1::DatabaseCommandSteps::removeWhatKilledRunsLeft(), QStringList());
    QDir(work + "/run-unmarked").removeRecursively();
    QDir(work + "/kept").removeRecursively();
}

// Stop while the restore of a company file checks the file or builds its
// indexes again ends the statement running: on a company large enough for
// each step to take a good while, the step reports once more at most after
// Stop, and the file chosen is as it was.
TEST_F(FileBackupTest, StopWhileARestoreChecksALargeCompanyEndsTheCheck)
{
    ASSERT_TRUE(Module1::gConnection->execute(
        "INSERT INTO Customer (CustomNomer, FullName, CompanyName, BillingAddress1, ShippAddress1) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400000) "
        "SELECT 'K' || i, 'Customer ' || i, hex(zeroblob(40)) || i, hex(zeroblob(100)), hex(zeroblob(100)) FROM n"));
    // The file packed as it stands, not compressed: the restore is what is
    // stopped here, and it unpacks such an archive as fast as the disk reads.
    cZip zip;
    zip.ZipFile = folder.filePath("large.zip");
    zip.StoreOnly = true;
    zip.AddFileSpec(database);
    ASSERT_TRUE(zip.Zip());
    const QString archive = zip.ZipFile;
    const QByteArray asItWas = folder.readFile("Invent.idb");
    for (const char *step : { "Checking the restored file.", "Building the indexes of the restored company again." }) {
        SCOPED_TRACE(step);
        responder.answerFile(archive);
        responder.answerFile(database);
        responder.answerMessage(tiz::ui::vbYes);
        // The second report comes from within the step.
        tiz::test::WorkWatch watch(stopAtReport({ step, 2 }, "frmRestoreProgress"));
        int reportsAfterStop = 0;
        watch.onReport = [&](WorkProgress &) { reportsAfterStop += watch.stopChosen ? 1 : 0; };
        Module1::RestoreDatabaseFile(host);
        EXPECT_TRUE(watch.stopChosen);
        EXPECT_LE(reportsAfterStop, 1);
        EXPECT_EQ(responder.lastPrompt(), "The restore was stopped: the file " + database + " is as it was.");
        EXPECT_EQ(folder.readFile("Invent.idb"), asItWas);
        EXPECT_FALSE(QFileInfo::exists(folder.filePath("TMP")));
    }
}

// In a child forked from the test, windows are shown but never painted: the
// painting hands work to threads of the test's that the child does not
// have, and would wait for them for ever.
class PaintingNowhere : public QObject
{
public:
    PaintingNowhere() { qApp->installEventFilter(this); }
    ~PaintingNowhere() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        return event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest
               || event->type() == QEvent::UpdateLater;
    }
};

// Runs `command` (a window's command) in a child that ends as a killed
// program does (no destructor runs, no file is closed by the program) at
// the `nth` report of `step` in its window; false when the child never got
// there.
bool killedAtReport(const BackupStop &at, const std::function<void()> &command)
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        const PaintingNowhere unpainted;
        tiz::test::WorkWatch watch;
        int seen = 0;
        watch.onReport = [&at, &seen](WorkProgress &shown) {
            if (shown.Label1->text() == QString::fromLatin1(at.step) && ++seen == at.nth)
                ::_exit(0);
        };
        command();
        ::_exit(1);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A backup killed while it packs and a restore killed while it copies leave
// their partial files beside the user's archive and company file; the next
// start removes them and the killed runs' work folders, and keeps the
// user's files (those named alike too) and what a run going on is writing.
TEST_F(FileBackupTest, WhatKilledBackupsAndRestoresLeftBesideTheUsersFilesGoesAtTheNextStart)
{
    QDir().mkpath(folder.filePath("shop"));
    const QString archive = folder.filePath("shop/existing.zip");
    const QString company = folder.filePath("shop/Invent.idb");
    const QString backup = folder.filePath("backup.zip");
    responder.answerFile(backup);
    Module1::BackupDatabaseFile(host);
    ASSERT_TRUE(QFile::exists(backup));
    ASSERT_TRUE(QFile::copy(database, company));
    const QByteArray companyBytes = folder.readFile("shop/Invent.idb");
    folder.writeFile("shop/existing.zip", "the old archive");
    // The user's own files, named as partial files of other programs are.
    folder.writeFile("shop/existing.zip.Ab12Cd", "the user's");
    folder.writeFile("shop/Invent.idb.izeziv-partial", "the user's");

    ASSERT_TRUE(killedAtReport({ "Packing the backup.", 2 }, [&] {
        responder.answerFile(archive);
        responder.answerMessage(tiz::ui::vbYes);
        Module1::BackupDatabaseFile(host);
    }));
    ASSERT_TRUE(killedAtReport({ "Putting the restored file in place.", 2 }, [&] {
        responder.answerFile(backup);
        responder.answerFile(company);
        responder.answerMessage(tiz::ui::vbYes);
        Module1::RestoreDatabaseFile(host);
    }));
    const QStringList partial { "*.izeziv-partial-*" };
    const QStringList left = QDir(folder.filePath("shop")).entryList(partial, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(left.size(), 2) << left.join(", ").toStdString();
    const QStringList runs = QDir(folder.filePath("TMP")).entryList({ "run-*" }, QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(runs.size(), 2);
    // A copy this program is writing now, beside the same files.
    QByteArray writing;
    const int held = tiz::ini::PartialFile::create(company, &writing);
    ASSERT_GE(held, 0);
    const auto closeHeld = qScopeGuard([held] { ::close(held); });

    QStringList expected;
    for (const QString &name : left)
        expected << folder.filePath("shop/" + name);
    for (const QString &name : runs)
        expected << folder.filePath("TMP/" + name);
    QStringList removed = Module1::DatabaseCommandSteps::removeWhatKilledRunsLeft();
    removed.sort();
    expected.sort();
    EXPECT_EQ(removed, expected);
    QStringList kept = QDir(folder.filePath("shop")).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    kept.sort();
    QStringList expectedKept { "existing.zip", "existing.zip.Ab12Cd", "Invent.idb", "Invent.idb.izeziv-partial",
                               QFileInfo(QFile::decodeName(writing)).fileName() };
    expectedKept.sort();
    EXPECT_EQ(kept, expectedKept);
    EXPECT_EQ(folder.readFile("shop/existing.zip"), QByteArray("the old archive"));
    EXPECT_EQ(folder.readFile("shop/Invent.idb"), companyBytes);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("TMP")));
    EXPECT_EQ(Module1::DatabaseCommandSteps::removeWhatKilledRunsLeft(), QStringList());
}

// Stop while the backup checks the company ends the check's statement: the
// check waits on the company's tables, which another session holds locked
// until the backup has ended (were the check not interrupted, it would wait
// until that session is ended for its silence); the archive is as it was.
TEST_F(ServerBackupTest, StopWhileTheBackupChecksTheCompanyEndsTheCheck)
{
    const QString archive = folder.filePath("existing.zip");
    folder.writeFile("existing.zip", "the old archive");
    const QString step = "Checking the company.";
    const ServerLimits waitOnLocks([](tiz::db::ConnectionLimits &limits) {
        limits.answerWaitSeconds = 0;
        limits.lockWaitMilliseconds = 3600 * 1000;
        limits.idleInTransactionSeconds = 20;
    });
    const std::unique_ptr<tiz::db::Connection> server = maintenance();
    std::unique_ptr<tiz::db::Connection> holder;
    bool stoppedWhileWaiting = false;
    int reportsAfterStop = 0;
    tiz::test::WorkWatch watch([&](WorkProgress &window) {
        if (window.Label1->text() != step)
            return false;
        if (!holder) {
            // Before the check's first statement: every table locked.
            holder = database.openAnother();
            EXPECT_TRUE(holder && holder->beginTransaction());
            EXPECT_TRUE(holder->execute("LOCK TABLE " + holder->tableNames().join(", ") + " IN ACCESS EXCLUSIVE MODE"));
            return false;
        }
        stoppedWhileWaiting = server->scalar("SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' "
                                             "AND datname = ?",
                                             { Value(database.parameters().database) })
                                  .toInteger()
                              > 0;
        return stoppedWhileWaiting;
    });
    watch.onReport = [&](WorkProgress &window) {
        if (watch.stopChosen && window.Label1->text() == step)
            ++reportsAfterStop;
    };
    answerLogin();
    responder.answerFile(archive);
    responder.answerMessage(tiz::ui::vbYes);
    Module1::BackupServerDatabase(host);
    EXPECT_TRUE(stoppedWhileWaiting);
    EXPECT_TRUE(watch.stopChosen);
    // The lock was held to the end: the check ended by Stop, not by the
    // lock's going.
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->scalar("SELECT 1").toInteger(), 1);
    EXPECT_LE(reportsAfterStop, 2);
    EXPECT_EQ(responder.lastPrompt(), "The backup was stopped: the file " + archive + " is as it was.");
    EXPECT_EQ(folder.readFile("existing.zip"), QByteArray("the old archive"));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("TMP")));
}

// A server backup killed while the server's dump program dumps the company
// takes that program with it, and its session on the company ends. The
// dump is held on a table another session locks, so that it surely runs
// when the program is killed; the program tells the test through pipes
// where it is.
TEST_F(ServerBackupTest, AKilledBackupTakesTheDumpProgramWithIt)
{
    const QString archive = folder.filePath("killed.zip");
    const QString dumping = "Dumping the company from the server.";
    int told[2];
    int go[2];
    ASSERT_EQ(::pipe(told), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        const PaintingNowhere unpainted;
        tiz::test::WorkWatch watch;
        watch.onReport = [&](WorkProgress &shown) {
            char answer = 0;
            if (shown.Label1->text() == dumping) {
                // The dump starts once the table is locked.
                if (::write(told[1], "d", 1) != 1 || ::read(go[0], &answer, 1) != 1)
                    ::_exit(2);
            } else if (shown.Label1->text().startsWith(dumping.chopped(1) + " (")) {
                // The dump runs: the test kills this program now.
                if (::write(told[1], "r", 1) == 1)
                    while (::read(go[0], &answer, 1) != 0) {
                    }
                ::_exit(3);
            }
        };
        answerLogin();
        responder.answerFile(archive);
        Module1::BackupServerDatabase(host);
        ::_exit(1);
    }
    ::close(told[1]);
    ::close(go[0]);
    const auto heard = [&told](char expected) {
        pollfd reading { told[0], POLLIN, 0 };
        char said = 0;
        return ::poll(&reading, 1, 60000) == 1 && ::read(told[0], &said, 1) == 1 && said == expected;
    };
    ASSERT_TRUE(heard('d'));
    const std::unique_ptr<tiz::db::Connection> holder = database.openAnother();
    ASSERT_TRUE(holder && holder->beginTransaction());
    ASSERT_TRUE(holder->execute("LOCK TABLE Customer IN ACCESS EXCLUSIVE MODE"));
    ASSERT_EQ(::write(go[1], "g", 1), 1);
    ASSERT_TRUE(heard('r'));
    QList<pid_t> dumps;
    for (const pid_t child : tiz::test::ProcessWatch::childrenOf(program)) {
        QFile name(QStringLiteral("/proc/%1/comm").arg(child));
        if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "pg_dump")
            dumps << child;
    }
    ASSERT_EQ(dumps.size(), 1);

    ASSERT_EQ(::kill(program, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(program, &status, 0), program);
    ::close(told[0]);
    ::close(go[1]);
    const bool ended = tiz::test::ProcessWatch::endsWithin(dumps.first(), 20000);
    EXPECT_TRUE(ended);
    if (!ended)
        ::kill(dumps.first(), SIGKILL);
    // Its session, waiting on the lock, ends once the lock is let go.
    holder->rollbackTransaction();
    const std::unique_ptr<tiz::db::Connection> server = maintenance();
    const QDeadlineTimer deadline(20000);
    qint64 sessions = 0;
    do {
        sessions = server->scalar("SELECT COUNT(*) FROM pg_stat_activity WHERE application_name = 'pg_dump' "
                                  "AND datname = ?", { Value(database.parameters().database) })
                       .toInteger();
    } while (sessions > 0 && !deadline.hasExpired());
    EXPECT_EQ(sessions, 0);
    EXPECT_FALSE(QFileInfo::exists(archive));
}

// A restore that fails after making its database drops that database once
// the server lets it (here a session another program keeps in it: the window
// and the message say so); one it could not drop in
// time is named, and dropped the next time the program connects to that
// server. Either way the company is as it was.
TEST_F(ServerBackupTest, WhatAFailedRestoreMadeIsDroppedOnceTheServerLetsItOrAtTheNextConnection)
{
    const QString company = database.parameters().database;
    const QString archive = archived(dumpOfCompany("dropped"), "dropped");
    const auto stagingNow = [this, &company] {
        return maintenance()
            ->scalar("SELECT datname FROM pg_database WHERE datname LIKE ? ESCAPE '!'",
                     { Value(company + "!_restoring!_%") })
            .toText();
    };
    struct Case
    {
        const char *name;
        int answerWait; // seconds
        bool letGo;     // the session leaves while the restore waits
    };
    for (const Case &c : { Case { "let go meanwhile", 60, true }, Case { "kept past the wait", 0, false } }) {
        SCOPED_TRACE(c.name);
        Module1::StagingDrop::setAnswerWaitSeconds(c.answerWait);
        const auto waitBack = qScopeGuard([] { Module1::StagingDrop::setAnswerWaitSeconds(-1); });
        std::unique_ptr<tiz::db::Connection> inStaging;
        QString staging;
        // Stopped at its last chance to stop, the restore drops what it made.
        tiz::test::WorkWatch watch([&](WorkProgress &window) {
            if (window.Label1->text() != "Putting the restored company in place." || !staging.isEmpty())
                return false;
            staging = stagingNow();
            inStaging = std::make_unique<tiz::db::Connection>();
            EXPECT_TRUE(inStaging->open(database.parameters().withDatabase(staging)));
            return true;
        });
        bool stopOfferedWhileWaiting = false;
        QString whyNoStop;
        watch.onReport = [&](WorkProgress &window) {
            if (window.Label1->text()
                != "What the restore made is still in use on the server: waiting for it to be left, to drop it.")
                return;
            // Stop cannot end the wait: the window says so instead.
            stopOfferedWhileWaiting = stopOfferedWhileWaiting || window.cmdStop->isEnabled();
            whyNoStop = window.lblNoStop->isVisible() ? window.lblNoStop->text() : QString();
            if (c.letGo)
                inStaging.reset();
        };
        const QString said = restore(archive);
        ASSERT_FALSE(staging.isEmpty());
        EXPECT_TRUE(watch.stopChosen);
        EXPECT_TRUE(watch.reports.contains(
            "Restore: What the restore made is still in use on the server: waiting for it to be left, to drop it."))
            << watch.reports.join(", ").toStdString();
        EXPECT_FALSE(stopOfferedWhileWaiting);
        EXPECT_TRUE(whyNoStop.startsWith("Stop waits: what the restore made is dropped before the window closes."))
            << whyNoStop.toStdString();
        EXPECT_EQ(rowsNow().join("\n"), before.join("\n"));
        if (c.letGo) {
            EXPECT_EQ(said.toStdString(), (archive + " Restored Not Successfull \n" + Module1::ServerDumpLoad::stoppedText()
                                           + "\n"
                                           + Module1::StagingDrop::sentence(
                                               Module1::StagingDrop::Outcome::DroppedOnceFree, staging))
                                              .toStdString());
            EXPECT_EQ(databasesNamed(staging), 0);
        } else {
            EXPECT_EQ(said.toStdString(), (archive + " Restored Not Successfull \n" + Module1::ServerDumpLoad::stoppedText()
                                           + "\n"
                                           + Module1::StagingDrop::sentence(
                                               Module1::StagingDrop::Outcome::NotedInUse, staging))
                                              .toStdString());
            EXPECT_EQ(databasesNamed(staging), 1);
            inStaging.reset();
            // The next connection to that server drops it, once.
            Module1::gDbType = 2;
            Module1::gConnectionString = database.parameters().toConnectionString();
            ASSERT_TRUE(Module1::OpenConnection()) << responder.lastPrompt().toStdString();
            EXPECT_EQ(databasesNamed(staging), 0);
            Module1::CloseConnection();
            EXPECT_EQ(Module1::StagingDrop::finishNoted(database.parameters()), QStringList());
        }
        EXPECT_EQ(restoreLeftovers(), QStringList());
    }
}

// A noted drop is made only of a database a restore's mark still names: a
// database of that name made since by another hand is kept.
TEST_F(ServerBackupTest, ANotedDropSparesADatabaseNoRestoreMarked)
{
    const QString company = database.parameters().database;
    const QString archive = archived(dumpOfCompany("spared"), "spared");
    Module1::StagingDrop::setAnswerWaitSeconds(0);
    const auto waitBack = qScopeGuard([] { Module1::StagingDrop::setAnswerWaitSeconds(-1); });
    std::unique_ptr<tiz::db::Connection> inStaging;
    QString staging;
    tiz::test::WorkWatch watch([&](WorkProgress &window) {
        if (window.Label1->text() != "Putting the restored company in place." || !staging.isEmpty())
            return false;
        staging = maintenance()
                      ->scalar("SELECT datname FROM pg_database WHERE datname LIKE ? ESCAPE '!'",
                               { Value(company + "!_restoring!_%") })
                      .toText();
        inStaging = std::make_unique<tiz::db::Connection>();
        EXPECT_TRUE(inStaging->open(database.parameters().withDatabase(staging)));
        return true;
    });
    restore(archive);
    ASSERT_FALSE(staging.isEmpty());
    inStaging.reset();
    // Someone drops it and makes a database of that name of his own.
    ASSERT_TRUE(maintenance()->execute("DROP DATABASE " + staging));
    ASSERT_TRUE(maintenance()->execute("CREATE DATABASE " + staging));
    EXPECT_EQ(Module1::StagingDrop::finishNoted(database.parameters()), QStringList());
    EXPECT_EQ(databasesNamed(staging), 1);
    ASSERT_TRUE(maintenance()->execute("DROP DATABASE " + staging));
}

// Stop while a row of many MB is being sent: the row goes to the server in
// pieces, and Stop is answered at the next one, long before the row's end.
// A whole restore of the backup counts the window's reports of the row's
// table (each piece is one); stopped half way through them, the restore
// reports no more of it, ends stopped, and the company is as it was.
TEST_F(ServerBackupTest, StopWhileALongRowIsSentEndsTheRestoreAtItsNextPiece)
{
    const QString step = "Restoring the rows of the table Customer.";
    // 8 MB of text that packs little, so that the row is read and sent in
    // many pieces (the same text repeated would be one piece of the backup).
    ASSERT_TRUE(database.openAnother()->execute(
        "UPDATE Customer SET Comments = (SELECT string_agg(md5(i::text), '') FROM generate_series(1, 262144) i) "
        "WHERE CustomerKey = 7"));
    const QStringList withLongRow = rowsNow();
    const QString archive = archived(dumpOfCompany("longrow"), "longrow");
    ASSERT_TRUE(database.openAnother()->execute("DELETE FROM Customer WHERE CustomerKey > 10 OR CustomerKey = 7"));

    int wholeReports = 0;
    {
        RestoreWatch watch;
        watch.onReport = [&](RestoreProgress &window) { wholeReports += window.Label1->text() == step; };
        ASSERT_EQ(restore(archive).toStdString(), restored(archive).toStdString());
    }
    EXPECT_EQ(rowsNow().join("\n"), withLongRow.join("\n"));
    ASSERT_GT(wholeReports, 8) << "the row went in too few pieces";

    ASSERT_TRUE(database.openAnother()->execute("DELETE FROM Customer WHERE CustomerKey > 10 OR CustomerKey = 7"));
    const QStringList fewer = rowsNow();
    int reportsToStop = wholeReports / 2;
    int reports = 0;
    int reportsAfterStop = 0;
    bool stopped = false;
    RestoreWatch watch([&](RestoreProgress &window) {
        return window.Label1->text() == step && ++reports == reportsToStop;
    });
    watch.onReport = [&](RestoreProgress &window) {
        if (stopped)
            reportsAfterStop += window.Label1->text() == step;
        stopped = stopped || window.stopped();
    };
    EXPECT_EQ(restore(archive).toStdString(),
              (archive + " Restored Not Successfull \nThe restore was stopped: the company is as it was.").toStdString());
    EXPECT_TRUE(stopped);
    EXPECT_EQ(reports, reportsToStop);
    EXPECT_EQ(reportsAfterStop, 0);
    EXPECT_EQ(watch.reports.last(), step) << watch.reports.join(", ").toStdString();
    EXPECT_EQ(rowsNow().join("\n"), fewer.join("\n"));
    EXPECT_EQ(restoreLeftovers(), QStringList());
}

// The server on a small disk ------------------------------------------------

// A free space that a failed restore may change by a little (the server's
// own files of statistics and free space) but never by what it wrote.
constexpr qint64 kDiskNoise = 2 * 1024 * 1024;
// How far the free space a refusal names may lie from the test's own
// measure taken before it: the server keeps writing while the test runs
// (with its log on the same disk, segments of 1 MB come and go with each
// checkpoint), so the two are read moments apart on a disk that moves.
constexpr qint64 kNamedFreeNoise = 8 * 1024 * 1024;

// Restores into a company on the tests' second server, whose data folder is
// a small disk of its own (scripts/postgres.sh starts it): a backup whose
// rows need more than the disk has free fills it, and a test stops and
// starts that server as a restart would.
class SmallDiskRestoreTest : public ServerBackupTest
{
protected:
    // The server's variables: TIZ_PG_SMALL_* (its WAL on a disk apart) or
    // TIZ_PG_ONEDISK_* (its WAL on the small disk).
    virtual QString serverVariables() const { return QStringLiteral("TIZ_PG_SMALL"); }
    // Whether the server's WAL is on the small disk too.
    virtual bool logSharesTheDisk() const { return false; }
    QString variable(const char *name) const { return qEnvironmentVariable(qPrintable(serverVariables() + "_" + name)); }

    void SetUp() override
    {
        ServerBackupTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const QString host = variable("HOST");
        if (host.isEmpty())
            GTEST_SKIP() << "No server on a small disk to fill: "
                         << qEnvironmentVariable(qPrintable(serverVariables() + "_MISSING"),
                                                 qPrintable(serverVariables() + "_HOST is not set (run the tests "
                                                                                "through ./test.sh)"))
                                .toStdString();
        company = QStringLiteral("tiz_small_%1").arg(getpid());
        small = tiz::db::ConnectionParameters::postgres(host, variable("PORT").toInt(), company, variable("USER"),
                                                        variable("PASSWORD"));
        dropMadeHere();
        ASSERT_TRUE(smallServer()->execute("CREATE DATABASE " + company));
        ASSERT_TRUE(smallServer()->execute("CREATE DATABASE " + otherCompany()));
        {
            tiz::db::Connection made;
            ASSERT_TRUE(made.open(small));
            ASSERT_TRUE(made.execute("CREATE EXTENSION IF NOT EXISTS citext"));
            tiz::schema::DatabaseBuilder builder(made);
            ASSERT_TRUE(builder.build()) << builder.lastError().toStdString();
            ASSERT_TRUE(made.execute("INSERT INTO Company (CompanyNomer, TaxHead) VALUES ('01', '1.1.0')"));
            fill(made, 50);
        }
        // As the program leaves it once opened (it brings its version up).
        smallBefore = companyOpened();
        ASSERT_FALSE(smallBefore.isEmpty());
        {
            tiz::db::Connection other;
            ASSERT_TRUE(other.open(small.withDatabase(otherCompany())));
            ASSERT_TRUE(other.execute("CREATE TABLE kept (what text); INSERT INTO kept VALUES ('still here')"));
        }
        put("DatabaseSQL", company);
        put("Server", small.host + "," + QString::number(small.port));
        put("UserID", small.user);
        QString key = Module1::ConnectionSecrets::passwordCipherKey();
        put("Password", Encryption::CipherText(small.password, key));
        loginPassword = small.password;
    }
    void TearDown() override
    {
        if (!company.isEmpty()) {
            if (!smallServerAnswers()) {
                EXPECT_EQ(serverCtl({ "start" }), 0);
            }
            dropMadeHere();
        }
        ServerBackupTest::TearDown();
    }

    QString otherCompany() const { return company + "_other"; }
    std::unique_ptr<tiz::db::Connection> smallServer()
    {
        auto connection = std::make_unique<tiz::db::Connection>();
        EXPECT_TRUE(connection->open(small.withDatabase("postgres"))) << tiz::test::errorsOf(*connection).toStdString();
        return connection;
    }
    bool smallServerAnswers()
    {
        tiz::db::Connection connection;
        return connection.open(small.withDatabase("postgres"));
    }
    // Every database this test made, the restore's included.
    void dropMadeHere()
    {
        std::unique_ptr<tiz::db::Connection> server = smallServer();
        tiz::db::Statement names = server->prepare("SELECT datname FROM pg_database WHERE datname LIKE ? ESCAPE '!'");
        QStringList made;
        if (names.exec({ Value(QString(company).replace("_", "!_") + "%") }))
            while (names.next())
                made << names.value(0).toText();
        for (const QString &name : made)
            EXPECT_TRUE(server->execute("DROP DATABASE " + name + " WITH (FORCE)"));
    }
    // The databases a restore of the company made and left, by their name
    // or by a restore's mark.
    QStringList restoreLeftoversOnSmallDisk()
    {
        std::unique_ptr<tiz::db::Connection> server = smallServer();
        QStringList found;
        tiz::db::Statement names = server->prepare("SELECT datname FROM pg_database WHERE datname LIKE ? ESCAPE '!'");
        EXPECT_TRUE(names.exec({ Value(QString(company).replace("_", "!_") + "!_restoring!_%") }));
        while (names.next())
            found << names.value(0).toText();
        for (const Module1::RestoreMark &mark :
             Module1::RestoreMark::on(*server, company).value_or(QList<Module1::RestoreMark>()))
            found << mark.database;
        found.removeDuplicates();
        return found;
    }
    qint64 freeOnDisk() const { return freeOn(variable("DISK")); }
    static qint64 freeOn(const QString &folder) { return QStorageInfo(folder).bytesFree(); }
    // pg_ctl on the small server ("-m immediate stop", "start"); its exit code.
    int serverCtl(const QStringList &arguments) { return QProcess::execute(variable("CTL"), arguments); }
    // Takes the small disk's free room (or that of the disk of `folder`,
    // the server's account's) down to `left` bytes, with files of the
    // test's own there until the returned guard goes. Written by the test
    // where it may write there (as root: they go whatever the server's
    // state); else by the server (COPY … TO a file, as the superuser login
    // may), the disk being its account's.
    [[nodiscard]] auto fillUpTo(const QString &folder, qint64 left)
    {
        const qint64 megabyte = 1024 * 1024;
        const auto freeThere = [folder] { return freeOn(folder); };
        const QString own = QDir(folder).filePath("filler-" + company);
        QStringList fillers;
        QFile file(own);
        if (file.open(QIODevice::WriteOnly)) {
            fillers << own;
            const QByteArray bytes(megabyte, 'f');
            while (freeThere() > left + bytes.size() && file.write(bytes) == bytes.size())
                file.flush();
            file.close();
        } else {
            std::unique_ptr<tiz::db::Connection> server = smallServer();
            while (freeThere() > left + megabyte) {
                const QString filler = QStringLiteral("%1-%2").arg(own).arg(fillers.size());
                fillers << filler;
                const qint64 megabytes = qMax<qint64>(1, (freeThere() - left) / megabyte - 1);
                if (!server->execute(QStringLiteral("COPY (SELECT repeat('f', 1048575) FROM generate_series(1, %1)) "
                                                    "TO '%2'")
                                         .arg(megabytes)
                                         .arg(filler)))
                    break;
            }
        }
        return qScopeGuard([this, fillers, own] {
            if (fillers == QStringList { own }) {
                QFile::remove(own);
                return;
            }
            std::unique_ptr<tiz::db::Connection> emptying = smallServer();
            for (const QString &filler : fillers)
                EXPECT_TRUE(emptying->execute(QStringLiteral("COPY (SELECT 1 WHERE false) TO '%1'").arg(filler)));
        });
    }
    [[nodiscard]] auto fillDiskUpTo(qint64 left) { return fillUpTo(variable("DISK"), left); }
    // Whether this account may look inside the server's folders (root, or
    // the server's own account); a shop's desktop account may not.
    static bool seesInsideTheServersFolders()
    {
        const passwd *server = ::getpwnam("postgres");
        return ::getuid() == 0 || (server && server->pw_uid == ::getuid());
    }
    // The company as the program opens it: every row it holds.
    QStringList companyOpened()
    {
        Module1::gDbType = 2;
        Module1::gConnectionString = small.toConnectionString();
        const bool opened = Module1::OpenConnection();
        EXPECT_TRUE(opened) << responder.lastPrompt().toStdString();
        const QStringList rows = opened ? allRows(*Module1::gConnection) : QStringList();
        Module1::CloseConnection();
        return rows;
    }
    QString otherCompanysRow()
    {
        tiz::db::Connection other;
        EXPECT_TRUE(other.open(small.withDatabase(otherCompany())));
        return other.scalar("SELECT what FROM kept").toText();
    }
    // Customers of `bytes` of memos in the test's company on the main
    // server, each short enough to be stored as it is (the server packs
    // only long values), so that their rows take as much on a disk.
    void bulkRows(qint64 bytes)
    {
        const qint64 memo = 1500;
        ASSERT_TRUE(database.openAnother()->execute(
            "INSERT INTO Customer (CustomNomer, FullName, Comments) SELECT 'B' || i, 'Bulk ' || i, "
            "left(repeat(md5(i::text), 48), CAST(? AS integer)) FROM generate_series(1, CAST(? AS integer)) i",
            { Value(memo), Value(bytes / memo + 1) }));
    }
    // The restore's database on the small server, while it is there.
    QString stagingNow()
    {
        const QStringList left = restoreLeftoversOnSmallDisk();
        return left.isEmpty() ? QString() : left.first();
    }

    QString company;
    tiz::db::ConnectionParameters small;
    // A backup of half again the disk's free room, restored: refused
    // before anything is made, the server answering and as it was.
    void expectABackupPastTheDiskRefused();
    // What the restore works out a backup of the company as it stands
    // takes, against what its restore takes.
    void expectTheRoomWorkedOutNearWhatARestoreTakes(const QString &name);
    // A backup that fits on the data folder's disk, restored with the
    // disk of the server's log almost full: never sent unasked.
    void expectALogPastItsDiskNeverSentUnasked();
    // The restore of a backup that fits with its log on the server's disk.
    // An account that cannot see which disk the log is on is asked first,
    // saying so, and answers Yes.
    QString restoreThatFits(const QString &archive)
    {
        const auto asks = responder.questions().size();
        const QString said = restoreAnsweringTheRoom(
            archive, seesInsideTheServersFolders() ? std::nullopt : std::optional<int>(tiz::ui::vbYes));
        const QStringList questions = responder.questions().mid(asks);
        EXPECT_EQ(questions.size(), seesInsideTheServersFolders() ? 1 : 2) << questions.join("\n").toStdString();
        if (questions.size() == 2) {
            EXPECT_TRUE(questions.at(1).startsWith(kLogNotSeen)) << questions.at(1).toStdString();
        }
        return said;
    }
    // A restore as restore() makes it, the question of the server's room
    // answered `answer` where one is given.
    QString restoreAnsweringTheRoom(const QString &archive, std::optional<int> answer)
    {
        responder.answerFile(archive);
        answerLogin();
        responder.answerMessage(tiz::ui::vbYes); // replace the existing database
        if (answer)
            responder.answerMessage(*answer);
        Module1::RestoreServerDatabase(host);
        return responder.lastPrompt();
    }
    static inline const QString kLogNotSeen = QStringLiteral(
        "The server's free room cannot be known: this account may not look inside the server's data folder ");
    // What a restore that failed or was refused leaves: the company opens
    // as it was (which drops what was noted to be dropped), nothing of the
    // restore is on the small disk, its room is back, and the other
    // company there is as it was.
    void expectTheSmallServerAsItWas(qint64 freeBefore)
    {
        EXPECT_EQ(companyOpened().join("\n"), smallBefore.join("\n"));
        EXPECT_EQ(restoreLeftoversOnSmallDisk(), QStringList());
        EXPECT_GE(freeOnDisk(), freeBefore - kDiskNoise);
        EXPECT_EQ(otherCompanysRow(), "still here");
    }

    QStringList smallBefore;
};

// A restore whose rows need more than the server's disk has free fills it:
// the user reads that the disk is full, how much the rows took and that
// the company is as it was; the database the restore made is dropped (once
// the server answers, if it went down when its disk filled), the disk has
// its free space back, the company opens with what it held and the other
// companies on that server answer.
TEST_F(SmallDiskRestoreTest, ARestoreThatFillsTheServersDiskSaysSoAndLeavesItAsItWas)
{
    const qint64 freeBefore = freeOnDisk();
    ASSERT_GT(freeBefore, 0);
    // Rows that fit on the disk as it is when the restore works out its
    // room; the disk then fills with a file of the test's before a row is
    // sent (another writer on the server's disk, as the restore cannot
    // foresee).
    bulkRows(3 * 1024 * 1024);
    const QString archive = archived(dumpOfCompany("pastthedisk"), "pastthedisk");
    tiz::test::WorkWatch watch;
    QString staging;
    std::optional<decltype(fillDiskUpTo(0))> filled;
    bool filledOnce = false;
    bool restarted = false;
    watch.onReport = [&](WorkProgress &window) {
        if (staging.isEmpty())
            staging = stagingNow();
        if (!filledOnce && window.Label1->text() == "Making the tables of the company.") {
            filled.emplace(fillDiskUpTo(2 * 1024 * 1024));
            filledOnce = true;
        }
        // A server that went down with its disk full starts again once
        // room is freed there: the user frees it while the restore waits.
        if (window.Label1->text() == Module1::StagingDrop::waitingText(false) && filled && !restarted) {
            filled.reset();
            restarted = smallServerAnswers() || serverCtl({ "start" }) == 0;
        }
    };
    const QString said = restore(archive);
    ASSERT_TRUE(filledOnce) << said.toStdString();
    filled.reset();
    const QRegularExpression told(
        "^" + QRegularExpression::escape(archive) + " Restored Not Successfull \\nThe server's disk is full: the "
        "restore needed more room on it than was free\\.( When the disk filled, what the restore had made there took "
        "(\\d+) MB, so the restore needs more than that free on the server's disk, besides room for the company's "
        "indexes\\.)? The company " + company + " is as it was\\.(\\n.*)?$");
    const QRegularExpressionMatch match = told.match(said);
    ASSERT_TRUE(match.hasMatch()) << said.toStdString();
    // What the server measured of the restore's database when its disk
    // filled (not the rows sent, which are more than the disk holds); a
    // server that went down at once cannot say.
    if (!match.captured(1).isEmpty()) {
        EXPECT_GT(match.captured(2).toLongLong(), 0);
        EXPECT_LE((match.captured(2).toLongLong() - 1) * 1024 * 1024, freeBefore);
    }
    // Whether the server went down after its disk filled is its own doing:
    // if it did, the user reads that the drop waited for it.
    ASSERT_FALSE(staging.isEmpty());
    if (!match.captured(3).isEmpty()) {
        EXPECT_EQ(match.captured(3),
                  "\n" + Module1::StagingDrop::sentence(Module1::StagingDrop::Outcome::DroppedOnceBack, staging));
    }
    expectTheSmallServerAsItWas(freeBefore);
}

// The server stops while the restore sends its rows (as one whose disk
// fills panics and restarts): the user reads that the server stopped
// answering and that the company is as it was. The database the restore
// made is dropped once the server answers again, while the restore waits
// for it; a server back only after the restore gave up waiting has it
// dropped the next time the program connects to it. Either way the user is
// told, nothing is left on the disk, and the company opens as it was.
TEST_F(SmallDiskRestoreTest, ARestoreCutByTheServersRestartDropsWhatItMadeOnceTheServerAnswers)
{
    bulkRows(3 * 1024 * 1024);
    const QString archive = archived(dumpOfCompany("restarted"), "restarted");
    const QString rowsStep = "Restoring the rows of the table Customer.";
    const QString waiting = "The server does not answer: waiting for it, to drop what the restore made.";
    struct Case
    {
        const char *name;
        int answerWait; // seconds
        bool backWhileWaiting;
    };
    for (const Case &c : { Case { "back while the restore waits", 60, true },
                           Case { "back after the restore gave up", 0, false } }) {
        SCOPED_TRACE(c.name);
        Module1::StagingDrop::setAnswerWaitSeconds(c.answerWait);
        const auto waitBack = qScopeGuard([] { Module1::StagingDrop::setAnswerWaitSeconds(-1); });
        const qint64 freeBefore = freeOnDisk();
        QString staging;
        int rowReports = 0;
        bool stoppedServer = false;
        bool startedServer = false;
        tiz::test::WorkWatch watch;
        watch.onReport = [&](WorkProgress &window) {
            // Some rows sent: the server stops under the restore.
            if (window.Label1->text() == rowsStep && ++rowReports == 2) {
                staging = stagingNow();
                stoppedServer = serverCtl({ "-m", "immediate", "stop" }) == 0;
            }
            if (window.Label1->text() == waiting && c.backWhileWaiting && !startedServer)
                startedServer = serverCtl({ "start" }) == 0;
        };
        const QString said = restore(archive);
        ASSERT_TRUE(stoppedServer);
        ASSERT_FALSE(staging.isEmpty());
        EXPECT_TRUE(watch.reports.contains("Restore: " + waiting)) << watch.reports.join(", ").toStdString();
        const QRegularExpression told(
            "^" + QRegularExpression::escape(archive) + " Restored Not Successfull \\nThe server stopped while the "
            "restore made the company, after \\d+ MB of the backup's rows had been sent to it, as a server does when "
            "its disk is full: it may not start again until room is freed on its disk\\. The company " + company
            + " is as it was\\.\\n(.*)$");
        const QRegularExpressionMatch match = told.match(said);
        ASSERT_TRUE(match.hasMatch()) << said.toStdString();
        if (c.backWhileWaiting) {
            EXPECT_TRUE(startedServer);
            EXPECT_EQ(match.captured(1),
                      Module1::StagingDrop::sentence(Module1::StagingDrop::Outcome::DroppedOnceBack, staging));
        } else {
            EXPECT_EQ(match.captured(1),
                      Module1::StagingDrop::sentence(Module1::StagingDrop::Outcome::NotedUnanswered, staging));
            EXPECT_EQ(serverCtl({ "start" }), 0);
            EXPECT_EQ(restoreLeftoversOnSmallDisk(), QStringList { staging });
        }
        // Opening the company drops what was noted, and finds it as it was.
        expectTheSmallServerAsItWas(freeBefore);
        EXPECT_EQ(Module1::StagingDrop::finishNoted(small), QStringList());
    }
}

// The server whose data and WAL share its small disk, as a small server is
// usually laid out: a restore that filled that disk would leave the server
// no room to start again.
class OneDiskRestoreTest : public SmallDiskRestoreTest
{
protected:
    QString serverVariables() const override { return QStringLiteral("TIZ_PG_ONEDISK"); }
    bool logSharesTheDisk() const override { return true; }
};

// A backup whose company does not fit on the server's disk is refused
// before the restore makes anything on the server: the user reads what the
// company takes and what the disk of the server's data folder has free,
// the server still answers, and the company and the disk are as they were.
// On the server whose WAL shares the disk, the WAL is counted on it.
void refusesWhatDoesNotFit(qint64 freeBefore, const QString &said, const QString &archive, const QStringList &reports)
{
    const QRegularExpression told("^" + QRegularExpression::escape(archive) + " Restored Not Successfull \\nThe "
                                  "restored company takes (\\d+) MB on the server's disk \\((\\d+) MB of tables, (\\d+) "
                                  "MB of indexes and (\\d+) MB to sort the largest of them(, (\\d+) MB of the server's "
                                  "log)?\\), more than the (\\d+) MB free on the disk of its data folder (.+)\\. Nothing "
                                  "of it is restored: free room on that disk, or restore the backup on another "
                                  "server\\.$");
    const QRegularExpressionMatch match = told.match(said);
    ASSERT_TRUE(match.hasMatch()) << said.toStdString();
    const qint64 megabyte = 1024 * 1024;
    // The rows alone take more than the disk has: their tables are named
    // at least that large.
    EXPECT_GT(match.captured(2).toLongLong() * megabyte, freeBefore);
    EXPECT_GT(match.captured(1).toLongLong(), match.captured(7).toLongLong());
    EXPECT_LE(std::abs(match.captured(7).toLongLong() * megabyte - freeBefore), kNamedFreeNoise + megabyte);
    EXPECT_FALSE(reports.contains("Restore: Making the database to restore into.")) << reports.join(", ").toStdString();
}

void SmallDiskRestoreTest::expectABackupPastTheDiskRefused()
{
    const qint64 freeBefore = freeOnDisk();
    bulkRows(freeBefore * 3 / 2);
    const QString archive = archived(dumpOfCompany("toolarge"), "toolarge");
    tiz::test::WorkWatch watch;
    // The program runs as the tests' account: where that is an ordinary
    // one (the suite as root runs these cases as nobody), the server's
    // postmaster.pid is closed to it, as to a shop's desktop account.
    if (!seesInsideTheServersFolders()) {
        QFile pidFile(QDir(variable("DISK")).filePath("data/postmaster.pid"));
        EXPECT_FALSE(pidFile.open(QIODevice::ReadOnly));
    }
    const QString said = restore(archive);
    refusesWhatDoesNotFit(freeBefore, said, archive, watch.reports);
    // The WAL is counted on this disk where it shares it, and where this
    // account cannot look inside the data folder to see where it is.
    EXPECT_EQ(said.contains("MB of the server's log)"), logSharesTheDisk() || !seesInsideTheServersFolders())
        << said.toStdString();
    EXPECT_TRUE(smallServerAnswers());
    expectTheSmallServerAsItWas(freeBefore);
}

TEST_F(SmallDiskRestoreTest, ABackupThatDoesNotFitTheServersDiskIsRefusedBeforeAnythingIsMade)
{
    expectABackupPastTheDiskRefused();
}

// The server whose log has a disk of its own, that disk almost full: the
// company fits on the data folder's disk, the log it writes does not fit
// on the log's. An account that sees where the log is refuses it, naming
// the log's disk; one that cannot see it (a shop's desktop account) asks
// before anything is sent, saying why, and No restores nothing. Either way
// the server answers and the company is as it was.
void SmallDiskRestoreTest::expectALogPastItsDiskNeverSentUnasked()
{
    const qint64 megabyte = 1024 * 1024;
    bulkRows(megabyte);
    const QString archive = archived(dumpOfCompany("logpast"), "logpast");
    const QString logDisk = variable("WAL");
    ASSERT_FALSE(logDisk.isEmpty());
    std::optional<decltype(fillUpTo(logDisk, 0))> filled;
    filled.emplace(fillUpTo(logDisk, 3 * megabyte));
    const qint64 logFree = freeOn(logDisk);
    const qint64 freeBefore = freeOnDisk();
    ASSERT_LE(logFree, 4 * megabyte);
    const bool sees = seesInsideTheServersFolders();
    const auto asks = responder.questions().size();
    tiz::test::WorkWatch watch;
    const QString said
        = restoreAnsweringTheRoom(archive, sees ? std::nullopt : std::optional<int>(tiz::ui::vbNo));
    const QStringList questions = responder.questions().mid(asks);
    if (sees) {
        EXPECT_EQ(questions.size(), 1) << said.toStdString();
        const QRegularExpression told("^" + QRegularExpression::escape(archive) + " Restored Not Successfull \\nThe "
                                      "restore writes (\\d+) MB of the server's log, more than the (\\d+) MB free on "
                                      "the disk of its log .+pg_wal\\. Nothing of it is restored: free room on that "
                                      "disk, or restore the backup on another server\\.$");
        const QRegularExpressionMatch match = told.match(said);
        ASSERT_TRUE(match.hasMatch()) << said.toStdString();
        EXPECT_GT(match.captured(1).toLongLong() * megabyte, logFree);
        EXPECT_LE(std::abs(match.captured(2).toLongLong() * megabyte - logFree), megabyte);
    } else {
        ASSERT_EQ(questions.size(), 2) << said.toStdString();
        const QRegularExpression asked(
            "^" + QRegularExpression::escape(kLogNotSeen) + "(.+) to see on which disk the server keeps its log \\(the "
            "disk of the data folder has (\\d+) MB free\\)\\. The restored company takes (\\d+) MB on the server's "
            "disk \\(.*, (\\d+) MB of the server's log\\)\\. A restore larger than the room free on the server's "
            "disk can stop the server, and it may not start again until room is freed on its disk\\. Nothing has been "
            "sent to the server yet\\.\n\nRestore the backup anyway\\?$");
        const QRegularExpressionMatch match = asked.match(questions.at(1));
        ASSERT_TRUE(match.hasMatch()) << questions.at(1).toStdString();
        // The company fits on the data folder's disk with its log; the
        // log alone does not fit where it goes.
        EXPECT_LE(std::abs(match.captured(2).toLongLong() * megabyte - freeBefore), kNamedFreeNoise + megabyte);
        EXPECT_LT(match.captured(3).toLongLong(), match.captured(2).toLongLong());
        EXPECT_GT(match.captured(4).toLongLong() * megabyte, logFree);
        EXPECT_EQ(said.toStdString(),
                  (archive + " Restored Not Successfull \nNothing of it is restored: the server's free room could not "
                             "be known (" + kLogNotSeen.mid(QStringLiteral("The server's free room cannot be known: ").size())
                   + match.captured(1) + " to see on which disk the server keeps its log (the disk of the data folder "
                   "has " + match.captured(2) + " MB free)), and the restore was not to go on without it.")
                      .toStdString());
    }
    EXPECT_FALSE(watch.reports.contains("Restore: Making the database to restore into."))
        << watch.reports.join(", ").toStdString();
    EXPECT_TRUE(smallServerAnswers());
    filled.reset();
    expectTheSmallServerAsItWas(freeBefore);
}

// As the suite's account, and below as a shop's desktop account.
TEST_F(SmallDiskRestoreTest, ARestoreWhoseLogIsPastItsDiskIsNeverSentUnasked)
{
    expectALogPastItsDiskNeverSentUnasked();
}

TEST_F(SmallDiskRestoreTest, ABackupWhoseLogIsPastItsDiskIsNeverSentUnasked)
{
    expectALogPastItsDiskNeverSentUnasked();
}

TEST_F(OneDiskRestoreTest, ABackupThatDoesNotFitWithItsLogIsRefusedAndTheServerStaysUp)
{
    expectABackupPastTheDiskRefused();
}

// The case a server whose log shares its disk does not survive: the
// company's tables and indexes fit in the free room, the log they write
// does not. The first restore, onto a disk left almost full, says what the
// company and its log take; the disk then has room for the company and
// half its log, and the restore is refused before it makes anything,
// naming the log.
TEST_F(OneDiskRestoreTest, ABackupThatFitsOnlyWithoutItsLogIsRefused)
{
    bulkRows(8 * 1024 * 1024);
    const QString archive = archived(dumpOfCompany("withlog"), "withlog");
    const qint64 megabyte = 1024 * 1024;
    const QRegularExpression figures("takes (\\d+) MB on the server's disk \\(.*, (\\d+) MB of the server's log\\)");
    qint64 company = 0;
    qint64 log = 0;
    {
        const auto filled = fillDiskUpTo(megabyte);
        const QRegularExpressionMatch first = figures.match(restore(archive));
        ASSERT_TRUE(first.hasMatch()) << responder.lastPrompt().toStdString();
        log = first.captured(2).toLongLong() * megabyte;
        company = first.captured(1).toLongLong() * megabyte - log;
    }
    ASSERT_GT(log, 2 * kDiskNoise);
    ASSERT_GT(freeOnDisk(), company + log);
    const auto filled = fillDiskUpTo(company + log / 2);
    const qint64 freeBefore = freeOnDisk();
    tiz::test::WorkWatch watch;
    const QString said = restore(archive);
    const QRegularExpression told("^" + QRegularExpression::escape(archive) + " Restored Not Successfull \\nThe "
                                  "restored company takes (\\d+) MB on the server's disk \\(.*, (\\d+) MB of the "
                                  "server's log\\), more than the (\\d+) MB free on the disk of its data folder .+\\. "
                                  "Nothing of it is restored: free room on that disk, or restore the backup on another "
                                  "server\\.$");
    const QRegularExpressionMatch second = told.match(said);
    ASSERT_TRUE(second.hasMatch()) << said.toStdString();
    EXPECT_EQ(second.captured(1).toLongLong() * megabyte, company + log);
    EXPECT_EQ(second.captured(2).toLongLong() * megabyte, log);
    EXPECT_LE(std::abs(second.captured(3).toLongLong() * megabyte - freeBefore), kNamedFreeNoise + megabyte);
    EXPECT_FALSE(watch.reports.contains("Restore: Making the database to restore into."))
        << watch.reports.join(", ").toStdString();
    EXPECT_TRUE(smallServerAnswers());
    expectTheSmallServerAsItWas(freeBefore);
}

// A company that fits, with its log, on the disk its server shares with
// the log is restored whole there.
TEST_F(OneDiskRestoreTest, ABackupThatFitsWithItsLogIsRestored)
{
    bulkRows(2 * 1024 * 1024);
    const QString archive = archived(dumpOfCompany("fits"), "fits");
    const QString said = restoreThatFits(archive);
    EXPECT_EQ(said.toStdString(), (archive + " Restored Successfully to database " + company).toStdString());
    EXPECT_EQ(restoreLeftoversOnSmallDisk(), QStringList());
    EXPECT_TRUE(smallServerAnswers());
}

} // namespace

namespace {

// A company of lines as a shop's ten years make them: many narrow rows of
// numbers and short texts, beside customers with their memos.
void linesOfYears(tiz::db::Connection &company, int lines)
{
    ASSERT_TRUE(company.execute(
        "INSERT INTO InvoiceDetail (InvKey, InvNomer, ProductKey, ProductCode, Description, Taxable, Quantity, "
        "UnitPrice, Extention, Warehouse, Status, Warranty) SELECT 0, 'INV-' || (i / 5), i % 500, 'ITEM-' || (i % 500), "
        "'Widget of the line ' || i, 'Y', i % 7 + 1, 12.5, (i % 7 + 1) * 12.5, 1, 0, "
        "CASE WHEN i % 3 = 0 THEN DATE '2030-01-01' END FROM generate_series(1, CAST(? AS integer)) i",
        { Value(lines) }));
}

// Customers whose names (an indexed text) are `length` characters that the
// server cannot pack: each name longer than a row keeps is moved out of its
// row, and stands whole in each entry of the name's index.
void longNames(tiz::db::Connection &company, int customers, int length)
{
    ASSERT_TRUE(company.execute(
        "INSERT INTO Customer (CustomNomer, FullName) SELECT 'L' || i, left((SELECT string_agg(md5(i || '-' || j), '') "
        "FROM generate_series(1, CAST(? AS integer) / 32 + 1) j), CAST(? AS integer)) "
        "FROM generate_series(1, CAST(? AS integer)) i",
        { Value(length), Value(length), Value(customers) }));
}

} // namespace

// What the restore works out it takes is at least what the restore then
// takes, and near it: the figures a refusal names (the disk left almost
// full) against the restored database's size, the log the server wrote
// for it and the most of the disk it held at once, measured on the server
// as the same backup is restored onto the disk freed.
void SmallDiskRestoreTest::expectTheRoomWorkedOutNearWhatARestoreTakes(const QString &name)
{
    const QString archive = archived(dumpOfCompany(name), name);
    const qint64 megabyte = 1024 * 1024;
    const QRegularExpression figures("takes (\\d+) MB on the server's disk \\((\\d+) MB of tables, (\\d+) MB of "
                                     "indexes and (\\d+) MB to sort the largest of them, (\\d+) MB of the server's log\\)");
    QRegularExpressionMatch named;
    {
        const auto filled = fillDiskUpTo(megabyte);
        named = figures.match(restore(archive));
        ASSERT_TRUE(named.hasMatch()) << responder.lastPrompt().toStdString();
    }
    const qint64 total = named.captured(1).toLongLong() * megabyte;
    const qint64 tablesAndIndexes = (named.captured(2).toLongLong() + named.captured(3).toLongLong()) * megabyte;
    const qint64 log = named.captured(5).toLongLong() * megabyte;

    const qint64 freeBefore = freeOnDisk();
    std::unique_ptr<tiz::db::Connection> server = smallServer();
    const QString walBefore = server->scalar("SELECT CAST(pg_current_wal_lsn() AS text)").toText();
    qint64 leastFree = freeBefore;
    tiz::test::WorkWatch watch;
    watch.onReport = [&](WorkProgress &) { leastFree = qMin(leastFree, freeOnDisk()); };
    ASSERT_EQ(restoreThatFits(archive).toStdString(), (archive + " Restored Successfully to database " + company).toStdString());
    const qint64 walWritten = server->scalar("SELECT CAST(pg_wal_lsn_diff(pg_current_wal_lsn(), CAST(? AS pg_lsn)) "
                                             "AS bigint)", { Value(walBefore) }).toInteger();
    const qint64 restored = server->scalar("SELECT pg_database_size(?)", { Value(company) }).toInteger();
    const qint64 empty = server->scalar("SELECT pg_database_size('template0')").toInteger();
    std::cout << "named " << total / megabyte << " MB (tables and indexes " << tablesAndIndexes / megabyte
              << " MB, log " << log / megabyte << " MB); restored database " << restored / megabyte
              << " MB (empty " << empty / megabyte << " MB), log written " << walWritten / megabyte
              << " MB, most of the disk held " << (freeBefore - leastFree) / megabyte << " MB\n";
    // Never less than what the restore took.
    EXPECT_GE(empty + tablesAndIndexes + megabyte, restored);
    EXPECT_GE(total, freeBefore - leastFree);
    // And near it: the company's tables and indexes within a quarter of
    // what the server made of them.
    EXPECT_LE(empty + tablesAndIndexes, restored * 5 / 4 + megabyte);
}

TEST_F(OneDiskRestoreTest, TheRoomWorkedOutIsAtLeastWhatARestoreTakesAndNearIt)
{
    bulkRows(4 * 1024 * 1024);
    linesOfYears(*database.openAnother(), 40000);
    expectTheRoomWorkedOutNearWhatARestoreTakes("measured");
}

// Long indexed texts: names of 2,400 characters, moved out of their rows,
// whole in the name's index.
TEST_F(OneDiskRestoreTest, TheRoomOfLongIndexedTextsIsAtLeastWhatARestoreTakesAndNearIt)
{
    longNames(*database.openAnother(), 1500, 2400);
    expectTheRoomWorkedOutNearWhatARestoreTakes("longnames");
}
