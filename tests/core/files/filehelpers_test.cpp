/*
 * Checks the path, temp-folder and text-file helpers with fixed inputs and a temporary application
 * folder. It covers path splitting and the paths it rejects, CRLF line endings on save and read,
 * how failures are reported, and reading the same text from every encoding the support helper
 * produces.
 */
#include "core/files/filehelpers.h"
#include "support/encodedtexts.h"
#include "support/temporaryappfolder.h"

#include <QFile>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace Module1;

TEST(FileHelpers, FileNameAndFolderOfAPath)
{
    EXPECT_EQ(FileNameOf("/a/b.zip"), "b.zip");
    EXPECT_EQ(FolderOf("/a/b.zip"), "/a");
    // A file at the root keeps "/" as its folder. A bare name with no separator, or an empty path,
    // throws instead.
    EXPECT_EQ(FolderOf("/x"), "/");
    EXPECT_EQ(FolderOf("data/b.zip"), "data");
    EXPECT_THROW(FileNameOf("b.zip"), std::invalid_argument);
    EXPECT_THROW(FolderOf(""), std::invalid_argument);
}

TEST(FileHelpers, TempFolderEndsWithASeparator)
{
    EXPECT_TRUE(TempFolder().endsWith('/'));
}

TEST(FileHelpers, TextFilesRoundTripWithCrLf)
{
    tiz::test::TemporaryAppFolder folder;
    const QString path = folder.filePath("page.html");
    // Saving adds a final CRLF, so the file on disk ends with one even though the text did not.
    ASSERT_TRUE(SaveTextToFile(path, "one\r\ntwo"));
    EXPECT_EQ(folder.readFile("page.html"), "one\r\ntwo\r\n");
    EXPECT_EQ(ReadTextFile(path), "one\r\ntwo\r\n");
    // A file written with bare LF endings is read back with every line ending turned into CRLF,
    // the last one included.
    folder.writeFile("unix.txt", "a\nb");
    EXPECT_EQ(ReadTextFile(folder.filePath("unix.txt")), "a\r\nb\r\n");
}

TEST(FileHelpers, FailuresAreReported)
{
    tiz::test::TemporaryAppFolder folder;
    QString error;
    EXPECT_FALSE(SaveTextToFile(folder.filePath("missing/x.txt"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
    // A file that does not exist, and a folder, both read as an empty string rather than failing.
    EXPECT_EQ(ReadTextFile(folder.filePath("none.txt")), "");
    EXPECT_EQ(ReadTextFile(folder.path()), "");
}

TEST(FileHelpers, AByteOrderMarkOrLatin1ReadAsTheSameLines)
{
    tiz::test::TemporaryAppFolder folder;
    const QString text = QString::fromUtf8("Caf\xc3\xa9 one\r\ntwo\r\n");
    for (const tiz::test::EncodedText &form : tiz::test::encodingsOf(text)) {
        SCOPED_TRACE(form.encoding);
        folder.writeFile("list.txt", form.bytes);
        const QString read = ReadTextFile(folder.filePath("list.txt"));
        // The first line is checked on its own, so a wrong decoding of it shows up apart from the
        // whole-text comparison.
        EXPECT_EQ(read.split("\r\n").first(), QString::fromUtf8("Caf\xc3\xa9 one"));
        EXPECT_EQ(read, text);
    }
}
