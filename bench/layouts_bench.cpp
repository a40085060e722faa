// Compare in one run (per page: the "s_per_page" counter, display-list
// bytes: "bytes_per_page"):
//   FixedInvoiceLayout/5000 against FixedInvoiceLayout/500: within 1.2x the
//     time per page, display-list bytes per page within 1.1x.
//   FixedInvoiceLayout/5000 against BareMeasure/5000: within 3x.
//   FixedInvoiceBatch/1000 against FixedInvoiceBatch/100: within 1.2x per page.
//   ShowFirstPage/1000 against ShowFirstPage/10: page 1 costs the same
//     whatever follows it.

#include "core/connection/companysettings.h"
#include "layouts/documents/documentlayoutkind.h"
#include "layouts/documents/fixeddocument.h"
#include "layouts/documents/fixeddocumentlayout.h"
#include "layouts/kit/fixedlayoutkit.h"
#include "platform/print/displaylistpainter.h"
#include "platform/print/fixedlayoutcontext.h"
#include "platform/print/fontmetricsmeasurer.h"
#include "platform/print/pagedisplaylist.h"
#include "support/pagecounters.h"
#include "preview/layout/valueformatter.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tiz;
using namespace tiz::layouts;

namespace {

FixedDocument invoiceOf(int lines, int number = 1)
{
    FixedDocument document;
    document.kind = DocumentLayoutKind::find(QStringLiteral("Invoice"));
    document.header = LayoutRow{{QStringLiteral("InvNomer"), Value(QStringLiteral("INV-%1").arg(number))},
                                {QStringLiteral("Date"), Value(QDate(2026, 1, 15))},
                                {QStringLiteral("Subtotal"), Value(12345.67)},
                                {QStringLiteral("Total"), Value(12345.67)},
                                {QStringLiteral("BalanceDue"), Value(12345.67)},
                                {QStringLiteral("Comments"), Value(QStringLiteral("Thank you for your order"))}};
    document.party = LayoutRow{{QStringLiteral("CompanyName"), Value(QStringLiteral("Good Customer"))}};
    document.company = LayoutRow{{QStringLiteral("CompanyName"), Value(QStringLiteral("Our Company"))}};
    for (int i = 1; i <= lines; ++i)
        document.lines.push_back(LayoutRow{{QStringLiteral("ProductCode"), Value(QStringLiteral("P%1").arg(i))},
                                           {QStringLiteral("Description"), Value(QStringLiteral("Widget number %1").arg(i))},
                                           {QStringLiteral("Quantity"), Value(i)},
                                           {QStringLiteral("UnitPrice"), Value(2.5)},
                                           {QStringLiteral("Extention"), Value(2.5 * i)}});
    return document;
}

void useFormats()
{
    Module1::gAmountFormat = QStringLiteral("###,##0.00");
    Module1::gPriceFormat = QStringLiteral("###,##0.00");
}

// Lays the documents out one after the other, each reading its settings
// from the settings file as the preview does; answers the pages.
int layOutAll(const std::vector<FixedDocument> &documents, const print::TextMeasurer &measurer,
              const QString &settingsPath, print::PageDisplayList &list)
{
    list.clear();
    print::FixedLayoutContext context(list, 12240, 15840);
    for (const FixedDocument &document : documents) {
        context.startRecord();
        const LayoutSettings settings = LayoutSettings::read(settingsPath, QStringLiteral("Invoice"));
        FixedLayoutKit kit(context, measurer, settings);
        layOutFixedDocument(kit, document);
    }
    return context.LayoutPage;
}

QString settingsFile()
{
    static QTemporaryDir folder;
    return folder.filePath(QStringLiteral("Pradmoor.ini"));
}

// Lays out the documents once untimed, so that every size is timed on
// memory it has used before, then timed.
void timeLayouts(benchmark::State &state, const std::vector<FixedDocument> &documents)
{
    print::FontMetricsMeasurer measurer;
    print::PageDisplayList list;
    int pages = layOutAll(documents, measurer, settingsFile(), list);
    for (auto _ : state)
        pages = layOutAll(documents, measurer, settingsFile(), list);
    tiz::bench::reportPerPage(state, pages, tiz::bench::pageListBytes(list));
}

void FixedInvoiceLayout(benchmark::State &state)
{
    useFormats();
    timeLayouts(state, {invoiceOf(int(state.range(0)))});
}
BENCHMARK(FixedInvoiceLayout)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// The least a layout of these rows does: format the numbers and measure
// every text of every row once.
void BareMeasure(benchmark::State &state)
{
    useFormats();
    const FixedDocument document = invoiceOf(int(state.range(0)));
    print::FontMetricsMeasurer measurer;
    const print::PrintFont font{QStringLiteral("Arial"), 10};
    for (auto _ : state) {
        double width = measurer.lineHeight(font);
        for (const LayoutRow &row : document.lines) {
            width += measurer.textWidth(font, row.value(QStringLiteral("ProductCode")).toText());
            width += measurer.textWidth(font, row.value(QStringLiteral("Description")).toText());
            width += measurer.textWidth(font, row.value(QStringLiteral("Quantity")).toText());
            width += measurer.textWidth(font, preview::FormatValue(row.value(QStringLiteral("UnitPrice")),
                                                                    QStringLiteral("DecimalPrice")));
            width += measurer.textWidth(font, preview::FormatValue(row.value(QStringLiteral("Extention")),
                                                                    QStringLiteral("DecimalExt")));
        }
        benchmark::DoNotOptimize(width);
    }
}
BENCHMARK(BareMeasure)->Arg(5000)->Unit(benchmark::kMillisecond);

std::vector<FixedDocument> invoices(int count)
{
    std::vector<FixedDocument> documents;
    for (int i = 1; i <= count; ++i)
        documents.push_back(invoiceOf(12, i));
    return documents;
}

void FixedInvoiceBatch(benchmark::State &state)
{
    useFormats();
    timeLayouts(state, invoices(int(state.range(0))));
}
BENCHMARK(FixedInvoiceBatch)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// Page 1 of a laid-out print list painted at 100 % as the window shows it.
void ShowFirstPage(benchmark::State &state)
{
    useFormats();
    print::FontMetricsMeasurer measurer;
    print::PageDisplayList list;
    const int pages = layOutAll(invoices(int(state.range(0))), measurer, settingsFile(), list);
    QImage image(816, 1056, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    print::DisplayListPainter painter;
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter surface(&image);
        painter.paintPage(surface, list, 1, 1.0);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(ShowFirstPage)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
