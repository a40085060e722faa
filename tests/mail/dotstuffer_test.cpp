#include "mail/smtp/dotstuffer.h"

#include <gtest/gtest.h>

using tiz::mail::DotStuffer;

struct StuffCase
{
    const char *name;
    QList<QByteArray> slices;
    QByteArray wire;  // stuffed text and end of data
};

class DotStuffing : public ::testing::TestWithParam<StuffCase>
{
};

TEST_P(DotStuffing, EveryLineStartingWithADotGetsOneMore)
{
    DotStuffer stuffer;
    QByteArray wire;
    for (const QByteArray &slice : GetParam().slices)
        wire += stuffer.feed(slice);
    wire += stuffer.endOfData();
    EXPECT_EQ(wire, GetParam().wire);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DotStuffing,
    ::testing::Values(
        StuffCase{"PlainText", {"Hello\r\nWorld"}, "Hello\r\nWorld\r\n.\r\n"},
        StuffCase{"EndsWithLineEnd", {"Hello\r\n"}, "Hello\r\n.\r\n"},
        StuffCase{"LoneDot", {"a\r\n.\r\nb"}, "a\r\n..\r\nb\r\n.\r\n"},
        StuffCase{"TwoLoneDotsInARow", {"a\r\n.\r\n.\r\nb"}, "a\r\n..\r\n..\r\nb\r\n.\r\n"},
        StuffCase{"DotThenText", {".hidden\r\n. blank"}, "..hidden\r\n.. blank\r\n.\r\n"},
        StuffCase{"DotInsideALine", {"a.b\r\n x."}, "a.b\r\n x.\r\n.\r\n"},
        StuffCase{"DotAtSliceStartAfterLineEnd", {"a\r\n", ".b"}, "a\r\n..b\r\n.\r\n"},
        StuffCase{"DotAtSliceStartMidLine", {"a", ".b"}, "a.b\r\n.\r\n"},
        StuffCase{"SliceSplitsTheLineEnd", {"a\r", "\n."}, "a\r\n..\r\n.\r\n"},
        StuffCase{"Empty", {""}, "\r\n.\r\n"}),
    [](const auto &info) { return std::string(info.param.name); });
