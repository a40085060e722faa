// Fitting a picture into an image element's box: the box less 100 twips,
// the aspect kept, centred across, the picture's own resolution.
#include "templates/designer/properties/fitpicture.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tiz::templates;

namespace {

// A picture of the given size in twips, saved at 144 dpi (10 twips a pixel).
QString savedPicture(const QTemporaryDir &folder, const QString &name, int widthTwips, int heightTwips)
{
    // At 144 dpi one pixel is 1440 / 144 = 10 twips, so dividing the twips by 10 gives the pixel
    // count.
    QImage image(widthTwips / 10, heightTwips / 10, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    // 144 dots per inch × 39.37 inches per metre is about 5669.3, stored as a whole 5669.
    image.setDotsPerMeterX(5669);  // 144 dpi
    image.setDotsPerMeterY(5669);
    const QString path = folder.filePath(name);
    EXPECT_TRUE(image.save(path, "BMP"));
    return path;
}

}  // namespace

// Worked case "wide": a 2000 × 1000 twip picture in an 1100 × 1100 box gets an inner 1000 × 1000.
// It is scaled to width 1000 and height 500, left at 50 and top at 50 + (1000 − 500) / 2 = 300, so
// it is centred both ways.
TEST(FitPicture, ThePictureFillsTheInnerBoxWithItsAspectKept)
{
    QTemporaryDir folder;
    const struct
    {
        const char *what;
        int pictureWidth, pictureHeight;
        // Height comes before width here, matching the order of FitPicture's arguments.
        double boxHeight, boxWidth;
        FittedPicture fitted;
    } cases[] = {
        {"wide", 2000, 1000, 1100, 1100, {50, 300, 1000, 500}},
        {"tall", 1000, 2000, 1100, 1100, {300, 50, 500, 1000}},
        {"square into a tall box", 3000, 3000, 2100, 1100, {50, 550, 1000, 1000}},
        {"smaller than the box grows", 300, 150, 1100, 1100, {50, 300, 1000, 500}},
        {"odd room rounds down", 2000, 1000, 1101, 1101, {50, 300, 1001, 500}},
    };
    for (const auto &c : cases) {
        const QString path = savedPicture(folder, QString::fromLatin1(c.what) + QStringLiteral(".bmp"),
                                          c.pictureWidth, c.pictureHeight);
        const std::optional<FittedPicture> fitted = FitPicture(path, c.boxHeight, c.boxWidth);
        ASSERT_TRUE(fitted) << c.what;
        EXPECT_EQ(fitted->left, c.fitted.left) << c.what;
        EXPECT_EQ(fitted->top, c.fitted.top) << c.what;
        EXPECT_EQ(fitted->width, c.fitted.width) << c.what;
        EXPECT_EQ(fitted->height, c.fitted.height) << c.what;
    }
}

// A bitmap naming no resolution is read at 96 dpi, which is 15 twips a pixel: 100 × 50 pixels
// gives 1500 × 750 twips.
TEST(FitPicture, APictureNamingNoResolutionIsTakenAt96Dpi)
{
    QTemporaryDir folder;
    QImage image(100, 50, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The image is saved to memory first so its header bytes can be changed before it reaches the
    // disk.
    ASSERT_TRUE(image.save(&buffer, "BMP"));
    // The pixels-per-metre fields of the bitmap's header: none named.
    for (int i = 38; i < 46; ++i)
        bytes[i] = 0;
    QFile file(folder.filePath(QStringLiteral("plain.bmp")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    const std::optional<QSizeF> natural = naturalPictureSize(file.fileName());
    ASSERT_TRUE(natural);
    EXPECT_EQ(*natural, QSizeF(1500, 750));
}

TEST(FitPicture, NothingForAPathThatNamesNoPicture)
{
    QTemporaryDir folder;
    QFile text(folder.filePath(QStringLiteral("notes.jpg")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    // The paths are empty, blank, missing, text with a picture's extension, and a folder. Each is
    // expected to give no fitted picture.
    for (const QString &path : {QString(), QStringLiteral("   "), folder.filePath(QStringLiteral("missing.bmp")),
                                text.fileName(), folder.path()})
        EXPECT_FALSE(FitPicture(path, 1100, 1100)) << path.toStdString();
}
