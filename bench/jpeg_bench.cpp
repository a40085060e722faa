// Encodes an A4 page rendered at 300 dpi (2480 x 3508) at quality 90 with
// 2 x 2 chroma subsampling, with our encoder and with libjpeg-turbo in the
// same run, and prints how many times slower ours is. The ratio uses CPU
// time, which other work on a shared machine disturbs least.

#include "preview/jpeg/cjpeg.h"

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <jpeglib.h>
#include <map>
#include <string>

namespace {

constexpr int kQuality = 90;

// A document page as the preview renders it: text lines, rules, shaded
// bands and a coloured logo on white.
const QImage& renderedPage()
{
    static const QImage page = [] {
        QImage image(2480, 3508, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        QLinearGradient gradient(200, 200, 900, 500);
        gradient.setColorAt(0, QColor(20, 60, 160));
        gradient.setColorAt(1, QColor(200, 40, 40));
        painter.fillRect(QRect(200, 200, 700, 300), gradient);
        QFont font;
        font.setPixelSize(38);
        painter.setFont(font);
        painter.setPen(Qt::black);
        int line = 0;
        for (int y = 700; y < 3300; y += 56, ++line) {
            if (line % 10 == 0) {
                painter.fillRect(QRect(200, y, 2080, 56), QColor(225, 235, 250));
                painter.drawLine(200, y + 56, 2280, y + 56);
            }
            painter.drawText(220, y + 42,
                             QStringLiteral("%1   Item %2   Widget assembly, blue, boxed   %3 pcs   %4.%5 EUR")
                                 .arg(line + 1)
                                 .arg(1000 + line * 37)
                                 .arg(line % 9 + 1)
                                 .arg(line * 13 % 500)
                                 .arg(line * 7 % 100, 2, 10, QLatin1Char('0')));
        }
        return image;
    }();
    return page;
}

void cJpegEncode(benchmark::State& state)
{
    const QImage& page = renderedPage();
    qint64 bytes = 0;
    for (auto _ : state) {
        tiz::cJpeg encoder;
        encoder.SetSamplingFrequencies(2, 2, 1, 1, 1, 1);
        encoder.setQuality(kQuality);
        encoder.SampleImage(page, page.width(), page.height(), 0, 0);
        QByteArray file;
        encoder.Encode(file);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

// libjpeg-turbo reading the same 32-bit pixels; `optimize` makes it build
// image-specific Huffman tables as our encoder always does.
void libjpegTurboEncode(benchmark::State& state, bool optimize)
{
    const QImage& page = renderedPage();
    unsigned long bytes = 0;
    for (auto _ : state) {
        jpeg_compress_struct info;
        jpeg_error_mgr errors;
        info.err = jpeg_std_error(&errors);
        jpeg_create_compress(&info);
        unsigned char* buffer = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&info, &buffer, &size);
        info.image_width = static_cast<JDIMENSION>(page.width());
        info.image_height = static_cast<JDIMENSION>(page.height());
        info.input_components = 4;
        info.in_color_space = JCS_EXT_BGRX;  // QImage::Format_RGB32 in memory
        jpeg_set_defaults(&info);             // 2 x 2, 1 x 1, 1 x 1
        jpeg_set_quality(&info, kQuality, TRUE);
        info.optimize_coding = optimize ? TRUE : FALSE;
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < info.image_height) {
            JSAMPROW row = const_cast<JSAMPROW>(page.constScanLine(static_cast<int>(info.next_scanline)));
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        bytes = size;
        free(buffer);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK(cJpegEncode)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(libjpegTurboEncode, optimized_tables, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(libjpegTurboEncode, standard_tables, false)->Unit(benchmark::kMillisecond);

// Prints the usual table and keeps each benchmark's time for the ratios: the
// median when repetitions are asked for (--benchmark_repetitions), else the
// single measurement.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians_[name] = run.GetAdjustedCPUTime();
            else if (run.run_type == Run::RT_Iteration)
                singles_[name] = run.GetAdjustedCPUTime();
        }
    }

    void printRatios() const
    {
        std::map<std::string, double> times = singles_;
        for (const auto& [name, time] : medians_)
            times[name] = time;
        const auto ours = std::find_if(times.begin(), times.end(),
                                       [](const auto& entry) { return entry.first.rfind("cJpegEncode", 0) == 0; });
        if (ours == times.end())
            return;
        for (const auto& [name, time] : times)
            if (name != ours->first && time > 0)
                std::printf("cJpeg / %s: %.2fx\n", name.c_str(), ours->second / time);
    }

private:
    std::map<std::string, double> singles_;
    std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);  // fonts for the rendered page
    benchmark::Initialize(&argc, argv);
    renderedPage();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
