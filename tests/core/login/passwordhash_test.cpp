/*
 * Tests the PasswordHash text format and its matching at an iteration count the fixture sets to
 * 1000 and restores afterwards. A hash reads "pbkdf2-sha256$count$" followed by further sections,
 * carries its own salt and count, and hides the password. Text that isHash rejects is compared as
 * a clear password.
 */
#include "core/login/passwordhash.h"

#include <gtest/gtest.h>

using tiz::core::PasswordHash;

namespace {

class PasswordHashTest : public ::testing::Test
{
protected:
    void SetUp() override { PasswordHash::setIterations(1000); }
    void TearDown() override { PasswordHash::setIterations(PasswordHash::kDefaultIterations); }
};

} // namespace

TEST_F(PasswordHashTest, AHashHoldsNoPasswordAndMatchesOnlyTheExactPassword)
{
    // The non-ASCII letter and the blank are part of the exact password.
    const QString hash = PasswordHash::make(QStringLiteral("Secret ü1"));
    EXPECT_TRUE(PasswordHash::isHash(hash));
    EXPECT_FALSE(hash.contains(QStringLiteral("Secret")));
    EXPECT_TRUE(hash.startsWith(QStringLiteral("pbkdf2-sha256$1000$")));
    EXPECT_TRUE(PasswordHash::matches(hash, QStringLiteral("Secret ü1")));
    // Each wrong case fails: changed letter case, an added trailing blank, a prefix, and the empty
    // string.
    for (const char *wrong : { "secret ü1", "Secret ü1 ", "Secret", "" })
        EXPECT_FALSE(PasswordHash::matches(hash, QString::fromUtf8(wrong))) << wrong;
}

TEST_F(PasswordHashTest, EachHashHasItsOwnSaltAndKeepsItsIterationCount)
{
    const QString first = PasswordHash::make(QStringLiteral("same"));
    const QString second = PasswordHash::make(QStringLiteral("same"));
    // Two hashes of one password differ, so each make call draws its own salt.
    EXPECT_NE(first, second);
    // A later, higher count does not make older hashes unreadable.
    PasswordHash::setIterations(2500);
    const QString third = PasswordHash::make(QStringLiteral("same"));
    EXPECT_TRUE(third.startsWith(QStringLiteral("pbkdf2-sha256$2500$")));
    for (const QString &hash : { first, second, third })
        EXPECT_TRUE(PasswordHash::matches(hash, QStringLiteral("same")));
}

TEST_F(PasswordHashTest, TextThatIsNoHashComparesAsAClearPassword)
{
    const QString valid = PasswordHash::make(QStringLiteral("x"));
    QString tampered = valid;
    // Cutting the last four characters leaves text that no longer parses as a hash.
    tampered.chop(4);
    // Zero and non-numeric counts are rejected, and so is an oversized count, each placed before
    // the valid remaining sections of a real hash.
    const QStringList notHashes = { QStringLiteral("secret"), QStringLiteral("pbkdf2-sha256$0$AAAA$AAAA"),
        QStringLiteral("pbkdf2-sha256$99999999$") + valid.section(QLatin1Char('$'), 2),
        QStringLiteral("pbkdf2-sha256$abc$") + valid.section(QLatin1Char('$'), 2), tampered };
    for (const QString &text : notHashes) {
        EXPECT_FALSE(PasswordHash::isHash(text)) << text.toStdString();
        // Because the text is no hash, matches falls back to comparing it as clear text: the text
        // matches itself and not "x".
        EXPECT_TRUE(PasswordHash::matches(text, text)) << text.toStdString();
        EXPECT_FALSE(PasswordHash::matches(text, QStringLiteral("x")));
    }
    // Two empty strings match as clear passwords.
    EXPECT_TRUE(PasswordHash::matches(QString(), QString()));
}
