#include "core/settings/encryption.h"

#include <gtest/gtest.h>

using namespace Encryption;

namespace {

QString cipher(const QString &text, QString key = "417362")
{
    return CipherText(text, key);
}

QString decipher(const QString &text, QString key = "417362")
{
    return DecipherText(text, key);
}

QString codes(const QString &text)
{
    QStringList list;
    for (QChar c : text)
        list << QString::number(c.unicode());
    return list.join(' ');
}

}  // namespace

TEST(Encryption, KnownScrambling)
{
    // Key offset of "417362" is 19: "ab" becomes "ba", 98+19=117 and
    // 97+19=116, digits "117116", pairs 11 71 16.
    EXPECT_EQ(codes(cipher("ab")), "111 171 116");
    // "a": 116, pairs 11 and 6: the last character stands for one digit.
    EXPECT_EQ(codes(cipher("a")), "111 106");
    EXPECT_EQ(decipher(cipher("a")), "a");
}

TEST(Encryption, RoundTripsForLengthsOddAndEven)
{
    for (const QString &text : {QString("x"), QString("xy"), QString("pwd"), QString("Secret#2026"),
                                QString("p@ss w0rd!"), QString::fromUtf8("caf\u00e9\u00ff")}) {
        EXPECT_EQ(decipher(cipher(text)), text) << text.toStdString();
        EXPECT_EQ(decipher(cipher(text, "other key"), "other key"), text) << text.toStdString();
    }
}

TEST(Encryption, LastPairBeginningWithZeroIsRestored)
{
    // Two characters make six digits; with "a" last after reordering the
    // last pair is "16" - find a text whose last pair starts with 0: 'U'
    // (85) + 19 = 104 gives the digits "104".
    const QString text = "UU";
    const QString scrambled = cipher(text);
    EXPECT_EQ(codes(scrambled), "110 141 104");
    EXPECT_EQ(decipher(scrambled), text);
}

TEST(Encryption, EmptyKeyMeansTheDefaultKey)
{
    QString empty;
    const QString withEmpty = CipherText("password", empty);
    EXPECT_EQ(empty, "AmberFalcon");
    EXPECT_EQ(withEmpty, cipher("password", "AmberFalcon"));
    EXPECT_EQ(decipher(withEmpty, ""), "password");
}

TEST(Encryption, EmptyAndInvalidTexts)
{
    EXPECT_EQ(cipher(""), "");
    EXPECT_EQ(decipher(""), "");
    EXPECT_EQ(decipher(QString("a") + QChar(150)), "");  // code below 100 before the last
    EXPECT_EQ(cipher(QString::fromUtf8("\u20ac")), "");    // beyond the 0-255 codes
}

TEST(Encryption, TextHelpers)
{
    EXPECT_EQ(SplitAlternate("abcde"), "bdace");
    EXPECT_EQ(JoinAlternate("bdace"), "abcde");
    EXPECT_EQ(JoinAlternate(SplitAlternate("abcdef")), "abcdef");
    QString spaced = " a b  c ";
    EXPECT_EQ(StripSpaces(spaced), "abc");
    EXPECT_EQ(spaced, "abc");
}
