// Compare in one run (per page: the "s_per_page" counter, display-list
// bytes: "bytes_per_page"):
//   InvoiceLayout/5000 against InvoiceLayout/500: within 1.2x the time per
//     page, display-list bytes per page within 1.1x.
//   InvoiceLayout/5000 against BareFormatMeasure/5000: within 3x.
//   LabelLayout/2000 against LabelLayout/200: within 1.2x per page, one
//     picture held for all labels.
//   LabelPdf/2000 against LabelPdf/200: within 1.3x per page.

#include "core/connection/companysettings.h"
#include "platform/grid/numberpattern.h"
#include "platform/print/fontmetricsmeasurer.h"
#include "platform/print/pagedisplaylist.h"
#include "support/pagecounters.h"
#include "preview/layout/templatebuilder.h"
#include "preview/layout/layoutengine.h"
#include "preview/layout/memorylayoutrecords.h"
#include "preview/loading/previewpagestate.h"
#include "preview/window/displaylistpagesource.h"
#include "preview/window/pageprinter.h"
#include "templates/builtins/builtintemplates.h"
#include "templates/text/printtemplatereader.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tiz;
using namespace tiz::preview;

namespace {

MemoryLayoutRecords invoiceRecords(int lines)
{
    // The header record 'a' holds one invoice number and total. Detail row i has quantity i and
    // extension 2.5 * i; for example, row 4 gives 10.
    MemoryLayoutRecords records;
    records.setRecord(QLatin1Char('a'), {{QStringLiteral("InvNomer"), Value(QStringLiteral("INV-1"))},
                                         {QStringLiteral("Total"), Value(12345.67)}});
    for (int i = 1; i <= lines; ++i)
        records.addDetail({{QStringLiteral("ProductCode"), Value(QStringLiteral("P%1").arg(i))},
                           {QStringLiteral("Description"), Value(QStringLiteral("Widget number %1").arg(i))},
                           {QStringLiteral("Quantity"), Value(i)},
                           {QStringLiteral("UnitPrice"), Value(2.5)},
                           {QStringLiteral("Extention"), Value(2.5 * i)}});
    return records;
}

PreviewPageState letter()
{
    // Returns a fresh page state with the given page width and height, numbering from document
    // page 1.
    PreviewPageState state;
    state.pageWidth = 12240;
    state.pageHeight = 15840;
    state.documentStartPage = 1;
    return state;
}

void InvoiceLayout(benchmark::State &state)
{
    // The global amount and price formats are set before rendering, because the layout formats the
    // numbers with them.
    Module1::gAmountFormat = QStringLiteral("###,##0.00");
    Module1::gPriceFormat = QStringLiteral("###,##0.00");
    const auto tmpl = templates::PrintTemplateReader::read(
        templates::BuiltInTemplates::printText(QStringLiteral("Invoice")));
    auto records = invoiceRecords(int(state.range(0)));
    print::FontMetricsMeasurer measurer;
    LayoutEngine engine(measurer, QString());
    const LayoutKind kind{QStringLiteral("Invoice"), false, true};
    print::PageDisplayList list;
    PreviewPageState pages;
    for (auto _ : state) {
        // The display list is cleared and the page state reset on each iteration, so every render
        // starts from page 1 and the counters describe a single render. Render errors are not
        // checked.
        list.clear();
        pages = letter();
        QString error;
        engine.renderDocument(tmpl, records, kind, pages, list, error);
    }
    // Reports the last iteration's page count and display-list bytes.
    tiz::bench::reportPerPage(state, pages.pageCount, tiz::bench::pageListBytes(list));
}
BENCHMARK(InvoiceLayout)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// The least any layout does: format every row's numbers and measure its texts.
void BareFormatMeasure(benchmark::State &state)
{
    auto records = invoiceRecords(int(state.range(0)));
    const QFont font = print::PrintFont{QStringLiteral("Arial"), 8}.toQFont();
    // A one-pixel image with fixed dots per metre serves as the device, so the metrics measure at
    // that resolution and not at the screen's.
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(56693);
    device.setDotsPerMeterY(56693);
    const QFontMetricsF metrics(font, &device);
    const grid::NumberPattern amount(QStringLiteral("###,##0.00"));
    const QStringList columns{QStringLiteral("ProductCode"), QStringLiteral("Description"), QStringLiteral("Quantity")};
    for (auto _ : state) {
        double width = 0;
        for (int row = 0; row < records.detailCount(); ++row) {
            // For each row, three text columns and two formatted amounts are measured.
            // DoNotOptimize keeps the summed width from being discarded.
            for (const QString &column : columns)
                width += metrics.horizontalAdvance(records.detailValue(row, column)->toText());
            width += metrics.horizontalAdvance(amount.format(records.detailValue(row, QStringLiteral("UnitPrice"))->toDouble()));
            width += metrics.horizontalAdvance(amount.format(records.detailValue(row, QStringLiteral("Extention"))->toDouble()));
        }
        benchmark::DoNotOptimize(width);
    }
}
BENCHMARK(BareFormatMeasure)->Arg(5000)->Unit(benchmark::kMillisecond);

templates::PrintTemplate labelTemplate()
{
    using Band = templates::TemplateBand;
    // The footer receives a text field, a bar code and an image, in that order.
    auto tmpl = test::TemplateBuilder()
                    .bands(0, 0, 0, 2000, 5000)
                    .field(Band::Footer, 0, 0, QStringLiteral("aFullName"))
                    .barCode(Band::Footer, 300, 0, QStringLiteral("aProductCode"), QStringLiteral("0"))
                    .image(Band::Footer, 1000, 3000, 800, 800)
                    .get();
    // elements[2] is the image only because it was added third. Reordering the builder calls makes
    // std::get throw bad_variant_access.
    std::get<templates::ImageElement>(tmpl.elements[2].content).picturePath = QStringLiteral("logo.png");
    return tmpl;
}

void layOutLabels(int count, print::PageDisplayList &list, PreviewPageState &pages,
                  const QString &folder)
{
    // The template is built on the first call and shared by every later call.
    static const auto tmpl = labelTemplate();
    print::FontMetricsMeasurer measurer;
    LayoutEngine engine(measurer, folder);
    const LayoutKind kind{QStringLiteral("Product"), true, false};
    list.clear();
    pages = letter();
    MemoryLayoutRecords records;
    for (int i = 0; i < count; ++i) {
        // The single 'a' record is overwritten for each label.
        records.setRecord(QLatin1Char('a'), {{QStringLiteral("FullName"), Value(QStringLiteral("Item %1").arg(i))},
                                             {QStringLiteral("ProductCode"), Value(QStringLiteral("ITEM%1").arg(i))}});
        // Each label opens its own page. pageCount is advanced and becomes the document's first
        // page, and the band cursor returns to the top margin; after 3 labels, pageCount is 3.
        pages.documentStartPage = ++pages.pageCount;
        pages.documentPageNo = 1;
        pages.bandCursor = pages.printer.topMargin;
        QString error;
        engine.renderLabel(tmpl, records, kind, pages, list, error);
    }
}

QString pictureFolder()
{
    // The static folder lasts for the whole process. The logo is written only on the first call,
    // and every later call returns the same path.
    static QTemporaryDir folder;
    static bool made = false;
    if (!made) {
        QImage logo(64, 64, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        logo.save(folder.filePath(QStringLiteral("logo.png")));
        made = true;
    }
    return folder.path();
}

void LabelLayout(benchmark::State &state)
{
    print::PageDisplayList list;
    PreviewPageState pages;
    for (auto _ : state)
        layOutLabels(int(state.range(0)), list, pages, pictureFolder());
    tiz::bench::reportPerPage(state, pages.pageCount, tiz::bench::pageListBytes(list));
    // The number of pictures the display list could not find is reported alongside the per-page
    // figures.
    state.counters["pictures_missing"] = double(list.missingPictures().size());
}
BENCHMARK(LabelLayout)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

void LabelPdf(benchmark::State &state)
{
    print::PageDisplayList list;
    PreviewPageState pages;
    // Layout runs once, outside the loop, so the iterations time only PDF output.
    layOutLabels(int(state.range(0)), list, pages, pictureFolder());
    QTemporaryDir folder;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(QStringLiteral("labels.pdf")));
    DisplayListPageSource source(&list, pages.pageCount, QSizeF(pages.pageWidth, pages.pageHeight), 700, 700);
    for (auto _ : state) {
        QString error;
        // Every iteration prints all pages, 1 through pageCount, to the same file.
        PrintPageRange(printer, source, 1, pages.pageCount, error);
    }
    // The bytes figure is 0 here because this benchmark measures PDF output only.
    tiz::bench::reportPerPage(state, pages.pageCount, 0);
}
BENCHMARK(LabelPdf)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
