#include "documents/stockmove/stockmovefixture.h"

#include "platform/ui/dialogs.h"

#include <QComboBox>

using tiz::Value;
using tiz::documents::DocumentEditor;

namespace {

class StockMoveLinesTest : public tiz::test::StockMoveTest
{
protected:
    void SetUp() override
    {
        StockMoveTest::SetUp();
        if (HasFatalFailure())
            return;
        responder.setDefaultMessageAnswer(tiz::ui::vbOK);
        leg = addItem({ "111", "Leg", 2, 9.5, 4.25 });
        top = addItem({ "222", "Top", 2, 30, 12 });
        kit = addItem({ "333", "Kit", 7, 0, 0 });
        addComponent(kit, leg, 4);
        addComponent(kit, top, 1);
    }
    std::int64_t leg = 0, top = 0, kit = 0;
};

// One item, two ways in. A work order values its components at their
// cost either way; a transfer's typed item takes its sales price.
TEST_F(StockMoveLinesTest, WorkOrderTypedOrPickedAtCost)
{
    auto transfer = openOrder("Transfer");
    ASSERT_TRUE(type(*transfer, 0, "ProductCode", QStringLiteral("111")));
    EXPECT_EQ(cell(*transfer, 0, "UnitPrice").toDouble(), 9.5);

    auto e = openOrder("WorkOrder");
    ASSERT_TRUE(type(*e, 0, "ProductCode", QStringLiteral("111")));
    EXPECT_EQ(cell(*e, 0, "ProductCode").toText(), QStringLiteral("Leg"));
    EXPECT_EQ(cell(*e, 0, "UnitPrice").toDouble(), 4.25);

    pickerAnswers(int(leg));
    e->rsD.setCurrentRow(0);
    e->lines()->cmdProduct_Click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].regim, QStringLiteral("ProductW"));
    EXPECT_EQ(asked[0].documentKind, QStringLiteral("Receiver"));
    EXPECT_EQ(cell(*e, 0, "ProductCode").toText(), QStringLiteral("Leg"));
    EXPECT_EQ(cell(*e, 0, "UnitPrice").toDouble(), 4.25);
    EXPECT_EQ(cell(*e, 0, "Extention").toDouble(), 4.25);
    EXPECT_EQ(e->header(QStringLiteral("SubTotal")).toDouble(), 4.25);
    EXPECT_TRUE(e->cmdUpdate->isEnabled());
}

// A picked group: the group line, its components with three blanks before
// their names at their own cost, a closing line at their sum. Typed, the
// same group's components take their sales prices and no blanks.
TEST_F(StockMoveLinesTest, GroupPickedAtCostTypedAtSalesPrice)
{
    struct Case
    {
        bool picked;
        const char *legCode;
        const char *topCode;
        double legPrice, topPrice;
    };
    const Case cases[] = { { true, "   Leg", "   Top", 4.25, 12 }, { false, "Leg", "Top", 9.5, 30 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.picked ? "picked" : "typed");
        auto e = openOrder("Transfer");
        if (c.picked) {
            pickerAnswers(int(kit));
            e->rsD.setCurrentRow(0);
            e->lines()->cmdProduct_Click();
        } else {
            ASSERT_TRUE(type(*e, 0, "ProductCode", QStringLiteral("333")));
        }
        ASSERT_EQ(e->rsD.recordCount(), 4);
        EXPECT_EQ(cell(*e, 0, "ItemType").toInteger(), 7);
        EXPECT_EQ(cell(*e, 0, "Description").toText(), QStringLiteral("  *****"));
        EXPECT_EQ(cell(*e, 1, "ProductCode").toText(), QLatin1String(c.legCode));
        EXPECT_EQ(cell(*e, 1, "UnitPrice").toDouble(), c.legPrice);
        EXPECT_EQ(cell(*e, 1, "Quantity").toDouble(), 4);
        EXPECT_EQ(cell(*e, 2, "ProductCode").toText(), QLatin1String(c.topCode));
        EXPECT_EQ(cell(*e, 2, "UnitPrice").toDouble(), c.topPrice);
        EXPECT_EQ(cell(*e, 3, "ItemType").toInteger(), 77);
        // The totals keep a closing line's sum in its amount.
        EXPECT_EQ(cell(*e, 3, "Extention").toDouble(), 4 * c.legPrice + c.topPrice);
    }
}

