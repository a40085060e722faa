// Bar codes as the designer shows them: a band holding one bar code per
// symbology, rendered from the scene at 300 dpi in both orientations, is
// read back by a scanner (zbarimg) and, bar by bar, equals zint's bars;
// EAN guard bars stand a tenth longer than the others.
#include "../barcodes/barcodepeers.h"
#include "support/temporaryappfolder.h"
#include "templates/designer/designerdocument.h"
#include "templates/designer/scene/designerelementitem.h"
#include "templates/designer/designerpictures.h"
#include "templates/designer/designerprototypes.h"
#include "templates/designer/scene/designerscene.h"
#include "templates/render/elementpageitems.h"

#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::templates;

namespace {

// Twips per pixel at 300 dpi, from 1440 twips an inch divided by 300. Every twip size below is
// divided by it, so a 4800-twip side becomes 1000 pixels.
constexpr double kTwipsPerPixel = 4.8;  // 300 dpi
// Every sampling coordinate in barLength and in the module reads is offset by this, so that x and
// y land inside the element's box rather than in the white border.
constexpr int kMargin = 60;              // white pixels round a code

// One row of the table: the symbology name and data handed to the bar-code element, plus what a
// test checks the drawn code against.
struct Symbol
{
    const char *symbology;
    const char *code;
    const char *read;  // what the scanner reports; empty: compared with zint instead
    // When read is set, these are zbarimg options that enable the symbology and lower its minimum
    // length. When read is empty, they are zint options naming zint's own symbology and version.
    QStringList settings;
};

// Eight entries have a scanner reading and go to the first test; the three with an empty read go
// to the zint test. The guard test picks entries 0 and 4 by position, so reordering the table
// changes what it checks.
const Symbol kSymbols[] = {
    {"EAN13", "590123412345", "5901234123457", {}},
    {"EAN8", "9638507", "96385074", {}},
    {"UPCA", "03600029145", "036000291452", {"-Supca.enable"}},
    {"UPCE", "0425261", "04252614", {"-Supce.enable"}},
    {"Code39", "CODE 39", "CODE 39R", {"-Scode39.enable", "-Scode39.min-length=1"}},
    {"Code39s", "ABC", "ABC", {"-Scode39.enable", "-Scode39.min-length=1"}},
    {"Code128", "Code 128", "Code 128", {"-Scode128.enable", "-Scode128.min-length=1"}},
    {"CodaBar", "a123b", "A123B", {"-Scodabar.enable", "-Scodabar.min-length=1"}},
    {"Code25", "12345", "", {QStringLiteral("--barcode=C25IND"), QStringLiteral("--vers=1")}},
    {"MSI", "80523", "", {QStringLiteral("--barcode=MSI_PLESSEY"), QStringLiteral("--vers=2")}},
    {"PostNet", "12345", "", {QStringLiteral("--barcode=POSTNET")}},
};

// The members are constructed in declaration order: folder, document, pictures, scene. The
// constructor's initialisers rely on that order.
class DesignerBarCodes : public ::testing::Test
{
protected:
    // The comma expression runs prepare() on document before the scene is built from it. The scene
    // therefore starts with the product regime, the page size and the laid-out bands. pictures
    // takes folder's path, and folder is already built because it is declared first.
    DesignerBarCodes() : pictures(folder.path()), scene((prepare(), document), pictures)
    {
        // With the grid off, only the element's own painting reaches the pixels that dark()
        // samples.
        scene.setGridShown(false);
    }

    void prepare()
    {
        document.setRegim(QStringLiteral("Product"));  // the footer band alone
        // layOutBands runs after the size change so that the bands are placed on the 60000 x 12000
        // twip page.
        document.setPageSize(60000, 12000);
        document.layOutBands();
    }

    // One bar code of the band; 4800 x 1920 twips along its bars' axis.
    int add(const Symbol &symbol, int orientation, int slot, const QString &textMode = {})
    {
        // Prototype 3 is taken as a bar code. If its content holds another alternative, the
        // std::get below throws std::bad_variant_access.
        TemplateElement element = DesignerPrototypes::of(3);
        element.band = TemplateBand::Footer;
        // Orientation 50 runs the code's 4800-twip axis across the page, with bars standing up.
        // Orientation 51 runs it up the page, with bars lying flat. In both, the bars' own side is
        // 1920 twips.
        const bool vertical = orientation == 50;
        element.width = vertical ? 4800 : 1920;
        element.height = vertical ? 1920 : 4800;
        // Slots are 5000 twips apart, which leaves 200 twips between the 4800-twip boxes; for
        // example, slot 2 starts at 10200.
        element.left = 200 + slot * 5000;
        // The tops 200 and 2400 keep a slot's orientation-50 box (y 200 to 2120) clear of its
        // orientation-51 box (y 2400 to 7200), so both orientations can reuse the same slot
        // numbers.
        element.top = vertical ? 200 : 2400;
        auto &code = std::get<BarCodeElement>(element.content);
        code.symbology = QLatin1String(symbol.symbology);
        code.constantCode = QLatin1String(symbol.code);
        code.orientation = orientation;
        // An empty textMode keeps the prototype's text mode. The tests pass R1 for a code drawn
        // without its text.
        code.textMode = textMode;
        code.fontSize = 10;
        return document.addElement(element);
    }

