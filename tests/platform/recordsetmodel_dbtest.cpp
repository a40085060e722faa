/*
 * These tests drive a RecordsetModel over a Recordset of Line rows, alone and behind a GridView,
 * once under each locale the suite is instantiated with. They check that the model and view follow
 * the rowset whatever changes it: edits, inserts, deletes, requery, move assignment and
 * destruction. They check that the view's current index and the rowset's cursor move together, and
 * that refused moves and cancelled commits leave both where they were. Column settings, cell and
 * row locks, cell buttons and marked rows are shown to stick to their fields or rows as rows
 * shift.
 */
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/recordset.h"
#include "platform/grid/gridselectionmodel.h"
#include "platform/grid/gridcelldelegate.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "support/testdatabase.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::db;
using namespace tiz::grid;

namespace {

// Every test runs under the C locale and under en_US (two-digit years,
// month-first dates).
class RecordsetModelTest : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        // The default locale is set before the rowset and model exist, so every number and date
        // text in the test is read and written under it.
        QLocale::setDefault(QLocale(QString::fromUtf8(GetParam())));
        ASSERT_TRUE(database.isReady());
        Connection &c = database.connection();
        ASSERT_TRUE(c.execute(QStringLiteral("CREATE TABLE Line (LineKey %1, Item varchar(10), Quantity double precision, Price double precision)")
                                  .arg(c.dialect().autoKeyType())));
        // Row 0 is A, quantity 2, price 1234.5. Row 1 is B, quantity 1, price 3.
        ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO Line (Item, Quantity, Price) VALUES ('A', 2, 1234.5), ('B', 1, 3)")));
        ASSERT_TRUE(lines.open(c, QStringLiteral("SELECT * FROM Line ORDER BY LineKey"), {}, LockType::BatchOptimistic));
        lines.setUpdateTarget(QStringLiteral("Line"), QStringLiteral("LineKey"));
        // The model is given the rowset only after it is open and its update target is set.
        model.setRecordset(&lines);
    }
    // The default locale is put back to C so that it does not leak into the tests that run after
    // this one.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    QString error() { return database.connection().errors().value(0).description; }

    test::TestDatabase database;
    Recordset lines;
    RecordsetModel model;
    // Members are built in declaration order, so the tester wraps a model that already exists. It
    // checks the model's consistency after each change and aborts at the first break.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_P(RecordsetModelTest, ShowsRowsWithCaptionsFormatsAndAlignment)
{
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 4);
    // The field name's case depends on the engine, so it is compared in lower case.
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString().toLower(), QStringLiteral("item"));
    GridColumn price;
    price.caption = QStringLiteral("Price");
    price.numberFormat = QStringLiteral("###,##0.00");
    price.alignment = Qt::AlignRight | Qt::AlignVCenter;
    // columnOf() finds "price" whatever case the engine reports the field name in.
    model.setColumnSettings(model.columnOf(QStringLiteral("price")), price);
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Price"));
    // 1234.5 under "###,##0.00" gives a thousands group and two decimals: "1,234.50".
    EXPECT_EQ(model.data(model.index(0, 3)).toString(), QStringLiteral("1,234.50"));
    EXPECT_EQ(model.data(model.index(0, 3), Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignRight | Qt::AlignVCenter);
}

TEST_P(RecordsetModelTest, EditsInPlaceAndTheNewRowLineAddsRows)
{
    model.setNewRowLine(true);
    // With the new-row line on, one more row follows the two real ones, at index 2.
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_TRUE(model.isNewRowLine(2));
    // The text "5" is stored in the double column as 5.0.
    ASSERT_TRUE(model.setData(model.index(1, 2), QStringLiteral("5")));
    EXPECT_EQ(lines.valueAt(1, 2), Value(5.0));
    // Typing into the new-row line adds a third real row, so the line itself moves to index 3.
    ASSERT_TRUE(model.setData(model.index(2, 1), QStringLiteral("C")));
    EXPECT_EQ(lines.recordCount(), 3);
    EXPECT_EQ(model.rowCount(), 4);  // the new line moved down
    EXPECT_TRUE(lines.isNewRow(2));
    ASSERT_TRUE(lines.updateBatch()) << database.connection().errors().value(0).description.toStdString();
    EXPECT_EQ(database.connection().scalar(QStringLiteral("SELECT count(*) FROM Line")).toInteger(), 3);
    // The key comes from the database during updateBatch(), and it must be greater than 2.
    EXPECT_GT(lines.valueAt(2, 0).toInteger(), 2);
}

