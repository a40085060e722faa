// The two commands that choose a previous database to import from: the
// database file (never the one in use) and the server database of section
// InventoryOld.
#include "core/connection/connectionsecrets.h"
#include "core/settings/encryption.h"
#include "core/settings/modini.h"
#include "core/windows/dialogs/frmloginsql.h"
#include "db/databasebuilder.h"
#include "exchange/previousdb/previousdatabasecommands.h"
#include "support/companydatabasetest.h"
#include "support/qstringprinter.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using tiz::Value;
using tiz::ui::vbNo;
using tiz::ui::vbOK;

const QString kRefusal
    = QStringLiteral("You can not load data from the current database file. Select other file");

class PreviousDatabaseCommands : public tiz::test::CompanyDatabaseTest
{
protected:
    // Unloads the SQL login form after each test, so whatever state a test left in it is gone
    // before the next one starts.
    void TearDown() override { frmLoginSQL::unload(); }

    // A database file of this program holding one customer.
    QString previousFile(const QString &name)
    {
        const QString path = folder.filePath(name);
        tiz::db::Connection file;
        // Builds a full database of this program at the path and puts in one customer, so a
        // successful import can be seen by that customer's name and phone.
        EXPECT_TRUE(file.open(tiz::db::ConnectionParameters::sqliteFile(path, true)));
        tiz::schema::DatabaseBuilder builder(file);
        EXPECT_TRUE(builder.build()) << builder.lastError().toStdString();
        EXPECT_TRUE(file.execute(
            "INSERT INTO Customer (CustomNomer, FullName, Phone1) VALUES ('P1', 'From the file', '42')"));
        return path;
    }
    void setMain(const QString &key, const QString &value)
    {
        // Writes to the main settings file; the Database key of section InventoryMain names the
        // file currently in use, which the file command compares with the chosen one.
        ASSERT_TRUE(modINI::PutProfileValue(modINI::MainSettingsPath(), "InventoryMain", key, value));
    }
    void setOld(const QString &key, const QString &value)
    {
        ASSERT_TRUE(modINI::PutProfileValue(modINI::MainSettingsPath(), "InventoryOld", key, value));
    }

    tiz::test::TemporaryAppFolder folder;
    tiz::test::ScriptedResponder responder;
};

TEST_F(PreviousDatabaseCommands, ACancelledFileDialogDoesNothing)
{
    // An empty path is the cancelled dialog: the command returns false after asking once and shows
    // no message.
    responder.answerFile(QString());
    EXPECT_FALSE(tiz::previousdb::LoadFromDatabaseFile(db()));
    ASSERT_EQ(responder.files().size(), 1);
    EXPECT_EQ(responder.files().first().title, "Load Customers,Vendors and Items from old database");
    EXPECT_TRUE(responder.messages().isEmpty());
}

TEST_F(PreviousDatabaseCommands, AMissingFileIsReported)
{
    responder.answerFile(folder.filePath("gone.idb"));
    responder.answerMessage(vbOK);
    EXPECT_FALSE(tiz::previousdb::LoadFromDatabaseFile(db()));
    EXPECT_EQ(responder.lastPrompt(), "File not found");
}

TEST_F(PreviousDatabaseCommands, TheFileInUseIsRefusedInEveryForm)
{
    const QString current = previousFile("Invent.idb");
    const QString link = folder.filePath("link.idb");
    // The link is a second path to the same file, so a comparison of path text alone would not
    // catch it.
    ASSERT_TRUE(QFile::link(current, link));
    struct Case
    {
        const char *what;
        QString stored; // the Database setting
        QString chosen; // what the dialog gives
    };
    // The setting may carry apostrophes, and either side may be relative or a link; each pairing
    // must still be found to be the file in use and refused.
    const Case cases[] = {
        { "between apostrophes", "'" + current + "'", current },
        { "as typed", current, current },
        { "a relative form", "'" + current + "'", QDir::current().relativeFilePath(current) },
        { "through a link", "'" + current + "'", link },
        { "the setting a link", "'" + link + "'", current },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        setMain("Database", c.stored);
        responder.answerFile(c.chosen);
        responder.answerMessage(vbOK);
        EXPECT_FALSE(tiz::previousdb::LoadFromDatabaseFile(db()));
        EXPECT_EQ(responder.lastPrompt(), kRefusal);
    }
    // None of the refused loads copied the file's customer into the company database.
    EXPECT_EQ(count("Customer WHERE FullName='From the file'"), 0);
}

TEST_F(PreviousDatabaseCommands, AnotherFileIsImported)
{
    setMain("Database", "'" + folder.filePath("Invent.idb") + "'");
    responder.answerFile(previousFile("Old.idb"));
    // The responder answers messages in order: the first question the import asks gets No, and the
    // closing success message gets OK.
    responder.answerMessage(vbNo);
    responder.answerMessage(vbOK);
    EXPECT_TRUE(tiz::previousdb::LoadFromDatabaseFile(db()));
    EXPECT_EQ(responder.lastPrompt(), "Successful downloading!");
    EXPECT_EQ(scalar("SELECT Phone1 FROM Customer WHERE FullName='From the file'").toText(), "42");
}

TEST_F(PreviousDatabaseCommands, TheServerLoginIsReadAsParameters)
{
    QString key = Module1::ConnectionSecrets::passwordCipherKey();
    // Characters that would break a connection string stay in the values.
    const QString password = QStringLiteral("p;w'= x");
    setOld("Password", Encryption::CipherText(password, key));
    setOld("UserID", "o'brien");
    // Server holds "host,port": the part before the comma is the host and the part after it is the
    // port, here db.example and 6543.
    setOld("Server", "db.example,6543");
    setOld("DatabaseSQL", "old;stock");
    QString problem;
    const auto parameters = tiz::previousdb::PreviousServerParameters(&problem);
    ASSERT_TRUE(parameters) << problem.toStdString();
    EXPECT_EQ(parameters->engine, tiz::db::Engine::Postgres);
    EXPECT_EQ(parameters->host, "db.example");
    EXPECT_EQ(parameters->port, 6543);
    EXPECT_EQ(parameters->user, "o'brien");
    EXPECT_EQ(parameters->password, password);
    EXPECT_EQ(parameters->database, "old;stock");

    // A port that is not a number gives no parameters, and the reason is written into problem.
    setOld("Server", "db.example,none");
    EXPECT_FALSE(tiz::previousdb::PreviousServerParameters(&problem));
    EXPECT_FALSE(problem.isEmpty());
}

TEST_F(PreviousDatabaseCommands, TheServerDefaultsApplyWithoutSettings)
{
    QString problem;
    const auto parameters = tiz::previousdb::PreviousServerParameters(&problem);
    ASSERT_TRUE(parameters);
    EXPECT_EQ(parameters->host, "127.0.0.1");
    EXPECT_EQ(parameters->user, "sa");
    EXPECT_EQ(parameters->database, "inventory");
    EXPECT_EQ(parameters->password, "");
}

TEST_F(PreviousDatabaseCommands, ACancelledServerLoginDoesNothing)
{
    // Stands in for the modal login dialog: it checks that the dialog opened in the "Old" mode and
    // then cancels it.
    responder.answerModal([](QDialog &dialog) {
        EXPECT_EQ(static_cast<frmLoginSQL &>(dialog).pbRegim, "Old");
        dialog.reject();
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(tiz::previousdb::LoadFromServerDatabase(db()));
    EXPECT_TRUE(responder.messages().isEmpty());
    // The cancelled login is the only dialog shown, and the command stops there without messages.
    EXPECT_EQ(responder.modalCount(), 1);
}

} // namespace
