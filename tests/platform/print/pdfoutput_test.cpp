// Pages painted into a PDF put their texts where the display list says
// (pdftotext's boxes, in points: twips / 20), and pictures of every kind.

#include "../../templates/barcodes/barcodepeers.h"
#include "pageimage.h"
#include "platform/print/pagedisplaylist.h"
#include "platform/print/pagepicture.h"
#include "platform/print/picturefileresolver.h"
#include "support/temporaryappfolder.h"

#include <QBuffer>
#include <QDir>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::print;
using tiz::test::isDark;
using tiz::test::paintedPage;

namespace {

// A word's box as pdftotext -bbox gives it, in points from the page's top left.
struct WordBox
{
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

QHash<QString, WordBox> pdfWords(const QString &pdf)
{
    const auto run = tiz::test::runTool(QStringLiteral("pdftotext"),
                                        {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    QHash<QString, WordBox> words;
    // Matches each word element of pdftotext's output; capture 5 is the word and captures 1 to 4
    // its coordinates.
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto match = word.globalMatch(run.output); match.hasNext();) {
        const auto m = match.next();
        // Keyed by the word's text, so a repeated word keeps only its last box; the words used in
        // these tests all differ.
        words.insert(m.captured(5), WordBox{m.captured(1).toDouble(), m.captured(2).toDouble(),
                                            m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return words;
}

// A Windows metafile with one filled black rectangle over its whole frame.
QByteArray blackRectangleMetafile()
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    // Both writers put values out little-endian whatever the host's byte order.
    auto u16 = [&out](quint16 v) { const quint16 le = qToLittleEndian(v); out.write(reinterpret_cast<const char *>(&le), 2); };
    auto u32 = [&out](quint32 v) { const quint32 le = qToLittleEndian(v); out.write(reinterpret_cast<const char *>(&le), 4); };
    // Placeable header: key, handle, frame 0,0-1000,1000, 1000 units per inch.
    const quint16 header[] = {0xCDD7, 0x9AC6, 0, 0, 0, 1000, 1000, 1000, 0, 0};
    quint16 checksum = 0;
    // The checksum is the XOR of the ten header words and is written right after them.
    for (quint16 w : header)
        checksum ^= w;
    for (quint16 w : header)
        u16(w);
    // In the standard header after the checksum, 40 equals its own 9 words plus the 31 words of
    // the records below, and 7 is the size of the largest record.
    u16(checksum);
    // Standard header: disk metafile, 9 words, version 0x300.
    u16(1); u16(9); u16(0x300); u32(40); u16(1); u32(7); u16(0);
    // SetWindowOrg(0,0), SetWindowExt(1000,1000).
    u32(5); u16(0x020B); u16(0); u16(0);
    // Each record is its size in 16-bit words as a u32, then its function word and its parameters;
    // this one is five words.
    u32(5); u16(0x020C); u16(1000); u16(1000);
    // CreateBrushIndirect(solid black), SelectObject(0).
    u32(7); u16(0x02FC); u16(0); u32(0); u16(0);
    u32(4); u16(0x012D); u16(0);
    // Rectangle(0,0,1000,1000): bottom, right, top, left.
    u32(7); u16(0x041B); u16(1000); u16(1000); u16(0); u16(0);
    // A three-word record with function 0 closes the metafile.
    u32(3); u16(0);
    return bytes;
}

}  // namespace

TEST(PdfOutput, TextsStandWhereTheirTwipsSay)
{
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("text.pdf"));
    PageDisplayList list;
    struct Case
    {
        const char *text;
        int alignment;
        double left, top, width;
    };
    // Left 1440 twips is 72 pt. The right-aligned word's right edge is (1440 + 5000) / 20 = 322
    // pt, and the centred word's middle (2000 + 3000) / 20 = 250 pt.
    const Case cases[] = {{"Leftword", 0, 1440, 1440, 2000},
                          {"Rightword", 1, 1440, 2880, 5000},
                          {"Centreword", 2, 2000, 4320, 6000}};
    for (const Case &c : cases) {
        PageTextItem item;
        item.fontName = QStringLiteral("Arial");
        item.fontSize = 12;
        item.text = QLatin1String(c.text);
        item.alignment = c.alignment;
        item.left = c.left;
        item.top = c.top;
        item.width = c.width;
        item.page = 1;
        list.addText(item);
    }
    {
        QPdfWriter writer(pdf);
        // No margins, so twips map straight onto the page as points times 20.
        writer.setResolution(1200);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        // Leaving this scope destroys the painter and then the writer, finishing the PDF before
        // pdftotext reads it.
        DisplayListPainter().paintPage(painter, list, 1, 1.0);
    }
    const auto words = pdfWords(pdf);
    for (const Case &c : cases) {
        ASSERT_TRUE(words.contains(QLatin1String(c.text))) << c.text;
        const WordBox box = words.value(QLatin1String(c.text));
        // The top of the word's box must lie within a point of the item's top: the text hangs from
        // the top.
        EXPECT_NEAR(box.yMin, c.top / 20, 1) << c.text;
        if (c.alignment == 0)
            EXPECT_NEAR(box.xMin, c.left / 20, 1) << c.text;
        else if (c.alignment == 1)
            EXPECT_NEAR(box.xMax, (c.left + c.width) / 20, 1) << c.text;
        else
            EXPECT_NEAR((box.xMin + box.xMax) / 2, (c.left + c.width / 2) / 20, 1) << c.text;
    }
}

TEST(PagePictures, MetafilesAndImagesAreStretchedIntoTheirBox)
{
    const QByteArray metafile = blackRectangleMetafile();
    QByteArray png;
    {
        // A 4x4 black image saved as BMP bytes, the raster counterpart of the metafile.
        QImage red(4, 4, QImage::Format_RGB32);
        red.fill(Qt::black);
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        red.save(&buffer, "BMP");
    }
    for (const QByteArray &bytes : {metafile, png}) {
        const auto picture = PagePicture::fromBytes(bytes);
        ASSERT_TRUE(picture);
        PageDisplayList list;
        PageImageItem item;
        item.left = 480;   // 100 px
        item.top = 960;    // 200 px
        item.width = 960;  // 200 px
        item.height = 480; // 100 px
        item.picture = picture;
        item.page = 1;
        list.addImage(item);
        const QImage image = paintedPage(list);
        // Inside the box near its top-left and bottom-right corners the picture is dark. Left of
        // it and below it the page stays white, so the picture fills the 200 × 100 px box and goes
        // no further. isVector tells which case failed.
        EXPECT_TRUE(isDark(image, 110, 210)) << picture->isVector();
        EXPECT_TRUE(isDark(image, 290, 290)) << picture->isVector();
        EXPECT_FALSE(isDark(image, 90, 250)) << picture->isVector();
        EXPECT_FALSE(isDark(image, 250, 310)) << picture->isVector();
    }
    // Bytes of no known format give no picture.
    EXPECT_FALSE(PagePicture::fromBytes(QByteArray("not a picture")));
}

TEST(PagePictures, FilesAreFoundAcrossSeparatorsCaseAndMovedFolders)
{
    test::TemporaryAppFolder app;
    QDir(app.path()).mkpath(QStringLiteral("Pictures"));
    // The real files have mixed case; their contents do not matter to resolve().
    app.writeFile(QStringLiteral("Pictures/Logo.BMP"), "x");
    app.writeFile(QStringLiteral("3DLRSIGN.wmf"), "x");
    const QString logo = app.filePath(QStringLiteral("Pictures/Logo.BMP"));
    struct Case
    {
        QString stored;
        QString found;
    };
    // The cases in turn: another case of folder and file, backslashes, a relative path, an
    // absolute path from another folder found by its file name in the app folder, a missing file
    // and a blank name. The last two give an empty path.
    const Case cases[] = {
        {app.path() + QStringLiteral("/pictures/LOGO.bmp"), logo},
        {QString(app.path() + QStringLiteral("/Pictures/Logo.BMP")).replace(u'/', u'\\'), logo},
        {QStringLiteral("Pictures\\logo.bmp"), logo},
        {QStringLiteral("C:\\Program Files\\Old\\3DLRSIGN.WMF"), app.filePath(QStringLiteral("3DLRSIGN.wmf"))},
        {QStringLiteral("C:\\Old\\missing.bmp"), QString()},
        {QStringLiteral("  "), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PictureFileResolver::resolve(c.stored, app.path()), c.found) << c.stored.toStdString();
}

TEST(PagePictures, AMissingPictureIsListedOnceAndReportedOncePerPrint)
{
    test::TemporaryAppFolder app;
    PageDisplayList list;
    // Asking twice for the same missing picture gives null both times, but the name is listed
    // once.
    EXPECT_FALSE(list.picture(QStringLiteral("C:\\none.bmp"), app.path()));
    EXPECT_FALSE(list.picture(QStringLiteral("C:\\none.bmp"), app.path()));
    EXPECT_EQ(list.missingPictures(), QStringList{QStringLiteral("C:\\none.bmp")});
    for (int page : {1, 2}) {
        PageImageItem item;
        item.pictureName = QStringLiteral("C:\\none.bmp");
        item.page = page;
        list.addImage(item);
    }
    DisplayListPainter painter;
    QImage image(100, 100, QImage::Format_RGB32);
    // Both pages use the missing picture and are painted with one painter, which must report it
    // once.
    for (int page : {1, 2}) {
        QPainter surface(&image);
        painter.paintPage(surface, list, page, 1.0);
    }
    EXPECT_EQ(painter.problems().size(), 1);
}
