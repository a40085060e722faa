// Counts for one location or one department, and the stock figures once
// they are saved.
#include "documents/purchasing/adjustment/adjustmentfixture.h"

#include "core/values/stocklists.h"

using tiz::Value;
using tiz::documents::frmAdjust;

namespace {

class AdjustmentFilterDbTest : public tiz::test::AdjustmentFixture
{
protected:
    void SetUp() override
    {
        AdjustmentFixture::SetUp();
        if (HasFatalFailure())
            return;
        run(QStringLiteral("INSERT INTO Invoice (InvKey, InvNomer, TxnType) VALUES (51, 'tr1', 3), (52, 'wo1', 2)"));
        anvil = addItem(QStringLiteral("Anvil"), 4, QStringLiteral("Tools"));
        brush = addItem(QStringLiteral("Brush"), 1.5, QStringLiteral("Paint"));
        chisel = addItem(QStringLiteral("Chisel"), 2, QStringLiteral("Tools"));
        // Anvil: North 10 in, 3 sold, 2 moved to South; South 4 in.
        receive(anvil, 10, kNorth);
        receive(anvil, 4, kSouth);
        sell(anvil, 3, kNorth);
        sell(anvil, 2, kNorth, 0, -3, QStringLiteral("tr1"));
        receive(anvil, 2, kSouth, 0, 51);
        // Brush: 7 in, 2 used up by a work order.
        receive(brush, 7, 1);
        sell(brush, 2, 1, 0, -3, QStringLiteral("wo1"));
        receive(chisel, 1, kNorth);
    }

    // The stock list's figure of an item at a location.
    double listedAt(std::int64_t item, int location)
    {
        tiz::grid::RecordsetModel model;
        tiz::db::Recordset rows;
        EXPECT_TRUE(Module1::FillOnHandGrid(db(), model, rows, std::int32_t(item)));
        for (int row = 0; row < rows.recordCount(); ++row)
            if (rows.valueAt(row, 0).toInteger() == location)
                return rows.valueAt(row, 2).toDouble();
        ADD_FAILURE() << "no location " << location;
        return 0;
    }
    double listedEverywhere(std::int64_t item)
    {
        return listedAt(item, 1) + listedAt(item, kNorth) + listedAt(item, kSouth);
    }

    static constexpr int kNorth = 2;
    static constexpr int kSouth = 3;
    std::int64_t anvil = 0, brush = 0, chisel = 0;
};

// Choosing a location shows what is there, as the stock list counts it;
// the quantities typed before are dropped; the rows saved carry the
// location and the stock list then shows the counts.
TEST_F(AdjustmentFilterDbTest, ALocationCountsWhatIsThere)
{
    auto window = open();
    EXPECT_EQ(cell(*window, QStringLiteral("Anvil"), "On_Hand").toDouble(), 11);
    ASSERT_TRUE(type(*window, QStringLiteral("Anvil"), "NewQuantity", QStringLiteral("99")));
    struct Case
    {
        int location;
        double anvil, brush;
    };
    const Case cases[] = { { kSouth, 6, 0 }, { 1, 0, 5 }, { kNorth, 5, 0 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.location);
        choose(*window, window->cmbWarehouse, c.location);
        EXPECT_EQ(window->header(QStringLiteral("Warehouse")).toInteger(), c.location);
        EXPECT_EQ(cell(*window, QStringLiteral("Anvil"), "On_Hand").toDouble(), c.anvil);
        EXPECT_EQ(cell(*window, QStringLiteral("Brush"), "On_Hand").toDouble(), c.brush);
        EXPECT_EQ(cell(*window, QStringLiteral("Anvil"), "On_Hand").toDouble(), listedAt(anvil, c.location));
        EXPECT_EQ(cell(*window, QStringLiteral("Brush"), "On_Hand").toDouble(), listedAt(brush, c.location));
        EXPECT_TRUE(cell(*window, QStringLiteral("Anvil"), "NewQuantity").toText().isEmpty());
        EXPECT_DOUBLE_EQ(window->header(QStringLiteral("Total")).toDouble(), 0);
    }
    EXPECT_TRUE(window->cmdUpdate->isEnabled());
    ASSERT_TRUE(type(*window, QStringLiteral("Anvil"), "NewQuantity", QStringLiteral("8")));
    ASSERT_TRUE(type(*window, QStringLiteral("Chisel"), "NewQuantity", QStringLiteral("0")));
    const QString number = window->txtFields[1]->text();
    ASSERT_TRUE(window->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    const QStringList rows = storedRows(number);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].section(QLatin1Char('|'), 0, 1), QStringLiteral("Anvil|3"));
    EXPECT_EQ(rows[1].section(QLatin1Char('|'), 0, 1), QStringLiteral("Chisel|-1"));
    for (const QString &row : rows)
        EXPECT_EQ(row.section(QLatin1Char('|'), 6, 6), QString::number(kNorth));
    EXPECT_EQ(listedAt(anvil, kNorth), 8);
    EXPECT_EQ(listedAt(chisel, kNorth), 0);
    EXPECT_EQ(listedAt(anvil, kSouth), 6);
    EXPECT_EQ(stockOnHand(anvil), 14);
    EXPECT_EQ(listedEverywhere(anvil), stockOnHand(anvil));
}

