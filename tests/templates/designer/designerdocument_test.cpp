// The designer's template model without a window: the band layout, the
// grid's dots, the rulers' marks, and the records Save writes and Open reads.
#include "templates/designer/scene/bandlayout.h"
#include "templates/designer/designerdocument.h"
#include "templates/designer/scene/designerruler.h"
#include "templates/designer/scene/dotgrid.h"
#include "templates/text/printtemplatereader.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace tiz::templates;

namespace {

// Splitting on CR LF leaves an empty last piece when the text ends with one. takeLast removes that
// piece, and the EXPECT fails for text that does not end that way.
QStringList recordsOf(const QString &text)
{
    QStringList records = text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(records.takeLast(), QString()) << "every record ends with CR LF";
    return records;
}

// The box is fixed (top 10, left 20, 285 x 1515 twips), so the records of labels differ only in
// band, text and font size.
TemplateElement labelIn(TemplateBand band, const QString &text, double fontSize = 8)
{
    TemplateElement element;
    element.band = band;
    element.top = 10;
    element.left = 20;
    element.height = 285;
    element.width = 1515;
    LabelElement label;
    label.text = text;
    label.fontSize = fontSize;
    element.content = label;
    return element;
}

// The box is 588 x 444 twips at 0,0 with code 12345. The symbology is left at BarCodeElement's
// default.
TemplateElement barCodeIn(TemplateBand band)
{
    TemplateElement element;
    element.band = band;
    element.height = 444;
    element.width = 588;
    BarCodeElement code;
    code.constantCode = QStringLiteral("12345");
    element.content = code;
    return element;
}

TEST(DesignerBandLayout, BandsStandUnderEachOtherAndTheFooterTakesTheRest)
{
    // Heights 972, 576 and 612 on an 8652 x 5004 page that is not a label. The second band starts
    // at 972 + 96 and the third at 972 + 96 + 576 + 108. The footer begins at 1752 + 612 + 108 =
    // 2472 and takes 5004 - 2472 = 2532.
    const BandPlacement fresh = BandLayout::place({972, 576, 612}, 8652, 5004, false);
    EXPECT_EQ(fresh.bands[1].top(), 972 + 96);
    EXPECT_EQ(fresh.bands[2].top(), 972 + 96 + 576 + 108);
    EXPECT_EQ(fresh.bands[3], QRectF(0, 2472, 8652, 2532));
    EXPECT_EQ(fresh.dividers[2].bottom(), 2472);

    // A page that leaves the footer nothing grows to keep 100 twips of it.
    const BandPlacement squeezed = BandLayout::place({972, 576, 612}, 8652, 2000, false);
    EXPECT_EQ(squeezed.bands[3].height(), 100);
    EXPECT_EQ(squeezed.pageHeight, 2572);

    // A label template has no dividers: its footer starts under the
    // collapsed bands.
    const BandPlacement label = BandLayout::place({12, 12, 12}, 8652, 4968, true);
    // Three 12-twip bands end at 36, so the footer fills 4968 - 36 = 4932.
    EXPECT_EQ(label.bands[3], QRectF(0, 36, 8652, 4932));
}

TEST(DesignerDotGrid, RowsFromZeroAndDotsFromOneStepToTheFirstPastTheWidth)
{
    QList<QPoint> expected;
    for (int y : {0, 100, 200})
        for (int x = 100; x <= 1000; x += 100)
            expected.append(QPoint(x, y));
    // Three rows (0, 100, 200 under 300) of ten dots each (100 to 1000) give 30 places, listed row
    // by row.
    EXPECT_EQ(DotGrid::places(1000, 300, 100), expected);
    // The width not a multiple of the step: the last dot lies past it.
    EXPECT_EQ(DotGrid::places(250, 1, 100), (QList<QPoint>{{100, 0}, {200, 0}, {300, 0}}));
    // A zero step yields no places.
    EXPECT_TRUE(DotGrid::places(1000, 300, 0).isEmpty());

    // The tile puts one dark pixel at each place that falls on it.
    const QImage tile = DotGrid::tile(QSizeF(1000, 300), 100, 0.1);
    int dark = 0;
    for (int y = 0; y < tile.height(); ++y)
        for (int x = 0; x < tile.width(); ++x)
            dark += qAlpha(tile.pixel(x, y)) != 0;
    EXPECT_EQ(dark, 27);  // three rows of nine: the dot at 1000 is past the edge
    EXPECT_NE(qAlpha(tile.pixel(10, 10)), 0);
    EXPECT_EQ(qAlpha(tile.pixel(10, 11)), 0);
}

TEST(DesignerRuler, NumbersEveryUnitAndMarksEveryHalfAlongTheStrip)
{
    struct Case
    {
        DesignerRuler::Direction direction;
        double unit;
        int lastNumber;
        const char *half;
    };
    // 8652 + 3500 = 12152 twips: 8 inches or 21 centimetres; 8652 + 3000
    // = 11652 down the page: 8 inches or 20 centimetres.
    const Case cases[] = {
        {DesignerRuler::Direction::Horizontal, DesignerRuler::inch, 8, "|"},
        {DesignerRuler::Direction::Horizontal, DesignerRuler::centimetre, 21, "|"},
        {DesignerRuler::Direction::Vertical, DesignerRuler::inch, 8, "-"},
        {DesignerRuler::Direction::Vertical, DesignerRuler::centimetre, 20, "-"},
    };
    for (const Case &c : cases) {
        DesignerRuler ruler(c.direction);
        ruler.setUnit(c.unit);
        ruler.setPage(8652, 0);
        QStringList numbers;
        QList<double> halves;
        // Marks whose text is the half sign are collected apart; every other mark is a number. The
        // mark labelled 3 must stand exactly at three units.
        for (const DesignerRuler::Mark &mark : ruler.marks()) {
            if (mark.text == QLatin1String(c.half)) {
                halves << mark.at;
                continue;
            }
            numbers << mark.text;
            if (mark.text == QStringLiteral("3")) {
                EXPECT_EQ(mark.at, 3 * c.unit);
            }
        }
        EXPECT_EQ(numbers.last(), QString::number(c.lastNumber)) << c.unit;
        EXPECT_EQ(numbers.first(), QStringLiteral("1"));
        // Each numbered unit has one half mark before it, so there are as many halves as numbers,
        // and the first half stands at half a unit.
        EXPECT_EQ(halves.size(), c.lastNumber);
        EXPECT_EQ(halves.first(), c.unit / 2);
    }
}

TEST(DesignerDocumentSave, OneTotalInTheFooterMakesSixRecords)
{
    DesignerDocument document;
    document.layOutBands();
    document.addElement(labelIn(TemplateBand::Footer, QStringLiteral("Total")));
    // The database variant writes a document record, one record per band (four here), and then one
    // per element.
    const TemplateWriteResult written = document.text(TemplateTextVariant::Database);
    ASSERT_TRUE(written.ok());
    const QStringList records = recordsOf(written.text);
    ASSERT_EQ(records.size(), 6);
    EXPECT_EQ(records[0], QStringLiteral("document,"));
    EXPECT_EQ(records[1], QStringLiteral("main,head,972,8652,-2147483634,"));
    // The footer's 2532 is the same height the first layout case gives.
    EXPECT_EQ(records[4], QStringLiteral("main,footer,2532,8652,-2147483634,"));
    const QStringList fields = records[5].split(u',');
    // Field 0 names the band, field 1 the kind and field 2 the number within that kind.
    EXPECT_EQ(fields.mid(0, 3), (QStringList{"picFooter", "label", "1"}));
    EXPECT_EQ(fields[13], QStringLiteral("Total"));
}

TEST(DesignerDocumentSave, AHiddenLabelLeavesAGapAndAClearedTemplateOnlyItsBands)
{
    DesignerDocument document;
    document.layOutBands();
    for (const char *text : {"One", "Two", "Three"})
        document.addElement(labelIn(TemplateBand::Head, QString::fromLatin1(text)));
    document.addElement(barCodeIn(TemplateBand::Footer));
    // Element ids start at 0, so id 1 is "Two". Its record is dropped, but the numbering keeps its
    // place, so the labels read 1 and 3.
    document.setElementVisible(1, false);
    QStringList numbers;
    // mid(5) skips the document record and the four band records.
    const QStringList elements = recordsOf(document.text(TemplateTextVariant::Database).text).mid(5);
    for (const QString &record : elements)
        numbers << record.section(u',', 1, 2);
    EXPECT_EQ(numbers, (QStringList{"label,1", "label,3", "barcode,1"}));
    EXPECT_EQ(elements[1].section(u',', 13, 13), QStringLiteral("Three"));

    // After clearing, only the document and band records remain.
    document.clearTemplate();
    EXPECT_EQ(recordsOf(document.text(TemplateTextVariant::Database).text).size(), 5);
    // The bar-code counter goes on; the others start again.
    document.addElement(labelIn(TemplateBand::Head, QStringLiteral("Again")));
    document.addElement(barCodeIn(TemplateBand::Footer));
    const QStringList records = recordsOf(document.text(TemplateTextVariant::Database).text);
    // Label numbering restarts at 1, while the bar-code number goes on to 2.
    EXPECT_EQ(records[5].section(u',', 1, 2), QStringLiteral("label,1"));
    EXPECT_EQ(records[6].section(u',', 1, 2), QStringLiteral("barcode,2"));
}

TEST(DesignerDocumentSave, FontSizesAreWholeInTheRowAndKeptInTheFile)
{
    DesignerDocument document;
    document.layOutBands();
    document.addElement(labelIn(TemplateBand::Head, QStringLiteral("Small"), 7.8));
    const QString row = recordsOf(document.text(TemplateTextVariant::Database).text).last();
    const QString file = recordsOf(document.text(TemplateTextVariant::File).text).last();
    // Field 12 is the font size and field 11 the font name. The name is quoted only in the file
    // variant shown here.
    EXPECT_EQ(row.section(u',', 12, 12), QStringLiteral("8"));
    EXPECT_EQ(file.section(u',', 12, 12), QStringLiteral("7.8"));
    EXPECT_EQ(file.section(u',', 11, 11), QStringLiteral("\"Arial\""));
}

TEST(DesignerDocumentLoad, AFileWrittenReadsBackToTheSameBytes)
{
    DesignerDocument first;
    first.layOutBands();
    // layOutBands runs again after the head height changes, before any element is added.
    first.setBandHeight(TemplateBand::Head, 1000);
    first.layOutBands();
    // The text holds a comma and CR LF, so the round trip also covers text containing the field
    // and record separators.
    first.addElement(labelIn(TemplateBand::Footer, QStringLiteral("Total, net\r\nsecond"), 7.8));
    first.addElement(barCodeIn(TemplateBand::Footer));
    TemplateElement line;
    line.band = TemplateBand::Item;
    line.width = 765;
    line.height = 390;
    line.content = LineElement{180, 180, 1512, 180, 1, 2, 255, {}};
    first.addElement(line);
    const QString written = first.text(TemplateTextVariant::File).text;

    DesignerDocument second;
    EXPECT_EQ(second.load(written), DesignerDocument::LoadResult::Loaded);
    // The whole written text is compared, so any field the reader drops or alters fails the test.
    EXPECT_EQ(second.text(TemplateTextVariant::File).text, written);
    EXPECT_EQ(second.pageHeight(), first.pageHeight());
    EXPECT_EQ(second.band(TemplateBand::Head).height, 1000);
    EXPECT_EQ(second.elements().size(), 3);
}

TEST(DesignerDocumentLoad, ALabelKindOpensOnlyItsOwnKind)
{
    // invoiceFirst names Invoice in its document record. labelThenOther starts as Product and,
    // after one element, meets a quoted document record naming another kind.
    const QString invoiceFirst = QStringLiteral("document,Invoice\r\nmain,head,500,9000,0,\r\n"
                                                "picFooter,label,1,0,0,285,1515,0,0,norm,norm,Arial,8,A,,0,data,norm,0\r\n");
    const QString labelThenOther = QStringLiteral("document,Product\r\n"
                                                  "picFooter,label,1,0,0,285,1515,0,0,norm,norm,Arial,8,A,,0,data,norm,0\r\n"
                                                  "\"document\",\"CustomerLabel\"\r\n"
                                                  "picFooter,label,2,0,0,285,1515,0,0,norm,norm,Arial,8,B,,0,data,norm,0\r\n");
    struct Case
    {
        const char *regim;
        QString text;
        DesignerDocument::LoadResult result;
        int elements;
    };
    const Case cases[] = {
        {"Product", invoiceFirst, DesignerDocument::LoadResult::NotLabelTemplate, 0},
        {"Product", QStringLiteral("document,\r\n") + invoiceFirst.section(QStringLiteral("\r\n"), 1),
         DesignerDocument::LoadResult::NotLabelTemplate, 0},
        // What came before the other kind's record stays.
        {"Product", labelThenOther, DesignerDocument::LoadResult::NotLabelTemplate, 1},
        // Document templates accept any kind.
        {"", invoiceFirst, DesignerDocument::LoadResult::Loaded, 1},
        {"", labelThenOther, DesignerDocument::LoadResult::Loaded, 2},
    };
    for (const Case &c : cases) {
        DesignerDocument document;
        document.setRegim(QString::fromLatin1(c.regim));
        document.layOutBands();
        EXPECT_EQ(document.load(c.text), c.result) << c.regim << c.text.toStdString();
        EXPECT_EQ(document.elements().size(), c.elements) << c.regim << c.text.toStdString();
    }
}

TEST(DesignerDocumentChangedFlag, SetAndClearedInOnePlace)
{
    DesignerDocument document;
    // The spy counts every emission of changedFlagChanged.
    QSignalSpy spy(&document, &DesignerDocument::changedFlagChanged);
    document.markChanged();
    document.markChanged();
    EXPECT_TRUE(document.isChanged());
    // Loading and resizing bands leave the flag to the caller.
    document.clearChanged();
    document.load(QStringLiteral("document,\r\nmain,head,500,9000,0,\r\n"));
    document.setBandHeight(TemplateBand::Head, 800);
    EXPECT_FALSE(document.isChanged());
    // Only the first markChanged and the clearChanged flip the flag. The second markChanged, the
    // load and the band resize emit nothing, which gives 2.
    EXPECT_EQ(spy.size(), 2);
}

}  // namespace
