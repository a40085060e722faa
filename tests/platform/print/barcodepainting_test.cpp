// Bar codes painted from the display list are read back by a scanner
// (zbarimg), from a 300-dpi image and from a rasterised PDF, in both
// orientations; POSTNET bars match zint's; refusals and empty codes.

#include "../../templates/barcodes/barcodepeers.h"
#include "pageimage.h"
#include "platform/print/pagedisplaylist.h"
#include "templates/utilities/pagebarcodeencoding.h"

#include <QDir>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::print;
using tiz::test::isDark;
using tiz::test::paintedPage;
using tiz::test::runTool;

namespace {

// One scanner case: the symbology name handed to the encoder, the data to encode, the text zbarimg
// must print, and the zbarimg options it needs.
struct ScanCase
{
    const char *symbology;
    const char *data;
    const char *read;
    QStringList settings;
};

// The expected reads of the EAN and UPC cases are one digit longer than their data, the check
// digit. The options turn on the scanner's decoders for the other symbologies and accept codes as
// short as one character.
const ScanCase scanCases[] = {
    {"EAN13", "590123412345", "5901234123457", {}},
    {"EAN8", "9638507", "96385074", {}},
    {"UPCA", "03600029145", "036000291452", {"-Supca.enable"}},
    {"UPCE", "0425261", "04252614", {"-Supce.enable"}},
    // The scanner reports Code 39's check character; "Code39s" has none.
    {"Code39", "CODE 39", "CODE 39R", {"-Scode39.enable", "-Scode39.min-length=1"}},
    {"Code39s", "ABC", "ABC", {"-Scode39.enable", "-Scode39.min-length=1"}},
    {"Code128", "Code 128", "Code 128", {"-Scode128.enable", "-Scode128.min-length=1"}},
    {"CodaBar", "a123b", "A123B", {"-Scodabar.enable", "-Scodabar.min-length=1"}},
};

// Builds a bar code at 480 twips from the top left, 100 px at 300 dpi. Orientation 50 gives a wide
// box; any other value gives the same box turned tall. encodePageBarCode then fills in the
// modules, or a refusal for data it will not encode, which the tests below read.
PageBarCodeItem barCode(const ScanCase &c, int orientation, const QString &textMode = {})
{
    PageBarCodeItem item;
    item.left = 480;
    item.top = 480;
    item.width = orientation == 50 ? 4800 : 1920;   // 1000 / 400 px
    item.height = orientation == 50 ? 1920 : 4800;
    item.fontName = QStringLiteral("Arial");
    item.fontSize = 10;
    item.symbology = QLatin1String(c.symbology);
    item.data = QLatin1String(c.data);
    item.orientation = orientation;
    item.textMode = textMode;
    item.page = 1;
    templates::encodePageBarCode(item);
    return item;
}

QString scan(const QString &path, const QStringList &settings)
{
    // --raw prints the decoded text alone and -q keeps the output quiet; the settings go before
    // the image path.
    tiz::test::ToolRun run = runTool(
        QStringLiteral("zbarimg"), QStringList{QStringLiteral("--raw"), QStringLiteral("-q")} + settings + QStringList{path});
    // Trimmed so the line end after the decoded text does not spoil the comparison.
    return run.output.trimmed();
}

}  // namespace

TEST(BarCodePainting, ScannersReadEverySymbologyInBothOrientations)
{
    QTemporaryDir folder;
    for (const ScanCase &c : scanCases)
        for (int orientation : {50, 51}) {
            PageDisplayList list;
            list.addBarCode(barCode(c, orientation));
            // Each case overwrites the same file. The 1300-pixel square leaves room around the
            // box's 1000-pixel side, which spans pixels 100 to 1100.
            const QString path = folder.filePath(QStringLiteral("code.png"));
            ASSERT_TRUE(paintedPage(list, 1, 1.0, {1300, 1300}).save(path));
            EXPECT_EQ(scan(path, c.settings), QLatin1String(c.read)) << c.symbology << ' ' << orientation;
        }
}

TEST(BarCodePainting, ScannersReadThePdfRasterised)
{
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("codes.pdf"));
    {
        // 1200 dpi, letter size and no margins, so the painter's coordinates start at the paper's
        // corner. Each case gets its own page, with wide and tall codes alternating.
        QPdfWriter writer(pdf);
        writer.setResolution(1200);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        DisplayListPainter displayPainter;
        for (std::size_t i = 0; i < std::size(scanCases); ++i) {
            PageDisplayList list;
            list.addBarCode(barCode(scanCases[i], i % 2 ? 51 : 50));
            // The writer starts on its first page, so a new page is asked for only from the second
            // case on.
            if (i > 0)
                writer.newPage();
            displayPainter.paintPage(painter, list, 1, 1.0);
        }
    }
    // pdftoppm renders each page at 300 dpi into page*.png files in the same folder.
    ASSERT_EQ(runTool(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), pdf,
                       folder.filePath(QStringLiteral("page"))})
                  .exitCode,
              0);
    // The name sort is what maps each image back to its case by index.
    const QStringList pages = QDir(folder.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
    ASSERT_EQ(pages.size(), qsizetype(std::size(scanCases)));
    for (std::size_t i = 0; i < std::size(scanCases); ++i)
        EXPECT_EQ(scan(folder.filePath(pages[qsizetype(i)]), scanCases[i].settings),
                  QLatin1String(scanCases[i].read))
            << scanCases[i].symbology;
}