// A count over every location is stored at location 1, where the stock
// list sees it: the locations then add up to the stock views' totals,
// which show the counts.
TEST_F(AdjustmentFilterDbTest, ACountOverEveryLocationIsStoredAtLocationOne)
{
    auto window = open();
    ASSERT_TRUE(type(*window, QStringLiteral("Anvil"), "NewQuantity", QStringLiteral("20")));
    ASSERT_TRUE(type(*window, QStringLiteral("Brush"), "NewQuantity", QStringLiteral("4")));
    const QString number = window->txtFields[1]->text();
    ASSERT_TRUE(window->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    for (const QString &row : storedRows(number))
        EXPECT_EQ(row.section(QLatin1Char('|'), 6, 6), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Warehouse FROM Receiver WHERE ReceiverNomer = ?"), { number }).toInteger(), 0);
    const std::pair<std::int64_t, double> counted[] = { { anvil, 20 }, { brush, 4 }, { chisel, 1 } };
    for (auto [item, quantity] : counted) {
        SCOPED_TRACE(item);
        EXPECT_EQ(stockOnHand(item), quantity);
        EXPECT_EQ(listedEverywhere(item), quantity);
    }
    // Reopened, it shows "<All locations>" again.
    auto again = open(window->pbReceiverKey);
    EXPECT_EQ(again->cmbWarehouse->currentText(), QStringLiteral("<All locations>"));
}

// A department limits the items and their sums; it is stored in Terms, and
// the reopened adjustment lists that department's items alone with the
// costs stored, the department fixed.
TEST_F(AdjustmentFilterDbTest, ADepartmentLimitsTheItemsAndStaysWithTheAdjustment)
{
    auto window = open();
    choose(*window, window->cmbWarehouse, kNorth);
    chooseText(*window, window->cmbDepartment, QStringLiteral("Tools"));
    ASSERT_EQ(window->rsD.recordCount(), 2);
    EXPECT_EQ(rowOf(*window, QStringLiteral("Brush")), -1);
    EXPECT_EQ(cell(*window, QStringLiteral("Anvil"), "On_Hand").toDouble(), 5);
    EXPECT_EQ(cell(*window, QStringLiteral("Chisel"), "On_Hand").toDouble(), 1);
    ASSERT_TRUE(type(*window, QStringLiteral("Chisel"), "YourCost", QStringLiteral("2.25")));
    ASSERT_TRUE(type(*window, QStringLiteral("Chisel"), "NewQuantity", QStringLiteral("5")));
    EXPECT_DOUBLE_EQ(window->header(QStringLiteral("Total")).toDouble(), 9);
    const QString number = window->txtFields[1]->text();
    ASSERT_TRUE(window->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Terms FROM Receiver WHERE ReceiverNomer = ?"), { number }).toText(),
              QStringLiteral("Tools"));
    run(QStringLiteral("UPDATE Product SET YourCost = 9"));
    auto stored = open(window->pbReceiverKey);
    EXPECT_FALSE(stored->cmbDepartment->isEnabled());
    EXPECT_EQ(stored->cmbDepartment->currentText(), QStringLiteral("Tools"));
    ASSERT_EQ(stored->rsD.recordCount(), 2);
    EXPECT_EQ(cell(*stored, QStringLiteral("Chisel"), "Difference").toDouble(), 4);
    EXPECT_EQ(cell(*stored, QStringLiteral("Chisel"), "YourCost").toDouble(), 2.25);
    EXPECT_TRUE(cell(*stored, QStringLiteral("Anvil"), "Difference").isEmptyOrNull());
    EXPECT_EQ(cell(*stored, QStringLiteral("Anvil"), "YourCost").toDouble(), 9);
    EXPECT_DOUBLE_EQ(stored->header(QStringLiteral("Total")).toDouble(), 9);
    EXPECT_FALSE(stored->cmdUpdate->isEnabled());
}

// A stored adjustment keeps its rows when another location is chosen; the
// rows move there with the next save.
TEST_F(AdjustmentFilterDbTest, AStoredAdjustmentTakesItsRowsToAnotherLocation)
{
    auto window = open();
    choose(*window, window->cmbWarehouse, kNorth);
    ASSERT_TRUE(type(*window, QStringLiteral("Anvil"), "NewQuantity", QStringLiteral("7")));
    ASSERT_TRUE(window->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    const QString number = window->pbReceiverNomer;
    auto stored = open(window->pbReceiverKey);
    EXPECT_EQ(stored->cmbWarehouse->currentData().toInt(), kNorth);
    choose(*stored, stored->cmbWarehouse, kSouth);
    EXPECT_EQ(cell(*stored, QStringLiteral("Anvil"), "Difference").toDouble(), 2);
    EXPECT_TRUE(stored->cmdUpdate->isEnabled());
    ASSERT_TRUE(stored->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    const QStringList rows = storedRows(number);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].section(QLatin1Char('|'), 6, 6), QString::number(kSouth));
    EXPECT_EQ(listedAt(anvil, kSouth), 8);
}

// A location whose rows cannot be read: the reason is shown and the window
// stays as it was, the count typed included.
TEST_F(AdjustmentFilterDbTest, AFailingReadKeepsTheCountShown)
{
    auto window = open();
    ASSERT_TRUE(type(*window, QStringLiteral("Anvil"), "NewQuantity", QStringLiteral("12")));
    run(QStringLiteral("ALTER TABLE Invoice RENAME TO InvoiceAway"));
    const int index = window->cmbWarehouse->findData(kSouth);
    window->cmbWarehouse->setCurrentIndex(index);
    window->cmbWarehouse_Click();
    run(QStringLiteral("ALTER TABLE InvoiceAway RENAME TO Invoice"));
    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_FALSE(responder.messages().last().prompt.isEmpty());
    EXPECT_EQ(window->cmbWarehouse->currentText(), QStringLiteral("<All locations>"));
    EXPECT_EQ(window->header(QStringLiteral("Warehouse")).toInteger(), 0);
    EXPECT_EQ(cell(*window, QStringLiteral("Anvil"), "NewQuantity").toText(), QStringLiteral("12"));
    EXPECT_EQ(cell(*window, QStringLiteral("Anvil"), "Difference").toDouble(), 1);
    // The next choice reads the location.
    choose(*window, window->cmbWarehouse, kSouth);
    EXPECT_EQ(cell(*window, QStringLiteral("Anvil"), "On_Hand").toDouble(), 6);
}

}  // namespace
