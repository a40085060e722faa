// The read-only Access source: what libmdb reads of a written Jet file, value
// for value, against what was written.
#include "exchange/sibling/mdbsource.h"
#include "exchange/sibling/siblingcopy.h"
#include "exchange/sheetimport/child/childsheetsource.h"
#include "builtmdbreader.h"
#include "jet4writer.h"
#include "mdbtoolsreadback.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using tiz::Value;
using tiz::sibling::MdbSource;
using tiz::sibling::MdbTableData;
using tiz::sibling::SourceColumnType;
using namespace tiz::testsupport;

// Writes two tables through Jet4Writer and then reads them back through MdbSource. The checks
// cover the column types and sizes, every value of a full row, edge values, a row of Nulls, a
// table with no rows and a table that does not exist.
TEST(MdbSource, ReadsEveryKindOfValueExactly)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sibling.mdb"));
    Jet4Writer writer;
    // The time carries seconds, so comparing the read date-time shows that seconds come back
    // whole.
    const QDateTime noon(QDate(2026, 12, 13), QTime(12, 30, 45));
    // The memo is 1800 'm' characters plus one euro sign, 1801 characters in all. It is long
    // enough that the read check below calls it a memo kept on a page of its own. The euro sign at
    // its very end must come back too.
    const QString longMemo = QString(1800, QLatin1Char('m')) + QStringLiteral("€");
    writer.addTable({ QStringLiteral("Things"),
        { { QStringLiteral("Id"), JetType::Long }, { QStringLiteral("Name"), JetType::Text, 20 },
            { QStringLiteral("Price"), JetType::Currency }, { QStringLiteral("Rate"), JetType::Double },
            { QStringLiteral("Made"), JetType::DateTime }, { QStringLiteral("Active"), JetType::Boolean },
            { QStringLiteral("Notes"), JetType::Memo }, { QStringLiteral("Small"), JetType::Integer } },
        {
            { Value(1), Value(QStringLiteral("Äpfel €")), Value(1234.5678), Value(1.0 / 3), Value(noon),
                Value(true), Value(longMemo), Value(-7) },
            { Value(-2147483647), Value(QString()), Value(-0.0001), Value(-2.5), Value(QDate(1900, 1, 1)),
                Value(false), Value(QStringLiteral("short \"memo\"")), Value(32767) },
            { Value::null(), Value::null(), Value::null(), Value::null(), Value::null(), Value::null(),
                Value::null(), Value::null() },
        } });
    // A table with no rows. Reading it must succeed and give an empty list of rows, not fail.
    writer.addTable({ QStringLiteral("Nothing"), { { QStringLiteral("A"), JetType::Text, 5 } }, {} });
    // WriteAndReadBack gives an empty text when the file was written and checked. Any other text
    // is its error, which the assert prints.
    ASSERT_EQ(WriteAndReadBack(writer, path), QString());

    QString error;
    const std::unique_ptr<MdbSource> source = MdbSource::open(path, &error);
    ASSERT_TRUE(source) << error.toStdString();
    // The tables come back in the order addTable gave them.
    EXPECT_EQ(source->tables(), QStringList({ QStringLiteral("Things"), QStringLiteral("Nothing") }))
        << "the catalogue itself is not listed";
    MdbTableData data;
    // The name is asked for in lower case while the table was written as "Things". The read still
    // succeeds, and columnIndex("made") below finds "Made" the same way.
    ASSERT_TRUE(source->read(QStringLiteral("things"), &data, &error)) << error.toStdString();
    ASSERT_EQ(data.columns.size(), 8u);
    EXPECT_EQ(data.columns[1].type, SourceColumnType::Text);
    // Text sizes come back as the 20 declared in addTable.
    EXPECT_EQ(data.columns[1].size, 20) << "text sizes in characters";
    EXPECT_EQ(data.columns[2].type, SourceColumnType::Currency);
    EXPECT_EQ(data.columns[6].type, SourceColumnType::Memo);
    EXPECT_EQ(data.columnIndex(QStringLiteral("made")), 4);
    ASSERT_EQ(data.rows.size(), 3u);
    // Rows come back in the order they were written, so row 0 is the first one given.
    const auto &first = data.rows[0];
    EXPECT_EQ(first[0], Value(1));
    EXPECT_EQ(first[1], Value(QStringLiteral("Äpfel €")));
    EXPECT_EQ(first[2], Value(1234.5678));
    EXPECT_EQ(first[3], Value(1.0 / 3));
    // The date-time is compared through toDateTime, not as a whole Value.
    EXPECT_EQ(first[4].toDateTime(), noon);
    EXPECT_EQ(first[5], Value(true));
    EXPECT_EQ(first[6], Value(longMemo)) << "a memo kept on a page of its own";
    EXPECT_EQ(first[7], Value(-7));
    const auto &second = data.rows[1];
    EXPECT_EQ(second[0], Value(-2147483647));
    // The second row's Name was written as an empty QString. It must read as a text of length 0,
    // not as Null.
    EXPECT_TRUE(second[1].isText() && second[1].toText().isEmpty()) << "an empty text is not Null";
    EXPECT_EQ(second[2], Value(-0.0001));
    // A plain date written into a DateTime column reads back as midnight of that day.
    EXPECT_EQ(second[4].toDateTime(), QDate(1900, 1, 1).startOfDay());
    EXPECT_EQ(second[5], Value(false));
    EXPECT_EQ(second[7], Value(32767));
    const auto &third = data.rows[2];
    // In the row written as all Null, every column reads Null except the Boolean column, index 5,
    // which reads false.
    for (size_t c = 0; c < third.size(); ++c) {
        if (c == 5)
            EXPECT_EQ(third[c], Value(false)) << "a boolean is never Null";
        else
            EXPECT_TRUE(third[c].isNull()) << c;
    }
    // The same data is reused. Reading the empty table must leave no rows, although data still
    // held the three rows of "Things".
    ASSERT_TRUE(source->read(QStringLiteral("Nothing"), &data, &error));
    EXPECT_TRUE(data.rows.empty());
    // A table that is not in the file makes read fail, and the error names the table asked for.
    EXPECT_FALSE(source->read(QStringLiteral("Missing"), &data, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Missing")));
}

// A memo as long as a file can hold one (several megabytes) is read whole
// under the reading's memory bound as shipped; where the bound is smaller
// than the memo needs, the reading names the bound, not a damaged file.
TEST(MdbSource, ALongMemoIsReadWholeAndOnePastTheMemoryBoundNamesTheBound)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("memo.mdb"));
    // 3,000,000 'm' characters plus "€ end" make 3,000,005 characters. The test checks both the
    // count and the euro sign near the end.
    const QString longMemo = QString(3000000, QLatin1Char('m')) + QStringLiteral("€ end");
    Jet4Writer writer;
    writer.addTable({ QStringLiteral("Notes"),
        { { QStringLiteral("Id"), JetType::Long }, { QStringLiteral("Text"), JetType::Memo } },
        { { Value(1), Value(longMemo) }, { Value(2), Value(QStringLiteral("short")) } } });
    QString written;
    // The file is written without the mdbtools read-back. Only MdbSource reads it here.
    ASSERT_TRUE(writer.write(path, &written)) << written.toStdString();

    using tiz::sheetimport::ChildSheetSource;
    // The test starts from the limit as shipped, so the first read shows a memo of this size fits
    // within it.
    ASSERT_EQ(ChildSheetSource::memoryLimitMegabytes(), 1536) << "the bound as shipped";
    QString error;
    std::unique_ptr<MdbSource> source = MdbSource::open(path, &error);
    ASSERT_TRUE(source) << error.toStdString();
    MdbTableData data;
    ASSERT_TRUE(source->read(QStringLiteral("Notes"), &data, &error)) << error.toStdString();
    ASSERT_EQ(data.rows.size(), 2u);
    // Comparing the sizes first makes a short read show up as two lengths. The full compare uses
    // ==, so a failure does not print millions of characters.
    EXPECT_EQ(data.rows[0][1].toText().size(), longMemo.size());
    EXPECT_TRUE(data.rows[0][1].toText() == longMemo) << "the memo is read whole";
    EXPECT_EQ(data.rows[1][1], Value(QStringLiteral("short")));

    // A reading given less memory than the memo takes to read (its own
    // buffer): the memo is judged and read by the reading itself, not bound
    // to the library, so the bound is named, not a damaged file.
    const auto shipped = qScopeGuard([] { ChildSheetSource::setMemoryLimitMegabytes(1536); });
    // The same open source reads again, now with a 16 MB limit set after it was opened. The limit
    // therefore applies to each read, not to the open. The guard above puts 1536 back when the
    // test ends, even after a failed assert.
    constexpr int megabytes = 16;
    ChildSheetSource::setMemoryLimitMegabytes(megabytes);
    // Cleared so that the checks look only at this read's message.
    error.clear();
    EXPECT_FALSE(source->read(QStringLiteral("Notes"), &data, &error));
    EXPECT_TRUE(error.contains(path) && error.contains(QStringLiteral("more than the %1 MB of memory").arg(megabytes)))
        << error.toStdString();
    // The failure must name the memory bound. It must not be reported as a damaged file.
    EXPECT_FALSE(error.contains(QStringLiteral("damaged"))) << error.toStdString();
}

