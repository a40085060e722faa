/*
 * Tests ProfileFile, which reads and writes an INI-style settings file in a temporary folder.
 * Reads match section and key ignoring case and blanks, strip one pair of quotes, and otherwise
 * return the default. Writes keep other lines and line ends, refuse text that would break the
 * file, leave it owner-only and skip writes that change nothing. FailingCalls and CountingCalls
 * install themselves as the file calls for their lifetime. They show that a failed write keeps the
 * old file and leaves no other, and that setValues writes a section once.
 */
#include "platform/ini/filecalls.h"
#include "platform/ini/profilecache.h"
#include "platform/ini/profilefile.h"
#include "support/encodedtexts.h"
#include "support/temporaryappfolder.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

using tiz::ini::FileCalls;
using tiz::ini::ProfileFile;

class ProfileFileTest : public ::testing::Test
{
protected:
    tiz::test::TemporaryAppFolder folder;
    // Declared after folder, so the folder exists when file takes its settings path.
    ProfileFile file{folder.settingsPath()};
};

TEST_F(ProfileFileTest, MissingFileSectionOrKeyGivesTheDefault)
{
    EXPECT_EQ(file.value("InventoryMain", "Type", "0"), "0");
    // Once the file exists, a missing key or a missing section still gives the default.
    folder.writeFile("Pradmoor.ini", "[InventoryMain]\nType=2\n");
    EXPECT_EQ(file.value("InventoryMain", "Server", "127.0.0.1"), "127.0.0.1");
    EXPECT_EQ(file.value("Main_Font", "Type", "x"), "x");
}

TEST_F(ProfileFileTest, SectionsAndKeysIgnoreCaseAndBlanks)
{
    // A comment line, CRLF ends and blanks around the section name, key and value are all ignored.
    folder.writeFile("Pradmoor.ini", "; comment\r\n[ inventorymain ]\r\n  TYPE =  2  \r\n");
    EXPECT_EQ(file.value("InventoryMain", "Type", "0"), "2");
}

TEST_F(ProfileFileTest, OnePairOfEnclosingQuotesIsStripped)
{
    folder.writeFile("Pradmoor.ini",
                     "[InventoryMain]\nDatabase='/data/Invent0505.idb'\nA=\"x\"\nB=''y''\nC='z\"\n"
                     "D='\n");
    EXPECT_EQ(file.value("InventoryMain", "Database", ""), "/data/Invent0505.idb");
    EXPECT_EQ(file.value("InventoryMain", "A", ""), "x");
    // Only one pair is stripped: ''y'' keeps its inner quotes, a mismatched pair is kept whole,
    // and a lone quote is not a pair.
    EXPECT_EQ(file.value("InventoryMain", "B", ""), "'y'");
    EXPECT_EQ(file.value("InventoryMain", "C", ""), "'z\"");
    EXPECT_EQ(file.value("InventoryMain", "D", ""), "'");
}

TEST_F(ProfileFileTest, LongValuesReadBackCutTo199Characters)
{
    const QString value(250, 'v');
    ASSERT_TRUE(file.setValue("S", "Long", value));
    EXPECT_EQ(file.value("S", "Long", ""), value.left(199));
    // The cut applies to the default as well as to a stored value.
    EXPECT_EQ(file.value("S", "Missing", value), value.left(199));
}

TEST_F(ProfileFileTest, WritingCreatesFileAndSectionAndReplacesKeys)
{
    ASSERT_TRUE(file.setValue("InventoryMain", "Type", "1"));
    ASSERT_TRUE(file.setValue("Main_Font", "FontSize", "8"));
    ASSERT_TRUE(file.setValue("inventorymain", "TYPE", "2"));
    ASSERT_TRUE(file.setValue("InventoryMain", "Server", "db"));
    EXPECT_EQ(file.value("InventoryMain", "Type", ""), "2");
    EXPECT_EQ(file.value("InventoryMain", "Server", ""), "db");
    EXPECT_EQ(file.value("Main_Font", "FontSize", ""), "8");
    // A new file gets LF ends and its sections in the order first written. The replaced key takes
    // the case of its last write, TYPE, while the section keeps its first spelling.
    EXPECT_EQ(folder.readFile("Pradmoor.ini"),
              "[InventoryMain]\nTYPE=2\nServer=db\n[Main_Font]\nFontSize=8\n");
}