TEST_P(RecordsetModelTest, LockedColumnsAndReadOnlyGridsRefuseEdits)
{
    GridColumn locked;
    locked.locked = true;
    model.setColumnSettings(1, locked);
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, 1), QStringLiteral("X")));
    // Read-only mode also refuses edits in column 2, which the column lock left editable.
    model.setReadOnly(true);
    EXPECT_FALSE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
}

TEST_P(RecordsetModelTest, FollowsTheRowsetThroughRequeryAndDelete)
{
    lines.moveFirst();
    // The delete is only pending in batch mode, yet the model drops the row at once.
    ASSERT_TRUE(lines.deleteCurrent());
    EXPECT_EQ(model.rowCount(), 1);
    ASSERT_TRUE(database.connection().execute(QStringLiteral("INSERT INTO Line (Item) VALUES ('Z')")));
    // The database still holds A and B, because the delete was never saved, plus Z. The requery
    // therefore shows three rows.
    ASSERT_TRUE(lines.requery());
    EXPECT_EQ(model.rowCount(), 3);
}

TEST_P(RecordsetModelTest, FollowsARowsetMovedIntoItsRowsetAndOutlivesIt)
{
    Recordset other;
    ASSERT_TRUE(other.open(database.connection(), QStringLiteral("SELECT Item FROM Line WHERE Item = 'B'")));
    // After the move assignment, the model shows the one column and one row the moved rowset
    // brings, and the source rowset is left with no rows.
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
    // The model keeps no dangling pointer once its rowset is destroyed, and it reports zero rows.
    shorter.reset();  // the model forgets it and shows nothing
    EXPECT_EQ(longer.recordset(), nullptr);
    EXPECT_EQ(longer.rowCount(), 0);
}

TEST_P(RecordsetModelTest, ViewAppliesWidthsInTwipsAndHiddenColumns)
{
    GridView view;
    view.setRecordsetModel(&model);
    GridColumn key;
    key.hidden = true;
    model.setColumnSettings(0, key);
    GridColumn item;
    // 1440 twips make one inch, so the width in pixels equals the view's horizontal dpi.
    item.widthTwips = 1440;
    model.setColumnSettings(1, item);
    EXPECT_TRUE(view.isColumnHidden(0));
    EXPECT_EQ(view.columnWidth(1), view.logicalDpiX());
    // Converting back through whole pixels can miss by a little, hence the 15-twip tolerance.
    EXPECT_NEAR(view.columnWidthTwips(1), 1440, 15);
    view.setRowHeightTwips(250);
    EXPECT_NEAR(view.rowHeightTwips(), 250, 15);
}