// Two files that are not Access files: one that does not exist, and 8192 bytes of 'x'. Both fail
// to open with a message, and for the junk file the message names it.
TEST(MdbSource, RefusesWhatIsNotAnAccessFile)
{
    QTemporaryDir folder;
    QString error;
    EXPECT_FALSE(MdbSource::open(folder.filePath(QStringLiteral("none.mdb")), &error));
    EXPECT_FALSE(error.isEmpty());
    const QString junk = folder.filePath(QStringLiteral("junk.mdb"));
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(8192, 'x'));
    file.close();
    error.clear();
    EXPECT_FALSE(MdbSource::open(junk, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("junk.mdb")));
}

// A reading program that stands in for the real one, for one test.
class StandInReader
{
public:
    // Writes the script to reader.sh under "#!/bin/sh", makes it executable by its owner and
    // points MdbSource at it for every later open and read.
    explicit StandInReader(const QString &script)
    {
        path = folder.filePath(QStringLiteral("reader.sh"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + script.toUtf8() + "\n");
        file.close();
        // Set after close. Without ExeOwner the script could not be run as a program.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        MdbSource::setReaderProgram(path);
    }
    // The reader program and the time limit are set through static calls, so they outlast this
    // object. The destructor puts back the built reader and a limit of 0, so that later tests read
    // with the real reader.
    ~StandInReader()
    {
        MdbSource::setReaderProgram(tiz::test::builtAppDir() + QStringLiteral("/izeziv-mdbread"));
        MdbSource::setReaderSeconds(0);
    }
    // The folder holds the script, and QTemporaryDir removes it when the StandInReader goes.
    QTemporaryDir folder;
    QString path;
};

// Writes a Customer table of 40 rows to path and gives the same path back. Row i holds key i, the
// name "Customer i" and a credit limit of i * 1.25, so row 39 holds 48.75.
QString writtenFile(const QString &path)
{
    Jet4Writer writer;
    std::vector<std::vector<Value>> rows;
    for (int i = 0; i < 40; ++i)
        rows.push_back({ Value(i), Value(QStringLiteral("Customer %1").arg(i)), Value(i * 1.25) });
    writer.addTable({ QStringLiteral("Customer"),
        { { QStringLiteral("CustomerKey"), JetType::Long }, { QStringLiteral("FullName"), JetType::Text, 50 },
            { QStringLiteral("CreditLimit"), JetType::Currency } },
        rows });
    QString error;
    EXPECT_TRUE(writer.write(path, &error)) << error.toStdString();
    return path;
}

// Each case swaps in a script that crashes by a signal, exits with a code, prints something that
// is not an answer, or spins forever. Each must make open fail with the same first line followed
// by the case's own reason, while this test goes on.
TEST(MdbSource, AReaderThatCrashesHangsOrAnswersGarbageLeavesTheFileUnreadAndTheProgramGoingOn)
{
    QTemporaryDir folder;
    const QString path = writtenFile(folder.filePath(QStringLiteral("sibling.mdb")));
    const QString unreadable = QStringLiteral("The file %1 cannot be read.").arg(path);
    const struct
    {
        const char *script;
        const char *reason;
    } cases[] = {
        { "kill -SEGV $$", "It may be damaged." },
        { "kill -ABRT $$", "It may be damaged." },
        { "exit 3", "It may be damaged." },
        { "echo not an answer", "It may be damaged." },
        { "while :; do :; done", "Reading it took more than the 1 seconds of processor time a reading may take." },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.script);
        StandInReader reader(QString::fromUtf8(c.script));
        // Set after the StandInReader is built, whose destructor sets 0 again. The spinning case
        // then stops after 1 second of processor time, which is where its "1 seconds" comes from.
        MdbSource::setReaderSeconds(1);
        QString error;
        // The reader is already run by open, so every case fails there, before any read.
        EXPECT_FALSE(MdbSource::open(path, &error));
        EXPECT_EQ(error, unreadable + u'\n' + QString::fromUtf8(c.reason));
    }
    // A missing reading program is named.
    MdbSource::setReaderProgram(folder.filePath(QStringLiteral("no-such-reader")));
    // A reader path with no file behind it. The error starts with the same first line and names
    // the missing program.
    QString error;
    EXPECT_FALSE(MdbSource::open(path, &error));
    EXPECT_TRUE(error.startsWith(unreadable)) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("no-such-reader"))) << error.toStdString();
    // No StandInReader covers this case, so the built reader is put back by hand before the last
    // open.
    MdbSource::setReaderProgram(tiz::test::builtAppDir() + QStringLiteral("/izeziv-mdbread"));

    // The real reader on the sound file still reads it.
    const std::unique_ptr<MdbSource> source = MdbSource::open(path, &error);
    // After five failed readers and a missing one, the built reader still opens the same file. The
    // failures left nothing behind that spoils a later reading.
    ASSERT_TRUE(source) << error.toStdString();
    MdbTableData data;
    ASSERT_TRUE(source->read(QStringLiteral("Customer"), &data, &error)) << error.toStdString();
    ASSERT_EQ(data.rows.size(), 40u);
    // Row 39 is the last of the 40 written, and its credit limit is 39 * 1.25 = 48.75.
    EXPECT_EQ(data.rows[39][1], Value(QStringLiteral("Customer 39")));
    EXPECT_EQ(data.rows[39][2], Value(39 * 1.25));
}

