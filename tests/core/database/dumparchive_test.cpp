// A dump in the server's archive form read by the program itself: crafted
// headers and tables of contents are refused with a sentence (never read
// past a value's range), and the rows of a table are checked before they go
// to the server.
#include "core/database/serverrestore/copyrows.h"
#include "core/database/serverrestore/dump/dumptableofcontents.h"

#include "core/database/serverrestore/dump/dumpdatablocks.h"
#include "core/database/serverrestore/dump/dumpentrywords.h"
#include "core/database/serverrestore/dump/dumprestoreplan.h"
#include "support/dumparchivewriter.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Writer = tiz::test::DumpArchiveWriter;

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
    return Writer::integer(value);
}

QByteArray text(const QByteArray &value)
{
    return Writer::text(value);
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

// Writes `bytes` to a file of `folder`; its path.
QString written(const QTemporaryDir &folder, const QByteArray &bytes, const QString &name = "crafted.dat")
{
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    EXPECT_EQ(file.write(bytes), bytes.size());
    return path;
}

Writer::Entry tableEntry(int id, const QString &name, QList<int> dependencies = {})
{
    Writer::Entry entry;
    entry.id = id;
    entry.name = name;
    entry.kind = "TABLE";
    entry.schema = "public";
    entry.definition = "CREATE TABLE public." + name + " ();\n";
    entry.dependencies = dependencies;
    return entry;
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

// Rows come in pieces that split them anywhere; they go on as they come, up
// to the end mark, and are read as the server reads them: a backslash and a
// period end the rows wherever they stand, a backslash carries the next
// character (a line's end too) into the field.
TEST(CopyRows, ReadsRowsAsTheServerDoesAndRefusesWhatIsNoRowOfTheColumns)
{
    struct Case
    {
        const char *name;
        QList<QByteArray> pieces;
        QByteArray sent; // when nothing is refused
        qint64 rows;
        const char *said; // empty: read whole
    };
    const Case cases[] = {
        { "split rows", { "1\ta", "b\n2\t", "\\N\n\\.\n\n\n" }, "1\tab\n2\t\\N\n\\.\n", 2, "" },
        { "the end mark split", { "1\ta\n\\", ".", "\n\n", "\n" }, "1\ta\n\\.\n", 1, "" },
        { "an escaped line end", { "1\tline\\nnext\n\\.\n" }, "1\tline\\nnext\n\\.\n", 1, "" },
        { "an escaped backslash before a period", { "1\ta\\\\.\n\\.\n" }, "1\ta\\\\.\n\\.\n", 1, "" },
        { "a field too many", { "1\ta\n2\tb\tc\n" }, "", 1, "row 2 of the table T has 3 fields where the table's columns are 2" },
        { "a field too few", { "1\n" }, "", 0, "row 1 of the table T has 1 fields" },
        { "a bare carriage return", { "1\ta\rb\n" }, "", 0, "row 1 of the table T holds a bare carriage return" },
        { "rows after the end", { "1\ta\n\\.\n2\tb\n" }, "", 1, "more after the end of the rows of the table T" },
        // The server would take row 2 as "2\tb" and end the rows there.
        { "an end mark at a line's end", { "1\ta\n2\tb\\.\n3\tc\n\\.\n" }, "", 1,
          "row 2 of the table T holds \\. within it, which the server reads as the end of the rows" },
        { "an end mark split at a line's end", { "1\ta\n2\tb\\", ".\n" }, "", 1, "row 2 of the table T holds \\. within it" },
        { "an end mark followed by more", { "\\.x\n" }, "", 0, "end mark of the rows of the table T, after its row 0, has more" },
        { "a damaged end mark after rows", { "1\ta\n2\tb\n\\.\\.\n" }, "", 2,
          "end mark of the rows of the table T, after its row 2, has more on its line" },
        // The server would read one row of "a", a line's end and "2", and "b".
        { "a backslash before a line's end", { "1\ta\\\n2\tb\n\\.\n" }, "", 0,
          "row 1 of the table T holds a backslash before its line's end" },
        { "cut in a row", { "1\ta\n2\tb" }, "", 1, "end in the middle of a row" },
        { "cut in the end mark", { "1\ta\n\\." }, "", 1, "end in the middle of a row" },
        { "no end mark", { "1\ta\n" }, "", 1, "end without their end mark" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Module1::CopyRows rows("T", 2);
        QByteArray sent;
        QString problem;
        for (const QByteArray &piece : c.pieces) {
            const std::optional<QByteArray> part = rows.take(piece, &problem);
            if (!part)
                break;
            sent += *part;
        }
        if (problem.isEmpty())
            problem = rows.finish();
        EXPECT_EQ(rows.rows(), c.rows);
        if (*c.said) {
            EXPECT_TRUE(problem.contains(c.said)) << problem.toStdString();
        } else {
            EXPECT_EQ(problem, QString());
            EXPECT_EQ(sent, c.sent);
        }
    }
}

// A field or a row longer than any of a company is refused, naming the
// bound, as it comes: nothing of it is kept (the pieces share their bytes
// with what goes on).
TEST(CopyRows, AFieldOrARowPastWhatACompanyHoldsIsRefusedNamingTheBound)
{
    const QByteArray megabyte(1024 * 1024, 'x');
    struct Case
    {
        const char *name;
        int columns;
        QByteArray between; // after each megabyte
        const char *said;
    };
    const Case cases[] = {
        { "one long field", 2, "", "row 1 of the table Picture holds a field longer than 64 MB" },
        { "many fields", 100, "\t", "row 1 of the table Picture is longer than 80 MB" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Module1::CopyRows rows("Picture", c.columns);
        QString problem;
        const QByteArray piece = megabyte + c.between;
        int pieces = 0;
        while (pieces < 200) {
            ++pieces;
            const std::optional<QByteArray> part = rows.take(piece, &problem);
            if (!part)
                break;
            EXPECT_EQ(part->constData(), piece.constData());
        }
        EXPECT_TRUE(problem.contains(c.said)) << problem.toStdString();
        EXPECT_LT(pieces, 82);
    }
}

// The largest picture the item editor stores, in COPY's text form: a field
// of exactly the bound, which a restore reads whole.
TEST(CopyRows, AFieldOfExactlyTheBoundIsRead)
{
    const QByteArray hex = QByteArray(tiz::schema::kLargestPicture, '\xAB').toHex();
    const QByteArray field = "\\\\x" + hex;
    ASSERT_EQ(field.size(), Module1::CopyRows::kLongestField);
    Module1::CopyRows rows("ImageP", 2);
    QString problem;
    for (const QByteArray &piece : { QByteArray("7\t"), field, QByteArray("\n\\.\n") })
        ASSERT_TRUE(rows.take(piece, &problem)) << problem.toStdString();
    EXPECT_EQ(rows.finish(), QString());
    EXPECT_EQ(rows.rows(), 1);
}

// A table of contents far larger than a company's is refused before any of
// its entries is read; entries are found by their id, which no two share.
TEST(DumpArchive, ATableOfContentsIsBoundedAndItsIdsAreItsEntriesOwn)
{
    QTemporaryDir folder;
    QString error;
    // 100,000 entries said, none there: refused on the count alone.
    EXPECT_FALSE(Module1::DumpTableOfContents::read(
        written(folder, Writer::header(true) + integer(100000), "many.dat"), &error));
    EXPECT_TRUE(error.contains("lists 100000 entries, where a company's lists about 400; a backup of more than 4000"))
        << error.toStdString();

    const QList<Writer::Entry> twice { tableEntry(5, "customer"), tableEntry(6, "vendor"), tableEntry(5, "invoice") };
    EXPECT_FALSE(Module1::DumpTableOfContents::read(written(folder, Writer::archive(true, twice, {}), "twice.dat"),
                                                    &error));
    EXPECT_TRUE(error.contains("two entries under the id 5")) << error.toStdString();

    QList<Writer::Entry> entries;
    for (int id = 1; id <= 4000; ++id)
        entries << tableEntry(id * 7, QStringLiteral("t%1").arg(id), { (id - 1) * 7 });
    const std::optional<Module1::DumpTableOfContents> contents
        = Module1::DumpTableOfContents::read(written(folder, Writer::archive(true, entries, {}), "bound.dat"), &error);
    ASSERT_TRUE(contents) << error.toStdString();
    ASSERT_TRUE(contents->entry(2800 * 7));
    EXPECT_EQ(contents->entry(2800 * 7)->name, "t2800");
    EXPECT_FALSE(contents->entry(2800 * 7 + 1));
}

// A table of contents that cannot be read says where and why: the file cut
// within it, a text longer than any of a company's, more dependencies than
// any entry has, a number out of range.
TEST(DumpArchive, ATableOfContentsThatCannotBeReadSaysWhereAndWhy)
{
    QList<int> many;
    for (int i = 0; i < 4002; ++i)
        many << i + 10;
    const QList<Writer::Entry> three { tableEntry(1, "customer"), tableEntry(2, "vendor"), tableEntry(3, "item") };
    Writer::Entry longText = tableEntry(1, "customer");
    longText.definition = QString(1536 * 1024, 'x');
    const QByteArray whole = Writer::archive(true, three, {});
    QByteArray largest = whole;
    largest.replace(whole.indexOf(integer(2) + integer(0)), 5, Writer::magnitude(0x80000000u, false));
    struct Case
    {
        const char *name;
        QByteArray bytes;
        const char *said;
    };
    const Case cases[] = {
        { "cut in an entry", whole.left(whole.indexOf(text("vendor")) + 4),
          "cannot be read at its entry 2 of 3: the file ends within it." },
        { "a text past the bound", Writer::archive(true, { longText }, {}),
          "cannot be read at its entry 1 of 1: a text in it is 1572864 bytes long" },
        { "dependencies past the bound", Writer::archive(true, { tableEntry(1, "customer", many) }, {}),
          "cannot be read at its entry 1 of 1: an entry depends on more than 4000 others" },
        { "a number past the range", largest, "at its entry 2 of 3: a number in it is larger than any a backup holds" },
    };
    QTemporaryDir folder;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(Module1::DumpTableOfContents::read(written(folder, c.bytes), &error));
        EXPECT_TRUE(error.contains(c.said)) << error.toStdString();
    }
}

// An integer whose magnitude is 2^31 is refused wherever it stands, also
// where the reader passes over the value (a time, a section) or where a
// negative one means no text: the archive is otherwise whole.
TEST(DumpArchive, AnIntegerOfMagnitudeTwoToTheThirtyFirstIsRefusedInAWholeArchive)
{
    const QByteArray largest = Writer::magnitude(0x80000000u, true);
    const QByteArray whole = Writer::archive(true, { tableEntry(1, "customer") }, {});
    // Each integer found by the bytes around it: `skip` bytes into them.
    struct Case
    {
        const char *name;
        QByteArray around;
        qsizetype skip;
    };
    const Case cases[] = {
        { "the zlib level", Writer::header(true).mid(8, 3 + 5), 3 },
        { "a time written", integer(0) + integer(0) + text("company"), 5 },
        { "an entry's section", text("customer") + text("TABLE") + integer(1), 10 + 8 + 5 + 5 },
        { "a null text's length", Writer::nullText() + QByteArray(1, '\1'), 0 },
    };
    QTemporaryDir folder;
    QString error;
    ASSERT_TRUE(Module1::DumpTableOfContents::read(written(folder, whole), &error)) << error.toStdString();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype found = whole.indexOf(c.around);
        ASSERT_GE(found, 0);
        const qsizetype at = found + c.skip;
        QByteArray bytes = whole;
        bytes.replace(at, 5, largest);
        EXPECT_FALSE(Module1::DumpTableOfContents::read(written(folder, bytes), &error));
        EXPECT_TRUE(error.contains("cannot be read")) << error.toStdString();
    }
}

// The rows of a block are read a bounded part at a time, however long a
// piece says it is; a zlib stream that has not ended is refused, also where
// it is cut at a row's end (its rows look whole, the rest is gone).
TEST(DumpArchive, DataBlocksAreReadInBoundedPartsAndAStreamCutShortIsRefused)
{
    QTemporaryDir folder;
    const QByteArray rows = "1\tJoe\n2\tAnn\n";
    const QByteArray rest = "3\tBea\n\\.\n\n\n";
    struct Case
    {
        const char *name;
        bool zlib;
        QList<QByteArray> pieces;
        const char *said; // empty: read whole
    };
    const QByteArray longRow = "1\t" + QByteArray(3 * 1024 * 1024, 'x') + "\n\\.\n";
    const Case cases[] = {
        { "plain", false, { rows, rest }, "" },
        { "one long plain piece", false, { longRow }, "" },
        { "zlib", true, Writer::zlibPieces(rows + rest, 7), "" },
        { "zlib cut at a row's end", true, { Writer::zlibUnended(rows) }, "end before their stream does" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Writer::Entry data = tableEntry(2, "customer");
        data.kind = "TABLE DATA";
        data.hasData = true;
        const QString path = written(folder, Writer::archive(c.zlib, { data }, { { 2, c.pieces } }));
        QString error;
        const std::optional<Module1::DumpTableOfContents> contents = Module1::DumpTableOfContents::read(path, &error);
        ASSERT_TRUE(contents) << error.toStdString();
        Module1::DumpDataBlocks blocks(path, *contents);
        EXPECT_EQ(blocks.nextBlock(&error), std::optional<int>(2)) << error.toStdString();
        QByteArray read;
        qsizetype largestPart = 0;
        bool failed = false;
        for (;;) {
            const std::optional<QByteArray> part = blocks.piece(&error);
            failed = !part;
            if (failed || part->isEmpty())
                break;
            read += *part;
            largestPart = qMax(largestPart, part->size());
        }
        EXPECT_LE(largestPart, 256 * 1024);
        if (*c.said) {
            EXPECT_TRUE(failed);
            EXPECT_TRUE(error.contains(c.said)) << error.toStdString();
        } else {
            ASSERT_FALSE(failed) << error.toStdString();
            EXPECT_EQ(read, c.pieces.size() == 1 && !c.zlib ? longRow : rows + rest);
            EXPECT_FALSE(blocks.nextBlock(&error));
            EXPECT_EQ(error, QString());
        }
    }
}

// Refusals tell a crafted name cut to a readable length, and an encoding
// only by a word that is one.
TEST(DumpArchive, RefusalsTellCraftedTextsShortAndNoTextAsAnEncoding)
{
    Module1::DumpEntry trigger;
    trigger.kind = "TRIGGER";
    trigger.schema = "public";
    trigger.name = "customer " + QString(5000000, 'w');
    const QString said = Module1::DumpEntryWords::of(trigger);
    EXPECT_EQ(said, "the trigger " + QString(63, 'w') + "… on customer");
    trigger.kind = "FUNCTION";
    trigger.schema = QString(1000, 's');
    trigger.name = QString(1000, 'f') + "(integer)";
    EXPECT_EQ(Module1::DumpEntryWords::of(trigger), "the function " + QString(63, 's') + "…." + QString(63, 'f') + "…");

    QTemporaryDir folder;
    QString error;
    std::optional<Module1::DumpTableOfContents> contents;
    struct Case
    {
        const char *definition;
        const char *said;
    };
    const Case cases[] = {
        { "SET client_encoding = 'LATIN1';\n", "written in the encoding \"LATIN1\"; this program reads them in UTF8 only" },
        { "SET client_encoding = 'ALTER_ROLE_PASSWORD';\n", "names the encoding of its rows in a way this program" },
        { "SET client_encoding = 'UTF8'; ALTER ROLE CURRENT_USER PASSWORD 'x';\n",
          "names the encoding of its rows in a way this program" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.definition);
        Writer::Entry encoding;
        encoding.id = 1;
        encoding.kind = "ENCODING";
        encoding.name = "ENCODING";
        encoding.definition = c.definition;
        contents = Module1::DumpTableOfContents::read(written(folder, Writer::archive(true, { encoding }, {})), &error);
        ASSERT_TRUE(contents) << error.toStdString();
        EXPECT_FALSE(Module1::DumpRestorePlan::of(*contents, &error));
        EXPECT_TRUE(error.contains(c.said)) << error.toStdString();
        EXPECT_FALSE(error.contains("ALTER")) << error.toStdString();
    }
}

// A file that is no archive says which form to make.
TEST(DumpArchive, APlainScriptIsRefusedSayingWhichFormToMake)
{
    QTemporaryDir folder;
    QString error;
    EXPECT_FALSE(Module1::DumpTableOfContents::read(
        written(folder, "--\n-- PostgreSQL database dump\n--\nSET statement_timeout = 0;\n"), &error));
    EXPECT_TRUE(error.contains("a plain SQL script")) << error.toStdString();
    EXPECT_TRUE(error.contains("pg_dump -Fc")) << error.toStdString();
    EXPECT_TRUE(error.contains("this program's own backup")) << error.toStdString();
}

} // namespace