TEST_P(RecordsetModelTest, TheViewsCurrentRowIsTheRowsetsCursor)
{
    GridView view;
    view.setRecordsetModel(&model);
    // The spy counts currentRow changes from both sides: one from the user's move, then
    // moveFirst() and find() bring it to three.
    QSignalSpy moved(&model, &RecordsetModel::currentRowChanged);
    EXPECT_EQ(view.currentIndex().row(), 0);

    view.setCurrentIndex(model.index(1, 1));  // the user moves
    EXPECT_EQ(lines.currentRow(), 1);
    EXPECT_EQ(lines.value(QStringLiteral("Item")), Value("B"));
    EXPECT_EQ(moved.count(), 1);

    ASSERT_TRUE(lines.moveFirst());  // code moves
    EXPECT_EQ(view.currentIndex().row(), 0);
    // A cursor move by code changes only the row. The view keeps the column the user was in.
    EXPECT_EQ(view.currentIndex().column(), 1);  // the column stays
    ASSERT_TRUE(lines.find(QStringLiteral("Item = 'B'")));
    EXPECT_EQ(view.currentIndex().row(), 1);
    EXPECT_EQ(moved.count(), 3);
    EXPECT_EQ(moved.last().at(0).toInt(), 1);

    ASSERT_TRUE(lines.addNew());
    EXPECT_EQ(view.currentIndex().row(), 2);
    lines.cancelUpdate();
    // cancelUpdate() drops the added row 2 and returns to row 1, where addNew() was called.
    EXPECT_EQ(view.currentIndex().row(), 1);  // back where AddNew started

    ASSERT_TRUE(lines.requery());  // read again: the first row
    EXPECT_EQ(view.currentIndex().row(), 0);
    EXPECT_EQ(lines.currentRow(), 0);
}

TEST_P(RecordsetModelTest, TheNewRowLineIsThePlacePastTheLastRow)
{
    model.setNewRowLine(true);
    GridView view;
    view.setRecordsetModel(&model);
    // Index 2 is the new-row line, one past the last real row, so the rowset stands at EOF.
    view.setCurrentIndex(model.index(2, 1));
    EXPECT_TRUE(lines.isEOF());
    EXPECT_EQ(model.currentRow(), 2);
    ASSERT_TRUE(model.setData(model.index(2, 1), QStringLiteral("C")));  // typing adds the row
    // The row added by typing becomes the rowset's current row, and the view stays on it.
    EXPECT_EQ(lines.currentRow(), 2);
    EXPECT_EQ(view.currentIndex().row(), 2);
    EXPECT_EQ(lines.value(QStringLiteral("Item")), Value("C"));
    lines.moveFirst();
    EXPECT_EQ(view.currentIndex().row(), 0);
}

TEST_P(RecordsetModelTest, AMoveTheRowsetRefusesLeavesTheViewOnTheRowsetsRow)
{
    Connection &c = database.connection();
    ASSERT_TRUE(c.execute(QStringLiteral("CREATE TABLE Part (PartKey %1, Code varchar(10) NOT NULL)")
                              .arg(c.dialect().autoKeyType())));
    ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO Part (Code) VALUES ('A'), ('B')")));
    Recordset parts;
    // With Optimistic locking, leaving an edited row saves it right away. A Null Code breaks NOT
    // NULL, so that save fails.
    ASSERT_TRUE(parts.open(c, QStringLiteral("SELECT * FROM Part ORDER BY PartKey"), {}, LockType::Optimistic));
    parts.setUpdateTarget(QStringLiteral("Part"), QStringLiteral("PartKey"));
    RecordsetModel partModel;
    QAbstractItemModelTester partTester(&partModel, QAbstractItemModelTester::FailureReportingMode::Fatal);
    partModel.setRecordset(&parts);
    GridView view;
    view.setRecordsetModel(&partModel);
    QSignalSpy refused(&view, &GridView::moveRefused);

    ASSERT_TRUE(parts.setValue(QStringLiteral("Code"), Value::null()));  // the update will fail
    view.setCurrentIndex(partModel.index(1, 1));
    // The failed save refuses the move: rowset and view both stay on row 0. moveRefused carries
    // the row asked for, 1.
    EXPECT_EQ(parts.currentRow(), 0);
    EXPECT_EQ(view.currentIndex().row(), 0);
    ASSERT_EQ(refused.count(), 1);
    EXPECT_EQ(refused.at(0).at(0).toInt(), 1);
    EXPECT_FALSE(c.errors().isEmpty());

    // Once the edit is dropped, nothing is left to save and the same move goes through.
    parts.cancelUpdate();
    view.setCurrentIndex(partModel.index(1, 1));
    EXPECT_EQ(parts.currentRow(), 1);
}

