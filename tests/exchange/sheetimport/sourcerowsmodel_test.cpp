// The grid's rows: cells read where the row holds them, blank elsewhere;
// a cell the file could not give stays marked until the user types over it.
#include "exchange/sheetimport/sourcerowsmodel.h"

#include <QAbstractItemModelTester>
#include "support/qstringprinter.h"

#include <gtest/gtest.h>

namespace {

using tiz::Value;
using tiz::sheetimport::SheetTable;
using tiz::sheetimport::SourceRowsModel;

// Three rows with sheet numbers 2, 3 and 5; unreadable marks are keyed by (row index, column),
// here on A's and C's Price, while B's Price is simply blank.
SheetTable threeRows()
{
    SheetTable table;
    table.columns = QStringList { QStringLiteral("Code"), QStringLiteral("Price"), QStringLiteral("Far") };
    table.addRow(std::vector<Value> { Value("A"), Value("=B2*2") }, 2);
    table.addRow(std::vector<Value> { Value("B"), Value(), Value(3.0) }, 3);
    table.addRow(std::vector<Value> { Value("C"), Value("#N/A") }, 5);
    table.unreadable[{ 0, 1 }] = QStringLiteral("a formula whose result the file does not hold");
    table.unreadable[{ 2, 1 }] = QStringLiteral("a formula whose result is an error");
    return table;
}

TEST(SourceRowsModel, KeptRowsKeepTheirUnreadableCellsAndATypedCellIsRead)
{
    SourceRowsModel model;
    // The tester checks the model's indexes and signals at each change that follows.
    QAbstractItemModelTester tester(&model);
    model.setRows(QStringList { QStringLiteral("Code"), QStringLiteral("Price"), QStringLiteral("Far") }, threeRows());
    EXPECT_EQ(model.index(1, 1).data().toString(), QString());
    EXPECT_EQ(model.index(1, 2).data().toString(), QStringLiteral("3"));
    // Row A stores only the two values given, not one per column.
    EXPECT_TRUE(model.table().rows[0].size() == 2u);

    // Keeping rows 1 and 2 drops A; C moves to index 1, so its mark moves from (2,1) to (1,1), and
    // A's mark goes with A.
    model.keepRows({ 1, 2 });
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.table().rowNumbers, std::vector<int>({ 3, 5 }));
    EXPECT_EQ(model.index(1, 1).data().toString(), QStringLiteral("#N/A"));
    const std::map<std::pair<std::size_t, std::size_t>, QString> left = {
        { { 1, 1 }, QStringLiteral("a formula whose result is an error") } };
    EXPECT_EQ(model.table().unreadable, left);

    ASSERT_TRUE(model.setData(model.index(1, 1), QStringLiteral("4.5")));
    EXPECT_EQ(model.index(1, 1).data().toString(), QStringLiteral("4.5"));
    // Typing a value into a marked cell clears its mark.
    EXPECT_TRUE(model.table().unreadable.empty());
    // Clearing a cell leaves it blank, not held.
    ASSERT_TRUE(model.setData(model.index(0, 2), QString()));
    EXPECT_TRUE(model.table().rows[0][2].isEmpty());
    // Row B stored B, a blank and 3; with 3 cleared its stored size drops to 1, so trailing blanks
    // are not kept.
    EXPECT_EQ(model.table().rows[0].size(), 1u);
}

}  // namespace