// Without a source location the picker does not open; the location passed
// is the line's own when the source combo is hidden (a work order).
TEST_F(StockMoveLinesTest, PickerFollowsTheSourceLocation)
{
    auto e = openOrder("WorkOrder");
    pickerAnswers(int(leg));
    e->setHeader(QStringLiteral("Warehouse"), 0);
    e->lines()->cmdProduct_Click();
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(e->cmdUpdate->isEnabled());

    const std::int64_t back = addLocation(QStringLiteral("Back"));
    e->setHeader(QStringLiteral("Warehouse"), 1);
    e->rsD.setValueAt(0, col(*e, "Warehouse"), Value(static_cast<long long>(back)));
    e->rsD.setCurrentRow(0);
    e->lines()->cmdProduct_Click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].location, back);

    // Nothing picked: nothing changes, not even the change flag.
    auto t = openOrder("Transfer");
    pickerAnswers(0);
    t->rsD.setCurrentRow(0);
    t->lines()->cmdProduct_Click();
    EXPECT_FALSE(t->cmdUpdate->isEnabled());
    EXPECT_EQ(t->rsD.recordCount(), 1);
}

// The cells a user may not edit: amounts of a line without an item code,
// a code over 50 characters, the code, quantity and price of a closing line.
TEST_F(StockMoveLinesTest, CellRules)
{
    auto e = openOrder("WorkOrder");
    for (const char *field : { "Quantity", "UnitPrice", "Extention", "Taxable" })
        EXPECT_FALSE(type(*e, 0, field, QStringLiteral("5"))) << field;
    EXPECT_TRUE(type(*e, 0, "Description", QStringLiteral("just words")));

    EXPECT_FALSE(type(*e, 0, "ProductCode", QString(51, QLatin1Char('x'))));
    EXPECT_EQ(responder.lastPrompt(), QStringLiteral("Too large Product Name"));
    ASSERT_TRUE(type(*e, 0, "ProductCode", QString(50, QLatin1Char('y'))));
    EXPECT_TRUE(type(*e, 0, "Quantity", QStringLiteral("2")));
    EXPECT_EQ(cell(*e, 0, "Quantity").toDouble(), 2);

    ASSERT_TRUE(type(*e, 0, "ProductCode", QStringLiteral("333")));
    const int closing = e->rsD.recordCount() - 1;
    ASSERT_EQ(cell(*e, closing, "ItemType").toInteger(), 77);
    for (const char *field : { "ProductCode", "Quantity", "UnitPrice" })
        EXPECT_FALSE(type(*e, closing, field, QStringLiteral("7"))) << field;
    EXPECT_TRUE(type(*e, closing, "Description", QStringLiteral("sum")));
    EXPECT_FALSE(model(*e).hasButton(closing, col(*e, "ProductCode")));
}

// A new row does not start right after a blank line.
TEST_F(StockMoveLinesTest, NoNewRowAfterABlankLine)
{
    auto e = openOrder("WorkOrder");
    ASSERT_TRUE(type(*e, 0, "ProductCode", QStringLiteral("111")));
    e->lines()->cmdAdd_Click();
    ASSERT_EQ(e->rsD.recordCount(), 2);
    e->lines()->rowChanged(1);  // the blank line was the current one
    const int newRow = model(*e).rowCount() - 1;
    ASSERT_TRUE(model(*e).isNewRowLine(newRow));
    EXPECT_FALSE(type(*e, newRow, "ProductCode", QStringLiteral("222")));
    EXPECT_EQ(e->rsD.recordCount(), 2);

    // After a line with an item a new row starts.
    ASSERT_TRUE(type(*e, 1, "ProductCode", QStringLiteral("222")));
    e->lines()->rowChanged(1);
    EXPECT_TRUE(type(*e, model(*e).rowCount() - 1, "ProductCode", QStringLiteral("111")));
    EXPECT_EQ(e->rsD.recordCount(), 3);
}

// A double-click on the tax cell turns "N" to "Y" and anything else to "N".
TEST_F(StockMoveLinesTest, DoubleClickTogglesTheTaxFlag)
{
    auto e = openOrder("WorkOrder");
    ASSERT_TRUE(type(*e, 0, "ProductCode", QStringLiteral("111")));
    const QModelIndex taxCell = model(*e).index(0, col(*e, "Taxable"));
    e->rsD.setCurrentRow(0);
    const char *const flags[] = { "N", "Y", "N" };
    for (const char *flag : flags) {
        const QString before = cell(*e, 0, "Taxable").toText();
        e->lines()->gridDoubleClicked(taxCell);
        EXPECT_EQ(cell(*e, 0, "Taxable").toText(), before.toUpper() == QLatin1String("N") ? "Y" : "N") << flag;
    }
}

}  // namespace