TEST_F(ProfileFileTest, WritingKeepsOtherLinesAndLineEnds)
{
    folder.writeFile("Pradmoor.ini", "; kept\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    ASSERT_TRUE(file.setValue("A", "z", "3"));
    // The new key goes after the section's last key, before the blank line that ends it, with the
    // file's CRLF ends.
    EXPECT_EQ(folder.readFile("Pradmoor.ini"), "; kept\r\n[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n");
}

TEST_F(ProfileFileTest, FilesAreWrittenForTheOwnerOnly)
{
    folder.writeFile("Pradmoor.ini", "[A]\n");
    // Others may read the file beforehand; after the write no group or other bit may be left.
    QFile::setPermissions(folder.settingsPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                     | QFileDevice::ReadOther);
    ASSERT_TRUE(file.setValue("A", "Password", "secret"));
    EXPECT_EQ(QFileInfo(folder.settingsPath()).permissions()
                  & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                     | QFileDevice::WriteOther),
              QFileDevice::Permissions());
}

TEST_F(ProfileFileTest, ValuesThatWouldBreakTheFileAreRefused)
{
    // A line break in a value, = in a key, ] in a section name and an empty key are each refused,
    // and none of them creates the file.
    EXPECT_FALSE(file.setValue("A", "Key", "line\n[Other]"));
    EXPECT_FALSE(file.setValue("A", "K=ey", "v"));
    EXPECT_FALSE(file.setValue("A]", "Key", "v"));
    EXPECT_FALSE(file.setValue("A", "", "v"));
    EXPECT_FALSE(QFileInfo::exists(folder.settingsPath()));
}

TEST_F(ProfileFileTest, UnreadableFileGivesTheEmptyTextAndWriteFails)
{
    ProfileFile folderAsFile(folder.path());
    // A folder given as the path yields the empty text, not the default.
    EXPECT_EQ(folderAsFile.value("A", "B", "default"), "");
    EXPECT_FALSE(folderAsFile.setValue("A", "B", "v"));
    ProfileFile inMissingFolder(folder.filePath("missing/Pradmoor.ini"));
    EXPECT_FALSE(inMissingFolder.setValue("A", "B", "v"));
}

TEST_F(ProfileFileTest, WhiteSpaceOtherThanBlanksIsPartOfTheValue)
{
    // A no-break space and U+0085 at the ends survive the round trip: trimming takes blanks only.
    const QString scrambled = QString(QChar(0xA0)) + "x" + QChar(0x85);
    ASSERT_TRUE(file.setValue("A", "Password", scrambled));
    EXPECT_EQ(file.value("A", "Password", ""), scrambled);
}

TEST_F(ProfileFileTest, SingleByteFilesOfOlderInstallationsAreRead)
{
    // The lone byte 0xE9 is not valid UTF-8, so the file must be read as Latin-1.
    folder.writeFile("Pradmoor.ini", "[A]\nName=Caf\xe9\n");
    EXPECT_EQ(file.value("A", "Name", ""), QString::fromUtf8("Caf\u00e9"));
}

TEST_F(ProfileFileTest, OnlyTheFirstSectionOfANameCounts)
{
    folder.writeFile("Pradmoor.ini", "[A]\nx=1\n[B]\ny=2\n[A]\nx=3\nw=4\n");
    EXPECT_EQ(file.value("A", "x", ""), "1");
    // w exists only in the second [A], so the default comes back.
    EXPECT_EQ(file.value("A", "w", "none"), "none");
}

namespace {

// The disk as it fails: one of the calls answers with an error; a write may
// first take part of the bytes, as a nearly full disk does.
class FailingCalls : public FileCalls
{
public:
    // The disk call that fails; the errno it sets comes from the constructor.
    enum class Step { Write, PartialWrite, Flush, Close, Rename };
    // install(this) puts this object in place of the real calls until the destructor installs null
    // again, so each instance must cover one step only.
    explicit FailingCalls(Step step, int error) : m_step(step), m_error(error) { install(this); }
    ~FailingCalls() override { install(nullptr); }

