#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/recordset.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "support/testdatabase.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::db;
using namespace tiz::grid;

namespace {

class RecordsetModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        ASSERT_TRUE(database.isReady());
        Connection &c = database.connection();
        ASSERT_TRUE(c.execute(QStringLiteral("CREATE TABLE Line (LineKey %1, Item varchar(10), Quantity double precision, Price double precision)")
                                  .arg(c.dialect().autoKeyType())));
        ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO Line (Item, Quantity, Price) VALUES ('A', 2, 1234.5), ('B', 1, 3)")));
        ASSERT_TRUE(lines.open(c, QStringLiteral("SELECT * FROM Line ORDER BY LineKey"), {}, LockType::BatchOptimistic));
        lines.setUpdateTarget(QStringLiteral("Line"), QStringLiteral("LineKey"));
        model.setRecordset(&lines);
    }
    test::TestDatabase database;
    Recordset lines;
    RecordsetModel model;
};

TEST_F(RecordsetModelTest, ShowsRowsWithCaptionsFormatsAndAlignment)
{
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString().toLower(), QStringLiteral("item"));
    GridColumn price;
    price.caption = QStringLiteral("Price");
    price.numberFormat = QStringLiteral("###,##0.00");
    price.alignment = Qt::AlignRight | Qt::AlignVCenter;
    model.setColumnSettings(model.columnOf(QStringLiteral("price")), price);
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Price"));
    EXPECT_EQ(model.data(model.index(0, 3)).toString(), QStringLiteral("1,234.50"));
    EXPECT_EQ(model.data(model.index(0, 3), Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignRight | Qt::AlignVCenter);
}

TEST_F(RecordsetModelTest, EditsInPlaceAndTheNewRowLineAddsRows)
{
    model.setNewRowLine(true);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_TRUE(model.isNewRowLine(2));
    ASSERT_TRUE(model.setData(model.index(1, 2), QStringLiteral("5")));
    EXPECT_EQ(lines.valueAt(1, 2), Value(5.0));
    ASSERT_TRUE(model.setData(model.index(2, 1), QStringLiteral("C")));
    EXPECT_EQ(lines.recordCount(), 3);
    EXPECT_EQ(model.rowCount(), 4);  // the new line moved down
    EXPECT_TRUE(lines.isNewRow(2));
    ASSERT_TRUE(lines.updateBatch()) << database.connection().errors().value(0).description.toStdString();
    EXPECT_EQ(database.connection().scalar(QStringLiteral("SELECT count(*) FROM Line")).toInteger(), 3);
    EXPECT_GT(lines.valueAt(2, 0).toInteger(), 2);
}

TEST_F(RecordsetModelTest, LockedColumnsAndReadOnlyGridsRefuseEdits)
{
    GridColumn locked;
    locked.locked = true;
    model.setColumnSettings(1, locked);
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, 1), QStringLiteral("X")));
    model.setReadOnly(true);
    EXPECT_FALSE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
}

TEST_F(RecordsetModelTest, FollowsTheRowsetThroughRequeryAndDelete)
{
    lines.moveFirst();
    ASSERT_TRUE(lines.deleteCurrent());
    EXPECT_EQ(model.rowCount(), 1);
    ASSERT_TRUE(database.connection().execute(QStringLiteral("INSERT INTO Line (Item) VALUES ('Z')")));
    ASSERT_TRUE(lines.requery());
    EXPECT_EQ(model.rowCount(), 3);
}

TEST_F(RecordsetModelTest, FollowsARowsetMovedIntoItsRowsetAndOutlivesIt)
{
    Recordset other;
    ASSERT_TRUE(other.open(database.connection(), QStringLiteral("SELECT Item FROM Line WHERE Item = 'B'")));
    lines = std::move(other);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.columnCount(), 1);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("B"));
    EXPECT_EQ(other.recordCount(), 0);
    RecordsetModel longer;
    auto shorter = std::make_unique<Recordset>();
    ASSERT_TRUE(shorter->open(database.connection(), QStringLiteral("SELECT * FROM Line")));
    longer.setRecordset(shorter.get());
    EXPECT_EQ(longer.rowCount(), 2);
    shorter.reset();  // the model forgets it and shows nothing
    EXPECT_EQ(longer.recordset(), nullptr);
    EXPECT_EQ(longer.rowCount(), 0);
}

TEST_F(RecordsetModelTest, ViewAppliesWidthsInTwipsAndHiddenColumns)
{
    GridView view;
    view.setRecordsetModel(&model);
    GridColumn key;
    key.hidden = true;
    model.setColumnSettings(0, key);
    GridColumn item;
    item.widthTwips = 1440;
    model.setColumnSettings(1, item);
    EXPECT_TRUE(view.isColumnHidden(0));
    EXPECT_EQ(view.columnWidth(1), view.logicalDpiX());
    EXPECT_NEAR(view.columnWidthTwips(1), 1440, 15);
    view.setRowHeightTwips(250);
    EXPECT_NEAR(view.rowHeightTwips(), 250, 15);
}

}  // namespace
