// Fonts of labels, fields and bar codes as the font dialog shows and sets
// them.
#include "templates/designer/properties/elementfont.h"

#include <gtest/gtest.h>

using namespace tiz::templates;

// The shown font rounds the stored 7.8 points to 8. Applying a chosen font replaces the face, the
// size (11.6 rounds to 12) and all four styles. Colour and character set are not part of a QFont,
// so the bar code keeps 255 and 204.
TEST(ElementFont, TheDialogGetsWholePointsAndGivesFaceSizeAndStyles)
{
    BarCodeElement code;
    code.fontName = QStringLiteral("Arial");
    code.fontSize = 7.8;
    code.color = 255;
    code.charset = 204;
    TemplateElement element;
    element.content = code;
    // The false here is the designer's strikethrough flag; the label test shows that passing true
    // puts strike-out on the shown font.
    const QFont shown = ElementFont::of(element, false);
    EXPECT_EQ(shown.family(), QStringLiteral("Arial"));
    EXPECT_EQ(shown.pointSize(), 8);

    QFont chosen(QStringLiteral("Courier New"));
    chosen.setPointSizeF(11.6);
    chosen.setBold(true);
    chosen.setItalic(true);
    chosen.setUnderline(true);
    chosen.setStrikeOut(true);
    // The flag starts false so the test can tell whether apply writes it. For a bar code the
    // struck-out style goes into the element's own field and the flag is left alone.
    bool strikethrough = false;
    ElementFont::apply(chosen, element, strikethrough);
    const auto &set = std::get<BarCodeElement>(element.content);
    EXPECT_EQ(set.fontName, QStringLiteral("Courier New"));
    EXPECT_EQ(set.fontSize, 12);
    EXPECT_TRUE(set.bold && set.italic && set.underline && set.strikethrough);
    EXPECT_EQ(set.color, 255);   // the dialog has no colour
    EXPECT_EQ(set.charset, 204);  // nor a character set
    EXPECT_FALSE(strikethrough);  // a bar code keeps its own
}

TEST(ElementFont, SizesOutsideOneToSeventyTwoPointsAreBroughtIn)
{
    // Each case pairs a point size with the whole number expected back.
    const struct
    {
        double points;
        // 0.4 rises to the floor of 1, 1.5 rounds half up to 2, and 72.4 and 96 both fall to the
        // ceiling of 72.
        double whole;
    } cases[] = {{0.4, 1}, {1.5, 2}, {7.8, 8}, {72.4, 72}, {96, 72}};
    for (const auto &c : cases) {
        QFont font;
        font.setPointSizeF(c.points);
        EXPECT_EQ(ElementFont::wholePoints(font), c.whole) << c.points;
    }
    // A pixel-sized font has no point size; 16 pixels must come back as 12 points, the same as 16
    // × 72 / 96.
    QFont pixels;
    pixels.setPixelSize(16);
    EXPECT_EQ(ElementFont::wholePoints(pixels), 12);
}

// For a label, apply reports strike-out through the caller's flag instead of storing it in the
// label. Name and size go into the label, and its fore colour of 128 is untouched.
TEST(ElementFont, ALabelsStrikethroughIsTheDesignersOwn)
{
    TemplateElement element;
    LabelElement label;
    label.foreColor = 128;
    element.content = label;
    QFont chosen(QStringLiteral("Times New Roman"));
    chosen.setPointSize(14);
    chosen.setStrikeOut(true);
    bool strikethrough = false;
    ElementFont::apply(chosen, element, strikethrough);
    EXPECT_TRUE(strikethrough);
    const auto &set = std::get<LabelElement>(element.content);
    EXPECT_EQ(set.fontName, QStringLiteral("Times New Roman"));
    EXPECT_EQ(set.fontSize, 14);
    EXPECT_EQ(set.foreColor, 128);
    EXPECT_TRUE(ElementFont::of(element, true).strikeOut());
    // A shape element is expected to report no font at all.
    EXPECT_FALSE(ElementFont::hasFont(TemplateElement{TemplateBand::Head, 0, 0, 0, 0, ShapeElement{}, {}}));
}
