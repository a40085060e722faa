/*
 * Tests the login check and the login dialog against a test database that holds an administrator,
 * given by name and hash, and two users. SetUp lowers the hash iteration count, stores hashed
 * passwords, swaps the program-end hook for a counter and resets the global admin flag and user
 * key. TearDown puts back the hook, the form and the count. check calls CheckLogin directly. login
 * arms the responder with a script for the modal dialog, then calls frmLogin::Ask, so the script
 * is in place before the dialog opens. Tests that look at navigation rows or commands first create
 * a FakeMainWindow, which installs itself for as long as it lives.
 */
#include "core/coretestdatabase.h"
#include "core/login/frmlogin.h"
#include "core/login/logincheck.h"
#include "core/login/passwordhash.h"
#include "core/settings/globals.h"
#include "fakemainwindow.h"
#include "support/scriptedresponder.h"

#include <QLineEdit>
#include <QPushButton>

using tiz::Value;
using tiz::core::CheckLogin;
using tiz::core::LoginResult;
using tiz::core::PasswordHash;

namespace {

class LoginTest : public tiz::test::CoreDatabaseTest
{
protected:
    void SetUp() override
    {
        CoreDatabaseTest::SetUp();
        // Hashes made here carry 1000 rounds instead of kDefaultIterations, and TearDown restores
        // the default so no other test sees the lowered count.
        PasswordHash::setIterations(1000);
        adminHash = PasswordHash::make(QStringLiteral("Boss"));
        // clerk has the product right and O'Brien does not. The quote in O'Brien's name checks
        // that a name with a quote still finds its own row.
        addUser(QStringLiteral("clerk"), PasswordHash::make(QStringLiteral("pw")), true);
        addUser(QStringLiteral("O'Brien"), PasswordHash::make(QStringLiteral("irish")), false);
        ended = 0;
        // The hook only counts calls, so a cancelled login leaves the test process running and
        // shows up as ended going from 0 to 1.
        frmLogin::setProgramEnd([this] { ++ended; });
        // Starting as administrator with key 0 lets each test see whether a login changed these
        // globals.
        Module1::gIsAdmin = true;
        Module1::gUserKey = 0;
    }
    void TearDown() override
    {
        // The hook is cleared before the form is unloaded, so no stored lambda keeps pointing at
        // this fixture once it is destroyed.
        frmLogin::setProgramEnd({});
        frmLogin::unload();
        PasswordHash::setIterations(PasswordHash::kDefaultIterations);
    }
    void addUser(const QString &name, const QString &password, bool products)
    {
        // Only ProductList varies between users; InvoiceList and Company are always 1 here.
        run(QStringLiteral("INSERT INTO Users (UserName,UserPwd,ProductList,InvoiceList,Company) "
                           "VALUES (?,?,?,1,1)"),
            { Value(name), Value(password), Value(products) });
    }
    LoginResult::Kind check(const QString &name, const QString &password)
    {
        // The administrator is checked against the name Admin and adminHash. Callers compare only
        // the kind of the result.
        return CheckLogin(db(), QStringLiteral("Admin"), adminHash, name, password).kind;
    }
    // Runs the dialog: each entry is typed and OK clicked; the last one must succeed.
    bool login(const QList<QPair<QString, QString>> &entries)
    {
        // The script runs once the dialog is shown modally. It types each pair and clicks OK in
        // order, so earlier pairs can fail and leave the dialog open. The modal result is taken
        // from LoginSucceeded after the last click.
        responder.answerModal([entries](QDialog &dialog) {
            auto &form = static_cast<frmLogin &>(dialog);
            for (const auto &entry : entries) {
                form.txtUserName->setText(entry.first);
                form.txtPassword->setText(entry.second);
                form.cmdOK->click();
            }
            return form.LoginSucceeded ? QDialog::Accepted : QDialog::Rejected;
        });
        return frmLogin::Ask(db(), QStringLiteral("Admin"), adminHash);
    }

    QString adminHash;
    int ended = 0;
    tiz::test::ScriptedResponder responder;
};

} // namespace

TEST_F(LoginTest, TheLoginTable)
{
    using K = LoginResult::Kind;
    const struct
    {
        const char *name;
        const char *password;
        K expected;
    } cases[] = {
        { "Admin", "Boss", K::Administrator },
        { "aDMIN", "Boss", K::Administrator }, // the name in another letter case
        { "Admin", "boss", K::WrongPassword }, // the password does not ignore case
        { "Admin", "Boss ", K::WrongPassword }, // nor blanks
        { "clerk", "pw", K::User },
        { "CLERK", "  pw  ", K::User }, // user passwords compare without blanks
        { "clerk", "PW", K::WrongPassword },
        { "nobody", "pw", K::UnknownUser },
        { "O'Brien", "irish", K::User },
        { "' OR '1'='1", "irish", K::UnknownUser },
        { "x' OR UserName<>'", "", K::UnknownUser },
    };
    // Administrator and user names ignore letter case. The administrator password must match
    // exactly, while user passwords are compared after trimming. Names made of quotes and SQL text
    // find no user. Each failure is tagged with its name and password.
    for (const auto &entry : cases)
        EXPECT_EQ(check(QString::fromUtf8(entry.name), QString::fromUtf8(entry.password)),
            entry.expected)
            << entry.name << " / " << entry.password;
}

