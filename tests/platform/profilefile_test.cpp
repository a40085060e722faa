#include "platform/ini/profilefile.h"
#include "support/temporaryappfolder.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using tiz::ini::ProfileFile;

class ProfileFileTest : public ::testing::Test
{
protected:
    tiz::test::TemporaryAppFolder folder;
    ProfileFile file{folder.settingsPath()};
};

TEST_F(ProfileFileTest, MissingFileSectionOrKeyGivesTheDefault)
{
    EXPECT_EQ(file.value("InventoryMain", "Type", "0"), "0");
    folder.writeFile("Pradmoor.ini", "[InventoryMain]\nType=2\n");
    EXPECT_EQ(file.value("InventoryMain", "Server", "127.0.0.1"), "127.0.0.1");
    EXPECT_EQ(file.value("Main_Font", "Type", "x"), "x");
}

TEST_F(ProfileFileTest, SectionsAndKeysIgnoreCaseAndBlanks)
{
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
    EXPECT_EQ(file.value("InventoryMain", "B", ""), "'y'");
    EXPECT_EQ(file.value("InventoryMain", "C", ""), "'z\"");
    EXPECT_EQ(file.value("InventoryMain", "D", ""), "'");
}

TEST_F(ProfileFileTest, LongValuesReadBackCutTo199Characters)
{
    const QString value(250, 'v');
    ASSERT_TRUE(file.setValue("S", "Long", value));
    EXPECT_EQ(file.value("S", "Long", ""), value.left(199));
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
    EXPECT_EQ(folder.readFile("Pradmoor.ini"),
              "[InventoryMain]\nTYPE=2\nServer=db\n[Main_Font]\nFontSize=8\n");
}

TEST_F(ProfileFileTest, WritingKeepsOtherLinesAndLineEnds)
{
    folder.writeFile("Pradmoor.ini", "; kept\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    ASSERT_TRUE(file.setValue("A", "z", "3"));
    EXPECT_EQ(folder.readFile("Pradmoor.ini"), "; kept\r\n[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n");
}

TEST_F(ProfileFileTest, FilesAreWrittenForTheOwnerOnly)
{
    folder.writeFile("Pradmoor.ini", "[A]\n");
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
    EXPECT_FALSE(file.setValue("A", "Key", "line\n[Other]"));
    EXPECT_FALSE(file.setValue("A", "K=ey", "v"));
    EXPECT_FALSE(file.setValue("A]", "Key", "v"));
    EXPECT_FALSE(file.setValue("A", "", "v"));
    EXPECT_FALSE(QFileInfo::exists(folder.settingsPath()));
}

TEST_F(ProfileFileTest, UnreadableFileGivesTheEmptyTextAndWriteFails)
{
    ProfileFile folderAsFile(folder.path());
    EXPECT_EQ(folderAsFile.value("A", "B", "default"), "");
    EXPECT_FALSE(folderAsFile.setValue("A", "B", "v"));
    ProfileFile inMissingFolder(folder.filePath("missing/Pradmoor.ini"));
    EXPECT_FALSE(inMissingFolder.setValue("A", "B", "v"));
}

TEST_F(ProfileFileTest, WhiteSpaceOtherThanBlanksIsPartOfTheValue)
{
    const QString scrambled = QString(QChar(0xA0)) + "x" + QChar(0x85);
    ASSERT_TRUE(file.setValue("A", "Password", scrambled));
    EXPECT_EQ(file.value("A", "Password", ""), scrambled);
}

TEST_F(ProfileFileTest, SingleByteFilesOfOlderInstallationsAreRead)
{
    folder.writeFile("Pradmoor.ini", "[A]\nName=Caf\xe9\n");
    EXPECT_EQ(file.value("A", "Name", ""), QString::fromUtf8("Caf\u00e9"));
}

TEST_F(ProfileFileTest, OnlyTheFirstSectionOfANameCounts)
{
    folder.writeFile("Pradmoor.ini", "[A]\nx=1\n[B]\ny=2\n[A]\nx=3\nw=4\n");
    EXPECT_EQ(file.value("A", "x", ""), "1");
    EXPECT_EQ(file.value("A", "w", "none"), "none");
}

TEST_F(ProfileFileTest, WholeSectionReadsLikeSingleValues)
{
    folder.writeFile("Pradmoor.ini", "[Other]\nLabel1=no\n[ invoice ]\n Label1 = 'Date:' \nnot a key\n"
                                     "LABEL1=second\nCheck0=1\n\n[Invoice]\nLabel2=later section\n");
    QList<tiz::ini::ProfileEntry> entries;
    ASSERT_TRUE(file.readSection("Invoice", entries));
    ASSERT_EQ(entries.size(), 2);
    for (const auto &entry : entries)
        EXPECT_EQ(entry.value, file.value("Invoice", entry.key, "default")) << entry.key.toStdString();
    EXPECT_EQ(entries[0].value, QString("Date:"));

    ASSERT_TRUE(file.readSection("Missing", entries));
    EXPECT_TRUE(entries.isEmpty());
    ASSERT_TRUE(ProfileFile(folder.filePath("none.ini")).readSection("Invoice", entries));
    EXPECT_TRUE(entries.isEmpty());
    EXPECT_FALSE(ProfileFile(folder.path()).readSection("Invoice", entries));
}