// The reader runs in a child; while the program waits for it, the window's
// thread goes on with its events (a timer of the window fires meanwhile).
TEST(MdbSource, TheWindowKeepsAnsweringWhileTheReaderReads)
{
    QTemporaryDir folder;
    const QString path = writtenFile(folder.filePath(QStringLiteral("sibling.mdb")));
    // The script waits one second and then runs the built reader with all the arguments it was
    // given. The answer is real, only late.
    StandInReader reader(QStringLiteral("sleep 1\nexec \"%1\" \"$@\"")
                             .arg(tiz::test::builtAppDir() + QStringLiteral("/izeziv-mdbread")));
    int ticks = 0;
    // The test runs no event loop of its own. The 10 ms timer can only fire if open lets events
    // run while it waits for the child.
    QTimer window;
    QObject::connect(&window, &QTimer::timeout, [&ticks] { ++ticks; });
    window.start(10);
    QString error;
    const std::unique_ptr<MdbSource> source = MdbSource::open(path, &error);
    // Stopped as soon as open returns, so ticks counts only what fired during the open.
    window.stop();
    ASSERT_TRUE(source) << error.toStdString();
    EXPECT_EQ(source->tables(), QStringList{ QStringLiteral("Customer") });
    EXPECT_GT(ticks, 0) << "the window's thread stood still while the reader read";
}

