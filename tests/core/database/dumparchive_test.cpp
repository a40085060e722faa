// A dump in the server's archive form read by the program itself: crafted
// headers and tables of contents are refused with a sentence (never read
// past a value's range), and the rows of a table are checked before they go
// to the server.
#include "core/database/serverrestore/copyrows.h"
#include "core/database/serverrestore/dumptableofcontents.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The header of a dump of archive version 1.14 with 4-byte integers, then
// `rest`.
QByteArray archiveWith(const QByteArray &rest)
{
    QByteArray bytes("PGDMP");
    bytes += QByteArray::fromHex("010e00" "04" "08" "01");
    return bytes + rest;
}

QByteArray integer(int value)
{
    QByteArray bytes(1, value < 0 ? '\1' : '\0');
    const quint32 magnitude = value < 0 ? quint32(-qint64(value)) : quint32(value);
    for (int i = 0; i < 4; ++i)
        bytes += char((magnitude >> (8 * i)) & 0xFF);
    return bytes;
}

QByteArray text(const QByteArray &value)
{
    return integer(int(value.size())) + value;
}

// A sign byte, then 0x80000000: the largest negative integer, which has no
// positive counterpart (as a fuzzer's crafted header held it).
const QByteArray kLargestNegative = QByteArray::fromHex("4600000080");

QByteArray header(const QByteArray &compression)
{
    QByteArray bytes = compression;
    for (int i = 0; i < 7; ++i)
        bytes += integer(0);
    return bytes + text("company") + text("15.0") + text("15.0");
}

TEST(DumpArchive, IntegersOutOfRangeAreRefusedWhereverTheyStand)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        const char *said;
    };
    const Case cases[] = {
        { "the compression", archiveWith(kLargestNegative), "header of the backup cannot be read" },
        { "a length past the sign", archiveWith(QByteArray::fromHex("00ffffffff")), "header of the backup cannot be read" },
        { "the time written", archiveWith(integer(-1) + kLargestNegative), "header of the backup cannot be read" },
        { "the count of entries", archiveWith(header(integer(-1)) + kLargestNegative), "table of contents" },
        { "an entry's id", archiveWith(header(integer(-1)) + integer(1) + kLargestNegative), "table of contents" },
        { "a text's length",
          archiveWith(header(integer(-1)) + integer(1) + integer(5) + integer(1) + kLargestNegative),
          "table of contents" },
        { "cut short", archiveWith(header(integer(-1)) + integer(2)), "table of contents" },
    };
    QTemporaryDir folder;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath("crafted.dat");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        QString error;
        EXPECT_FALSE(Module1::DumpTableOfContents::read(path, &error));
        EXPECT_TRUE(error.contains(c.said)) << error.toStdString();
    }
}

TEST(DumpArchive, AnEntryIsReadWithItsKindNameAndDependencies)
{
    QByteArray entry = integer(7) + integer(1) + text("1259") + text("16400") + text("ix_customer_fullname")
        + text("INDEX") + integer(2) + text("CREATE INDEX …;\n") + text("DROP INDEX …;\n") + text("") + text("public")
        + text("") + text("") + text("owner") + text("false") + text("5") + text("6") + integer(-1)
        + QByteArray::fromHex("03") + QByteArray(8, '\0');
    QTemporaryDir folder;
    const QString path = folder.filePath("one.dat");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(archiveWith(header(integer(-1)) + integer(1) + entry));
    file.close();
    QString error;
    const std::optional<Module1::DumpTableOfContents> contents = Module1::DumpTableOfContents::read(path, &error);
    ASSERT_TRUE(contents) << error.toStdString();
    ASSERT_EQ(contents->entries().size(), 1);
    const Module1::DumpEntry &read = contents->entries().first();
    EXPECT_EQ(read.id, 7);
    EXPECT_EQ(read.kind, "INDEX");
    EXPECT_EQ(read.name, "ix_customer_fullname");
    EXPECT_EQ(read.schema, "public");
    EXPECT_EQ(read.dependencies, QList<int>({ 5, 6 }));
    EXPECT_EQ(contents->compression(), Module1::DumpCompression::Zlib);
    EXPECT_EQ(contents->dataStart(), QFileInfo(path).size());
}

// Rows come in pieces that split them anywhere; whole rows go on.
TEST(CopyRows, PassesWholeRowsAndRefusesWhatIsNoRowOfTheColumns)
{
    struct Case
    {
        const char *name;
        QList<QByteArray> pieces;
        QByteArray sent;
        const char *said;
    };
    const Case cases[] = {
        { "split rows", { "1\ta", "b\n2\t", "\\N\n\\.\n\n\n" }, "1\tab\n2\t\\N\n", "" },
        { "an escaped line end", { "1\tline\\nnext\n" }, "1\tline\\nnext\n", "" },
        { "a field too many", { "1\ta\n2\tb\tc\n" }, "", "row 2 of the table T has 3 fields where the table's columns are 2" },
        { "a field too few", { "1\n" }, "", "row 1 of the table T has 1 fields" },
        { "a bare carriage return", { "1\ta\rb\n" }, "", "row 1 of the table T holds a bare carriage return" },
        { "rows after the end", { "1\ta\n\\.\n2\tb\n" }, "", "more after the end of the rows of the table T" },
        { "cut in a row", { "1\ta\n2\tb" }, "1\ta\n", "end in the middle of a row" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Module1::CopyRows rows("T", 2);
        QByteArray sent;
        QString problem;
        for (const QByteArray &piece : c.pieces) {
            const std::optional<QByteArray> whole = rows.take(piece, &problem);
            if (!whole)
                break;
            sent += *whole;
        }
        if (problem.isEmpty())
            problem = rows.finish();
        if (*c.said)
            EXPECT_TRUE(problem.contains(c.said)) << problem.toStdString();
        else
            EXPECT_EQ(problem, QString());
        if (*c.said == '\0' || QByteArray(c.said).contains("middle")) {
            EXPECT_EQ(sent, c.sent);
        }
    }
}

} // namespace
