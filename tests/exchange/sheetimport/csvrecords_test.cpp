// Splitting comma-separated text into records and decoding its bytes.
#include "exchange/sheetimport/sources/csvrecords.h"

#include "support/qstringprinter.h"

#include <gtest/gtest.h>

namespace {

using tiz::sheetimport::CsvRecord;
using tiz::sheetimport::CsvRecords;

struct SplitCase
{
    const char *name;
    const char *text;
    std::vector<std::vector<const char *>> records;
    std::vector<int> lines;
};

TEST(CsvRecords, SplitsByTheQuotingRules)
{
    const SplitCase cases[] = {
        { "two commas give an empty field", "a,,c\n", { { "a", "", "c" } }, { 1 } },
        { "a quoted comma stays in its field", "\"Smith, John\",2\n", { { "Smith, John", "2" } }, { 1 } },
        { "a doubled quote is one quote", "\"say \"\"hi\"\"\",x\n", { { "say \"hi\"", "x" } }, { 1 } },
        { "a quoted line break spans lines", "\"one\ntwo\",3\nnext\n", { { "one\ntwo", "3" }, { "next" } }, { 1, 3 } },
        { "CR LF ends a record", "a,b\r\nc,d\r\n", { { "a", "b" }, { "c", "d" } }, { 1, 2 } },
        { "the last record needs no break", "a\nb", { { "a" }, { "b" } }, { 1, 2 } },
        { "an empty line is an empty record", "a\n\nb\n", { { "a" }, { "" }, { "b" } }, { 1, 2, 3 } },
        { "a trailing comma gives an empty last field", "a,b,\n", { { "a", "b", "" } }, { 1 } },
        { "blanks are kept", " a , b\n", { { " a ", " b" } }, { 1 } },
    };
    for (const SplitCase &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CsvRecord> records = CsvRecords::split(QString::fromUtf8(c.text));
        ASSERT_EQ(records.size(), c.records.size());
        for (std::size_t r = 0; r < records.size(); ++r) {
            QStringList expected;
            for (const char *field : c.records[r])
                expected << QString::fromUtf8(field);
            EXPECT_EQ(records[r].fields, expected) << r;
            EXPECT_EQ(records[r].line, c.lines[r]) << r;
        }
    }
}

TEST(CsvRecords, ReadsUtf8AndFallsBackToWindows1252)
{
    EXPECT_EQ(CsvRecords::decode(QByteArray("\xEF\xBB\xBF\xC3\x84pfel \xE2\x82\xAC")), QStringLiteral(u"Äpfel €"));
    EXPECT_EQ(CsvRecords::decode(QByteArray("\xC4pfel \x80 \x93x\x94")), QStringLiteral(u"Äpfel € “x”"));
}

}  // namespace
