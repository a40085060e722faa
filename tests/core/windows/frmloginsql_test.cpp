/*
 * Tests frmLoginSQL, the SQL Server login dialog. Its boxes load from the settings file, and the
 * static Ask shows the shared instance modally. On OK, Ask writes server, database, user and the
 * enciphered password to a settings section. The fixture gives each test a temporary application
 * folder and a ScriptedResponder, and unloads the dialog in its destructor, so the next test's
 * instance is built fresh from that test's settings.
 */
#include "core/connection/connectionsecrets.h"
#include "core/settings/encryption.h"
#include "core/windows/dialogs/frmloginsql.h"
#include "core/settings/modini.h"
#include "platform/ui/dialogs.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class LoginSqlTest : public ::testing::Test
{
protected:
    ~LoginSqlTest() override { frmLoginSQL::unload(); }

    QString setting(const QString &section, const QString &key)
    {
        // The '<missing>' default tells an absent key apart from one stored as empty text.
        return modINI::GetProfileValue(folder.settingsPath(), section, key, "<missing>");
    }

    // Answers the next showing by typing into the dialog and pressing a button.
    void answer(const QString &password, bool ok, QString *caption = nullptr, QString *offered = nullptr)
    {
        // Queues a handler for the next showing. It records the caption and the offered password
        // if asked, types the password unless it is a null QString, and clicks OK or Cancel.
        responder.answerModal([=](QDialog &dialog) {
            auto &login = static_cast<frmLoginSQL &>(dialog);
            if (caption)
                *caption = login.windowTitle();
            if (offered)
                *offered = login.txtPassword->text();
            if (!password.isNull())
                login.txtPassword->setText(password);
            (ok ? login.cmdOK : login.cmdCancel)->click();
            return login.result();
        });
    }

    tiz::test::TemporaryAppFolder folder;
    tiz::test::ScriptedResponder responder;
};

}  // namespace

TEST_F(LoginSqlTest, LoadsItsBoxesFromTheSettings)
{
    frmLoginSQL &login = frmLoginSQL::instance();
    EXPECT_EQ(login.windowTitle(), "Login SQL Server");
    // With no settings yet, the user and database boxes hold their defaults and the server and
    // password boxes are empty.
    EXPECT_EQ(login.txtUserID->text(), "sa");
    EXPECT_EQ(login.txtDatabase->text(), "inventory");
    EXPECT_EQ(login.txtServer->text(), "");
    EXPECT_EQ(login.txtPassword->text(), "");
    EXPECT_EQ(login.txtPassword->echoMode(), QLineEdit::Password);
}

TEST_F(LoginSqlTest, OkStoresTheValuesWithTheScrambledPassword)
{
    answer("s3cret", true);
    // Ask shows this same instance, so text put into it before the call is what gets stored.
    frmLoginSQL::instance().txtServer->setText("db.local");
    EXPECT_TRUE(frmLoginSQL::Ask());
    EXPECT_EQ(setting("InventoryMain", "Server"), "db.local");
    EXPECT_EQ(setting("InventoryMain", "DatabaseSQL"), "inventory");
    EXPECT_EQ(setting("InventoryMain", "UserID"), "sa");
    const QString stored = setting("InventoryMain", "Password");
    // The password is stored enciphered, and the plain text appears nowhere in the raw settings
    // file.
    EXPECT_NE(stored, "s3cret");
    EXPECT_FALSE(folder.readFile("Pradmoor.ini").contains("s3cret"));
    QString key = "417362";
    // Deciphering with the key the dialog uses gives back the typed password.
    EXPECT_EQ(Encryption::DecipherText(stored, key), "s3cret");
}

TEST_F(LoginSqlTest, EmptyPasswordIsStoredAsTheEmptyText)
{
    answer("", true);
    EXPECT_TRUE(frmLoginSQL::Ask());
    // An empty password is stored as empty text, not enciphered.
    EXPECT_EQ(setting("InventoryMain", "Password"), "");
}

TEST_F(LoginSqlTest, CancelStoresNothing)
{
    answer("x", false);
    EXPECT_FALSE(frmLoginSQL::Ask());
    // Cancel leaves the section without even a Server key.
    EXPECT_EQ(setting("InventoryMain", "Server"), "<missing>");
}

TEST_F(LoginSqlTest, ModeOldAndCaptionHoldForOneShowing)
{
    QString firstCaption;
    QString secondCaption;
    QString secondOffered = QStringLiteral("<not shown>");
    answer("old", true, &firstCaption);
    answer(QStringLiteral("main"), true, &secondCaption, &secondOffered);
    // Mode 'Old' writes to the InventoryOld section, and the caption replaces the title for that
    // showing only. The plain Ask after it uses InventoryMain and the default title again.
    EXPECT_TRUE(frmLoginSQL::Ask("Backup Database", "Old"));
    EXPECT_TRUE(frmLoginSQL::Ask());
    EXPECT_EQ(firstCaption, "Backup Database");
    EXPECT_EQ(secondCaption, "Login SQL Server");
    EXPECT_EQ(setting("InventoryOld", "UserID"), "sa");
    EXPECT_EQ(setting("InventoryMain", "UserID"), "sa");
    // The next showing offers no password: the one typed there is stored
    // as typed, not after the last one.
    EXPECT_EQ(secondOffered, "");
    QString key = "417362";
    EXPECT_EQ(Encryption::DecipherText(setting("InventoryMain", "Password"), key), "main");
    EXPECT_EQ(Encryption::DecipherText(setting("InventoryOld", "Password"), key), "old");
}

TEST_F(LoginSqlTest, ACancelledShowingLeavesNoPasswordForTheNext)
{
    QString offered = QStringLiteral("<not shown>");
    // Text typed before a Cancel is not offered at the next showing.
    answer("typed then cancelled", false);
    answer(QString(), true, nullptr, &offered);
    EXPECT_FALSE(frmLoginSQL::Ask());
    EXPECT_TRUE(frmLoginSQL::Ask());
    EXPECT_EQ(offered, "");
    // Nothing was typed at the second showing, so the stored password is empty.
    EXPECT_EQ(setting("InventoryMain", "Password"), "");
}

TEST_F(LoginSqlTest, PasswordThatCannotBeStoredKeepsTheDialogOpen)
{
    // A euro sign is a password that cannot be stored: one message is shown, Ask returns false and
    // no password is written.
    answer(QString::fromUtf8("\u20ac"), true);
    EXPECT_FALSE(frmLoginSQL::Ask());
    EXPECT_EQ(responder.messages().size(), 1);
    EXPECT_EQ(setting("InventoryMain", "Password"), "<missing>");
}

TEST_F(LoginSqlTest, CipherKeyComesFromTheSettings)
{
    // A PasswordKey in the section is used in place of the dialog's own key.
    ASSERT_TRUE(
        modINI::PutProfileValue(folder.settingsPath(), "InventoryMain", "PasswordKey", "k9"));
    answer("pw", true);
    EXPECT_TRUE(frmLoginSQL::Ask());
    QString key = "k9";
    EXPECT_EQ(Encryption::DecipherText(setting("InventoryMain", "Password"), key), "pw");
}
