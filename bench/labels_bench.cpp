// Label sheets, measured in one run so that the ratios compare like with
// like on a shared machine (CPU time):
//  - page 100 of a 2,000-label sheet laid out and painted against page 1;
//  - a 2,000-label sheet to PDF against a 200-label sheet, per page, and the
//    PDF bytes per page of each;
//  - the page exported as JPEG at 200 % against 100 %, per pixel.

#include "preview/jpeg/cjpeg.h"
#include "preview/labels/labelsheetpagesource.h"
#include "preview/window/pageprinter.h"
#include "templates/barcodes/clsbarcode.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

tiz::templates::LabelSheetSpec sheetOf(int labels)
{
    tiz::templates::LabelSheetSpec sheet;
    sheet.quantity = QString::number(labels);
    sheet.twoColumns = true;
    sheet.mbMargin = 5;
    sheet.mbLWidth = 4536;
    sheet.mbLHeight = 2268;
    sheet.mbBWidth = 3402;
    sheet.mbBHeight = 1134;
    sheet.description = QStringLiteral("Widget assembly, blue, boxed, with spare fittings and a manual");
    sheet.price = QStringLiteral(" 12.50 ");
    sheet.descriptionFont = tiz::print::PrintFont{QStringLiteral("Arial"), 9};
    sheet.priceFont = sheet.codeFont = sheet.descriptionFont;
    tiz::clsBarCode encoder;
    sheet.strDataToEncode = encoder.BarEncode(QStringLiteral("590123412345"), 5, true, false);
    sheet.pbDataCodeN = encoder.pbDataCode;
    sheet.TypeOfBarCode = 5;
    return sheet;
}

QImage letterPage(double zoom)
{
    QImage image(int(816 * zoom), int(1056 * zoom), QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    return image;
}

// Lays out and paints one page of a 2,000-label sheet on the preview's image.
void LabelPagePainted(benchmark::State &state)
{
    tiz::preview::LabelSheetPageSource pages(sheetOf(2000), tiz::preview::LabelSheetGeometry{}, 12240);
    const int page = int(state.range(0));
    if (page > pages.pageCount()) {
        state.SkipWithError("the sheet has fewer pages");
        return;
    }
    QImage image = letterPage(1.0);
    for (auto _ : state) {
        QPainter painter(&image);
        pages.paintPage(painter, page, 1.0);
    }
    state.counters["texts"] = double(pages.lastPage().texts().size());
}

// The whole sheet printed to a PDF file; time and bytes per page.
void LabelSheetToPdf(benchmark::State &state)
{
    tiz::preview::LabelSheetPageSource pages(sheetOf(int(state.range(0))), tiz::preview::LabelSheetGeometry{}, 12240);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sheet.pdf"));
    const int count = pages.pageCount();
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QString error;
        if (!tiz::preview::PrintPageRange(printer, pages, 1, count, error))
            state.SkipWithError(error.toStdString().c_str());
    }
    state.counters["pages"] = count;
    state.counters["bytes_per_page"] = double(QFile(path).size()) / count;
    state.SetItemsProcessed(state.iterations() * count);
}

// The first page as the preview shows it at a zoom, encoded as the export does.
void LabelPageJpeg(benchmark::State &state)
{
    const double zoom = double(state.range(0)) / 100.0;
    tiz::preview::LabelSheetPageSource pages(sheetOf(40), tiz::preview::LabelSheetGeometry{}, 12240);
    QImage image = letterPage(zoom);
    {
        QPainter painter(&image);
        pages.paintPage(painter, 1, zoom);
    }
    for (auto _ : state) {
        tiz::cJpeg encoder;
        encoder.setQuality(90);
        encoder.SetSamplingFrequencies(2, 2, 1, 1, 1, 1);
        encoder.SampleImage(image, image.width(), image.height(), 0, 0);
        QByteArray file;
        encoder.Encode(file);
        benchmark::DoNotOptimize(file.data());
    }
    state.SetItemsProcessed(state.iterations() * image.width() * image.height());
}

BENCHMARK(LabelPagePainted)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(LabelSheetToPdf)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(LabelPageJpeg)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// Prints the table and the ratios of the pairs above (CPU time; medians when
// repetitions are asked for).
class LabelRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!median && run.run_type != Run::RT_Iteration)
                continue;
            const std::string name = run.run_name.str();
            const double perItem = run.counters.count("items_per_second")
                                       ? 1.0 / double(run.counters.at("items_per_second"))
                                       : run.GetAdjustedCPUTime();
            m_time[name] = perItem;
            if (run.counters.count("bytes_per_page"))
                m_bytes[name] = run.counters.at("bytes_per_page");
        }
    }
    void printRatios() const
    {
        auto ratio = [this](const char *label, const std::string &a, const std::string &b,
                            const std::map<std::string, double> &values) {
            if (values.count(a) && values.count(b) && values.at(b) > 0)
                std::printf("%s: %.2fx\n", label, values.at(a) / values.at(b));
        };
        ratio("page 100 / page 1 (layout and paint)", "LabelPagePainted/100", "LabelPagePainted/1", m_time);
        ratio("PDF per page, 2000 / 200 labels", "LabelSheetToPdf/2000", "LabelSheetToPdf/200", m_time);
        ratio("PDF bytes per page, 2000 / 200 labels", "LabelSheetToPdf/2000", "LabelSheetToPdf/200", m_bytes);
        ratio("JPEG per pixel, 200 % / 100 %", "LabelPageJpeg/200", "LabelPageJpeg/100", m_time);
    }

private:
    std::map<std::string, double> m_time;
    std::map<std::string, double> m_bytes;
};

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);  // fonts for the labels
    benchmark::Initialize(&argc, argv);
    LabelRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