    ssize_t write(int descriptor, const void *data, size_t size) override
    {
        // PartialWrite: the first write of more than one byte passes half of it through and
        // succeeds; every later write fails, as for Write.
        if (m_step == Step::PartialWrite && !m_partDone && size > 1) {
            m_partDone = true;
            return FileCalls::write(descriptor, data, size / 2);
        }
        if (m_step == Step::Write || m_step == Step::PartialWrite)
            return fail();
        return FileCalls::write(descriptor, data, size);
    }
    int fsync(int descriptor) override { return m_step == Step::Flush ? fail() : FileCalls::fsync(descriptor); }
    int close(int descriptor) override
    {
        // The real close runs first so the descriptor is not leaked; only then is the failure
        // reported.
        const int result = FileCalls::close(descriptor);
        return m_step == Step::Close ? fail() : result;
    }
    int rename(const char *from, const char *to) override
    {
        return m_step == Step::Rename ? fail() : FileCalls::rename(from, to);
    }

private:
    int fail()
    {
        // Sets errno so the caller's message can carry strerror's text, as the failed-write test
        // expects.
        errno = m_error;
        return -1;
    }
    Step m_step;
    int m_error;
    bool m_partDone = false;
};

}  // namespace

TEST_F(ProfileFileTest, FailedWriteKeepsTheOldFileAndSaysWhy)
{
    const QByteArray before = "[InventoryMain]\nDatabase='/data/Invent.idb'\nType=0\n";
    const struct
    {
        const char *what;
        FailingCalls::Step step;
        int error;
    } faults[] = {
        {"full disk", FailingCalls::Step::Write, ENOSPC},
        {"full disk after some bytes", FailingCalls::Step::PartialWrite, ENOSPC},
        {"flush", FailingCalls::Step::Flush, EIO},
        {"close", FailingCalls::Step::Close, EIO},
        {"rename", FailingCalls::Step::Rename, EACCES},
    };
    for (const auto &fault : faults) {
        SCOPED_TRACE(fault.what);
        folder.writeFile("Pradmoor.ini", before);
        {
            FailingCalls calls(fault.step, fault.error);
            // The FailingCalls scope ends right after the failed write, so the checks below run on
            // the real calls.
            EXPECT_FALSE(file.setValue("InventoryMain", "Type", "2"));
        }
        // The message must hold the errno's strerror text and the file's path.
        EXPECT_TRUE(file.errorString().contains(QString::fromLocal8Bit(std::strerror(fault.error))))
            << file.errorString().toStdString();
        EXPECT_TRUE(file.errorString().contains(folder.settingsPath()));
        EXPECT_EQ(folder.readFile("Pradmoor.ini"), before);
        EXPECT_EQ(file.value("InventoryMain", "Database", ""), "/data/Invent.idb");
        // No half-written file is left beside it.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"Pradmoor.ini"});
    }
    // With no fault installed the write succeeds and clears the previous error.
    ASSERT_TRUE(file.setValue("InventoryMain", "Type", "2"));
    EXPECT_TRUE(file.errorString().isEmpty());
    EXPECT_EQ(file.value("InventoryMain", "Type", ""), "2");
}

// A list stores its unchanged settings each time it loads: a line that already
// reads so costs no write (none is tried: the failing write would say so).
TEST_F(ProfileFileTest, AValueStoredAsItStandsIsNotWrittenAgain)
{
    const QByteArray before = "[ProductList]\nSortKey=-1\nSortOrder=Asc\n";
    folder.writeFile("Pradmoor.ini", before);
    // Any write attempted now fails, so a true result proves none was tried.
    FailingCalls calls(FailingCalls::Step::Write, ENOSPC);
    EXPECT_TRUE(file.setValue("ProductList", "SortKey", "-1"));
    EXPECT_TRUE(file.errorString().isEmpty());
    EXPECT_EQ(folder.readFile("Pradmoor.ini"), before);
    // Another value, another case of the key or a new key is written.
    EXPECT_FALSE(file.setValue("ProductList", "SortKey", "2"));
    // Only the key's case differs, yet that counts as a change and a write is tried.
    EXPECT_FALSE(file.setValue("ProductList", "SORTKEY", "-1"));
    EXPECT_FALSE(file.setValue("ProductList", "SortString", ""));
    EXPECT_EQ(folder.readFile("Pradmoor.ini"), before);
}

namespace {
// Counts the writes of whole files (one flush each).
class CountingCalls : public FileCalls
{
public:
    // Installed for its lifetime like FailingCalls; every call still passes through to the real
    // one.
    CountingCalls() { install(this); }
    ~CountingCalls() override { install(nullptr); }
    int fsync(int descriptor) override
    {
        ++flushes;
        return FileCalls::fsync(descriptor);
    }
    int flushes = 0;
};
}  // namespace

