// Opening a server database from the main window: a wrong password is
// refused once, with the server's reason, and connects to nothing; the right one
// typed next connects, with no failure shown. The server box takes the port
// after a comma or a colon.

#include "core/connection/database.h"
#include "core/windows/dialogs/frmloginsql.h"
#include "db/databasebuilder.h"
#include "fakedockedforms.h"
#include "shell/frmmain.h"
#include "support/manualclock.h"
#include "support/qstringprinter.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"
#include "support/testdatabase.h"
#include "support/testenv.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class ServerLoginDbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!tiz::test::onPostgres())
            GTEST_SKIP() << "a file is opened without a password";
        Module1::CloseConnection();
        frmLoginSQL::unload();
        responder.setDefaultMessageAnswer(tiz::ui::vbOK);
        ASSERT_TRUE(database.isReady());
        tiz::schema::DatabaseBuilder builder(database.connection());
        ASSERT_TRUE(builder.build()) << builder.lastError().toStdString();
        // A clerk's own login on the server, which knows its password.
        role = QStringLiteral("tiz_clerk_%1").arg(QCoreApplication::applicationPid());
        ASSERT_TRUE(database.connection().execute(
            QStringLiteral("CREATE ROLE %1 LOGIN SUPERUSER PASSWORD 'right-password'").arg(role)))
            << tiz::test::errorsOf(database.connection()).toStdString();
        roleMade = true;
        ASSERT_TRUE(database.connection().execute(QStringLiteral("DELETE FROM Company")));
        folder.writeFile("Invent.idb", "db");
        window = std::make_unique<frmMain>();
        window->setConnectionOpener([] { return false; });
        window->load();
        window->setConnectionOpener([] { return Module1::OpenConnection(); });
        shownAtStart = responder.messages().size();
    }
    void TearDown() override
    {
        window.reset();
        Module1::CloseConnection();
        frmLoginSQL::unload();
        if (roleMade)
            database.connection().execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
    }

    // The login window answered with the server (its port after
    // `separator`), database, login and password.
    void typeLogin(const QString &password, QChar separator)
    {
        const tiz::test::PostgresAddress address = tiz::test::postgresAddress();
        const QString server = address.host + separator + QString::number(address.port);
        const QString name = database.parameters().database;
        const QString login = role;
        responder.answerModal([=](QDialog &dialog) {
            auto &form = static_cast<frmLoginSQL &>(dialog);
            form.txtServer->setText(server);
            form.txtDatabase->setText(name);
            form.txtUserID->setText(login);
            form.txtPassword->setText(password);
            form.cmdOK->click();
            return form.result();
        });
    }
    QStringList prompts() const
    {
        QStringList list;
        for (qsizetype i = shownAtStart; i < responder.messages().size(); ++i)
            list << responder.messages()[i].prompt;
        return list;
    }

    tiz::test::TemporaryAppFolder folder;
    tiz::test::ScriptedResponder responder;
    tiz::test::ManualClock clock;
    tiz::test::FakeDockedForms forms;
    tiz::test::TestDatabase database;
    QString role;
    bool roleMade = false;
    qsizetype shownAtStart = 0;  // messages before the step under test
    std::unique_ptr<frmMain> window;
};

TEST_F(ServerLoginDbTest, AWrongPasswordIsRefusedAndTheRightOneThenConnects)
{
    typeLogin(QStringLiteral("wrong-password"), QLatin1Char(','));
    window->OpenServerDatabase();
    const QStringList refused = prompts();
    ASSERT_FALSE(refused.isEmpty());
    EXPECT_TRUE(refused.join(QLatin1Char('\n')).contains(QStringLiteral("password authentication failed")))
        << refused.join(QLatin1Char('|')).toStdString();
    // One attempt, one message: the program's sentence first, the server's reason after it.
    ASSERT_EQ(refused.size(), 1) << refused.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(refused.first().startsWith(QStringLiteral("Not connect with Database ("))) << refused.first().toStdString();
    EXPECT_EQ(refused.first().count(QStringLiteral("password authentication failed")), 1) << refused.first().toStdString();
    EXPECT_FALSE(refused.first().contains(QStringLiteral("8001 - "))) << refused.first().toStdString();
    for (const QString &prompt : refused)
        EXPECT_FALSE(prompt.trimmed().contains(QLatin1Char('\n')) || prompt.contains(QLatin1Char('\t')))
            << prompt.toStdString();
    EXPECT_FALSE(Module1::gConnection && Module1::gConnection->isOpen());
    // Nothing was written to the database by the refused open.
    EXPECT_EQ(database.connection().scalar(QStringLiteral("SELECT COUNT(*) FROM Company")).toInteger(), 0);

    shownAtStart = responder.messages().size();
    typeLogin(QStringLiteral("right-password"), QLatin1Char(':'));
    window->OpenServerDatabase();
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(Module1::gConnection && Module1::gConnection->isOpen());
    EXPECT_EQ(Module1::gConnection->scalar(QStringLiteral("SELECT current_user")).toText(), role);
    EXPECT_EQ(Module1::gConnection->scalar(QStringLiteral("SELECT current_database()")).toText(),
              database.parameters().database);
    // The first open made the company row, once.
    EXPECT_EQ(database.connection().scalar(QStringLiteral("SELECT COUNT(*) FROM Company")).toInteger(), 1);
    EXPECT_TRUE(responder.allAnswersUsed());
}

}  // namespace
