#include "core/settings/mainfontsettings.h"
#include "core/settings/modini.h"
#include "support/temporaryappfolder.h"

#include <gtest/gtest.h>

using namespace Module1;

TEST(MainFontSettings, DefaultsWhenNothingIsStored)
{
    tiz::test::TemporaryAppFolder folder;
    const MainFont font = MainFontSettings::read(folder.settingsPath());
    EXPECT_EQ(font.name, "");
    EXPECT_EQ(font.size, 8.0f);
    EXPECT_EQ(font.charset, 1);
    EXPECT_EQ(font.color, 0);
    EXPECT_FALSE(font.bold);
    EXPECT_FALSE(font.italic);
}

TEST(MainFontSettings, WrittenValuesReadBack)
{
    tiz::test::TemporaryAppFolder folder;
    MainFont font;
    font.name = "DejaVu Sans";
    font.size = 9.5f;
    font.charset = 204;
    font.color = 0xFF0000;
    font.bold = true;
    ASSERT_TRUE(MainFontSettings::write(folder.settingsPath(), font));
    const MainFont back = MainFontSettings::read(folder.settingsPath());
    EXPECT_EQ(back.name, font.name);
    EXPECT_EQ(back.size, font.size);
    EXPECT_EQ(back.charset, 204);
    EXPECT_EQ(back.color, 0xFF0000);
    EXPECT_TRUE(back.bold);
    EXPECT_FALSE(back.italic);
    EXPECT_TRUE(folder.readFile("Pradmoor.ini").contains("FontBold=True"));
}

TEST(MainFontSettings, ValuesThatAreNotNumbersFallBackToTheirDefaults)
{
    tiz::test::TemporaryAppFolder folder;
    folder.writeFile("Pradmoor.ini", "[Main_Font]\nFontSize=big\nFontCharset=abc\nForeColor=red\n"
                                     "FontBold=yes\nFontItalic=TRUE\n");
    const MainFont font = MainFontSettings::read(folder.settingsPath());
    EXPECT_EQ(font.size, 8.0f);
    EXPECT_EQ(font.charset, 1);
    EXPECT_EQ(font.color, 0);
    EXPECT_FALSE(font.bold);
    EXPECT_TRUE(font.italic);
}

TEST(MainFontSettings, NegativeColoursAreSigned32BitValues)
{
    tiz::test::TemporaryAppFolder folder;
    folder.writeFile("Pradmoor.ini",
                     "[Main_Font]\nForeColor=-2147483640\nFontCharset=99999999999\n");
    const MainFont font = MainFontSettings::read(folder.settingsPath());
    EXPECT_EQ(font.color, -2147483640);
    EXPECT_EQ(font.charset, 1);
}
