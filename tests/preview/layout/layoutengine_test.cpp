// Laying out print templates on the page display list, measured with a
// fixed-pitch measurer (100 twips a character): page breaks between rows,
// the repeated item head and page markers, wrapped field texts, the footer
// and the values data fields print.

#include "core/connection/companysettings.h"
#include "platform/print/fixedpitchmeasurer.h"
#include "platform/print/pagedisplaylist.h"
#include "templates/render/fieldwrapping.h"
#include "preview/layout/layoutengine.h"
#include "preview/layout/memorylayoutrecords.h"
#include "preview/layout/valueformatter.h"
#include "preview/loading/previewpagestate.h"
#include "templatebuilder.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::preview;
using Band = templates::TemplateBand;
using tiz::test::TemplateBuilder;
using tiz::templates::CutFieldLines;
using tiz::templates::WrapFieldText;

namespace {

// Letter paper, margins of 700 twips: the page end D is 15140.
constexpr double kPageEnd = 15140;

// One engine on a fixed-pitch measurer lays documents into a single shared display list and page
// state. Tests that run several cases reset both themselves.
class LayoutEngineTest : public ::testing::Test
{
protected:
    // measurer is declared before engine, so it already exists when the engine is given it.
    LayoutEngineTest() : engine(measurer, QString())
    {
        state.pageWidth = 12240;
        state.pageHeight = 15840;
        kind.name = QStringLiteral("Invoice");
        // With sumsWeight the engine totals the rows' TotalWeight for wWeight fields.
        kind.sumsWeight = true;
    }

    // As loading does: each document starts after the last page used.
    bool render(const templates::PrintTemplate &tmpl, MemoryLayoutRecords &records,
                QString *error = nullptr)
    {
        // Each call carries on after the pages already in state and restarts documentPageNo. The
        // number comes from record a's InvNomer, or is empty text when that is missing: that gives
        // the marker "# INV-7   Page 2", or "#    Page 2" with no number.
        state.documentStartPage = state.pageCount + 1;
        state.documentPageNo = 0;
        state.documentNumber = records.value(QLatin1Char('a'), QStringLiteral("InvNomer"))
                                   .value_or(Value()).toText();
        QString reason;
        const bool ok = engine.renderDocument(tmpl, records, kind, state, list, reason);
        if (error)
            *error = reason;
        return ok;
    }
    // Record a holds only the number; row i has the Line "row i" and a TotalWeight of 1.5.
    static MemoryLayoutRecords invoice(const QString &number, int rows)
    {
        MemoryLayoutRecords records;
        records.setRecord(QLatin1Char('a'), {{QStringLiteral("InvNomer"), Value(number)}});
        for (int i = 1; i <= rows; ++i)
            records.addDetail({{QStringLiteral("Line"), Value(QStringLiteral("row %1").arg(i))},
                               {QStringLiteral("TotalWeight"), Value(1.5)}});
        return records;
    }
    // The pointers point into list.texts() and hold only until the list changes.
    QList<const print::PageTextItem *> textsSaying(const QString &text) const
    {
        QList<const print::PageTextItem *> found;
        for (const print::PageTextItem &item : list.texts())
            if (item.text == text)
                found << &item;
        return found;
    }
    // Flags any count but one. With no match it returns a static empty item, so the checks after
    // it fail rather than crash; with several it returns the first.
    const print::PageTextItem &only(const QString &text) const
    {
        const auto found = textsSaying(text);
        EXPECT_EQ(found.size(), 1) << text.toStdString();
        static const print::PageTextItem none;
        return found.isEmpty() ? none : *found.first();
    }

