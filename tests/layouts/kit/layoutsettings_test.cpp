// The fixed layouts' settings as the print-options dialog and hand edits
// leave them: sizes by their leading number, the strikethrough key asked
// with a trailing blank, and switches, colours and character sets that are
// not numbers counting as their defaults.

#include "layouts/kit/layoutsettings.h"

#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::layouts;

namespace {

LayoutSettings settingsOf(QList<ini::ProfileEntry> entries)
{
    return LayoutSettings(core::DocumentPrintSection(QStringLiteral("Invoice"), std::move(entries)));
}

TEST(LayoutSettings, StoredTextsConvertAsTheDialogWritesThem)
{
    const struct
    {
        const char *size;
        double points;
    } sizes[] = {{"12pt", 12}, {"abc", 0}, {"9.5", 9.5}, {" 14", 14}, {"", 0}};
    for (const auto &c : sizes) {
        SCOPED_TRACE(c.size);
        const LayoutSettings settings = settingsOf({{QStringLiteral("Font2Size"), QLatin1String(c.size)}});
        EXPECT_DOUBLE_EQ(settings.font(2).font.size, c.points);
    }
}

TEST(LayoutSettings, DefaultsFontGroupsAndTheStrikethroughKeyWithoutItsBlank)
{
    const LayoutSettings empty = settingsOf({});
    EXPECT_EQ(empty.font(1).font.name, QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(empty.font(1).font.size, 12);
    EXPECT_DOUBLE_EQ(empty.font(6).font.size, 10);
    EXPECT_FALSE(empty.font(1).font.strikethrough);
    EXPECT_EQ(empty.label(6, QStringLiteral("Invoice")), QStringLiteral("Invoice"));

    const LayoutSettings set = settingsOf({{QStringLiteral("Font1Strikethru"), QStringLiteral("True")},
                                           {QStringLiteral("Font1Bold"), QStringLiteral("True")},
                                           {QStringLiteral("Font3Italic"), QStringLiteral("False")},
                                           {QStringLiteral("Label6"), QString()}});
    EXPECT_TRUE(set.font(1).font.strikethrough);
    EXPECT_TRUE(set.font(1).font.bold);
    EXPECT_FALSE(set.font(3).font.italic);
    // Present but empty: given back (a Page Options box emptied), the
    // layout's own prints.
    EXPECT_EQ(set.label(6, QStringLiteral("Invoice")), QStringLiteral("Invoice"));
}

TEST(LayoutSettings, SwitchesColoursAndCharsetsThatAreNoNumbersCountAsTheirDefaults)
{
    const LayoutSettings settings = settingsOf({{QStringLiteral("Check0"), QStringLiteral("1")},
                                                {QStringLiteral("Check1"), QStringLiteral("abc")},
                                                {QStringLiteral("Check5"), QStringLiteral("2")},
                                                {QStringLiteral("Font4Color"), QStringLiteral("red")},
                                                {QStringLiteral("Font5Color"), QStringLiteral("255")},
                                                {QStringLiteral("Font6Charset"), QStringLiteral("x")},
                                                {QStringLiteral("Font3Charset"), QStringLiteral("204")}});
    EXPECT_TRUE(settings.switchIsOne(0));
    EXPECT_FALSE(settings.switchIsSet(1));
    EXPECT_FALSE(settings.switchIsSet(2));  // absent
    EXPECT_TRUE(settings.switchIsSet(5));   // "not 0" holds, "equal to 1" does not
    EXPECT_FALSE(settings.switchIsOne(5));
    EXPECT_EQ(settings.font(4).color, 0);
    EXPECT_EQ(settings.font(5).color, 255);
    EXPECT_EQ(settings.font(6, true).font.charset, 0);
    EXPECT_EQ(settings.font(3, true).font.charset, 204);
    EXPECT_EQ(settings.font(3, false).font.charset, 0);
}

}  // namespace