TEST(BarCodePainting, PostnetHasFullAndHalfBarsAsZintDrawsThem)
{
    // The read field stays empty: POSTNET is checked against the bar rows zint draws, not with the
    // scanner.
    const ScanCase postnet{"PostNet", "12345", "", {}};
    const QStringList rows = tiz::test::zintRows({QStringLiteral("-b"), QStringLiteral("40"),
                                                  QStringLiteral("-d"), QStringLiteral("12345")});
    ASSERT_EQ(rows.size(), 2);
    for (int orientation : {50, 51}) {
        PageBarCodeItem item = barCode(postnet, orientation, QStringLiteral("R1"));
        ASSERT_FALSE(item.modules.isEmpty());
        PageDisplayList list;
        list.addBarCode(item);
        const QImage image = paintedPage(list, 1, 1.0, {1300, 1300});
        // Module k of zint's rows is column k of the code; sample the middle of
        // each module at the upper and the lower end of the bars.
        // Modules are whole twips of the 4800-twip side, 4.8 twips a pixel.
        const int modules = int(item.modules.size()) * 2;
        // Each module takes the whole twips of 4800 / modules, turned into pixels; for example,
        // with 100 modules that is 48 twips, 10 px.
        const double module = std::floor(4800.0 / modules) / 4.8;
        QString upper, lower;
        for (int k = 0; k < modules; ++k) {
            // Sampling the middle of module k means a rounding error of under half a module still
            // lands on the right bar.
            const int along = int((k + 0.5) * module);
            if (orientation == 50) {
                // Wide box: columns run right from x 100. Row 102 samples the upper ends of the
                // bars and row 495 the lower ends, just inside the 400-px box.
                upper += isDark(image, 100 + along, 102) ? u'1' : u'0';
                lower += isDark(image, 100 + along, 100 + 395) ? u'1' : u'0';
            } else {
                // Tall box: the same samples with x and y swapped, and the code read from y 1099
                // upward, so module 0 lies at the bottom.
                upper += isDark(image, 102, 100 + 999 - along) ? u'1' : u'0';
                lower += isDark(image, 100 + 395, 100 + 999 - along) ? u'1' : u'0';
            }
        }
        // Light modules at either end are dropped on both sides, so only the bar pattern itself
        // must match.
        EXPECT_EQ(tiz::test::withoutLightEnds(upper), tiz::test::withoutLightEnds(rows[0])) << orientation;
        EXPECT_EQ(tiz::test::withoutLightEnds(lower), tiz::test::withoutLightEnds(rows[1])) << orientation;
    }
}

TEST(BarCodePainting, ModulesAreWholeTwipsOfTheBoxAndTheBarsStayInIt)
{
    // A box far narrower than one pixel a module at 96 dpi: at 300 dpi the
    // modules are whole twips of the box and the bars end inside it.
    for (const ScanCase &c : {scanCases[4], scanCases[6]}) {
        SCOPED_TRACE(c.symbology);
        PageBarCodeItem item = barCode(c, 50, QStringLiteral("R1"));
        item.width = 1956;
        PageDisplayList list;
        list.addBarCode(item);
        const QImage image = paintedPage(list, 1, 1.0, {1300, 1300});
        // The first and last dark column on row 110 alone, just under the box top.
        const auto [first, last] = tiz::test::darkColumns(image, 110, 110);
        ASSERT_GE(first, 0);
        const double left = item.left / 4.8;
        const double right = (item.left + item.width) / 4.8;
        // The same whole-twip module as above; for example, 1956 twips over 100 modules gives 19
        // twips, about 3.96 px.
        const double module = std::floor(item.width / double(item.modules.size()));
        // One pixel of slack either way for rounding at the box edges.
        EXPECT_GE(first, left - 1);
        EXPECT_LE(last, right + 1);
        // From the first bar's start to the last bar's end.
        const double darkModules = double(item.modules.lastIndexOf(u'1') + 1 - item.modules.indexOf(u'1'));
        // The dark run must match the span from the first to the last dark module within 1.5 px; a
        // module width off by a fraction would add up along the code and break this.
        EXPECT_NEAR(last + 1 - first, darkModules * module / 4.8, 1.5);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("code.png"));
        ASSERT_TRUE(image.save(path));
        EXPECT_EQ(scan(path, c.settings), QLatin1String(c.read));
    }
}

TEST(BarCodePainting, RefusedOrEmptyCodesLeaveAWhiteBoxAndAreReportedOnce)
{
    // EAN13 data with letters, which the encoder refuses, so refusal is set.
    const ScanCase refused{"EAN13", "12AB", "", {}};
    PageBarCodeItem item = barCode(refused, 50);
    ASSERT_FALSE(item.refusal.isEmpty());
    PageDisplayList list;
    list.addBarCode(item);
    // The same refused item again, now on page 2. Both pages are painted below, yet only one
    // problem may be reported.
    item.page = 2;
    list.addBarCode(item);
    PageBarCodeItem empty = barCode(refused, 50);
    // With modules and refusal cleared, this box has nothing to draw and nothing to report; it
    // sits at 3000 twips, 625 px down.
    empty.modules.clear();
    empty.refusal.clear();
    empty.top = 3000;
    list.addBarCode(empty);

    DisplayListPainter painter;
    // A grey background makes a box painted white stand out; 11811 dots per metre is 300 dpi, as
    // in paintedPage.
    QImage grey(1300, 1300, QImage::Format_RGB32);
    grey.setDotsPerMeterX(11811);
    grey.setDotsPerMeterY(11811);
    grey.fill(Qt::gray);
    for (int page : {1, 2}) {
        QPainter surface(&grey);
        painter.paintPage(surface, list, page, 1.0);
    }
    EXPECT_EQ(painter.problems().size(), 1);
    // The boxes are white and hold no bar.
    EXPECT_EQ(grey.pixelColor(300, 300), QColor(Qt::white));
    // 100 px into the empty box, which starts at 625 px.
    EXPECT_EQ(grey.pixelColor(300, 3000 / 4.8 + 100), QColor(Qt::white));
}