TEST_F(ProfileFileTest, SeveralValuesOfASectionGoInOneWriteOrNotAtAll)
{
    folder.writeFile("Pradmoor.ini", "[ProductList]\nSortKey=-1\nSortOrder=Asc\n[Other]\nx=1\n");
    CountingCalls calls;
    // The section name matches regardless of case. SortKey is replaced in place and the new
    // SortString goes after the section's last key, all in one flush.
    EXPECT_TRUE(file.setValues("productlist", { { "SortKey", "3" }, { "SortString", "FullName" } }));
    EXPECT_EQ(calls.flushes, 1);
    EXPECT_EQ(folder.readFile("Pradmoor.ini"),
        "[ProductList]\nSortKey=3\nSortOrder=Asc\nSortString=FullName\n[Other]\nx=1\n");
    EXPECT_EQ(file.value("ProductList", "SortString", "?"), "FullName");

    // Nothing changed: nothing written.
    EXPECT_TRUE(file.setValues("ProductList", { { "SortKey", "3" }, { "SortOrder", "Asc" } }));
    EXPECT_EQ(calls.flushes, 1);

    // One value that would break the file: none of them is written.
    EXPECT_FALSE(file.setValues("ProductList", { { "SortKey", "4" }, { "Sort=Order", "Desc" } }));
    EXPECT_FALSE(file.errorString().isEmpty());
    EXPECT_EQ(calls.flushes, 1);
    EXPECT_EQ(file.value("ProductList", "SortKey", "?"), "3");

    // A new section takes all its keys in the order given.
    EXPECT_TRUE(file.setValues("New", { { "a", "1" }, { "b", "2" } }));
    EXPECT_EQ(calls.flushes, 2);
    EXPECT_TRUE(folder.readFile("Pradmoor.ini").endsWith("[New]\na=1\nb=2\n"));
}

TEST_F(ProfileFileTest, APipeOrADeviceIsRefusedNotReadWithoutEnd)
{
    const QString pipe = folder.filePath("pipe.ini");
    // A named pipe, a symlink to /dev/zero and the folder itself each stand where a settings file
    // would.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString device = folder.filePath("device.ini");
    ASSERT_TRUE(QFile::link("/dev/zero", device));
    for (const QString &path : {pipe, device, folder.path()}) {
        SCOPED_TRACE(path.toStdString());
        ProfileFile odd(path);
        // Read, a pipe would wait for a writer and the device never end:
        // both calls return (refused before reading), and say why.
        EXPECT_EQ(odd.value("InventoryMain", "Type", "0"), "");
        EXPECT_FALSE(odd.setValue("InventoryMain", "Type", "1"));
        EXPECT_TRUE(odd.errorString().contains("not a regular file")) << odd.errorString().toStdString();
        EXPECT_TRUE(odd.unusableReason().contains("not a regular file"));
    }
    EXPECT_FALSE(QFileInfo(pipe).isFile());  // still the pipe
    EXPECT_TRUE(file.unusableReason().isEmpty());  // a missing file is fine
}

TEST_F(ProfileFileTest, ALinkToTheSettingsFileStaysALink)
{
    folder.writeFile("real.ini", "[A]\nx=1\n");
    ASSERT_TRUE(QFile::link(folder.filePath("real.ini"), folder.settingsPath()));
    // The write goes through the link into real.ini, and the settings path stays a link instead of
    // becoming a plain file.
    ASSERT_TRUE(file.setValue("A", "y", "2"));
    EXPECT_TRUE(QFileInfo(folder.settingsPath()).isSymLink());
    EXPECT_EQ(folder.readFile("real.ini"), "[A]\nx=1\ny=2\n");
}

