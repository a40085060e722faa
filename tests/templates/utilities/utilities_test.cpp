// Units, whole-number arithmetic, word wrap and list lookups of templates.

#include "support/qstringprinter.h"
#include "platform/print/fixedpitchmeasurer.h"
#include "templates/utilities/findcomboitem.h"
#include "templates/utilities/lengthunits.h"
#include "templates/utilities/takefittingline.h"
#include "templates/utilities/wholenumbers.h"

#include <QComboBox>
#include <gtest/gtest.h>

using namespace tiz;

TEST(LengthUnits, ConvertsByUnitNameInAnyCase)
{
    // Names match in any case; a centimetre is 567 twips, so 12240 twips gives 12240 / 567 ≈
    // 21.587.
    EXPECT_NEAR(modMain::TwipsToUnit(QStringLiteral("Cm"), 12240), 21.587, 0.001);
    EXPECT_FLOAT_EQ(modMain::TwipsToUnit(QStringLiteral("mm"), 567), 10);
    EXPECT_FLOAT_EQ(modMain::TwipsToUnit(QStringLiteral("INCH"), 1440), 1);
    EXPECT_FLOAT_EQ(modMain::TwipsToUnit(QStringLiteral("twip"), 33), 33);
    EXPECT_FLOAT_EQ(modMain::UnitToTwips(QStringLiteral("MM"), 10), 567);
    // An unknown name such as "pt" yields 0 rather than failing.
    EXPECT_FLOAT_EQ(modMain::TwipsToUnit(QStringLiteral("pt"), 567), 0);
    EXPECT_FLOAT_EQ(modMain::UnitToTwips(QStringLiteral(""), 10), 0);
}

TEST(WholeNumbers, RoundHalvesToEvenAndDivideAsStoredPositionsDo)
{
    struct Case
    {
        double value;
        std::int64_t cLng;
        std::int64_t fix;
    };
    // cLng rounds ties to even, so 1180.5 stays 1180 but 1181.5 becomes 1182; fix truncates toward
    // zero, so -2.7 gives -2.
    const Case cases[] = {{2.5, 2, 2}, {3.5, 4, 3}, {-2.5, -2, -2}, {-2.7, -3, -2},
                          {0.49, 0, 0}, {1180.5, 1180, 1180}, {1181.5, 1182, 1181}};
    for (const Case &c : cases) {
        EXPECT_EQ(templates::cLng(c.value), c.cLng) << c.value;
        EXPECT_EQ(templates::fix(c.value), c.fix) << c.value;
    }
    EXPECT_EQ(templates::intDiv(15300, 14500), 1);
    EXPECT_EQ(templates::intDiv(7.5, 2), 4);  // 8 \ 2
    EXPECT_EQ(templates::intDiv(-7, 2), -3);
    EXPECT_EQ(templates::mod(15300, 14500), 800);
    EXPECT_EQ(templates::mod(-7, 2), -1);
}

TEST(TakeFittingLine, CutsAtTheLastSeparatorWithinTheEstimate)
{
    // Every character 100 twips: the estimate is width / 100.
    const print::FixedPitchMeasurer measurer(100);
    const print::PrintFont font;
    struct Case
    {
        QString text;
        double width;
        QString line;
        QString rest;
    };
    // The cut follows the last separator within the estimate and keeps that separator on the line:
    // 800 twips allows 8 characters and ends after "abc, ". With no separator in reach, one
    // character fewer is taken, so 500 gives "abcd".
    const Case cases[] = {
        {QStringLiteral("abc, def ghi"), 1200, QStringLiteral("abc, def ghi"), QString()},
        {QStringLiteral("abc, def ghi"), 800, QStringLiteral("abc, "), QStringLiteral("def ghi")},
        {QStringLiteral("abc, def ghi"), 400, QStringLiteral("abc,"), QStringLiteral(" def ghi")},
        {QStringLiteral("abcdefgh"), 500, QStringLiteral("abcd"), QStringLiteral("efgh")},
        {QStringLiteral("a;b"), 250, QStringLiteral("a;"), QStringLiteral("b")},
        // An estimate of one or no character still takes one.
        {QStringLiteral("abcdef"), 150, QStringLiteral("a"), QStringLiteral("bcdef")},
        {QStringLiteral("abcdef"), 50, QStringLiteral("a"), QStringLiteral("bcdef")},
        {QStringLiteral("abcdef"), 0, QStringLiteral("a"), QStringLiteral("bcdef")},
    };
    for (const Case &c : cases) {
        // TakeFittingLine removes the returned line from its argument, so each case works on a
        // copy and then checks the remainder.
        QString text = c.text;
        EXPECT_EQ(Module1::TakeFittingLine(measurer, font, text, c.width), c.line)
            << c.text.toStdString() << ' ' << c.width;
        EXPECT_EQ(text, c.rest);
    }
}

TEST(TakeFittingLine, RepeatedCallsUseUpAnyText)
{
    const print::FixedPitchMeasurer measurer(100);
    QString text = QStringLiteral("word wrap of a long description, with commas; and more");
    QStringList lines;
    // At 30 twips each call takes one character; the cap of 100 calls ends the loop should the
    // text stop shrinking.
    while (!text.isEmpty() && lines.size() < 100)
        lines << Module1::TakeFittingLine(measurer, print::PrintFont{}, text, 30);
    EXPECT_TRUE(text.isEmpty());
    // Joining without separators checks that no character is lost or repeated between the pieces.
    EXPECT_EQ(lines.join(QString()),
              QStringLiteral("word wrap of a long description, with commas; and more"));
}

TEST(FindComboItem, MatchesTrimmedTextsIgnoringCase)
{
    QComboBox combo;
    EXPECT_EQ(modFunctions::FindComboItem(combo, QStringLiteral("x")), -1);
    combo.addItems({QStringLiteral("Product Code"), QStringLiteral(" Bar Code "),
                    QStringLiteral("bar code")});
    // Both sides are trimmed before comparing and the first match wins, so index 1 comes before
    // the equal item at 2.
    EXPECT_EQ(modFunctions::FindComboItem(combo, QStringLiteral("BAR CODE")), 1);
    EXPECT_EQ(modFunctions::FindComboItem(combo, QStringLiteral(" product code")), 0);
    // Only the whole trimmed text matches; a part gives -1, as does an empty combo box.
    EXPECT_EQ(modFunctions::FindComboItem(combo, QStringLiteral("Code")), -1);
}
