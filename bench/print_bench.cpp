// Compare in one run:
//   PaintFirstPage/2000 against PaintFirstPage/1: page 1 of a 2,000-page list
//     should paint within 1.2x of the same page alone.
//   TemplateReadWrite against TemplateSplit: reading and writing a
//     5,000-element template should take within 2x of splitting its text at
//     CR LF and commas.

#include "platform/print/displaylistpainter.h"
#include "platform/print/pagedisplaylist.h"
#include "templates/text/printtemplatereader.h"
#include "templates/text/printtemplatewriter.h"
#include "templates/utilities/pagebarcodeencoding.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace tiz;

namespace {

// Adds the same 49 items to every page, each tagged with that page: 40 text lines, eight rules and
// one barcode. PaintFirstPage/2000 therefore holds 98,000 items and differs from /1 only by the
// pages that painting page 1 must pass over.
void addPage(print::PageDisplayList &list, int page)
{
    for (int row = 0; row < 40; ++row) {
        print::PageTextItem text;
        text.fontName = QStringLiteral("Arial");
        text.fontSize = 8;
        text.text = QStringLiteral("Line %1 of page %2").arg(row).arg(page);
        // Four staggered columns: row 5 gives left 700 + 1 × 2000 = 2700 and top 700 + 5 × 300 =
        // 2200, with alignment 5 % 3 = 2.
        text.left = 700 + (row % 4) * 2000;
        text.top = 700 + row * 300;
        text.width = 1800;
        text.alignment = row % 3;
        text.page = page;
        list.addText(text);
    }
    for (int i = 0; i < 8; ++i) {
        print::PageShapeItem shape;
        shape.x1 = 700;
        shape.x2 = 9000;
        shape.y1 = shape.y2 = 700 + i * 1500;
        shape.penWidth = 2;
        shape.page = page;
        list.addShape(shape);
    }
    print::PageBarCodeItem code;
    code.left = 700;
    code.top = 13000;
    code.width = 3000;
    code.height = 1000;
    code.symbology = QStringLiteral("EAN13");
    code.data = QStringLiteral("590123412345");
    code.fontName = QStringLiteral("Arial");
    code.page = page;
    // Called here in setup, before the item joins the list, so whatever it computes stays out of
    // the timed loop.
    templates::encodePageBarCode(code);
    list.addBarCode(code);
}

void PaintFirstPage(benchmark::State &state)
{
    print::PageDisplayList list;
    for (int page = 1; page <= state.range(0); ++page)
        addPage(list, page);
    QImage image(850, 1100, QImage::Format_RGB32);  // 100 dpi
    // 3937 dots per metre is 100 per inch (3937 × 0.0254 ≈ 100), so the 850 × 1100 image reports
    // itself as 8.5 by 11 inches.
    image.setDotsPerMeterX(3937);
    image.setDotsPerMeterY(3937);
    print::DisplayListPainter painter;
    list.pageIndex(1);  // the index is built once per run, as the preview does
    for (auto _ : state) {
        // Cleared each iteration so every paint starts from a white page; the QPainter is made
        // inside the loop and ends with it.
        image.fill(Qt::white);
        QPainter surface(&image);
        // Always page 1, so the 2,000-page case measures only what the other 1,999 pages add.
        painter.paintPage(surface, list, 1, 1.0);
    }
}
BENCHMARK(PaintFirstPage)->Arg(1)->Arg(2000)->Unit(benchmark::kMillisecond);

QString largeTemplate()
{
    QString text = QStringLiteral("document,\r\nmain,head,3252,9864,-2147483634,\r\n"
                                  "main,itemhead,576,9864,-2147483639,\r\n"
                                  "main,item,408,9864,-2147483634,\r\nmain,footer,4204,9864,-2147483634,\r\n");
    // QString::arg fills every %1 with i, so i = 3 gives ids 3 and 30 and the text "Invoice 3~
    // copy"; the two loops give the 5,000 elements.
    for (int i = 1; i <= 2500; ++i)
        text += QStringLiteral("picHead,label,%1,%2,5580,552,1812,-2147483643,0,bold,italic,Arial,18,"
                               "Invoice %1~ copy,,0,data,norm,204\r\n")
                    .arg(i)
                    .arg(i * 10);
    for (int i = 1; i <= 2500; ++i)
        text += QStringLiteral("picItem,field,%1,%2,7740,288,1728,-2147483643,0,norm,norm,Arial,8,"
                               "Date,aDate,0,Long Date,norm,204\r\n")
                    .arg(i)
                    .arg(i * 10);
    return text;
}

void TemplateSplit(benchmark::State &state)
{
    const QString text = largeTemplate();
    for (auto _ : state) {
        qsizetype fields = 0;
        // The final CR LF leaves an empty last record, which still counts as one field.
        for (const QString &record : text.split(QStringLiteral("\r\n")))
            fields += record.split(u',').size();
        benchmark::DoNotOptimize(fields);
    }
}
BENCHMARK(TemplateSplit)->Unit(benchmark::kMillisecond);

void TemplateReadWrite(benchmark::State &state)
{
    const QString text = largeTemplate();
    for (auto _ : state) {
        const templates::PrintTemplate t = templates::PrintTemplateReader::read(text);
        const auto written =
            templates::PrintTemplateWriter::write(t, templates::TemplateTextVariant::Database);
        // The written size is kept live so neither the read nor the write can be dropped as
        // unused.
        benchmark::DoNotOptimize(written.text.size());
    }
}
BENCHMARK(TemplateReadWrite)->Unit(benchmark::kMillisecond);

}  // namespace