    print::FixedPitchMeasurer measurer;
    LayoutEngine engine;
    PreviewPageState state;
    LayoutKind kind;
    print::PageDisplayList list;
};

// Head 1000, item head 500: rows start at 2200 and the row that reaches the
// page end (its bottom at or past D) opens page 2.
TEST_F(LayoutEngineTest, RowsBreakToTheNextPageWithTheItemHeadAndAMarker)
{
    struct Case
    {
        double bandHeight;
        int rows;
        int firstRowOnPage2;  // 0: every row on page 1
    };
    // Rows start at 700 + 1000 + 500 = 2200. Rows of 1294: nine end at 13846 and ten at 15140 = D.
    // Rows of 1000: twelve end at 14200 and a 13th would end at 15200. Rows of 6000: a third would
    // end at 20200.
    const Case cases[] = {
        {1294, 9, 0},   // the ninth row ends 1294 above D
        {1294, 10, 10}, // the tenth ends exactly at D
        {1000, 13, 13},
        {1000, 12, 0},
        {6000, 3, 3},
    };
    for (const Case &c : cases) {
        list.clear();
        // A fresh state also clears the page size, so it is set again.
        state = PreviewPageState{};
        state.pageWidth = 12240;
        state.pageHeight = 15840;
        const auto tmpl = TemplateBuilder()
                              .bands(1000, 500, c.bandHeight, 300)
                              .label(Band::Head, 0, 0, QStringLiteral("INVOICE"))
                              .label(Band::ItemHead, 100, 0, QStringLiteral("Description"))
                              .field(Band::Item, 0, 0, QStringLiteral("dLine"))
                              .get();
        auto records = invoice(QStringLiteral("INV-7"), c.rows);
        ASSERT_TRUE(render(tmpl, records));
        SCOPED_TRACE(testing::Message() << c.bandHeight << " x " << c.rows);
        EXPECT_EQ(state.pageCount, c.firstRowOnPage2 ? 2 : 1);
        EXPECT_EQ(only(QStringLiteral("row 1")).top, 2200);
        const auto heads = textsSaying(QStringLiteral("Description"));
        const auto markers = textsSaying(QStringLiteral("# INV-7   Page 2"));
        if (!c.firstRowOnPage2) {
            EXPECT_EQ(heads.size(), 1);
            EXPECT_TRUE(markers.isEmpty());
            continue;
        }
        const print::PageTextItem &first = only(QStringLiteral("row %1").arg(c.firstRowOnPage2));
        EXPECT_EQ(first.page, 2);
        // Page 2 starts at the 700 top and repeats the 500-high item head band before the row.
        EXPECT_EQ(first.top, 700 + 500);  // below the repeated item head
        const print::PageTextItem &before = only(QStringLiteral("row %1").arg(c.firstRowOnPage2 - 1));
        EXPECT_EQ(before.page, 1);
        ASSERT_EQ(heads.size(), 2);
        EXPECT_EQ(heads[1]->page, 2);
        // The item head label stands 100 into its band, which starts at 700.
        EXPECT_EQ(heads[1]->top, 800);
        ASSERT_EQ(markers.size(), 1);
        EXPECT_EQ(markers[0]->page, 2);
        // The marker stands at 9000 + 700 − 1500 = 8200 across and 350 down, in 8 point.
        EXPECT_EQ(markers[0]->left, 9000 + 700 - 1500);
        EXPECT_EQ(markers[0]->top, 350);
        EXPECT_EQ(markers[0]->fontSize, 8);
        EXPECT_EQ(textsSaying(QStringLiteral("INVOICE")).size(), 1);  // the head is not repeated
    }
}

TEST(FieldWrapping, CutsAfterBreakCharactersOrOneShortOfTheLimit)
{
    struct Case
    {
        QString text;
        int n;
        QStringList lines;
    };
    const QChar bar(0x00A6);
    // Cutting at 9 breaks after a space. A run with no break character gets 8, one short of the
    // limit. '~' turns into a comma, and 0x00A6 starts a new line as CR LF does. ';' and '.' allow
    // a cut after them.
    const Case cases[] = {
        {QStringLiteral("hello abcd efghi"), 9, {QStringLiteral("hello "), QStringLiteral("abcd "), QStringLiteral("efghi")}},
        {QStringLiteral("abcdefghijklmnop"), 9, {QStringLiteral("abcdefgh"), QStringLiteral("ijklmnop")}},
        {QStringLiteral("Sold~ thanks") + bar + QStringLiteral("Bye"), 40, {QStringLiteral("Sold, thanks"), QStringLiteral("Bye")}},
        {QStringLiteral("one\r\ntwo"), 40, {QStringLiteral("one"), QStringLiteral("two")}},
        {QStringLiteral("a;b.c"), 2, {QStringLiteral("a;"), QStringLiteral("b."), QStringLiteral("c")}},
        // Narrower than a character: one character a line, and the cutting ends.
        {QStringLiteral("abc"), 0, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {QStringLiteral("ab"), -3, {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("ab"), 1, {QStringLiteral("a"), QStringLiteral("b")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CutFieldLines(c.text, c.n), c.lines) << c.text.toStdString() << " n=" << c.n;

    print::FixedPitchMeasurer measurer;
    const print::PrintFont font;
    EXPECT_EQ(WrapFieldText(measurer, font, QStringLiteral("fits~ here"), 1000),
              QStringList{QStringLiteral("fits, here")});
    // 16 characters in 1000 twips: nine a line.
    EXPECT_EQ(WrapFieldText(measurer, font, QStringLiteral("hello abcd efghi"), 1000).size(), 3);
    // A box narrower than a character still ends, a character a line; a box
    // of no width (a label made by a click) keeps the text's own lines.
    EXPECT_EQ(WrapFieldText(measurer, font, QStringLiteral("xyz"), 1),
              (QStringList{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}));
    // A width of 0 wraps nothing and splits only at the text's own line breaks.
    EXPECT_EQ(WrapFieldText(measurer, font, QStringLiteral("xyz"), 0), QStringList{QStringLiteral("xyz")});
    EXPECT_EQ(WrapFieldText(measurer, font, QStringLiteral("New, label\u00A6two"), 0),
              (QStringList{QStringLiteral("New, label"), QStringLiteral("two")}));
}

TEST_F(LayoutEngineTest, WrappedDetailTextMakesItsRowTallerAndPushesTheNextRows)
{
    // dLine is 900 twips wide, nine characters at 100 each, so "aaaa bbbb cccc" takes three lines.
    const auto tmpl = TemplateBuilder()
                          .bands(1000, 500, 300, 0)
                          .field(Band::Item, 0, 0, QStringLiteral("dLine"), {}, 900)
                          .field(Band::Item, 0, 5000, QStringLiteral("dCode"))
                          .get();
    MemoryLayoutRecords records;
    records.addDetail({{QStringLiteral("Line"), Value(QStringLiteral("aaaa bbbb cccc"))},
                       {QStringLiteral("Code"), Value(QStringLiteral("A1"))}});
    records.addDetail({{QStringLiteral("Line"), Value(QStringLiteral("next"))}});
    ASSERT_TRUE(render(tmpl, records));
    // Three lines 240 apart (30 twips a point at 8 pt), all in the first row.
    EXPECT_EQ(only(QStringLiteral("aaaa ")).top, 2200);
    EXPECT_EQ(only(QStringLiteral("bbbb ")).top, 2440);
    EXPECT_EQ(only(QStringLiteral("cccc")).top, 2680);
    EXPECT_EQ(only(QStringLiteral("A1")).top, 2200);
    // A row grows by 240 for each extra line, to 300 + 2 × 240 = 780, so the next row starts at
    // 2980.
    EXPECT_EQ(only(QStringLiteral("next")).top, 2200 + 300 + 480);
}

TEST_F(LayoutEngineTest, ARowWhoseWrappedHeightCrossesThePageEndOpensTheNextPage)
{
    // Rows of 1000 from 2200: twelve fit, the 13th would; but its text of
    // four lines makes it 1720 high and so it goes to page 2 whole.
    const auto tmpl = TemplateBuilder()
                          .bands(1000, 500, 1000, 0)
                          .label(Band::ItemHead, 0, 0, QStringLiteral("Head"))
                          .field(Band::Item, 0, 0, QStringLiteral("dLine"), {}, 500)
                          .get();
    MemoryLayoutRecords records;
    for (int i = 1; i <= 12; ++i)
        records.addDetail({{QStringLiteral("Line"), Value(QStringLiteral("r%1").arg(i))}});
    records.addDetail({{QStringLiteral("Line"), Value(QStringLiteral("aaa bbb ccc ddd"))}});
    ASSERT_TRUE(render(tmpl, records));
    EXPECT_EQ(only(QStringLiteral("r12")).page, 1);
    // The 500-wide field gives four lines, 1000 + 3 × 240 = 1720 high. From 14200 that would end
    // at 15920, past D, so the whole row starts page 2 at 700 + 500, below the repeated head.
    EXPECT_EQ(only(QStringLiteral("aaa ")).page, 2);
    EXPECT_EQ(only(QStringLiteral("aaa ")).top, 1200);
    EXPECT_EQ(only(QStringLiteral("ddd")).page, 2);
    EXPECT_EQ(textsSaying(QStringLiteral("Head")).size(), 2);
}

TEST_F(LayoutEngineTest, ARowTallerThanAPageContinuesLineByLine)
{
    // With no head bands, rows start at 700. A hundred words wrapped in a 300-wide field need more
    // 240-twip lines than one page holds.
    const auto tmpl = TemplateBuilder()
                          .bands(0, 0, 300, 0)
                          .field(Band::Item, 0, 0, QStringLiteral("dLine"), {}, 300)
                          .get();
    QStringList words;
    for (int i = 0; i < 100; ++i)
        words << QStringLiteral("w%1").arg(i, 2, 10, QLatin1Char('0'));
    MemoryLayoutRecords records;
    records.addDetail({{QStringLiteral("Line"), Value(words.join(QLatin1Char(' ')))}});
    records.addDetail({{QStringLiteral("Line"), Value(QStringLiteral("z"))}});
    ASSERT_TRUE(render(tmpl, records));
    EXPECT_GE(state.pageCount, 2);
    double lastBottom = 0;
    int lastPage = 0;
    // Each wrapped line must end by D and start below the line before it on the same page, and "z"
    // must come after the last one.
    for (const print::PageTextItem &item : list.texts()) {
        if (!item.text.startsWith(QLatin1Char('w')))
            continue;
        EXPECT_LE(item.top + 240, kPageEnd) << item.text.toStdString();
        if (item.page == lastPage) {
            EXPECT_GE(item.top, lastBottom);  // no line over another
        }
        lastPage = item.page;
        lastBottom = item.top + 240;
    }
    const print::PageTextItem &after = only(QStringLiteral("z"));
    EXPECT_GE(after.page, lastPage);
    if (after.page == lastPage) {
        EXPECT_GE(after.top, lastBottom);
    }
}

// A row whose description wraps to several lines is placed by its whole
// height: near the page end it goes whole to the next page as soon as its
// bottom reaches the end, though its item band alone would still fit.
TEST_F(LayoutEngineTest, AWrappedRowNearThePageEndIsNeverSplitNorCrossesTheEnd)
{
    const int offsets[] = {-1, 0, 1, 61, 120, 239};  // the row's bottom against the page end
    for (int lines = 2; lines <= 5; ++lines) {
        for (const int offset : offsets) {
            SCOPED_TRACE(testing::Message() << lines << " lines, bottom at D" << std::showpos << offset);
            list.clear();
            state = PreviewPageState{};
            state.pageWidth = 12240;
            state.pageHeight = 15840;
            // Forty one-line rows of 300 under a head of `head`: the wrapped
            // row starts at 13200 + head and is 300 + 240 a further line high.
            const double rowHeight = 300 + (lines - 1) * 240;
            // For example, 2 lines at offset 0 give a rowHeight of 540 and a head of 15140 − 13200
            // − 540 = 1400. Rows start at 2600, the forty end at 14600, and the wrapped row would
            // end at exactly D.
            const double head = kPageEnd + offset - 13200 - rowHeight;
            const auto tmpl = TemplateBuilder()
                                  .bands(head, 500, 300, 0)
                                  .label(Band::ItemHead, 0, 0, QStringLiteral("Head"))
                                  .field(Band::Item, 0, 0, QStringLiteral("dLine"), {}, 500)
                                  .get();
            MemoryLayoutRecords records;
            for (int i = 1; i <= 40; ++i)
                records.addDetail({{QStringLiteral("Line"), Value(QStringLiteral("f%1").arg(i))}});
            QStringList words;
            for (int n = 1; n <= lines; ++n)
                words << QStringLiteral("L%1x").arg(n);
            records.addDetail({{QStringLiteral("Line"), Value(words.join(QLatin1Char(' ')))}});
            records.addDetail({{QStringLiteral("Line"), Value(QStringLiteral("after"))}});
            ASSERT_TRUE(render(tmpl, records));

            EXPECT_EQ(only(QStringLiteral("f40")).page, 1);
            // Only a bottom strictly above D stays on page 1. At D or past it the row starts page
            // 2 at 1200.
            const bool fits = offset < 0;
            const double firstTop = fits ? 13200 + head : 700 + 500;
            for (int n = 1; n <= lines; ++n) {
                const QString text = words[n - 1] + (n < lines ? QStringLiteral(" ") : QString());
                const print::PageTextItem &line = only(text);
                EXPECT_EQ(line.page, fits ? 1 : 2) << text.toStdString();
                EXPECT_EQ(line.top, firstTop + (n - 1) * 240) << text.toStdString();
            }
            for (const print::PageTextItem &item : list.texts())
                EXPECT_LE(item.top + 240, kPageEnd) << item.text.toStdString() << " on page " << item.page;
            const print::PageTextItem &after = only(QStringLiteral("after"));
            EXPECT_EQ(after.page, 2);
            // "after" opens page 2 when the wrapped row stayed on page 1; otherwise it follows
            // that row on page 2.
            EXPECT_EQ(after.top, fits ? 700 + 500 : 700 + 500 + rowHeight);
            EXPECT_EQ(state.pageCount, 2);
        }
    }
}

TEST_F(LayoutEngineTest, ARowTallerThanAPageNearThePageEndPrintsEveryLineInOrder)
{
    // Sixty lines of 240 (14460 with the band) do not fit below the item head
    // of any page (13940): the row starts a page and runs on over the next.
    const auto tmpl = TemplateBuilder()
                          .bands(1000, 500, 300, 0)
                          .label(Band::ItemHead, 0, 0, QStringLiteral("Head"))
                          .field(Band::Item, 0, 0, QStringLiteral("dLine"), {}, 500)
                          .get();
    MemoryLayoutRecords records;
    for (int i = 1; i <= 40; ++i)
        records.addDetail({{QStringLiteral("Line"), Value(QStringLiteral("f%1").arg(i))}});
    QStringList words;
    for (int n = 1; n <= 60; ++n)
        words << QStringLiteral("t%1").arg(n, 2, 10, QLatin1Char('0'));
    records.addDetail({{QStringLiteral("Line"), Value(words.join(QLatin1Char(' ')))}});
    ASSERT_TRUE(render(tmpl, records));
    // Forty rows end at 14200. The 60-line row starts page 2 at 1200 and runs on to page 3, each
    // line on a later page or 240 below the one before.
    int page = 0;
    double top = 0;
    for (int n = 1; n <= 60; ++n) {
        const print::PageTextItem &line = only(words[n - 1] + (n < 60 ? QStringLiteral(" ") : QString()));
        EXPECT_LE(line.top + 240, kPageEnd) << n;
        EXPECT_TRUE(line.page > page || (line.page == page && line.top >= top + 240)) << n;
        if (n == 1) {
            EXPECT_EQ(line.page, 2);
            EXPECT_EQ(line.top, 1200);
        }
        page = line.page;
        top = line.top;
    }
    EXPECT_EQ(page, 3);
    EXPECT_EQ(state.pageCount, 3);
}

TEST_F(LayoutEngineTest, FooterFollowsTheRowsOrStandsAtThePageBottomAndMovesWholeWhenItDoesNotFit)
{
    struct Case
    {
        bool wholeDoc;
        int rows;
        int footerPage;
        double footerTop;
    };
    // Rows of 1000 from 2200; footer band 2000.
    const Case cases[] = {
        {false, 2, 1, 4200},
        {false, 0, 1, 2200},           // no rows: where the first row would stand
        {false, 10, 1, 12200},         // ends at 14200, just inside the page end
        {false, 12, 2, 700},           // would end at 16200: the band moves whole
        {true, 2, 1, kPageEnd - 2000},
        {true, 12, 2, kPageEnd - 2000},  // rows end below the footer's place
    };
    for (const Case &c : cases) {
        list.clear();
        state = PreviewPageState{};
        state.pageWidth = 12240;
        state.pageHeight = 15840;
        // With wholeDoc the footer stands at D − 2000 = 13140, and goes there on page 2 when the
        // rows end below that, as 12 rows ending at 14200 do. Otherwise it follows the rows: 10
        // rows end at 12200 and the footer at 14200. After 12 rows it would end at 16200, so it
        // starts page 2 at 700.
        state.printer.wholeDoc = c.wholeDoc;
        const auto tmpl = TemplateBuilder()
                              .bands(1000, 500, 1000, 2000)
                              .field(Band::Item, 0, 0, QStringLiteral("dLine"))
                              .label(Band::Footer, 0, 0, QStringLiteral("Total"))
                              .get();
        auto records = invoice(QStringLiteral("F"), c.rows);
        ASSERT_TRUE(render(tmpl, records));
        SCOPED_TRACE(testing::Message() << c.wholeDoc << " rows " << c.rows);
        EXPECT_EQ(only(QStringLiteral("Total")).page, c.footerPage);
        EXPECT_EQ(only(QStringLiteral("Total")).top, c.footerTop);
        EXPECT_EQ(state.pageCount, c.footerPage);
    }

    // A footer of captions, totals and a frame that would cross the page end
    // stands whole on the next page: nothing of it stays behind.
    list.clear();
    state = PreviewPageState{};
    state.pageWidth = 12240;
    state.pageHeight = 15840;
    const auto tmpl = TemplateBuilder()
                          .bands(1000, 500, 1000, 3000)
                          .field(Band::Item, 0, 0, QStringLiteral("dLine"))
                          .label(Band::Footer, 100, 0, QStringLiteral("Sub Total"))
                          .label(Band::Footer, 1500, 0, QStringLiteral("Tax"))
                          .label(Band::Footer, 2500, 0, QStringLiteral("Total"))
                          .shape(Band::Footer, 0, 100, 2000, 4000)
                          .get();
    // 13200 + 3000 = 16200 would cross D, so the whole footer moves. The labels go to 700 + 100
    // and 700 + 2500, and the frame to 700 through 2700, while row 11 stays on page 1.
    auto records = invoice(QStringLiteral("S"), 11);  // rows end at 13200
    ASSERT_TRUE(render(tmpl, records));
    EXPECT_EQ(state.pageCount, 2);
    EXPECT_EQ(only(QStringLiteral("Sub Total")).page, 2);
    EXPECT_EQ(only(QStringLiteral("Sub Total")).top, 800);
    EXPECT_EQ(only(QStringLiteral("Tax")).page, 2);
    EXPECT_EQ(only(QStringLiteral("Total")).page, 2);
    EXPECT_EQ(only(QStringLiteral("Total")).top, 3200);
    ASSERT_EQ(list.shapes().size(), 1u);
    EXPECT_EQ(list.shapes()[0].page, 2);
    EXPECT_EQ(std::min(list.shapes()[0].y1, list.shapes()[0].y2), 700);
    EXPECT_EQ(std::max(list.shapes()[0].y1, list.shapes()[0].y2), 2700);
    EXPECT_EQ(textsSaying(QStringLiteral("row 11")).value(0)->page, 1);
}

TEST_F(LayoutEngineTest, HeadElementsPastThePageEndMoveTogether)
{
    // The 16000 head is taller than the page. Its elements at 14500 start at 15200, already past
    // D, so all three go to page 2 at one top. With no a record, the marker carries an empty
    // number.
    const auto tmpl = TemplateBuilder()
                          .bands(16000, 0, 300, 0)
                          .label(Band::Head, 14500, 0, QStringLiteral("late"), 3000, 500)
                          .image(Band::Head, 14500, 4000, 500, 1000)
                          .barCode(Band::Head, 14500, 6000, QString(), QStringLiteral("123"))
                          .get();
    MemoryLayoutRecords records;
    ASSERT_TRUE(render(tmpl, records));
    const print::PageTextItem &text = only(QStringLiteral("late"));
    ASSERT_EQ(list.images().size(), 1u);
    ASSERT_EQ(list.barCodes().size(), 1u);
    EXPECT_EQ(text.page, 2);
    EXPECT_EQ(list.images()[0].page, 2);
    EXPECT_EQ(list.barCodes()[0].page, 2);
    EXPECT_EQ(list.images()[0].top, text.top);
    EXPECT_EQ(list.barCodes()[0].top, text.top);
    EXPECT_EQ(textsSaying(QStringLiteral("#    Page 2")).size(), 1);
}

TEST_F(LayoutEngineTest, EveryDocumentOpensItsOwnFirstPageAndSumsItsOwnWeight)
{
    // No head element: the rows of the second document still start a page.
    const auto tmpl = TemplateBuilder()
                          .bands(1000, 500, 1000, 500)
                          .field(Band::Item, 0, 0, QStringLiteral("dLine"))
                          .field(Band::Footer, 0, 0, QStringLiteral("wWeight"))
                          .get();
    auto first = invoice(QStringLiteral("A"), 2);
    ASSERT_TRUE(render(tmpl, first));
    auto second = invoice(QStringLiteral("B"), 0);
    second.addDetail({{QStringLiteral("Line"), Value(QStringLiteral("only"))}});
    // The second document starts page 2 and lays its row out as on a first page, below the 1000
    // head and 500 item head: 2200.
    ASSERT_TRUE(render(tmpl, second));
    EXPECT_EQ(only(QStringLiteral("only")).page, 2);
    EXPECT_EQ(only(QStringLiteral("only")).top, 2200);
    // The second document's only row has no TotalWeight, so its footer prints 0.
    EXPECT_EQ(only(QStringLiteral("3")).page, 1);  // two rows of 1.5
    EXPECT_EQ(only(QStringLiteral("0")).page, 2);  // no weight of its own
}

TEST_F(LayoutEngineTest, ItemLabelLinesPrintAsLinesAndUnreadableRowsAreReportedOnce)
{
    const auto tmpl = TemplateBuilder()
                          .bands(1000, 500, 1000, 500)
                          .label(Band::Item, 0, 0, QStringLiteral("two\r\nlines"))
                          .label(Band::Footer, 0, 0, QStringLiteral("End"))
                          .get();
    auto records = invoice(QStringLiteral("L"), 1);
    ASSERT_TRUE(render(tmpl, records));
    EXPECT_EQ(only(QStringLiteral("two")).top, 2200);
    EXPECT_EQ(only(QStringLiteral("lines")).top, 2440);

    // Only the list is cleared, so the two failing documents go on the pages after the state's
    // last one.
    list.clear();
    MemoryLayoutRecords failing = invoice(QStringLiteral("X"), 3);
    failing.failDetails(QStringLiteral("no such table: InvoiceDetail"));
    ASSERT_TRUE(render(tmpl, failing));
    ASSERT_TRUE(render(tmpl, failing));
    // The same failure, met by both renders, is kept once and handed over by takeProblems.
    EXPECT_EQ(engine.takeProblems(), QStringList{QStringLiteral("no such table: InvoiceDetail")});
    EXPECT_EQ(textsSaying(QStringLiteral("End")).size(), 2);  // the footers still follow
    EXPECT_TRUE(textsSaying(QStringLiteral("two")).isEmpty());
}

TEST_F(LayoutEngineTest, MarginsThatLeaveNoPageAreRefused)
{
    const auto tmpl = TemplateBuilder().bands(1000, 500, 1000, 500).get();
    MemoryLayoutRecords records;
    // With the 700 top, a bottom margin of 15140 leaves 15840 − 700 − 15140 = 0 twips, and 20000
    // leaves less than none. Both are refused before anything is drawn.
    for (double bottom : {15140.0, 20000.0}) {
        state.printer.bottomMargin = bottom;
        QString error;
        EXPECT_FALSE(render(tmpl, records, &error));
        EXPECT_TRUE(error.contains(QLatin1String("margins"))) << error.toStdString();
    }
    EXPECT_TRUE(list.texts().empty());
}

TEST_F(LayoutEngineTest, DataFieldsReadTheirRecordByCode)
{
    // The first letter of a field picks its record: a and b fill the head at 700 and 1000, and c
    // has no record. A d field in the head or item head prints nothing, as "x" must not appear.
    // The item band's bar code takes each row's dCode, or the constant when the row has none.
    kind.name = QStringLiteral("SaleReceipt");
    const auto tmpl = TemplateBuilder()
                          .bands(1000, 500, 1000, 500)
                          .field(Band::Head, 0, 0, QStringLiteral("aInvNomer"))
                          .field(Band::Head, 300, 0, QStringLiteral("bCompanyName"))
                          .field(Band::Head, 600, 0, QStringLiteral("cMissing"))
                          .field(Band::Head, 900, 0, QStringLiteral("dLine"))  // rows only
                          .field(Band::ItemHead, 0, 0, QStringLiteral("dLine"))
                          .barCode(Band::Item, 0, 0, QStringLiteral("dCode"), QStringLiteral("CONST"))
                          .get();
    MemoryLayoutRecords records = invoice(QStringLiteral("R-1"), 0);
    records.setRecord(QLatin1Char('b'), {{QStringLiteral("CompanyName"), Value(QStringLiteral("Our Co"))}});
    records.addDetail({{QStringLiteral("Line"), Value(QStringLiteral("x"))}, {QStringLiteral("Code"), Value(QStringLiteral("AB12"))}});
    records.addDetail({{QStringLiteral("Line"), Value(QStringLiteral("y"))}});
    ASSERT_TRUE(render(tmpl, records));
    EXPECT_EQ(only(QStringLiteral("R-1")).top, 700);
    EXPECT_EQ(only(QStringLiteral("Our Co")).top, 1000);
    EXPECT_TRUE(textsSaying(QStringLiteral("x")).isEmpty());
    ASSERT_EQ(list.barCodes().size(), 2u);
    EXPECT_EQ(list.barCodes()[0].data, QStringLiteral("AB12"));
    EXPECT_EQ(list.barCodes()[1].data, QStringLiteral("CONST"));  // no value: the constant
    EXPECT_FALSE(list.barCodes()[0].modules.isEmpty());
}

TEST(FormatValue, FormatsPricesAmountsAndDates)
{
    // These are process-wide defaults, and they stay set for the tests that follow.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Module1::gPriceFormat = QStringLiteral("###,##0.000");
    Module1::gAmountFormat = QStringLiteral("###,##0.00");
    const QDateTime sold(QDate(2024, 3, 5), QTime(14, 7, 9));
    struct Case
    {
        Value value;
        QString format;
        bool receipt;
        QString expected;
    };
    // Format names match exactly, case included. Text that parses as a number or date is
    // formatted, and other text prints as it is. A receipt turns Long Date into month, day,
    // two-digit year and time. A date with no format prints its short date.
    const Case cases[] = {
        {Value::null(), QStringLiteral("DecimalExt"), false, QString()},
        {Value(), QString(), false, QString()},
        {Value(1234.5), QStringLiteral("DecimalExt"), false, QStringLiteral("1,234.50")},
        {Value(QStringLiteral("2.5")), QStringLiteral("DecimalPrice"), false, QStringLiteral("2.500")},
        {Value(QStringLiteral("each")), QStringLiteral("DecimalPrice"), false, QStringLiteral("each")},
        {Value(sold), QStringLiteral("Long Date"), false, QStringLiteral("Tuesday, March 5, 2024")},
        {Value(sold), QStringLiteral("Long Date"), true, QStringLiteral("March 05,24 14:07:09")},
        {Value(QStringLiteral("2024-03-05")), QStringLiteral("Short Date"), false, QStringLiteral("3/5/24")},
        // A date without a date format prints its day, as a register sale's.
        {Value(sold), QString(), false, QStringLiteral("3/5/24")},
        {Value(QStringLiteral("2024-03-05 14:07:09")), QString(), true, QStringLiteral("3/5/24")},
        {Value(1234.5), QStringLiteral("decimalext"), false, QStringLiteral("1234.5")},  // names exact
        {Value(QStringLiteral("INV-1")), QStringLiteral("Short Date"), false, QStringLiteral("INV-1")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatValue(c.value, c.format, c.receipt), c.expected) << c.expected.toStdString();
}

}  // namespace
