/*
 * Tests SmtpReplyReader, which is fed raw bytes in arbitrary pieces and returns only the replies
 * those bytes complete. A partial line waits for later reads. A multi-line reply ("250-" lines) is
 * returned as one reply once its final line with a space or a bare code arrives. The table cases
 * check how many replies are whole after each read. The single tests check that all lines of a
 * reply are kept and that EHLO extensions can be looked up.
 */
#include "mail/smtp/smtpreplyreader.h"

#include <gtest/gtest.h>

using tiz::mail::SmtpReply;
using tiz::mail::SmtpReplyReader;

struct ReaderCase
{
    const char *name;
    QList<QByteArray> reads;
    // completedAfter has one entry per read and counts all replies returned so far, not just those
    // from that read.
    QList<int> codes;          // of the whole replies, in order
    QList<int> completedAfter;  // how many replies are whole after each read
};

class ReplyReading : public ::testing::TestWithParam<ReaderCase>
{
};

TEST_P(ReplyReading, RepliesAreJudgedWhole)
{
    SmtpReplyReader reader;
    QList<int> codes;
    // codes gathers replies across all reads, so the running size is compared with the cumulative
    // count.
    for (qsizetype i = 0; i < GetParam().reads.size(); ++i) {
        for (const SmtpReply &reply : reader.feed(GetParam().reads[i]))
            codes.append(reply.code);
        EXPECT_EQ(codes.size(), GetParam().completedAfter[i]) << "after read " << i;
    }
    EXPECT_EQ(codes, GetParam().codes);
}

// A line that does not start with a number still completes a reply, with code 0. A bare LF also
// ends a line. Each case's name field becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyReading,
    ::testing::Values(
        ReaderCase{"OneLine", {"220 ready\r\n"}, {220}, {1}},
        ReaderCase{"SplitGreeting", {"220 mail.exa", "mple.org ESMTP\r\n"}, {220}, {0, 1}},
        ReaderCase{"SplitInsideTheLineEnd", {"250 ok\r", "\n"}, {250}, {0, 1}},
        ReaderCase{"MultiLine", {"250-mail\r\n250-AUTH LOGIN\r\n250 HELP\r\n"}, {250}, {1}},
        ReaderCase{"SplitMultiLine", {"250-mail\r\n250-AU", "TH LOGIN\r\n", "250 HELP\r\n"}, {250}, {0, 0, 1}},
        ReaderCase{"TwoRepliesInOneRead", {"235 ok\r\n250 ok\r\n"}, {235, 250}, {2}},
        ReaderCase{"BareCodeLine", {"250\r\n"}, {250}, {1}},
        ReaderCase{"NotANumber", {"hello there\r\n"}, {0}, {1}},
        ReaderCase{"LfOnly", {"354 go ahead\n"}, {354}, {1}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ReplyReading, KeepsEveryLineAndQuotesThemAsOne)
{
    SmtpReplyReader reader;
    const QList<SmtpReply> replies = reader.feed("550-No such user\r\n550 5.1.1 Mailbox unavailable\r\n");
    ASSERT_EQ(replies.size(), 1);
    EXPECT_EQ(replies[0].code, 550);
    // text() joins all lines with single spaces and keeps each line's code and dash.
    EXPECT_EQ(replies[0].text(), QString("550-No such user 550 5.1.1 Mailbox unavailable"));
}

TEST(ReplyReading, FindsExtensionsOfAnEhloReply)
{
    SmtpReplyReader reader;
    const SmtpReply reply = reader.feed("250-mail.example.org\r\n250-starttls\r\n250 AUTH LOGIN PLAIN\r\n").first();
    // Matching ignores case, since "starttls" satisfies "STARTTLS". "AUTH" is found as the first
    // word of the line "AUTH LOGIN PLAIN".
    EXPECT_TRUE(reply.offers("STARTTLS"));
    EXPECT_TRUE(reply.offers("AUTH"));
    EXPECT_FALSE(reply.offers("mail.example.org"));  // the greeting line is no extension
    EXPECT_FALSE(reply.offers("SIZE"));
}