TEST_P(RecordsetModelTest, CommitHooksMayCancelAndSeeTheCommittedValue)
{
    const int quantity = model.columnOf(QStringLiteral("Quantity"));
    QStringList before;
    QList<Value> after;
    QObject::connect(&model, &RecordsetModel::cellAboutToBeCommitted,
                     [&](int row, int column, const QString &text, bool *cancel) {
                         before << QStringLiteral("%1,%2:%3").arg(row).arg(column).arg(text);
                         bool number = false;
                         QLocale().toDouble(text, &number);
                         *cancel = column == quantity && !number;
                     });
    QObject::connect(&model, &RecordsetModel::cellCommitted, [&](int row, int column) {
        EXPECT_EQ(lines.currentRow(), row);
        after << lines.valueAt(row, column);
    });

    // The cancelled "many" leaves quantity at 1.0 and opens no edit.
    EXPECT_FALSE(model.setData(model.index(1, quantity), QStringLiteral("many")));
    EXPECT_EQ(lines.valueAt(1, quantity), Value(1.0));
    EXPECT_EQ(lines.editMode(), EditMode::None);  // a cancelled edit starts none
    EXPECT_TRUE(model.setData(model.index(1, quantity), QStringLiteral("4")));
    // The second "4" equals the stored value, so neither hook fires: before holds two entries and
    // after holds one, 4.0.
    EXPECT_TRUE(model.setData(model.index(1, quantity), QStringLiteral("4")));  // no change: no edit
    EXPECT_EQ(before, (QStringList{QStringLiteral("1,2:many"), QStringLiteral("1,2:4")}));
    EXPECT_EQ(after, (QList<Value>{Value(4.0)}));
}

TEST_P(RecordsetModelTest, EditingThroughTheViewTellsStartAndCommit)
{
    GridView view;
    view.setRecordsetModel(&model);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QSignalSpy started(&view, &GridView::editStarted);
    QSignalSpy committed(&model, &RecordsetModel::cellCommitted);
    const QModelIndex cell = model.index(1, model.columnOf(QStringLiteral("Item")));
    view.setCurrentIndex(cell);
    view.edit(cell);
    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(started.at(0).at(0).toInt(), 1);
    auto *editor = view.viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    // selectAll() makes the typed Z replace the cell's text "B" instead of being added to it.
    QTest::keyClicks(editor, QStringLiteral("Z"));

    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the delegate commits after the key
    ASSERT_EQ(committed.count(), 1);
    EXPECT_EQ(lines.valueAt(1, 1), Value("Z"));
}

TEST_P(RecordsetModelTest, ACellButtonHasItsOwnClickAndLeavesDoubleClicksToTheCell)
{
    GridView view;
    view.setRecordsetModel(&model);
    GridColumn item;
    // The button spans the whole column, and the wide column gives room to click on its text
    // beside the button.
    item.button = true;
    item.widthTwips = 2000;
    model.setColumnSettings(1, item);
    view.resize(600, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QSignalSpy buttons(&view, &GridView::buttonClicked);
    QSignalSpy doubles(&view, &QAbstractItemView::doubleClicked);
    QSignalSpy started(&view, &GridView::editStarted);

    const QRect cell = view.visualRect(model.index(1, 1));
    const QPoint onButton = GridCellDelegate::buttonRect(cell, view.viewport()).center();
    // A click on the button emits buttonClicked with row 1 and column 1 and makes row 1 current,
    // but opens no editor.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, onButton);
    ASSERT_EQ(buttons.count(), 1);
    EXPECT_EQ(buttons.at(0).at(0).toInt(), 1);
    EXPECT_EQ(buttons.at(0).at(1).toInt(), 1);
    EXPECT_EQ(lines.currentRow(), 1);  // the press made the row current
    EXPECT_EQ(started.count(), 0);     // and opened no editor

    // The pause runs past the double-click interval, so the next press does not pair with the
    // previous click.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QPoint onText(cell.left() + 5, cell.center().y());
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, onText);
    EXPECT_EQ(doubles.count(), 1);  // the tax column's double-click reaches the form
    EXPECT_EQ(buttons.count(), 1);
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, onButton);
    EXPECT_EQ(doubles.count(), 1);  // on the button it is no double-click of the cell
    // Each press of the double-click on the button may count as a button click, hence at least
    // two.
    EXPECT_GE(buttons.count(), 2);

    // A single cell can drop the column's button. Row 1 keeps it.
    model.setCellButton(0, 1, false);  // a closing line has no button
    EXPECT_FALSE(model.data(model.index(0, 1), RecordsetModel::ButtonRole).toBool());
    EXPECT_TRUE(model.data(model.index(1, 1), RecordsetModel::ButtonRole).toBool());
}

