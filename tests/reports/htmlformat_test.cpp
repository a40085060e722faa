// The shared page format: font mark-up, switch words, screen-template
// records, code pages and the page head.
#include "core/printsettings/documentprintsection.h"
#include "reports/html/charsetcodepage.h"
#include "reports/html/htmlescape.h"
#include "reports/html/htmlfonttext.h"
#include "reports/html/htmlpageframe.h"
#include "reports/printswitchset.h"
#include "reports/screenpage/screentemplatefield.h"

#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::reports;
using core::DocumentPrintSection;

namespace {

// Wraps the entries as an "Invoice" section, so each case sees only the keys it lists.
DocumentPrintSection section(QList<ini::ProfileEntry> entries)
{
    return DocumentPrintSection(QStringLiteral("Invoice"), std::move(entries));
}

}  // namespace

TEST(HtmlFontText, SizesAreThreeTenthsRoundedHalfToEven)
{
    const struct
    {
        double points;
        int size;
    } cases[] = {{8, 2}, {10, 3}, {12, 4}, {15, 4}, {16, 5}, {20, 6}, {24, 7}, {25, 8}, {1, 0}, {0, 0}, {11.5, 3}};
    for (const auto &c : cases)
        EXPECT_EQ(HtmlFontText::htmlSize(c.points), c.size) << c.points;
}

