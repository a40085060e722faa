/*
 * Tests reading one named section of the settings file in a temporary app folder into a
 * DocumentPrintSection. Labels, checks and fonts come from that section's keys, and any key it
 * lacks gives back the default the caller passes. A missing file is not a failure, but a path that
 * cannot be read as a file sets readFailed. The values are taken when read() runs, so later
 * changes to the file are seen only by a new read.
 */
#include "core/printsettings/documentprintsection.h"

#include "support/temporaryappfolder.h"

#include <gtest/gtest.h>

using tiz::core::DocumentPrintSection;
using tiz::core::PrintFont;

namespace {

// The fallback font handed to font(): any Font<n> key the section lacks keeps this value, as font
// 3 keeps Arial and the size text "12".
PrintFont defaults()
{
    PrintFont font;
    font.name = "Arial";
    font.sizeText = "12";
    return font;
}

}  // namespace

TEST(DocumentPrintSection, ReadsTheKindsSectionOnce)
{
    tiz::test::TemporaryAppFolder folder;
    // Label6 is in both sections, so getting "My Invoice" rather than "Receipt" shows that only
    // the [Invoice] keys are used.
    folder.writeFile("Pradmoor.ini", "[Invoice]\nLabel6=My Invoice\nCheck14=1\nCheck2=2\nCheck3=yes\n"
                                     "Font2Name=Times\nFont2Size=10.5\nFont2Bold=True\nFont2Strikethru=-1\n"
                                     "[SaleReceipt]\nLabel6=Receipt\n");
    const DocumentPrintSection section = DocumentPrintSection::read(folder.settingsPath(), "Invoice");
    EXPECT_FALSE(section.readFailed());
    EXPECT_EQ(section.label(6, "Invoice"), QString("My Invoice"));
    EXPECT_EQ(section.label(3, "Date:"), QString("Date:"));
    EXPECT_TRUE(section.check(14));
    EXPECT_FALSE(section.check(2));   // only the number 1 is set
    EXPECT_FALSE(section.check(3));
    EXPECT_FALSE(section.check(0));   // absent
    // Font2Bold=True and Font2Strikethru=-1 both count as set, Font2Italic is absent and stays
    // false, and the size text "10.5" gives 10.5 points.
    const PrintFont font = section.font(2, defaults());
    EXPECT_EQ(font.name, QString("Times"));
    EXPECT_DOUBLE_EQ(font.points(), 10.5);
    EXPECT_TRUE(font.bold);
    EXPECT_TRUE(font.strikethru);
    EXPECT_FALSE(font.italic);
    const PrintFont other = section.font(3, defaults());
    EXPECT_EQ(other.name, QString("Arial"));
    EXPECT_EQ(other.sizeText, QString("12"));

    // A changed file is seen by the next read, not by the section read before.
    folder.writeFile("Pradmoor.ini", "[Invoice]\nLabel6=Changed\n");
    // The section built before the file changed still answers with its own values.
    EXPECT_EQ(section.label(6, "Invoice"), QString("My Invoice"));
    EXPECT_EQ(DocumentPrintSection::read(folder.settingsPath(), "Invoice").label(6, ""), QString("Changed"));
}

TEST(DocumentPrintSection, MissingOrUnreadableFileGivesTheDefaults)
{
    tiz::test::TemporaryAppFolder folder;
    // With no settings file in the folder, every call returns its default and readFailed stays
    // false.
    const DocumentPrintSection missing = DocumentPrintSection::read(folder.settingsPath(), "Invoice");
    EXPECT_FALSE(missing.readFailed());
    EXPECT_EQ(missing.label(17, "Total:"), QString("Total:"));
    // The folder path itself cannot be read as a settings file, so readFailed is true, labels
    // still give their defaults and checks give false.
    const DocumentPrintSection unreadable = DocumentPrintSection::read(folder.path(), "Invoice");
    EXPECT_TRUE(unreadable.readFailed());
    EXPECT_EQ(unreadable.label(17, "Total:"), QString("Total:"));
    EXPECT_FALSE(unreadable.check(14));
}

TEST(DocumentPrintSection, TruthOfFlags)
{
    // True, true and the numbers -1, 1 and 2.5 read as true; False, 0, an empty text and "yes"
    // read as false.
    const std::pair<const char *, bool> cases[] = {{"True", true}, {"true", true}, {"-1", true}, {"1", true},
                                                   {"2.5", true}, {"False", false}, {"0", false}, {"", false},
                                                   {"yes", false}};
    for (const auto &[text, truth] : cases)
        EXPECT_EQ(DocumentPrintSection::readsAsTrue(text), truth) << text;
}
