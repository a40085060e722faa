/*
 * Checks that a file's bytes go into the ImageP blob column and come back as a picture, that a
 * label's pixmap can be stored without leaving files in the temp directory, that short or null
 * blobs give no picture, and that item type names are rewritten. Each test writes through a
 * recordset opened by openPicture, using addNew, setValue and update, then reads the row back
 * through a second recordset opened the same way.
 */
#include "core/values/binaryfields.h"
#include "core/values/itemtypenames.h"

#include "core/coretestdatabase.h"
#include "platform/db/recordset.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTemporaryDir>

using namespace Module1;
using tiz::db::LockType;
using tiz::db::Recordset;

namespace {

class BinaryFieldsTest : public tiz::test::CoreDatabaseTest
{
protected:
    // The update target lets update() write added rows into ImageP, keyed on PKey.
    void openPicture(Recordset &rows)
    {
        ASSERT_TRUE(rows.open(db(), "SELECT PKey, ProductKey, ImageI FROM ImageP", {}, LockType::Optimistic));
        rows.setUpdateTarget("ImageP", "PKey");
    }
    // A red 8 x 6 image with one blue pixel at (1, 1), so a picture that comes back flipped or
    // shifted fails the comparison.
    static QImage sample()
    {
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.setPixel(1, 1, qRgb(0, 0, 255));
        return image;
    }
    // Lists the temp-directory entries matching a fixed pattern; the tests compare the list before
    // and after a save.
    QStringList tempFiles() { return QDir::temp().entryList({"0X2341KLZ*"}); }
};

}  // namespace

TEST_F(BinaryFieldsTest, FileGoesIntoTheFieldAndBackAsAPicture)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("bolt.png");
    ASSERT_TRUE(sample().save(path));
    Recordset rows;
    openPicture(rows);
    EXPECT_FALSE(LoadFileToField(path, rows, "ImageI"));  // no current row
    rows.addNew();
    rows.setValue("ProductKey", tiz::Value(5));
    // A file that does not exist fails the load, even with a current row.
    EXPECT_FALSE(LoadFileToField(dir.filePath("missing.png"), rows, "ImageI"));
    ASSERT_TRUE(LoadFileToField(path, rows, "ImageI"));
    ASSERT_TRUE(rows.update()) << db().errors().value(0).description.toStdString();

    Recordset stored;
    openPicture(stored);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The field holds the file's bytes exactly as read, not a re-encoded image.
    EXPECT_EQ(stored.value("ImageI").toBytes(), file.readAll());
    QLabel label;
    ASSERT_TRUE(LoadPictureFromField(label, stored, "ImageI"));
    // The loaded pixmap is converted to RGB32 before the comparison, since it may come back in
    // another pixel format.
    EXPECT_EQ(label.pixmap().toImage().convertToFormat(QImage::Format_RGB32), sample());
}

TEST_F(BinaryFieldsTest, PictureIsSavedWithoutTemporaryFiles)
{
    const QStringList before = tempFiles();
    QLabel label;
    Recordset rows;
    openPicture(rows);
    rows.addNew();
    EXPECT_FALSE(SavePictureToField(label, rows, "ImageI"));  // no picture
    label.setPixmap(QPixmap::fromImage(sample()));
    ASSERT_TRUE(SavePictureToField(label, rows, "ImageI"));
    ASSERT_TRUE(rows.update());
    // The same list after the save shows it left no matching file behind.
    EXPECT_EQ(tempFiles(), before);

    Recordset stored;
    openPicture(stored);
    QLabel shown;
    ASSERT_TRUE(LoadPictureFromField(shown, stored, "ImageI"));
    EXPECT_EQ(shown.pixmap().toImage().convertToFormat(QImage::Format_RGB32), sample());
}

TEST_F(BinaryFieldsTest, ShortOrNullFieldsGiveNoPicture)
{
    run("INSERT INTO ImageP (ProductKey, ImageI) VALUES (1, ?)", {QByteArray("ab")});
    run("INSERT INTO ImageP (ProductKey, ImageI) VALUES (2, NULL)");
    Recordset rows;
    openPicture(rows);
    QLabel label;
    label.setPixmap(QPixmap::fromImage(sample()));
    rows.moveFirst();
    // Two bytes cannot be read as an image, so the load fails and the label's earlier pixmap is
    // cleared.
    EXPECT_FALSE(LoadPictureFromField(label, rows, "ImageI"));
    EXPECT_TRUE(label.pixmap().isNull());

    label.setPixmap(QPixmap::fromImage(sample()));
    rows.moveNext();
    // A NULL field also fails, but here the label keeps the pixmap it already had.
    EXPECT_FALSE(LoadPictureFromField(label, rows, "ImageI"));
    EXPECT_FALSE(label.pixmap().isNull());
}

TEST_F(BinaryFieldsTest, ItemTypeNamesAreWrittenInKeyOrder)
{
    // With only keys 1 to 3 left and every name blanked, the write must add the missing rows and
    // name each one by its key.
    run("DELETE FROM ItemType WHERE PKey > 3");
    run("UPDATE ItemType SET iType = 'x'");
    ASSERT_TRUE(WriteItemTypeNames(db()));
    EXPECT_EQ(count("ItemType"), 12);
    const QStringList names = column("SELECT iType FROM ItemType ORDER BY PKey");
    EXPECT_EQ(names.first(), "Service");
    EXPECT_EQ(names.at(2), "Non-Inventory Part");
    EXPECT_EQ(names.last(), "Inventory Assembly");
}
