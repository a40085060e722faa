/*
 * Drives the Security form as the administrator or as a user, with PasswordHash working at 1000
 * iterations. It checks the administrator's password change, adding, deleting and granting rights
 * to users, and the results through CheckLogin. It also checks that Cancel and a failed save write
 * nothing, and what a user who is not the administrator is shown. Each test starts with company
 * Shop, whose admin has an empty password, and users ann (Company right on) and bob. TearDown sets
 * the administrator flag and the iteration count back.
 */
#include "admin/security.h"
#include "core/coretestdatabase.h"
#include "core/login/logincheck.h"
#include "core/login/passwordhash.h"
#include "core/login/userrights.h"
#include "core/settings/globals.h"
#include "core/windows/placement/maincaption.h"
#include "platform/grid/gridview.h"
#include "support/manualclock.h"
#include "support/scriptedresponder.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

using tiz::Value;
using tiz::core::PasswordHash;

namespace {

class SecurityTest : public tiz::test::CoreDatabaseTest
{
protected:
    void SetUp() override
    {
        CoreDatabaseTest::SetUp();
        // Few iterations keep each hash quick; TearDown restores kDefaultIterations.
        PasswordHash::setIterations(1000);
        Module1::gIsAdmin = true;
        run(QStringLiteral("INSERT INTO Company (CompanyName,AdminName,AdminPwd) VALUES ('Shop','admin','')"));
        run(QStringLiteral("INSERT INTO Users (UserName,UserPwd,Company) VALUES ('ann','',1),('bob','',0)"));
        responder.setDefaultMessageAnswer(tiz::ui::vbOK);
    }
    void TearDown() override
    {
        Module1::gIsAdmin = true;
        PasswordHash::setIterations(PasswordHash::kDefaultIterations);
    }
    std::unique_ptr<Security> openForm()
    {
        auto form = std::make_unique<Security>(db());
        EXPECT_TRUE(form->load());
        return form;
    }
    void type(QLineEdit *box, const QString &text)
    {
        box->setText(QString());
        box->insert(text); // as typed: textEdited is raised
    }
    QStringList users() { return column(QStringLiteral("SELECT UserName FROM Users ORDER BY UserKey")); }
    QString stored(const QString &sql) { return scalar(sql).toText(); }

    tiz::test::ScriptedResponder responder;
    tiz::test::ManualClock clock;
};

} // namespace

// With no admin password set, the empty old password counts as right. A new user is added with one
// right, and both logins then pass CheckLogin.
TEST_F(SecurityTest, TheAdministratorSetsAPasswordAndAddsAUserWhoCanLogIn)
{
    auto form = openForm();
    QAbstractItemModelTester tester(form->grdUsers->model());
    EXPECT_FALSE(form->cmdOk->isEnabled());
    EXPECT_TRUE(form->cmdChange->isEnabled()); // no password yet: the empty old one is right
    type(form->txtNewPassword, QStringLiteral("Boss"));
    form->cmdChange->click();
    EXPECT_TRUE(form->txtNewPassword->text().isEmpty());
    EXPECT_TRUE(form->cmdOk->isEnabled());

    // cmdNew adds the third user, named 3User, and makes it the current row.
    form->cmdNew->click();
    EXPECT_EQ(form->users().value(QStringLiteral("UserName")).toText(), QStringLiteral("3User"));
    // Blanks are typed around pw; the login below succeeds with plain "pw".
    type(form->txtUserPassword, QStringLiteral(" pw "));
    form->rightBoxes().value(QStringLiteral("ProductList"))->click();
    form->cmdOk->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(Module1::MainCaption(), QStringLiteral("Rivirized Izeziv of Company: Shop"));
    EXPECT_EQ(clock.monotonicMs(), 1000);

    const QString admin = stored(QStringLiteral("SELECT AdminPwd FROM Company"));
    EXPECT_TRUE(PasswordHash::isHash(admin));
    EXPECT_EQ(users(), QStringList({ "ann", "bob", "3User" }));
    const QString user = stored(QStringLiteral("SELECT UserPwd FROM Users WHERE UserName='3User'"));
    EXPECT_TRUE(PasswordHash::isHash(user));
    // Every right has a value; the one checked is on.
    for (const QString &right : tiz::core::UserRights::allColumns())
        EXPECT_EQ(scalar(QStringLiteral("SELECT %1 FROM Users WHERE UserName='3User'").arg(right)),
            Value(right == QStringLiteral("ProductList")))
            << right.toStdString();
    // The user name matches whatever its case ("3user" for 3User, "ADMIN" for admin), and the
    // stored admin hash is passed in.
    const auto login = tiz::core::CheckLogin(db(), QStringLiteral("admin"), admin, QStringLiteral("3user"), QStringLiteral("pw"));
    EXPECT_EQ(login.kind, tiz::core::LoginResult::Kind::User);
    EXPECT_TRUE(login.rights.value(QStringLiteral("ProductList")));
    EXPECT_EQ(tiz::core::CheckLogin(db(), QStringLiteral("admin"), admin, QStringLiteral("ADMIN"), QStringLiteral("Boss")).kind,
        tiz::core::LoginResult::Kind::Administrator);
}

