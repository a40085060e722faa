/*
 * Tests SecureStoredPasswords, which converts the secrets a database stores. Clear administrator
 * and user passwords must become PasswordHash hashes, and the mail password in the Type column
 * must become a form MailPassword::fromStored reads back. Blank and NULL passwords stay as they
 * are, a second run changes nothing, and a failed write leaves everything unchanged. SetUp seeds
 * one company row and three users whose passwords are padded, empty and NULL. allTexts collects
 * every text value of both tables, so tests can search them or compare them whole.
 */
#include "core/company/mailpassword.h"
#include "core/coretestdatabase.h"
#include "core/login/logincheck.h"
#include "core/login/passwordhash.h"
#include "core/login/storedpasswords.h"
#include "support/testenv.h"

using tiz::Value;
using tiz::core::MailPassword;
using tiz::core::PasswordHash;

namespace {

class StoredPasswordsTest : public tiz::test::CoreDatabaseTest
{
protected:
    void SetUp() override
    {
        CoreDatabaseTest::SetUp();
        PasswordHash::setIterations(1000);
        // The administrator password carries blanks on both sides, and the Type column holds the
        // mail password in clear.
        run(QStringLiteral("INSERT INTO Company (CompanyName,AdminName,AdminPwd,Type) "
                           "VALUES ('Shop','admin',' Boss ','mailpass')"));
        // ann's password has trailing blanks, bob's is empty and cy's is NULL.
        run(QStringLiteral("INSERT INTO Users (UserName,UserPwd) VALUES ('ann','secret  '),"
                           "('bob',''),('cy',NULL)"));
    }
    void TearDown() override { PasswordHash::setIterations(PasswordHash::kDefaultIterations); }

    // Every text value of the company row and of the users.
    QStringList allTexts()
    {
        QStringList texts;
        // Every column of every row is read, keys included, so a leftover clear secret anywhere
        // would be found.
        for (const QString &sql : { QStringLiteral("SELECT * FROM Company"), QStringLiteral("SELECT * FROM Users") }) {
            tiz::db::Statement query = db().prepare(sql);
            EXPECT_TRUE(query.exec());
            while (query.next())
                for (int column = 0; column < query.columnCount(); ++column)
                    texts << query.value(column).toText();
        }
        return texts;
    }
};

} // namespace

TEST_F(StoredPasswordsTest, ClearPasswordsBecomeHashesAndTheMailPasswordIsScrambled)
{
    ASSERT_TRUE(tiz::core::SecureStoredPasswords(db()));
    for (const QString &text : allTexts())
        for (const char *secret : { "Boss", "secret", "mailpass" })
            EXPECT_FALSE(text.contains(QLatin1String(secret))) << text.toStdString();

    const QString admin = scalar(QStringLiteral("SELECT AdminPwd FROM Company")).toText();
    EXPECT_TRUE(PasswordHash::isHash(admin));
    // ' Boss ' was trimmed before hashing, so the hash matches "Boss".
    EXPECT_TRUE(PasswordHash::matches(admin, QStringLiteral("Boss")));
    const QString mail = scalar(QStringLiteral("SELECT Type FROM Company")).toText();
    EXPECT_EQ(MailPassword::fromStored(mail), QStringLiteral("mailpass"));
    // Blank passwords stay blank: no password.
    EXPECT_EQ(column(QStringLiteral("SELECT COALESCE(UserPwd,'-') FROM Users WHERE UserName<>'ann' "
                                    "ORDER BY UserName")),
        QStringList({ "", "-" }));
    // ann logs in with her password without its trailing blanks, checked against the converted
    // hash.
    EXPECT_EQ(tiz::core::CheckLogin(db(), QStringLiteral("admin"), admin, QStringLiteral("ann"),
                  QStringLiteral("secret"))
                  .kind,
        tiz::core::LoginResult::Kind::User);
}

TEST_F(StoredPasswordsTest, AConvertedDatabaseIsLeftAsItIs)
{
    ASSERT_TRUE(tiz::core::SecureStoredPasswords(db()));
    // Comparing a full snapshot shows the second run rewrites nothing, not even salts.
    const QStringList once = allTexts();
    ASSERT_TRUE(tiz::core::SecureStoredPasswords(db()));
    EXPECT_EQ(allTexts(), once);
}

TEST_F(StoredPasswordsTest, AFailureChangesNothing)
{
    // A user row that cannot be written makes the whole conversion fail.
    run(QStringLiteral("DROP TABLE Users"));
    // A password column of five characters is too short for a hash, so writing any user's hash
    // fails where column sizes are enforced.
    run(QStringLiteral("CREATE TABLE Users (UserKey INTEGER PRIMARY KEY, UserName VARCHAR(50), "
                       "UserPwd VARCHAR(5))"));
    run(QStringLiteral("INSERT INTO Users (UserKey,UserName,UserPwd) VALUES (1,'ann','pw')"));
    // The skip comes after the table is rebuilt, so on SQLite only the conversion check is left
    // out.
    if (!tiz::test::onPostgres())
        GTEST_SKIP() << "SQLite does not enforce column sizes";
    EXPECT_FALSE(tiz::core::SecureStoredPasswords(db()));
    // The company row is also unchanged, so the conversion is applied whole or not at all.
    EXPECT_EQ(scalar(QStringLiteral("SELECT AdminPwd FROM Company")).toText(), QStringLiteral(" Boss "));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Type FROM Company")).toText(), QStringLiteral("mailpass"));
}