    // The element's box from the scene, with white round it.
    QImage rendered(int id)
    {
        // The box is mapped from the item to scene coordinates, then onto a pixel rectangle at
        // offset kMargin. For example, 4800 x 1920 twips becomes 1000 x 400 pixels inside a 1120 x
        // 520 image.
        const DesignerElementItem *item = scene.elementItem(id);
        const TemplateElement &element = document.element(id).element;
        const QRectF source = item->mapRectToScene(QRectF(0, 0, element.width, element.height));
        QImage image(int(element.width / kTwipsPerPixel) + 2 * kMargin,
                     int(element.height / kTwipsPerPixel) + 2 * kMargin, QImage::Format_RGB32);
        // 11811 dots per metre is 300 dpi, which agrees with kTwipsPerPixel.
        image.setDotsPerMeterX(11811);
        image.setDotsPerMeterY(11811);
        image.fill(Qt::white);
        QPainter painter(&image);
        scene.render(&painter,
                     QRectF(kMargin, kMargin, element.width / kTwipsPerPixel, element.height / kTwipsPerPixel),
                     source, Qt::IgnoreAspectRatio);
        return image;
    }

    // This is the same mapping the print path uses, fed with the element's constant code. The
    // tests read only its modules string: one character per module, with '1' taken as a bar.
    print::PageBarCodeItem encoded(int id) const
    {
        const TemplateElement &element = document.element(id).element;
        return ElementPageItems::barCode(element, {}, std::get<BarCodeElement>(element.content).constantCode);
    }

    // Coordinates are truncated to whole pixels, so callers aim at module centres (k + 0.5) to
    // stay off bar edges. Gray below 128 counts as dark.
    static bool dark(const QImage &image, double x, double y)
    {
        return qGray(image.pixel(int(x), int(y))) < 128;
    }

    // The dark pixels from the start edge of the bars along the column (or
    // row) through module `module`.
    double barLength(const QImage &image, int id, int module)
    {
        const TemplateElement &element = document.element(id).element;
        const bool vertical = std::get<BarCodeElement>(element.content).orientation == 50;
        const qsizetype count = encoded(id).modules.size();
        // The module width is the floor of the axis twips over the module count, converted to
        // pixels. For example, 100 modules on 4800 twips give 48 twips, which is 10 pixels.
        const double m = std::floor((vertical ? element.width : element.height) / double(count)) / kTwipsPerPixel;
        const double along = (module + 0.5) * m;
        int length = 0;
        // The walk starts at the bars' start edge: down from the top in orientation 50, rightwards
        // from the left in 51. It stops at the first light pixel after a dark run, so only the
        // first run is measured.
        for (int step = 0; step < (vertical ? image.height() : image.width()) - kMargin; ++step) {
            const double x = vertical ? kMargin + along : kMargin + step;
            // In orientation 51, modules count upward from the box's bottom edge, so module 0 lies
            // at the bottom.
            const double y = vertical ? kMargin + step : kMargin + element.height / kTwipsPerPixel - along;
            if (dark(image, x, y))
                ++length;
            else if (length > 0)
                break;
        }
        return length;
    }

    test::TemporaryAppFolder folder;
    DesignerDocument document;
    DesignerPictures pictures;
    DesignerScene scene;
};

}  // namespace

TEST_F(DesignerBarCodes, AScannerReadsEveryCodeOfTheBandInBothOrientations)
{
    QTemporaryDir files;
    int slot = 0;
    for (const Symbol &symbol : kSymbols) {
        // Entries without a scanner reading are left to the zint comparison test.
        if (!*symbol.read)
            continue;
        for (int orientation : {50, 51}) {
            const int id = add(symbol, orientation, slot++);
            const QString path = files.filePath(QStringLiteral("code%1.png").arg(id));
            ASSERT_TRUE(rendered(id).save(path));
            // --raw prints only the decoded data and -q drops zbarimg's summary, so the trimmed
            // output can be compared with read as it stands.
            const test::ToolRun run = test::runTool(
                QStringLiteral("zbarimg"),
                QStringList{QStringLiteral("--raw"), QStringLiteral("-q")} + symbol.settings + QStringList{path});
            EXPECT_EQ(run.output.trimmed(), QLatin1String(symbol.read)) << symbol.symbology << ' ' << orientation;
        }
    }
}