TEST_P(RecordsetModelTest, CellAndRowLocksFollowTheirRowsAndKeepColumnWidths)
{
    GridView view;
    view.setRecordsetModel(&model);
    GridColumn quantity;
    quantity.widthTwips = 1000;
    model.setColumnSettings(2, quantity);
    // A width set on the view directly must outlive later settings changes on that column.
    view.setColumnWidth(2, 123);  // the user's or the stored layout's width

    // Cell (1, 2) and all of row 0 are locked, so (1, 3) stays editable while (0, 3) does not.
    model.setCellLocked(1, 2, true);
    model.setRowLocked(0, true);
    EXPECT_FALSE(model.flags(model.index(1, 2)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(1, 3)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, 3)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(1, 2), QStringLiteral("9")));
    quantity.locked = true;  // locking the whole column keeps the width too
    model.setColumnSettings(2, quantity);
    EXPECT_EQ(view.columnWidth(2), 123);
    quantity.locked = false;
    model.setColumnSettings(2, quantity);

    // After a row goes in at 0, the row lock moves to row 1 and the cell lock to (2, 2). The new
    // row 0 has no lock.
    ASSERT_TRUE(lines.insertNew(0));  // the locks move down with their rows
    EXPECT_TRUE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(1, 3)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(2, 2)) & Qt::ItemIsEditable);
    // Cancelling the insert moves the locks back up, so row 0 is locked again.
    lines.cancelUpdate();
    EXPECT_FALSE(model.flags(model.index(0, 3)) & Qt::ItemIsEditable);
    model.clearCellOverrides(0);
    EXPECT_TRUE(model.flags(model.index(0, 3)) & Qt::ItemIsEditable);
    // Rows read again carry none of the earlier locks.
    ASSERT_TRUE(lines.requery());  // rows read again: no locks
    EXPECT_TRUE(model.flags(model.index(1, 2)) & Qt::ItemIsEditable);
}

TEST_P(RecordsetModelTest, ColumnSettingsBelongToFieldNames)
{
    GridColumn item;
    item.caption = QStringLiteral("Item Code");
    // The caption is kept with the field Item, not with column 1.
    model.setColumnSettings(1, item);
    ASSERT_TRUE(lines.requery());
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Item Code"));

    Connection &c = database.connection();
    // Item is column 1 in this field order as well, so the caption shows there again.
    ASSERT_TRUE(lines.open(c, QStringLiteral("SELECT Price, Item, Quantity, LineKey FROM Line")));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Item Code"));
    // Here no field is named Item, so no column takes the caption, although the count is still
    // four.
    ASSERT_TRUE(lines.open(c, QStringLiteral("SELECT LineKey, Price AS Cost, Quantity, Item AS Code FROM Line")));
    for (int column = 0; column < model.columnCount(); ++column)  // same count, other fields
        EXPECT_NE(model.headerData(column, Qt::Horizontal).toString(), QStringLiteral("Item Code"));
}

