// Turning and mirroring a 3 x 2 picture, pixel by pixel.
#include "templates/designer/properties/pictureturns.h"

#include <gtest/gtest.h>

using namespace tiz::templates;

namespace {

// Pixel colours named by letters, row by row.
QImage pictureOf(const QStringList &rows)
{
    // Each letter's code goes into the red channel, where rowsOf reads it back. The codes of these
    // letters lie below 256, so they fit the channel.
    QImage image(int(rows[0].size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(rows[y][x].unicode(), 0, 0));
    return image;
}

QStringList rowsOf(const QImage &image)
{
    QStringList rows;
    for (int y = 0; y < image.height(); ++y) {
        QString row;
        for (int x = 0; x < image.width(); ++x)
            row += QChar(qRed(image.pixel(x, y)));
        rows << row;
    }
    return rows;
}

}  // namespace

// A quarter turn of the 3 × 2 picture gives 2 × 3, and new pixel (x, y) holds old (2 − y, x); two
// turns reverse both rows and columns. mirrored with true reverses each row, and with false
// reverses the row order.
TEST(PictureTurns, TurnsAndMirrorsMoveEveryPixel)
{
    const QImage picture = pictureOf({QStringLiteral("abc"), QStringLiteral("def")});
    // A quarter turn brings the right edge to the top.
    EXPECT_EQ(rowsOf(PictureTurns::quarterTurn(picture)),
              (QStringList{QStringLiteral("cf"), QStringLiteral("be"), QStringLiteral("ad")}));
    EXPECT_EQ(rowsOf(PictureTurns::quarterTurn(PictureTurns::quarterTurn(picture))),
              (QStringList{QStringLiteral("fed"), QStringLiteral("cba")}));
    EXPECT_EQ(rowsOf(PictureTurns::mirrored(picture, true)),
              (QStringList{QStringLiteral("cba"), QStringLiteral("fed")}));
    EXPECT_EQ(rowsOf(PictureTurns::mirrored(picture, false)),
              (QStringList{QStringLiteral("def"), QStringLiteral("abc")}));
}

// An 8-bit picture whose two-entry colour table maps index 0 to red and index 1 to blue. The
// result is compared by colour, not by index.
TEST(PictureTurns, APictureWithAColourTableTurnsByColour)
{
    QImage indexed(3, 2, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255)});
    indexed.fill(0);
    indexed.setPixel(2, 0, 1);
    // The blue pixel at the top right (2, 0) moves to (0, 0). The red pixel at (0, 1) moves to (1,
    // 2).
    const QImage turned = PictureTurns::quarterTurn(indexed);
    ASSERT_EQ(turned.size(), QSize(2, 3));
    EXPECT_EQ(turned.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(turned.pixel(1, 2), qRgb(255, 0, 0));
}
