// The zip wrappers: one entry per file without folders, an archive replaced
// whole, listing in archive order, no overwrite by default, damaged input.
#include "core/database/cunzip.h"
#include "core/database/czip.h"

#include <QDir>
#include <QFile>
#include <QDirIterator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

class ZipTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }
    void write(const QString &name, const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray read(const QString &name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QStringList entries(const QString &archive) const
    {
        cUnzip unzip;
        unzip.setZipFile(path(archive));
        EXPECT_TRUE(unzip.Directory()) << unzip.lastError().toStdString();
        QStringList names;
        for (int i = 1; i <= unzip.FileCount(); ++i)
            names << unzip.FileName(i);
        return names;
    }
    bool zip(const QString &archive, const QStringList &files)
    {
        cZip z;
        z.ZipFile = path(archive);
        for (const QString &file : files)
            z.AddFileSpec(path(file));
        lastError = z.lastError();
        const bool ok = z.Zip();
        lastError = z.lastError();
        return ok;
    }

    QTemporaryDir dir;
    QString lastError;
};

TEST_F(ZipTest, ABackupArchiveHoldsTheFileUnderItsNameAlone)
{
    write("sub/Invent.idb", QByteArray(100000, 'x') + "end");
    ASSERT_TRUE(zip("a.zip", { "sub/Invent.idb" })) << lastError.toStdString();
    EXPECT_EQ(entries("a.zip"), QStringList { "Invent.idb" });

    cUnzip unzip;
    unzip.setZipFile(path("a.zip"));
    ASSERT_TRUE(unzip.Directory());
    EXPECT_EQ(unzip.FileDirectory(1), QString());
    EXPECT_EQ(unzip.FileSize(1), 100003);
    EXPECT_LT(unzip.FilePackedSize(1), 1000);
    unzip.UnzipFolder = path("out");
    ASSERT_TRUE(unzip.Unzip()) << unzip.lastError().toStdString();
    EXPECT_EQ(read("out/Invent.idb"), QByteArray(100000, 'x') + "end");
}

TEST_F(ZipTest, ListingGivesEveryEntryInArchiveOrder)
{
    write("b.txt", "b");
    write("a.txt", "a");
    ASSERT_TRUE(zip("two.zip", { "b.txt", "a.txt" }));
    EXPECT_EQ(entries("two.zip"), (QStringList { "b.txt", "a.txt" }));
}

TEST_F(ZipTest, AnOlderArchiveIsReplacedWholeAndKeptWhenTheRunFails)
{
    write("old.txt", "stale");
    write("new.txt", "fresh");
    ASSERT_TRUE(zip("c.zip", { "old.txt" }));
    ASSERT_TRUE(zip("c.zip", { "new.txt" }));
    EXPECT_EQ(entries("c.zip"), QStringList { "new.txt" });

    EXPECT_FALSE(zip("c.zip", { "missing.txt" }));
    EXPECT_TRUE(lastError.contains("missing.txt")) << lastError.toStdString();
    EXPECT_EQ(entries("c.zip"), QStringList { "new.txt" });
}

TEST_F(ZipTest, ExtractingKeepsAnExistingFileUnlessTold)
{
    write("f.txt", "archived");
    ASSERT_TRUE(zip("d.zip", { "f.txt" }));
    write("out/f.txt", "existing");
    cUnzip unzip;
    unzip.setZipFile(path("d.zip"));
    unzip.UnzipFolder = path("out");
    ASSERT_TRUE(unzip.Unzip());
    EXPECT_EQ(read("out/f.txt"), "existing");
    unzip.OverwriteExisting = true;
    ASSERT_TRUE(unzip.Unzip());
    EXPECT_EQ(read("out/f.txt"), "archived");
}

TEST_F(ZipTest, NoArchiveAndADamagedEntryAreReportedAndLeaveNoFile)
{
    write("junk.zip", "this is no zip archive at all");
    cUnzip junk;
    junk.setZipFile(path("junk.zip"));
    EXPECT_FALSE(junk.Directory());
    EXPECT_TRUE(junk.lastError().contains("no readable zip archive")) << junk.lastError().toStdString();

    // Stored data whose bytes no longer match the checksum.
    QByteArray text(4000, 'q');
    write("g.txt", text);
    ASSERT_TRUE(zip("e.zip", { "g.txt" }));
    QByteArray archive = read("e.zip");
    const int at = archive.indexOf("g.txt") + 5 + 10;
    archive[at] = char(archive[at] ^ 0x55);
    write("e.zip", archive);
    cUnzip damaged;
    damaged.setZipFile(path("e.zip"));
    damaged.UnzipFolder = path("out2");
    if (damaged.Directory()) {
        EXPECT_FALSE(damaged.Unzip());
    }
    EXPECT_FALSE(QFile::exists(path("out2/g.txt")));
}

// An archive of one entry with exactly this name, as a hostile tool could
// write it (our own writer never stores folders).
bool archiveWithEntry(const QString &archive, const QString &entry, const QByteArray &bytes)
{
    int code = 0;
    zip_t *out = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!out)
        return false;
    zip_source_t *source = zip_source_buffer(out, bytes.constData(), zip_uint64_t(bytes.size()), 0);
    if (!source || zip_file_add(out, entry.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(source);
        zip_discard(out);
        return false;
    }
    return zip_close(out) == 0;
}

// Every file below `root`, by its path relative to it.
QStringList filesBelow(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

TEST_F(ZipTest, EntryNamesThatLeaveTheFolderAreRefusedAndWriteNothing)
{
    struct Case
    {
        QString entry;
        QString writtenAs;  // below the target folder; empty: refused
    };
    const Case cases[] = {
        { "../x", {} },
        { "../../x", {} },
        { "a/../../x", {} },
        { "a/b/../../../x", {} },
        { "a/b/../../../../x", {} },
        { "a/../b/../../x", {} },
        { "..", {} },
        { "a/..", {} },
        { "a/b/..", {} },
        // Absolute: into the test's own folder (ROOT), so that a fault
        // writes nowhere else.
        { "ROOT/x", {} },
        { "/ROOT/x", {} },
        { "ROOT/one/x", {} },
        { "..\\x", {} },
        { "a\\..\\..\\x", {} },
        { "\\x", {} },
        { "C:\\x", {} },
        { "C:\\..\\x", {} },
        // What stays inside is written where it says.
        { "a/b/x", "a/b/x" },
        { "a/./x", "a/x" },
        { "a/..b/x", "a/..b/x" },
        { "x..y", "x..y" },
        { "...", "..." },
        { "C:/x", "C:/x" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        // The target lies two folders down, so that every climb out of it
        // still lands inside this test's own folder.
        QTemporaryDir root;
        const QString entry = QString(c.entry).replace("ROOT", root.path());
        const QString archive = QDir(root.path()).filePath("hostile.zip");
        ASSERT_TRUE(archiveWithEntry(archive, entry, "payload"));
        cUnzip unzip;
        unzip.setZipFile(archive);
        ASSERT_TRUE(unzip.Directory()) << unzip.lastError().toStdString();
        ASSERT_EQ(unzip.FileCount(), 1);
        unzip.UseFolderNames = true;
        unzip.UnzipFolder = QDir(root.path()).filePath("one/two/target");
        // Folders the names climb out of are there (as an earlier entry
        // could have made them), so that a climb is not stopped by chance.
        ASSERT_TRUE(QDir().mkpath(unzip.UnzipFolder + "/a/b"));
        const bool extracted = unzip.Unzip();
        if (c.writtenAs.isEmpty()) {
            EXPECT_FALSE(extracted);
            EXPECT_TRUE(unzip.lastError().contains(entry)) << unzip.lastError().toStdString();
            EXPECT_EQ(filesBelow(root.path()), QStringList { "hostile.zip" });
        } else {
            EXPECT_TRUE(extracted) << unzip.lastError().toStdString();
            EXPECT_EQ(filesBelow(root.path()),
                (QStringList { "hostile.zip", "one/two/target/" + c.writtenAs }));
        }
    }
}

TEST_F(ZipTest, WithoutFolderNamesAnEntryLandsInTheFolderUnderItsNameAlone)
{
    for (const QString pattern : { "../../x", "a/../../x", "ROOT/x", "a/b/x" }) {
        SCOPED_TRACE(pattern.toStdString());
        QTemporaryDir root;
        const QString entry = QString(pattern).replace("ROOT", root.path());
        const QString archive = QDir(root.path()).filePath("flat.zip");
        ASSERT_TRUE(archiveWithEntry(archive, entry, "payload"));
        cUnzip unzip;
        unzip.setZipFile(archive);
        unzip.UnzipFolder = QDir(root.path()).filePath("one/two/target");
        ASSERT_TRUE(unzip.Unzip()) << unzip.lastError().toStdString();
        EXPECT_EQ(filesBelow(root.path()), (QStringList { "flat.zip", "one/two/target/x" }));
    }
}

} // namespace

namespace {

// An archive of one entry packed by `method` (bzip2 packs a run of one byte
// a hundred thousand times over, past what deflate can).
bool packedArchive(const QString &archive, const QByteArray &bytes, zip_int32_t method)
{
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip)
        return false;
    zip_source_t *source = zip_source_buffer(zip, bytes.constData(), zip_uint64_t(bytes.size()), 0);
    const zip_int64_t index = zip_file_add(zip, "QuorlSQL.dat", source, ZIP_FL_OVERWRITE);
    const bool added = index >= 0 && zip_set_file_compression(zip, zip_uint64_t(index), method, 9) == 0;
    return zip_close(zip) == 0 && added;
}

} // namespace

// An entry unpacks no further than the bound it is given: one that reaches
// past it is stopped before it writes past it, leaving no file; Stop, told
// at a piece written, stops it the same way; within the bound, each piece
// is told up to the whole.
TEST_F(ZipTest, AnUnzipStopsAtItsBoundOrAtStopAndLeavesNoFile)
{
    if (!zip_compression_method_supported(ZIP_CM_BZIP2, 1))
        GTEST_SKIP() << "this libzip packs no bzip2";
    const QByteArray bytes(20 * 1024 * 1024, '\0');
    ASSERT_TRUE(packedArchive(path("grown.zip"), bytes, ZIP_CM_BZIP2));
    struct Case
    {
        const char *name;
        qint64 bound;
        qint64 stopAt; // 0: never
        bool unzipped;
    };
    const Case cases[] = {
        { "past the bound", 1024 * 1024, 0, false },
        { "stopped", 0, 4 * 1024 * 1024, false },
        { "within the bound", bytes.size(), 0, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        cUnzip unzip;
        unzip.setZipFile(path("grown.zip"));
        ASSERT_TRUE(unzip.Directory());
        EXPECT_LT(unzip.FilePackedSize(1) * 1032, bytes.size());
        unzip.UnzipFolder = path(QStringLiteral("out-%1").arg(&c - cases));
        unzip.LargestOutput = c.bound;
        qint64 told = 0;
        unzip.Progress = [&](qint64 written, qint64 total) {
            EXPECT_EQ(total, bytes.size());
            EXPECT_GT(written, told);
            told = written;
            return c.stopAt == 0 || written < c.stopAt;
        };
        EXPECT_EQ(unzip.Unzip(), c.unzipped) << unzip.lastError().toStdString();
        EXPECT_EQ(unzip.outputBoundReached(), c.bound > 0 && !c.unzipped);
        EXPECT_EQ(unzip.stopped(), c.stopAt > 0);
        if (c.bound > 0) {
            EXPECT_LE(told, c.bound);
        }
        if (c.unzipped) {
            EXPECT_EQ(told, bytes.size());
            EXPECT_EQ(QFileInfo(unzip.UnzipFolder + "/QuorlSQL.dat").size(), bytes.size());
        } else {
            EXPECT_EQ(QDir(unzip.UnzipFolder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
        }
    }
}