TEST_P(RecordsetModelTest, MarkedRowsAreTheSelectionInTheOrderMarked)
{
    GridView view;
    view.setRecordsetModel(&model);
    view.resize(600, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    GridSelectionModel *marks = view.marks();
    ASSERT_NE(marks, nullptr);
    // With the extra row C the list has three rows, so row 2 can be marked.
    ASSERT_TRUE(database.connection().execute(QStringLiteral("INSERT INTO Line (Item) VALUES ('C')")));
    ASSERT_TRUE(lines.requery());

    marks->markRow(2);
    marks->markRow(0);
    // Marks are listed in the order they were made, not in row order.
    EXPECT_EQ(marks->markedRows(), (QList<int>{2, 0}));
    EXPECT_TRUE(marks->isRowSelected(2, QModelIndex()));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(model.index(1, 1)).center());
    EXPECT_EQ(lines.currentRow(), 1);
    EXPECT_EQ(marks->markedRows(), (QList<int>{2, 0}));  // a click moves, it does not mark

    ASSERT_TRUE(lines.insertNew(0));  // marks follow their rows
    // The insert at 0 shifts both marked rows down by one, from {2, 0} to {3, 1}.
    EXPECT_EQ(marks->markedRows(), (QList<int>{3, 1}));
    lines.cancelUpdate();
    marks->unmarkRow(2);
    marks->markRow(2);
    // Unmarking and marking row 2 again puts it last: {0, 2}.
    EXPECT_EQ(marks->markedRows(), (QList<int>{0, 2}));
    ASSERT_TRUE(lines.setCurrentRow(0));
    ASSERT_TRUE(lines.deleteCurrent());
    // Deleting row 0 removes its mark and moves row 2's mark up to 1.
    EXPECT_EQ(marks->markedRows(), (QList<int>{1}));
    ASSERT_TRUE(lines.requery());  // a rebuilt list has no marks
    EXPECT_TRUE(marks->markedRows().isEmpty());
}

TEST_P(RecordsetModelTest, TypedDatesTakeTheCenturyWindow)
{
    Connection &c = database.connection();
    ASSERT_TRUE(c.execute(QStringLiteral("CREATE TABLE Visit (VisitKey %1, Seen DATE)").arg(c.dialect().autoKeyType())));
    ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO Visit (Seen) VALUES ('1924-03-03'), ('2024-03-03')")));
    ASSERT_TRUE(lines.open(c, QStringLiteral("SELECT * FROM Visit ORDER BY VisitKey"), {}, LockType::BatchOptimistic));
    lines.setUpdateTarget(QStringLiteral("Visit"), QStringLiteral("VisitKey"));
    // What a cell shows reads back as the same day, whatever its century.
    for (int row = 0; row < 2; ++row) {
        const Value before = lines.valueAt(row, 1);
        // The cell's edit text is written back unchanged and must give the same date, so the 1924
        // date cannot come back as 2024.
        ASSERT_TRUE(model.setData(model.index(row, 1), model.data(model.index(row, 1), Qt::EditRole)));
        EXPECT_EQ(lines.valueAt(row, 1), before) << model.data(model.index(row, 1)).toString().toStdString();
    }
    // Two-digit years fall on either side of the century window: 24 becomes 2024 and 45 becomes
    // 1945.
    ASSERT_TRUE(model.setData(model.index(0, 1), QStringLiteral("3/4/24")));
    ASSERT_TRUE(model.setData(model.index(1, 1), QStringLiteral("12/31/45")));
    ASSERT_TRUE(lines.updateBatch()) << error().toStdString();
    ASSERT_TRUE(lines.requery());
    EXPECT_EQ(lines.valueAt(0, 1).toDateTime().date(), QDate(2024, 3, 4));
    EXPECT_EQ(lines.valueAt(1, 1).toDateTime().date(), QDate(1945, 12, 31));
}

// Every test runs once under "C" and once under "en_US".
INSTANTIATE_TEST_SUITE_P(Locales, RecordsetModelTest, ::testing::Values("C", "en_US"));

}  // namespace