// Font n reads only the FontnSize, FontnName, FontnBold, FontnItalic, FontnUnderline and
// FontnStrikethru keys. Without them, the face is Arial and the size is 4. A size that is not a
// number gives 0. "True", "true", "-1" and "1" switch a style on, but "yes" does not. The tags
// nest with B outside, then I, U or S, then FONT. The face name is escaped.
TEST(HtmlFontText, MarkUpByTheSectionsFontKeys)
{
    const struct
    {
        QList<ini::ProfileEntry> entries;
        int font;
        const char *expected;
    } cases[] = {
        {{}, 2, "<FONT FACE=\"Arial\" SIZE= 4>x</FONT>"},
        {{{"Font3Size", "10"}}, 3, "<FONT FACE=\"Arial\" SIZE= 3>x</FONT>"},
        {{{"Font1Size", "15"}}, 1, "<FONT FACE=\"Arial\" SIZE= 4>x</FONT>"},
        {{{"Font1Size", "25"}}, 1, "<FONT FACE=\"Arial\" SIZE= 8>x</FONT>"},
        {{{"Font1Size", "big"}}, 1, "<FONT FACE=\"Arial\" SIZE= 0>x</FONT>"},
        {{{"Font2Strikethru", "True"}, {"Font2Bold", "True"}}, 2,
         "<B><S><FONT FACE=\"Arial\" SIZE= 4>x</FONT></S></B>"},
        {{{"Font4Bold", "-1"}, {"Font4Underline", "true"}, {"Font4Italic", "1"}}, 4,
         "<B><I><U><FONT FACE=\"Arial\" SIZE= 4>x</FONT></U></I></B>"},
        {{{"Font5Bold", "yes"}, {"Font5Name", "Times \"New\" & Co"}}, 5,
         "<FONT FACE=\"Times &quot;New&quot; &amp; Co\" SIZE= 4>x</FONT>"},
        // Another group's keys leave this one alone.
        {{{"Font1Bold", "True"}}, 6, "<FONT FACE=\"Arial\" SIZE= 4>x</FONT>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HtmlFontText(section(c.entries)).wrap("x", c.font), QString::fromUtf8(c.expected)) << c.expected;
}

TEST(HtmlFontText, TextIsEscapedAndAnEmptyTextKeepsItsMarkUp)
{
    // Empty text still gets the full FONT markup, so a blank cell keeps its font.
    const HtmlFontText fonts(section({}));
    EXPECT_EQ(fonts.wrap("Baker & Sons <East> \"1\"", 2),
              QString("<FONT FACE=\"Arial\" SIZE= 4>Baker &amp; Sons &lt;East&gt; &quot;1&quot;</FONT>"));
    EXPECT_EQ(fonts.wrap("", 2), QString("<FONT FACE=\"Arial\" SIZE= 4></FONT>"));
    EXPECT_EQ(HtmlEscape::text(QString::fromUtf8("Grüße & mehr")), QString::fromUtf8("Grüße &amp; mehr"));
}

TEST(HtmlEscape, EachSpecialCharacterAloneInAPlainText)
{
    // A text whose only special character is one of the four, in the middle,
    // first and last, must still be escaped (the quick check for a text that
    // needs nothing must know all four).
    const struct
    {
        const char *text;
        const char *escaped;
    } cases[] = {
        {"a<b", "a&lt;b"}, {"<ab", "&lt;ab"}, {"ab<", "ab&lt;"},
        {"a>b", "a&gt;b"}, {">ab", "&gt;ab"}, {"ab>", "ab&gt;"},
        {"a&b", "a&amp;b"}, {"&ab", "&amp;ab"}, {"ab&", "ab&amp;"},
        {"a\"b", "a&quot;b"}, {"\"ab", "&quot;ab"}, {"ab\"", "ab&quot;"},
        {"Qty<5", "Qty&lt;5"}, {"A<B Ltd", "A&lt;B Ltd"},
        {"plain text, 'quoted' 100%", "plain text, 'quoted' 100%"}, {"", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(HtmlEscape::text(QString::fromUtf8(c.text)), QString::fromUtf8(c.escaped)) << c.text;
        // append must leave the text already in the string untouched and add exactly what text()
        // returns.
        QString appended = QStringLiteral("x");
        HtmlEscape::append(appended, QString::fromUtf8(c.text));
        EXPECT_EQ(appended, QStringLiteral("x") + QString::fromUtf8(c.escaped)) << c.text;
    }
}

// Words are matched without regard to case or surrounding blanks, as "code" and " INV# " show, and
// several words share one key. Words not listed, such as "qty" and the empty word, give Check1,
// the same key as "Tax".
TEST(PrintSwitchSet, ColumnWordsFindTheirKeys)
{
    const struct
    {
        const char *word;
        const char *key;
    } cases[] = {
        {"LOGO", "Check7"},    {"code", "Check0"},   {" INV# ", "Check0"}, {"Tax", "Check1"},
        {"PAIDAMOUNT", "Check1"}, {"EXT", "Check2"}, {"BALANCEDUE", "Check2"}, {"PAID", "Check3"},
        {"PAY#", "Check3"},    {"BALANCE", "Check4"}, {"COMMENT", "Check4"}, {"TAX2", "Check8"},
        {"COMMENTR", "Check8"}, {"TOTAL", "Check9"}, {"APPLAY", "Check9"},  {"DEPOSIT", "Check10"},
        {"TAX1", "Check13"},   {"ship", "Check14"},  {"qty", "Check1"},     {"", "Check1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PrintSwitchSet::keyForWord(c.word), QString(c.key)) << c.word;
}

// "Ship" is looked up through its key, Check14. The switch is set only when the trimmed value is
// the number 1, which "1.0" also is. "2", "yes", an empty value and a missing key all leave it
// unset.
TEST(PrintSwitchSet, SetOnlyWhenTheValueIsTheNumberOne)
{
    const struct
    {
        const char *value;
        bool set;
    } cases[] = {{"1", true}, {" 1 ", true}, {"1.0", true}, {"0", false}, {"2", false}, {"", false}, {"yes", false}};
    for (const auto &c : cases)
        EXPECT_EQ(PrintSwitchSet::isSet(section({{"Check14", c.value}}), "Ship"), c.set) << c.value;
    EXPECT_FALSE(PrintSwitchSet::isSet(section({}), "SHIP"));
}

// Records are separated by CRLF and their fields by commas. find takes scrHead records whose third
// field is the box index, a fourth field of "1" to show the box, and the fifth field as the
// caption. A matching record writes its caption even when the box stays hidden; without a match,
// caption is left as it was.
TEST(ScreenTemplateField, RecordsByBoxIndex)
{
    const QStringList lines = ScreenTemplateField::lines(
        "scrHead,check,7,1,POrder No.\r\nscrHead,check,7,0,Other\r\nscrHead,check,3,1\r\n"
        "scrHead,check,4,1,   \r\nshort,1\r\nscrBody,check,5,1,Body\r\nscrHead,check,x,1,Zero box\r\n"
        "scrHead,check,6,1,Ship, via\r\nscrHead,check,8,2,Marked two");
    const struct
    {
        int box;
        bool shown;
        const char *caption;
    } cases[] = {
        {7, true, "POrder No."},  // the first record of a box wins
        {3, true, ""},            // no caption field
        {4, true, ""},            // a blank caption
        {0, true, "Zero box"},    // a box index that is not a number reads 0
        {6, true, "Ship"},        // a caption with a comma keeps its first part
        {8, false, "Marked two"}, // only "1" shows the box
        {5, false, "unchanged"},  // not a scrHead record
        {9, false, "unchanged"},  // no record
    };
    for (const auto &c : cases) {
        QString caption = "unchanged";
        EXPECT_EQ(ScreenTemplateField::find(c.box, lines, caption), c.shown) << c.box;
        EXPECT_EQ(caption, QString(c.caption)) << c.box;
    }
    // Empty text has no records, so nothing is found and caption is kept.
    QString caption = "kept";
    EXPECT_FALSE(ScreenTemplateField::find(1, ScreenTemplateField::lines(""), caption));
    EXPECT_EQ(caption, QString("kept"));
}

// Windows character-set numbers map to their code pages. Any number not listed, such as 0, 1 or
// 255, falls back to 1252.
TEST(CharsetCodePage, WindowsCharacterSets)
{
    const std::pair<int, int> cases[] = {{128, 932}, {129, 949}, {134, 936},  {136, 950},  {161, 1253},
                                         {162, 1254}, {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251},
                                         {238, 1250}, {0, 1252},   {1, 1252},   {255, 1252}};
    for (const auto &[set, codePage] : cases)
        EXPECT_EQ(CharsetCodePage(set), codePage) << set;
}

// The head puts the utf-8 META tag after the closing head tag, with body following on the same
// line. The tail ends without a line break. Each page family has its own table opening and
// closing: seven header columns for Payment, and a six-column rule for Statement.
TEST(HtmlPageFrame, HeadNamesUtf8AndTheTailHasNoLineBreak)
{
    EXPECT_EQ(HtmlPageFrame::head(),
              QString("<html>\r\n<head>\r\n<title></title>\r\n</head>\r\n"
                      "<META content=\"text/html; charset=utf-8\" http-equiv=Content-Type><body>\r\n"));
    EXPECT_EQ(HtmlPageFrame::tail(), QString("</body>\r\n</html>"));
    EXPECT_EQ(HtmlPageFrame::tableOpen(PageFamily::Payment),
              QString("<TABLE border=0   WIDTH=100%>\r\n<TR><TH WIDTH=10%></TH><TH WIDTH=10%></TH><TH WIDTH=12%>"
                      "</TH><TH WIDTH=12%></TH><TH WIDTH=12%>\r\n</TH><TH WIDTH=10%></TH><TH WIDTH=12%></TH></TR>\r\n"));
    EXPECT_EQ(HtmlPageFrame::tableClose(PageFamily::Statement),
              QString("<TR ><TD colspan=6 nowrap CELLPADDING=0 valign=top ><HR width=100% size=2></TD>\r\n"
                      "<TR><TD height=50></TD></TR><TR></TR></TABLE>\r\n"));
}