TEST_F(DesignerBarCodes, BarsOfTheCodesAScannerDoesNotKnowEqualZints)
{
    int slot = 0;
    for (const Symbol &symbol : kSymbols) {
        if (*symbol.read)
            continue;
        const QStringList rows =
            test::zintRows(symbol.settings + QStringList{QStringLiteral("--data=") + QLatin1String(symbol.code)});
        // Stops the test here when zint gave no rows, because rows[row] below needs at least one
        // row.
        ASSERT_FALSE(rows.isEmpty()) << symbol.symbology;
        const bool postnet = QLatin1String(symbol.symbology) == QLatin1String("PostNet");
        for (int orientation : {50, 51}) {
            const int id = add(symbol, orientation, slot++, QStringLiteral("R1"));
            const QImage image = rendered(id);
            const TemplateElement &element = document.element(id).element;
            const bool vertical = orientation == 50;
            // POSTNET: one character a bar followed by a gap; zint draws both.
            const qsizetype modules = encoded(id).modules.size() * (postnet ? 2 : 1);
            // This is derived as in barLength. For PostNet, the doubled count makes each sampled
            // module a bar or the gap after it.
            const double m = std::floor((vertical ? element.width : element.height) / double(modules)) / kTwipsPerPixel;
            // This is the bars' length in pixels: 1920 / 4.8 = 400 in either orientation.
            const double across = vertical ? element.height / kTwipsPerPixel : element.width / kTwipsPerPixel;
            // Across the bars near their start edge and near their far edge:
            // POSTNET's half bars stand at the far edge, as zint's second row.
            for (int row = 0; row < (postnet ? 2 : 1); ++row) {
                // Row 0 samples 3 pixels inside the start edge, and row 1 samples 3 pixels inside
                // the far edge (397 of 400).
                const double at = row == 0 ? 3 : across - 3;
                QString read;
                for (qsizetype k = 0; k < modules; ++k) {
                    const double along = (double(k) + 0.5) * m;
                    // Orientation 50 steps along x at a fixed y. Orientation 51 steps up from the
                    // bottom at a fixed x, matching barLength.
                    const bool bar = vertical
                                         ? dark(image, kMargin + along, kMargin + at)
                                         : dark(image, kMargin + at, kMargin + element.height / kTwipsPerPixel - along);
                    read += bar ? u'1' : u'0';
                }
                const QString expected = rows[row];
                EXPECT_EQ(test::withoutLightEnds(read), test::withoutLightEnds(expected))
                    << symbol.symbology << ' ' << orientation << " row " << row;
            }
        }
    }
}

TEST_F(DesignerBarCodes, GuardBarsStandATenthLongerAndTextSetsTheBarLength)
{
    // Entries are taken by position: 0 is EAN13 and 4 is Code39.
    const Symbol ean13 = kSymbols[0];
    const Symbol code39 = kSymbols[4];
    for (int orientation : {50, 51}) {
        SCOPED_TRACE(orientation);
        const int withText = add(ean13, orientation, 0);
        const int noText = add(ean13, orientation, 1, QStringLiteral("R1"));
        const int plain = add(code39, orientation, 2, QStringLiteral("R1"));
        const QString modules = encoded(withText).modules;
        // Modules of bars 1 (guard) and 3 (a digit's).
        const int guard = int(modules.indexOf(u'1'));
        // Given guard bars "101" at guard to guard + 2, searching for "01" from guard + 3 skips
        // the second guard bar. The + 1 moves onto the bar module that follows the 0.
        int digit = int(modules.indexOf(QStringLiteral("01"), guard + 3)) + 1;
        // This catches indexOf returning -1, which would leave digit at 0.
        ASSERT_GT(digit, guard);
        const QImage shown = rendered(withText);
        // Both runs are measured from the same start edge. The guard run should be 1.1 times the
        // digit run, within 0.02; for example, 363 pixels against 330.
        EXPECT_NEAR(barLength(shown, withText, guard) / barLength(shown, withText, digit), 1.1, 0.02);
        // Without text an EAN-13 still leaves a tenth for it; Code 39 does not.
        const double axis = 1920 / kTwipsPerPixel;  // the bars' side in both orientations
        const QImage bare = rendered(noText);
        // 0.9 of the 400-pixel side is 360 pixels, within 2 pixels.
        EXPECT_NEAR(barLength(bare, noText, digit), 0.9 * axis, 2);
        const QString plainModules = encoded(plain).modules;
        // Code 39's bars fill the whole 400-pixel side.
        EXPECT_NEAR(barLength(rendered(plain), plain, int(plainModules.indexOf(u'1'))), axis, 2);
    }
}
