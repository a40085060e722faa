// Compare in one run (per element: the "s_per_element" counter):
//   DesignerOpen/2000 against DesignerOpen/200: within 1.2x per element.
//   DesignerRepaint/2000 against DesignerRepaint/200: within 1.2x per element.
//   DesignerSave/2000 against WriterAlone/2000: within 1.5x.
// Templates hold all six element kinds in turn, the images naming two files.

#include "templates/designer/designerdocument.h"
#include "templates/designer/designerpictures.h"
#include "templates/designer/scene/designerscene.h"
#include "templates/text/printtemplatereader.h"
#include "templates/text/printtemplatewriter.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tiz::templates;

namespace {

// Pictures of each kind the designer loads, and a bar code of each
// symbology with a code it encodes.
constexpr int kPictureKinds = 4;
const char *const kPictureSuffixes[kPictureKinds] = {"png", "bmp", "jpg", "ico"};
const char *const kBarCodes[][2] = {
    {"EAN13", "590123412345"}, {"EAN8", "9638507"},   {"UPCA", "03600029145"}, {"UPCE", "0425261"},
    {"ITF", "1234567"},        {"Code25", "12345"},   {"Code39", "ITEM 1"},    {"Code128", "ITEM-1"},
    {"CodaBar", "a123b"},      {"MSI", "80523"},      {"PostNet", "12345"},    {"Code39s", "ABC"},
};

// Builds four 120×90 pictures in its own temporary folder as soon as it is constructed, so every
// picture a template names exists before anything reads it.
struct PictureFolder
{
    PictureFolder()
    {
        for (int i = 0; i < kPictureKinds; ++i) {
            QImage picture(120, 90, QImage::Format_RGB32);
            picture.fill(i % 2 == 0 ? Qt::darkBlue : Qt::darkGreen);
            // The format comes from the file's suffix. Even indices are filled dark blue and odd
            // ones dark green, so neighbouring pictures differ.
            picture.save(dir.filePath(QStringLiteral("picture%1.").arg(i) + QLatin1String(kPictureSuffixes[i])));
        }
    }
    QTemporaryDir dir;
};

PictureFolder &pictureFolder()
{
    // This static is built on first use, whether from templateText or from a benchmark's
    // DesignerPictures. The folder therefore stays the same for the whole run and is removed when
    // the program exits.
    static PictureFolder folder;
    return folder;
}

// A template of `count` elements of the six kinds in turn, spread over the
// four bands.
QString templateText(int count)
{
    PrintTemplate tmpl;
    for (int i = 0; i < count; ++i) {
        TemplateElement element;
        // Worked example for i = 5: band 1, top 185, left 1055, and kind 5, which is a line.
        element.band = TemplateBand(i % 4);
        element.top = (i * 37) % 400;
        element.left = (i * 211) % 7000;
        element.height = 285;
        element.width = 1500;
        switch (i % 6) {
        case 0: {
            LabelElement label;
            label.text = QStringLiteral("Label %1, two words").arg(i);
            element.content = label;
            break;
        }
        case 1: {
            FieldElement field;
            field.text = QStringLiteral("Customer Name");
            field.tagOrData = QStringLiteral("cCompanyName");
            element.content = field;
            break;
        }
        case 2:
            // Each run of six elements moves to the next picture. For i = 2 the image is
            // picture0.png, and for i = 8 it is picture1.bmp.
            element.content = ImageElement{pictureFolder().dir.filePath(
                QStringLiteral("picture%1.").arg((i / 6) % kPictureKinds)
                + QLatin1String(kPictureSuffixes[(i / 6) % kPictureKinds]))};
            break;
        case 3: {
            BarCodeElement code;
            const auto &kind = kBarCodes[(i / 6) % std::size(kBarCodes)];
            code.symbology = QLatin1String(kind[0]);
            code.constantCode = QLatin1String(kind[1]);
            // The orientation alternates between the two values from one group of six elements to
            // the next, as the symbology does.
            code.orientation = (i / 6) % 2 == 0 ? 50 : 51;
            element.content = code;
            break;
        }
        case 4:
            element.content = ShapeElement{};
            break;
        default:
            element.content = LineElement{0, 100, 1500, 100, 1, 1, 0, {}};
            break;
        }
        tmpl.elements.append(element);
    }
    // The template is turned into text with the same Database variant that DesignerSave and
    // WriterAlone write.
    return PrintTemplateWriter::write(tmpl, TemplateTextVariant::Database).text;
}

void paintOnce(DesignerScene &scene, QImage &image)
{
    QPainter painter(&image);
    // The page item's scene rectangle is stretched over the whole image. With IgnoreAspectRatio,
    // rounding in the image size cannot clip the page.
    const QRectF page = scene.page()->sceneBoundingRect();
    scene.render(&painter, QRectF(0, 0, image.width(), image.height()), page, Qt::IgnoreAspectRatio);
}

QImage screenImage(const DesignerDocument &document)
{
    // The page at 96 dpi, as the window shows it.
    return QImage(int(document.pageWidth() / 15) + 1, int(document.pageHeight() / 15) + 1,
                  QImage::Format_ARGB32_Premultiplied);
}

void perElement(benchmark::State &state)
{
    // The counter's value is the element count. kIsIterationInvariantRate multiplies it by the
    // iterations and divides by the time; kInvert then turns elements per second into seconds per
    // element. For example, 2000 elements at 10 ms per iteration gives 5 µs.
    state.counters["s_per_element"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void DesignerOpen(benchmark::State &state)
{
    const QString text = templateText(int(state.range(0)));
    // Each iteration times a fresh document, scene, load and first paint together. DoNotOptimize
    // keeps the painted pixels from being discarded.
    for (auto _ : state) {
        DesignerDocument document;
        DesignerPictures pictures(pictureFolder().dir.path());
        DesignerScene scene(document, pictures);
        document.load(text);
        QImage image = screenImage(document);
        paintOnce(scene, image);
        benchmark::DoNotOptimize(image.constBits());
    }
    perElement(state);
}

void DesignerRepaint(benchmark::State &state)
{
    DesignerDocument document;
    DesignerPictures pictures(pictureFolder().dir.path());
    DesignerScene scene(document, pictures);
    document.load(templateText(int(state.range(0))));
    QImage image = screenImage(document);
    // One paint before the loop keeps the cost of the first paint out of the repaint timing.
    paintOnce(scene, image);
    for (auto _ : state) {
        paintOnce(scene, image);
        benchmark::DoNotOptimize(image.constBits());
    }
    perElement(state);
}

void DesignerSave(benchmark::State &state)
{
    DesignerDocument document;
    // No scene or pictures are attached, so only the document's own text output is timed.
    document.load(templateText(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(document.text(TemplateTextVariant::Database));
    perElement(state);
}

// The yardstick: the template writer on the same model, read once.
void WriterAlone(benchmark::State &state)
{
    // The model is read once, outside the loop, so only the writer is timed on the same content
    // that DesignerSave holds.
    const PrintTemplate model = PrintTemplateReader::read(templateText(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(PrintTemplateWriter::write(model, TemplateTextVariant::Database));
    perElement(state);
}

}  // namespace

// Both sizes are registered so that the per-element figures at 200 and 2000 can be compared in one
// run.
BENCHMARK(DesignerOpen)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(DesignerRepaint)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
// Only 2000 is registered, as this is the size WriterAlone is measured at for the comparison.
BENCHMARK(DesignerSave)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(WriterAlone)->Arg(2000)->Unit(benchmark::kMillisecond);