TEST_F(LoginTest, AClearPasswordOfAnUnconvertedDatabaseWithTrailingBlanksStillMatches)
{
    // A clear password padded with blanks, as a database not yet converted can hold, still matches
    // "pw", but the prefix "p" is refused.
    run(QStringLiteral("UPDATE Users SET UserPwd='pw   ' WHERE UserName='clerk'"));
    EXPECT_EQ(check(QStringLiteral("clerk"), QStringLiteral("pw")), LoginResult::Kind::User);
    EXPECT_EQ(check(QStringLiteral("clerk"), QStringLiteral("p")), LoginResult::Kind::WrongPassword);
}

TEST_F(LoginTest, AUserLoginAppliesTheRightsAndTheAdministratorsRestoresThem)
{
    tiz::test::FakeMainWindow window;
    // The wrong password produces exactly one message, with the prompt and title checked below.
    // The second entry logs clerk in and clears gIsAdmin.
    ASSERT_TRUE(login({ { "clerk", "wrong" }, { "clerk", "pw" } }));
    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_EQ(responder.messages().at(0).prompt, QStringLiteral("Invalid Password, try again!"));
    EXPECT_EQ(responder.messages().at(0).title, QStringLiteral("Login"));
    EXPECT_FALSE(Module1::gIsAdmin);
    EXPECT_EQ(Module1::gUserKey,
        int(scalar(QStringLiteral("SELECT UserKey FROM Users WHERE UserName='clerk'")).toInteger()));
    // clerk's rights leave four navigation rows in this order, and the backup command is hidden.
    EXPECT_EQ(window.captions(), QStringList({ "Shipping", "Items", "Vendors", "Locations" }));
    EXPECT_FALSE(window.isCommandVisible(QStringLiteral("mnuBackup")));

    // A following administrator login restores the flag, the command and all eight designed rows,
    // and neither login ends the program.
    ASSERT_TRUE(login({ { "admin", "Boss" } }));
    EXPECT_TRUE(Module1::gIsAdmin);
    EXPECT_TRUE(window.isCommandVisible(QStringLiteral("mnuBackup")));
    EXPECT_EQ(window.rows.size(), 8);
    EXPECT_EQ(ended, 0);
}

TEST_F(LoginTest, AnUnknownNameStaysAndCancelEndsTheProgram)
{
    tiz::test::FakeMainWindow window;
    // After an unknown name the dialog stays open with the typed text kept. Cancel then calls the
    // program-end hook once, and the admin flag and rows stay as they were.
    responder.answerModal([](QDialog &dialog) {
        auto &form = static_cast<frmLogin &>(dialog);
        form.txtUserName->setText(QStringLiteral("ghost"));
        form.cmdOK->click();
        EXPECT_FALSE(form.LoginSucceeded);
        EXPECT_EQ(form.txtUserName->text(), QStringLiteral("ghost")); // what was typed stays
        form.cmdCancel->click();
        return QDialog::Rejected;
    });
    EXPECT_FALSE(frmLogin::Ask(db(), QStringLiteral("Admin"), adminHash));
    EXPECT_EQ(responder.lastPrompt(), QStringLiteral("Invalid User Name, try again!"));
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(Module1::gIsAdmin);
    EXPECT_EQ(window.rows.size(), 8);
}

TEST_F(LoginTest, ALoginToAnImportSourceLeavesTheMainWindowAlone)
{
    tiz::test::FakeMainWindow window;
    responder.answerModal([](QDialog &dialog) {
        auto &form = static_cast<frmLogin &>(dialog);
        form.txtUserName->setText(QStringLiteral("O'Brien"));
        form.txtPassword->setText(QStringLiteral("irish"));
        form.cmdOK->click();
        return QDialog::Accepted;
    });
    // With the last argument false, a successful login by O'Brien, who lacks the product right,
    // leaves gIsAdmin and the eight rows unchanged.
    EXPECT_TRUE(frmLogin::Ask(db(), QStringLiteral("Admin"), adminHash, false));
    EXPECT_TRUE(Module1::gIsAdmin);
    EXPECT_EQ(window.rows.size(), 8);
}

TEST_F(LoginTest, AFailedReadOfTheUsersIsNoWrongName)
{
    run(QStringLiteral("DROP TABLE Users"));
    // With the table gone, the user lookup reports Failed rather than UnknownUser. The
    // administrator is checked only against the given hash.
    EXPECT_EQ(check(QStringLiteral("clerk"), QStringLiteral("pw")), LoginResult::Kind::Failed);
    // The administrator needs no users table.
    EXPECT_EQ(check(QStringLiteral("admin"), QStringLiteral("Boss")), LoginResult::Kind::Administrator);
}