// The typed old password is checked when OldPassword_Change is called directly. Blanks around it
// are ignored, and a blank new password clears AdminPwd.
TEST_F(SecurityTest, ChangeNeedsTheOldPassword)
{
    run(QStringLiteral("UPDATE Company SET AdminPwd=?"), { Value(PasswordHash::make(QStringLiteral("old"))) });
    auto form = openForm();
    EXPECT_FALSE(form->cmdChange->isEnabled());
    type(form->txtOldPassword, QStringLiteral("wrong"));
    form->OldPassword_Change();
    EXPECT_FALSE(form->cmdChange->isEnabled());
    type(form->txtOldPassword, QStringLiteral(" old "));
    form->OldPassword_Change();
    EXPECT_TRUE(form->cmdChange->isEnabled());
    // A blank new password removes the login.
    form->cmdChange->click();
    form->cmdOk->click();
    EXPECT_TRUE(stored(QStringLiteral("SELECT COALESCE(AdminPwd,'') FROM Company")).isEmpty());
}

// A user added and deleted before OK leaves no row. The delete asks first and names the user.
TEST_F(SecurityTest, ANewUserDeletedBeforeOkLeavesTheTableUnchanged)
{
    auto form = openForm();
    form->cmdNew->click();
    responder.answerMessage(tiz::ui::vbYes);
    form->cmdDelete->click();
    EXPECT_EQ(responder.lastPrompt(), QStringLiteral("Delete the user 3User?"));
    form->cmdOk->click();
    EXPECT_EQ(users(), QStringList({ "ann", "bob" }));
}

// Answering No keeps all 2 users. Yes deletes ann, the first, moves the current row on to bob, and
// OK then stores the deletion.
TEST_F(SecurityTest, DeleteAsksFirstAndMovesToTheNextUser)
{
    auto form = openForm();
    form->users().moveFirst();
    responder.answerMessage(tiz::ui::vbNo);
    form->cmdDelete->click();
    EXPECT_EQ(form->users().recordCount(), 2);
    responder.answerMessage(tiz::ui::vbYes);
    form->cmdDelete->click();
    EXPECT_EQ(form->users().value(QStringLiteral("UserName")).toText(), QStringLiteral("bob"));
    form->cmdOk->click();
    EXPECT_EQ(users(), QStringList({ "bob" }));
}

// Cancel drops the new admin name, the new user and the right ticked for it; ann keeps her Company
// right.
TEST_F(SecurityTest, CancelWritesNothing)
{
    auto form = openForm();
    type(form->txtAdminName, QStringLiteral("chief"));
    form->cmdNew->click();
    form->rightBoxes().value(QStringLiteral("Company"))->click();
    form->cmdCancel->click();
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(stored(QStringLiteral("SELECT AdminName FROM Company")), QStringLiteral("admin"));
    EXPECT_EQ(users(), QStringList({ "ann", "bob" }));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Company FROM Users WHERE UserName='ann'")), Value(true));
}

// A user who is not the administrator sees neither the password frame nor the rights frame. Rights
// that no form offers keep hidden boxes, and EstimateList has no box at all.
TEST_F(SecurityTest, AUserSeesNeitherFrame)
{
    Module1::gIsAdmin = false;
    auto form = openForm();
    EXPECT_TRUE(form->fraPassword->isHidden());
    EXPECT_TRUE(form->fraRights->isHidden());
    // The rights that no form offers keep hidden boxes.
    EXPECT_TRUE(form->rightBoxes().value(QStringLiteral("POrderList"))->isHidden());
    EXPECT_FALSE(form->rightBoxes().contains(QStringLiteral("EstimateList")));
}

// Dropping Users makes OK's save fail. The dialog stays open, pbNeedSave is false, the new user
// stays pending in the grid, and the admin name is not written.
TEST_F(SecurityTest, AFailedSaveKeepsTheChangesPending)
{
    auto form = openForm();
    form->cmdNew->click();
    run(QStringLiteral("DROP TABLE Users"));
    form->cmdOk->click();
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_FALSE(form->pbNeedSave);
    EXPECT_TRUE(form->users().hasPendingChanges());
    EXPECT_EQ(stored(QStringLiteral("SELECT AdminName FROM Company")), QStringLiteral("admin"));
}