TEST_F(ProfileFileTest, WholeSectionReadsLikeSingleValues)
{
    // The first [ invoice ] wins over the later [Invoice]. In it, the line without = is skipped
    // and LABEL1 repeats Label1, so only Label1 and Check0 are listed.
    folder.writeFile("Pradmoor.ini", "[Other]\nLabel1=no\n[ invoice ]\n Label1 = 'Date:' \nnot a key\n"
                                     "LABEL1=second\nCheck0=1\n\n[Invoice]\nLabel2=later section\n");
    QList<tiz::ini::ProfileEntry> entries;
    ASSERT_TRUE(file.readSection("Invoice", entries));
    ASSERT_EQ(entries.size(), 2);
    // Each listed value must equal what value() returns, so the first Label1 wins, with its quotes
    // stripped.
    for (const auto &entry : entries)
        EXPECT_EQ(entry.value, file.value("Invoice", entry.key, "default")) << entry.key.toStdString();
    EXPECT_EQ(entries[0].value, QString("Date:"));

    // A missing section and a missing file both succeed with an empty list; only the unreadable
    // path, a folder, fails.
    ASSERT_TRUE(file.readSection("Missing", entries));
    EXPECT_TRUE(entries.isEmpty());
    ASSERT_TRUE(ProfileFile(folder.filePath("none.ini")).readSection("Invoice", entries));
    EXPECT_TRUE(entries.isEmpty());
    EXPECT_FALSE(ProfileFile(folder.path()).readSection("Invoice", entries));
}

TEST_F(ProfileFileTest, AByteOrderMarkOrLatin1ReadAsTheSameFirstSectionAndValues)
{
    const QString text = QString::fromUtf8("[InventoryMain]\r\nDatabase='/data/Caf\xc3\xa9.idb'\r\nType=2\r\n"
                                           "[Main_Font]\r\nName=Arial\r\n");
    // encodingsOf yields the same text in several byte forms; each must give the same first
    // section and values.
    for (const tiz::test::EncodedText &form : tiz::test::encodingsOf(text)) {
        SCOPED_TRACE(form.encoding);
        folder.writeFile("Pradmoor.ini", form.bytes);
        QList<tiz::ini::ProfileEntry> entries;
        ASSERT_TRUE(file.readSection("InventoryMain", entries));
        ASSERT_EQ(entries.size(), 2);
        EXPECT_EQ(entries[0].key, "Database");
        EXPECT_EQ(file.value("InventoryMain", "Database", "none"), QString::fromUtf8("/data/Caf\xc3\xa9.idb"));
        EXPECT_EQ(file.value("inventorymain", "Type", "0"), "2");
        EXPECT_EQ(file.value("Main_Font", "Name", "none"), "Arial");
    }
}

// The file is kept parsed between reads; a change by another program must
// still be seen, even one that keeps the size and lands within the clock
// tick of the read before it (the file rewritten in place).
TEST_F(ProfileFileTest, ChangesMadeOutsideAreSeenByTheNextRead)
{
    for (const char *content : { "[A]\nx=1\n", "[A]\nx=2\n", "[A]\nx=3\n" }) {
        QFile in(folder.settingsPath());
        // WriteOnly truncates the existing file instead of replacing it, and every content has the
        // same size. So neither a new file nor a size change gives the update away.
        ASSERT_TRUE(in.open(QIODevice::WriteOnly)); // the same file, not a new one
        in.write(content);
        in.close();
        // Character 6 of each content is the value of x.
        EXPECT_EQ(file.value("A", "x", ""), QString::fromLatin1(content).mid(6, 1));
    }
    QFile::remove(folder.settingsPath());
    EXPECT_EQ(file.value("A", "x", "gone"), "gone");
}

// Inside a read scope the program's own writes are seen at once, through
// another ProfileFile of the same path as well.
TEST_F(ProfileFileTest, OwnWritesAreSeenInsideAReadScope)
{
    folder.writeFile("Pradmoor.ini", "[A]\nx=1\n");
    // While the scope lives, reads may keep what they parsed; writes through another ProfileFile
    // of the same path must still show up at once.
    const tiz::ini::ProfileReadScope scope;
    EXPECT_EQ(file.value("A", "x", ""), "1");
    ASSERT_TRUE(ProfileFile(folder.settingsPath()).setValues("A", { { "x", "2" }, { "y", "3" } }));
    EXPECT_EQ(file.value("A", "x", ""), "2");
    QList<tiz::ini::ProfileEntry> entries;
    ASSERT_TRUE(file.readSection("a", entries));
    ASSERT_EQ(entries.size(), 2);
    // y was written after x, so it is the second entry.
    EXPECT_EQ(entries[1].value, "3");
    EXPECT_EQ(folder.readFile("Pradmoor.ini"), "[A]\nx=2\ny=3\n");
}
