/*
 * Tests that MainFontSettings reads back what it writes to the Main_Font section, and what each
 * field becomes when its stored text is missing or is no value of its type. Each field falls back
 * on its own, so one bad value does not reset the others.
 */
#include "core/settings/mainfontsettings.h"
#include "core/settings/modini.h"
#include "support/temporaryappfolder.h"

#include <gtest/gtest.h>

using namespace Module1;

TEST(MainFontSettings, WrittenValuesReadBack)
{
    tiz::test::TemporaryAppFolder folder;
    MainFont font;
    font.name = "DejaVu Sans";
    font.size = 9.5f;
    font.charset = 204;
    // Colour is kept as a plain number, so 0xFF0000 must come back the same.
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
    // Bold is written to the file as the text True, the same spelling the hand-written case below
    // reads.
    EXPECT_TRUE(folder.readFile("Pradmoor.ini").contains("FontBold=True"));
}

TEST(MainFontSettings, StoredTextsAreReadOrFallBackToTheirDefaults)
{
    struct Case
    {
        const char *what;
        QByteArray stored; // the settings file; empty: none
        QString name;
        float size;
        int charset;
        int color;
        bool bold;
        bool italic;
    };
    // With no file the defaults are an empty name, 8 points, charset 1 and colour 0. A field that
    // is no number keeps its default, FontItalic=TRUE reads as true while FontBold=yes does not, a
    // negative colour is kept as a signed 32-bit value, and a charset too large is refused and
    // gives 1.
    const Case cases[] = {
        { "nothing stored", "", "", 8.0f, 1, 0, false, false },
        { "every value as written by hand",
            "[Main_Font]\nFontName=Arial\nFontSize=10.5\nFontCharset=204\nForeColor=255\nFontBold="
            "True\nFontItalic=False\n",
            "Arial", 10.5f, 204, 255, true, false },
        { "values that are not numbers",
            "[Main_Font]\nFontSize=big\nFontCharset=abc\nForeColor=red\nFontBold=yes\nFontItalic="
            "TRUE\n",
            "", 8.0f, 1, 0, false, true },
        { "negative colours are signed 32-bit values, too large a charset is refused",
            "[Main_Font]\nForeColor=-2147483640\nFontCharset=99999999999\n", "", 8.0f, 1,
            -2147483640, false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        tiz::test::TemporaryAppFolder folder;
        // An empty stored text means no file at all, not an empty file.
        if (!c.stored.isEmpty())
            folder.writeFile("Pradmoor.ini", c.stored);
        const MainFont font = MainFontSettings::read(folder.settingsPath());
        EXPECT_EQ(font.name, c.name);
        EXPECT_EQ(font.size, c.size);
        EXPECT_EQ(font.charset, c.charset);
        EXPECT_EQ(font.color, c.color);
        EXPECT_EQ(font.bold, c.bold);
        EXPECT_EQ(font.italic, c.italic);
    }
}
