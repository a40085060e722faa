#include "mail/message/mdlbase64.h"

#include <gtest/gtest.h>

struct Base64Case
{
    const char *input;
    const char *encoded;
};

class Base64Vectors : public ::testing::TestWithParam<Base64Case>
{
};

// RFC 4648, section 10.
TEST_P(Base64Vectors, EncodeAsTheStandardSays)
{
    EXPECT_EQ(mdlBase64::Base64Encode(QByteArray(GetParam().input)), QByteArray(GetParam().encoded));
}

INSTANTIATE_TEST_SUITE_P(Rfc4648, Base64Vectors,
                         ::testing::Values(Base64Case{"", ""}, Base64Case{"f", "Zg=="},
                                           Base64Case{"fo", "Zm8="}, Base64Case{"foo", "Zm9v"},
                                           Base64Case{"foob", "Zm9vYg=="}, Base64Case{"fooba", "Zm9vYmE="},
                                           Base64Case{"foobar", "Zm9vYmFy"}));

TEST(Base64, WholeBytesIncludingHighAndNul)
{
    EXPECT_EQ(mdlBase64::Base64Encode(QByteArray("\x00\xff\xfe", 3)), QByteArray("AP/+"));
}

TEST(Base64, LineLengthBreaksWithCrLfButNotAfterTheLastLine)
{
    const QByteArray text(57, 'a');  // 76 characters encoded
    const QByteArray oneLine = mdlBase64::Base64Encode(text, 0);
    EXPECT_EQ(oneLine.size(), 76);
    EXPECT_FALSE(oneLine.contains('\n'));
    EXPECT_EQ(mdlBase64::Base64Encode(text, 76), oneLine);

    const QByteArray twoLines = mdlBase64::Base64Encode(QByteArray(58, 'a'), 76);
    const QList<QByteArray> lines = twoLines.split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].size(), 77);  // 76 and the CR
    EXPECT_TRUE(lines[0].endsWith('\r'));
    EXPECT_EQ(lines[1], QByteArray("YQ=="));
}