// Overwrites five regions of a sound file in turn, each on a fresh copy. Whatever the reader makes
// of a damaged file, this process must still be running and name the file in any failure.
TEST(MdbSource, ADamagedFileIsReportedAsUnreadableAndTheProgramGoesOn)
{
    QTemporaryDir folder;
    const QString sound = writtenFile(folder.filePath(QStringLiteral("sound.mdb")));
    QFile soundFile(sound);
    ASSERT_TRUE(soundFile.open(QIODevice::ReadOnly));
    const QByteArray bytes = soundFile.readAll();
    // The page size that the offsets below count in.
    constexpr int kPage = 4096;
    ASSERT_GE(bytes.size(), 4 * kPage);
    // Pages of the written file: 0 the header, 1 the catalogue's definition,
    // 2 the catalogue's rows, then the table's definition and its rows.
    const struct
    {
        const char *name;
        int offset;
        QByteArray replacement;
    } damages[] = {
        { "catalogue row offsets", 2 * kPage + 12, QByteArray(64, '\xff') },
        { "catalogue definition", 1 * kPage + 8, QByteArray(512, '\x7f') },
        { "table definition", 3 * kPage + 8, QByteArray(512, '\xee') },
        { "data rows", 4 * kPage + 10, QByteArray(256, '\xff') },
        { "header", 0x14, QByteArray(64, '\x00') },
    };
    // Counts the damages that made open or a read fail. At least one must fail; a damaged file
    // that still reads is allowed.
    int refused = 0;
    for (const auto &damage : damages) {
        SCOPED_TRACE(damage.name);
        // Each damage starts from the sound bytes, so only one region is damaged at a time.
        QByteArray damaged = bytes;
        damaged.replace(damage.offset, damage.replacement.size(), damage.replacement);
        // Every case writes the same file name, and Truncate drops the previous case's bytes.
        const QString path = folder.filePath(QStringLiteral("damaged.mdb"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damaged);
        file.close();
        // However the reader fares, this program is still here to say so.
        QString error;
        const std::unique_ptr<MdbSource> source = MdbSource::open(path, &error);
        // read stays true only if open and every table read succeed. Because of &&, no table is
        // read after the first failed one.
        bool read = source != nullptr;
        if (source) {
            for (const QString &table : source->tables()) {
                MdbTableData data;
                read = read && source->read(table, &data, &error);
            }
        }
        if (!read) {
            ++refused;
            // Every failure must name the damaged file.
            EXPECT_TRUE(error.contains(QStringLiteral("damaged.mdb"))) << error.toStdString();
        }
    }
    EXPECT_GT(refused, 0);
}

// GeneratedPartyName joins the number, a blank and the company name, then cuts the result to the
// column size. A Null company leaves "V12 " with its trailing blank. An empty number gives the
// company alone, "Acme Tools" cut to 8 as "Acme Too". A size of 0 cuts nothing.
TEST(GeneratedPartyName, CutsToTheColumnSize)
{
    struct Case
    {
        const char *number;
        Value company;
        int size;
        const char *expected;
    };
    const Case cases[] = {
        { "V12", Value(QStringLiteral("Acme Tools")), 50, "V12 Acme Tools" },
        { "V12", Value(QStringLiteral("Acme Tools")), 8, "V12 Acme" },
        { "V12", Value::null(), 50, "V12 " },
        { "VERYLONGNUMBER", Value(QStringLiteral("Acme")), 8, "VERYLONG" },
        { "", Value(QStringLiteral("Acme Tools")), 8, "Acme Too" },
        { "V1", Value(QStringLiteral("Ärger € Co")), 0, "V1 Ärger € Co" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(tiz::sibling::GeneratedPartyName(QString::fromUtf8(c.number), c.company, c.size),
            QString::fromUtf8(c.expected));
    }
}

} // namespace
