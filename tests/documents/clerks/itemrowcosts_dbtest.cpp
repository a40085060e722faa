// An item's cost, list and markup prices follow its stock rows on every
// road that takes one away or adds one: a receipt deleted from the list, a
// line taken off a stored receipt or given another item, a work order saved
// or deleted. The inventory report then values the stock as the Stock view
// does. The figures are worked out by hand in the comments.

#include "documents/clerks/stockmoveclerksfixture.h"

#include "documents/purchasing/adjustment/frmadjust.h"
#include "documents/purchasing/receiving/receivinginstaller.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "documents/frame/lines/saleslines.h"
#include "lists/documents/invoicelist1.h"
#include "lists/filter/filter.h"
#include "support/balancewatch.h"
#include "support/testenv.h"

#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <vector>

using tiz::Value;
using tiz::documents::DocumentEditor;

namespace {

class ItemRowCostsDbTest : public tiz::test::StockMoveClerksTest
{
protected:
    void SetUp() override
    {
        StockMoveClerksTest::SetUp();
        if (HasFatalFailure())
            return;
        tiz::documents::installReceivingEditor({});
        // Sold at a markup of 50 % on its cost; a spare sold at a price of its own.
        gadget = insert(QStringLiteral("INSERT INTO Product (ProductCode, ProductName, FullName, YourCost, ListPrice,"
                                       " SalesPrice, MethodSales, PercentSales, ProdType, NonStock, NonDepleting)"
                                       " VALUES ('G-1', 'Gadget', 'Gadget', 0, 0, 0, '% Markup from Cost', 50, 2, 0, 0)"),
                        {}, QStringLiteral("Product"), QStringLiteral("ProductKey"));
        spare = insert(QStringLiteral("INSERT INTO Product (ProductCode, ProductName, FullName, YourCost, ListPrice,"
                                      " SalesPrice, MethodSales, PercentSales, ProdType, NonStock, NonDepleting)"
                                      " VALUES ('S-1', 'Spare', 'Spare', 0, 0, 9, 'Manual', 0, 2, 0, 0)"),
                       {}, QStringLiteral("Product"), QStringLiteral("ProductKey"));
    }

    static Value keyOf(std::int64_t key) { return Value(static_cast<long long>(key)); }

    struct Line
    {
        std::int64_t item;
        const char *code;
        double received, price;
    };

    static void setCell(DocumentEditor &e, int row, const char *column, const Value &value)
    {
        ASSERT_TRUE(e.rsD.setValueAt(row, e.rsD.fieldIndex(QLatin1String(column)), value)) << column;
    }

    // Receipt `number` of `lines`, typed into the receiving editor and saved.
    std::int64_t receive(const char *number, const std::vector<Line> &lines)
    {
        auto e = open(QStringLiteral("Receiver"));
        for (size_t i = 0; i < lines.size(); ++i) {
            const int row = int(i);
            if (row >= e->rsD.recordCount())
                e->rsD.insertNew(row);
            const Line &l = lines[i];
            setCell(*e, row, "ProductCode", QString::fromLatin1(l.code));
            setCell(*e, row, "Description", QStringLiteral("received"));
            setCell(*e, row, "Taxable", QStringLiteral("N"));
            setCell(*e, row, "ToDayReceiv", l.received);
            setCell(*e, row, "ReceivPrice", l.price);
            setCell(*e, row, "ItemType", 0);
            setCell(*e, row, "ProductKey", keyOf(l.item));
        }
        e->txtFields[1]->selectAll();
        e->txtFields[1]->insert(QString::fromLatin1(number));
        e->RecalcTotals();
        e->SetChanged(true);
        e->cmdUpdate_Click();
        EXPECT_FALSE(e->pbNew) << responder.lastPrompt().toStdString();
        return scalar(QStringLiteral("SELECT ReceiverKey FROM Receiver WHERE ReceiverNomer = ?"),
                      { QString::fromLatin1(number) })
            .toInteger();
    }

    // The documents list of `regim`, Delete pressed on the document
    // numbered `number` and answered Yes.
    void deleteFromList(const char *regim, const QString &number)
    {
        Filter filter;
        filter.pbFilterIni = false;
        InvoiceList1 list;
        list.regim = QLatin1String(regim);
        list.setConnection(&db());
        list.setFilter(&filter);
        ASSERT_TRUE(list.LoadList()) << tiz::test::errorsOf(db()).toStdString();
        int found = -1;
        for (int row = 0; row < list.rsList()->recordCount() && found < 0; ++row)
            for (int column = 0; column < list.rsList()->fieldCount(); ++column)
                if (list.rsList()->valueAt(row, column).toText() == number)
                    found = row;
        ASSERT_GE(found, 0) << number.toStdString();
        ASSERT_TRUE(list.rsList()->setCurrentRow(found));
        responder.answerMessage(tiz::ui::vbYes);
        list.cmdDelete_Click();
        EXPECT_EQ(count(QStringLiteral("Invoice WHERE InvNomer = '%1'").arg(number))
                      + count(QStringLiteral("Receiver WHERE ReceiverNomer = '%1'").arg(number)),
                  0)
            << responder.lastPrompt().toStdString();
    }

    struct Counted
    {
        std::int64_t item;
        const char *counted;
        const char *cost;  // none: the item's own
    };

    // A count typed into a new adjustment window's grid (each item's New
    // Quantity and, where given, its Cost) and stored with its Save: the
    // count's number.
    QString countWithCosts(const std::vector<Counted> &counts)
    {
        tiz::documents::frmAdjust window(db());
        window.pbNew = true;
        window.pbReceiverKey = -1;
        EXPECT_TRUE(window.Form_Load()) << responder.lastPrompt().toStdString();
        tiz::grid::RecordsetModel *model = window.grid()->recordsetModel();
        for (const Counted &c : counts) {
            int row = -1;
            for (int r = 0; r < window.rsD.recordCount() && row < 0; ++r)
                if (window.rsD.valueAt(r, window.rsD.fieldIndex(QStringLiteral("ProductKey"))).toInteger() == c.item)
                    row = r;
            EXPECT_GE(row, 0);
            if (row < 0)
                return {};
            EXPECT_TRUE(model->setData(model->index(row, model->columnOf(QStringLiteral("NewQuantity"))),
                                       QString::fromLatin1(c.counted), Qt::EditRole));
            if (c.cost) {
                EXPECT_TRUE(model->setData(model->index(row, model->columnOf(QStringLiteral("YourCost"))),
                                           QString::fromLatin1(c.cost), Qt::EditRole));
            }
        }
        EXPECT_TRUE(window.cmdUpdate_Click()) << responder.lastPrompt().toStdString();
        return window.pbReceiverNomer.trimmed();
    }

    QString countWithCost(std::int64_t item, const char *counted, const char *cost)
    {
        return countWithCosts({ { item, counted, cost } });
    }

    // Cost, list price and sales price.
    std::vector<double> figures(std::int64_t item)
    {
        std::vector<double> all;
        for (const char *column : { "YourCost", "ListPrice", "SalesPrice" })
            all.push_back(scalar(QStringLiteral("SELECT %1 FROM Product WHERE ProductKey = ?").arg(QLatin1String(column)),
                                 { keyOf(item) })
                              .toDouble());
        return all;
    }

    // The inventory report's value of the item's stock and the Stock
    // view's, at the cents both show.
    void expectOneStockValue(std::int64_t item, double value)
    {
        const auto cents = [](const Value &v) { return std::llround(v.toDouble() * 100); };
        EXPECT_EQ(cents(scalar(QStringLiteral("SELECT CostValue FROM InvReport WHERE ProductKey = ?"), { keyOf(item) })),
                  std::llround(value * 100));
        EXPECT_EQ(cents(scalar(QStringLiteral("SELECT Sum_Paid FROM Stock WHERE CustomerKey = ?"), { keyOf(item) })),
                  std::llround(value * 100));
    }

    std::int64_t gadget = 0, spare = 0;
};

// 10 at 2.00 and 10 at 8.00: cost 5.00, sold at 7.50. The second receipt
// deleted from the receipts list: 2.00, listed at 2.00 (the first receipt's
// price), sold at 3.00; the 10 left are worth 20 in the report as in the
// Stock view (50 at the old cost). The spare, received only on the deleted
// receipt, keeps what it had: nothing is left to average.
TEST_F(ItemRowCostsDbTest, AReceiptDeletedFromTheListLeavesItsItemsWhatTheirOtherRowsGive)
{
    ASSERT_GT(receive("R-10", { { gadget, "G-1", 10, 2 } }), 0);
    ASSERT_GT(receive("R-11", { { gadget, "G-1", 10, 8 }, { spare, "S-1", 5, 3 } }), 0);
    ASSERT_EQ(figures(gadget), (std::vector<double> { 5, 8, 7.5 }));
    ASSERT_EQ(figures(spare), (std::vector<double> { 3, 3, 9 }));

    ASSERT_NO_FATAL_FAILURE(deleteFromList("Receiver", QStringLiteral("R-11")));
    EXPECT_EQ(figures(gadget), (std::vector<double> { 2, 2, 3 }));
    EXPECT_EQ(figures(spare), (std::vector<double> { 3, 3, 9 }));
    expectOneStockValue(gadget, 20);
}

// 10 at 2.00 and 10 at 8.00 received (5.00, sold at 7.50), counted at 25
// with a cost of 3.00 typed: the 5 found cost 3.00 each, and the item
// (20 + 80 + 15) / 25 = 4.60, sold at 6.90, still listed at its last
// receipt's 8.00; the 25 are worth 115 in the report as in the Stock view.
// Counted at 15 instead (5 gone, valued at the item's 5.00): (100 - 25) /
// 15 = 5.00 still. The count deleted from the adjustments list: 5.00 again.
TEST_F(ItemRowCostsDbTest, ACountWithACostCostsItsItemFromAllItsRows)
{
    ASSERT_GT(receive("R-40", { { gadget, "G-1", 10, 2 } }), 0);
    ASSERT_GT(receive("R-41", { { gadget, "G-1", 10, 8 } }), 0);
    ASSERT_EQ(figures(gadget), (std::vector<double> { 5, 8, 7.5 }));

    const QString found = countWithCost(gadget, "25", "3.00");
    ASSERT_FALSE(found.isEmpty());
    EXPECT_EQ(figures(gadget), (std::vector<double> { 4.6, 8, 6.9 }));
    expectOneStockValue(gadget, 115);
    ASSERT_NO_FATAL_FAILURE(deleteFromList("Adjustment", found));
    EXPECT_EQ(figures(gadget), (std::vector<double> { 5, 8, 7.5 }));
    expectOneStockValue(gadget, 100);

    const QString lost = countWithCost(gadget, "15", nullptr);
    ASSERT_FALSE(lost.isEmpty());
    EXPECT_EQ(figures(gadget), (std::vector<double> { 5, 8, 7.5 }));
    expectOneStockValue(gadget, 75);
}

// One count of two items, each found more of at a cost typed: the gadget
// (10 at 2.00, 10 at 8.00) counted at 25 with 3.00 costs (20 + 80 + 15) /
// 25 = 4.60, sold at 6.90, listed at 8.00 still; the spare (5 at 3.00)
// counted at 10 with 4.00 costs (15 + 20) / 10 = 3.50, listed at 3.00, its
// own price of 9.00 kept. A third item received at 2.00 whose cost was set
// to 7.00 by hand is not in the count: it keeps 7.00. The count deleted
// from the adjustments list: both items their receipts' figures again.
TEST_F(ItemRowCostsDbTest, ACountOfSeveralItemsCostsEachFromAllItsRows)
{
    const std::int64_t bolt = insert(QStringLiteral("INSERT INTO Product (ProductCode, ProductName, FullName, YourCost,"
                                                    " ListPrice, SalesPrice, MethodSales, PercentSales, ProdType,"
                                                    " NonStock, NonDepleting) VALUES ('B-1', 'Bolt', 'Bolt', 0, 0, 1,"
                                                    " 'Manual', 0, 2, 0, 0)"),
                                     {}, QStringLiteral("Product"), QStringLiteral("ProductKey"));
    ASSERT_GT(receive("R-70", { { gadget, "G-1", 10, 2 }, { bolt, "B-1", 4, 2 } }), 0);
    ASSERT_GT(receive("R-71", { { gadget, "G-1", 10, 8 }, { spare, "S-1", 5, 3 } }), 0);
    {
        const tiz::test::FixtureWrites fixture;
        run(QStringLiteral("UPDATE Product SET YourCost = 7 WHERE ProductKey = ?"), { keyOf(bolt) });
    }
    ASSERT_EQ(figures(gadget), (std::vector<double> { 5, 8, 7.5 }));
    ASSERT_EQ(figures(spare), (std::vector<double> { 3, 3, 9 }));
    ASSERT_EQ(figures(bolt), (std::vector<double> { 7, 2, 1 }));

    const QString number = countWithCosts({ { gadget, "25", "3.00" }, { spare, "10", "4.00" } });
    ASSERT_FALSE(number.isEmpty());
    EXPECT_EQ(figures(gadget), (std::vector<double> { 4.6, 8, 6.9 }));
    EXPECT_EQ(figures(spare), (std::vector<double> { 3.5, 3, 9 }));
    EXPECT_EQ(figures(bolt), (std::vector<double> { 7, 2, 1 }));
    expectOneStockValue(gadget, 115);
    expectOneStockValue(spare, 35);

    ASSERT_NO_FATAL_FAILURE(deleteFromList("Adjustment", number));
    EXPECT_EQ(figures(gadget), (std::vector<double> { 5, 8, 7.5 }));
    EXPECT_EQ(figures(spare), (std::vector<double> { 3, 3, 9 }));
    EXPECT_EQ(figures(bolt), (std::vector<double> { 7, 2, 1 }));
}

// A stored count opened again and its difference retyped: 10 at 2.00 and
// 10 at 8.00, a count of 5 more at 3.00 stored, then the 5 made 10 (at the
// row's 3.00): (20 + 80 + 30) / 30 = 4.33333, sold at 6.50 (50 % on
// 130 / 30), the 30 worth 130. The difference cleared instead: the row
// goes and the item is its receipts' 5.00 again, its 20 worth 100.
TEST_F(ItemRowCostsDbTest, AStoredCountSavedAgainCostsItsItemFromAllItsRows)
{
    ASSERT_GT(receive("R-50", { { gadget, "G-1", 10, 2 } }), 0);
    ASSERT_GT(receive("R-51", { { gadget, "G-1", 10, 8 } }), 0);
    const QString number = countWithCost(gadget, "25", "3.00");
    ASSERT_FALSE(number.isEmpty());
    const std::int64_t key
        = scalar(QStringLiteral("SELECT ReceiverKey FROM Receiver WHERE ReceiverNomer = ?"), { number }).toInteger();
    ASSERT_EQ(figures(gadget), (std::vector<double> { 4.6, 8, 6.9 }));
    struct Case
    {
        const char *difference;
        std::vector<double> figures;
        double value;
    };
    const Case cases[] = {
        { "10", { 4.33333, 8, 6.5 }, 130 },
        { "", { 5, 8, 7.5 }, 100 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.difference);
        tiz::documents::frmAdjust window(db());
        window.pbNew = false;
        window.pbReceiverKey = key;
        ASSERT_TRUE(window.Form_Load()) << responder.lastPrompt().toStdString();
        tiz::grid::RecordsetModel *model = window.grid()->recordsetModel();
        int row = -1;
        for (int r = 0; r < window.rsD.recordCount() && row < 0; ++r)
            if (window.rsD.valueAt(r, window.rsD.fieldIndex(QStringLiteral("ProductKey"))).toInteger() == gadget)
                row = r;
        ASSERT_GE(row, 0);
        ASSERT_TRUE(model->setData(model->index(row, model->columnOf(QStringLiteral("Difference"))),
                                   QString::fromLatin1(c.difference), Qt::EditRole));
        ASSERT_TRUE(window.cmdUpdate_Click()) << responder.lastPrompt().toStdString();
        EXPECT_EQ(figures(gadget), c.figures);
        expectOneStockValue(gadget, c.value);
    }
}

// 1,000 bought at 1.00 and 2,000 at 2.00: the item costs 5,000 / 3,000 =
// 1.66667 at a cost's five places, and its 3,000 at that cost would make
// 5,000.01; the stock is worth what its rows cost, 5,000.00, in the
// inventory report as in the Stock view. One spare at 0.10 and one at
// 0.20 are worth 0.30 exactly, not the binary sum 0.30000000000000004.
TEST_F(ItemRowCostsDbTest, TheStockIsWorthWhatItsRowsCostExactly)
{
    ASSERT_GT(receive("R-60", { { gadget, "G-1", 1000, 1 } }), 0);
    ASSERT_GT(receive("R-61", { { gadget, "G-1", 2000, 2 } }), 0);
    EXPECT_DOUBLE_EQ(figures(gadget)[0], 1.66667);
    expectOneStockValue(gadget, 5000);
    ASSERT_GT(receive("R-62", { { spare, "S-1", 1, 0.1 } }), 0);
    ASSERT_GT(receive("R-63", { { spare, "S-1", 1, 0.2 } }), 0);
    for (const char *sql : { "SELECT CostValue FROM InvReport WHERE ProductKey = ?",
                             "SELECT Sum_Paid FROM Stock WHERE CustomerKey = ?" })
        EXPECT_EQ(scalar(QLatin1String(sql), { keyOf(spare) }).toDouble(), 0.3) << sql;
}

// The same second receipt, stored, opened again: its gadget line taken off
// with the lines' Delete, or given to the spare, then Save. The gadget's
// figures are then its first receipt's (2.00, 2.00, 3.00); the spare,
// given the line, costs (10 x 8 + 5 x 3) / 15 = 6.33333.
TEST_F(ItemRowCostsDbTest, ALineTakenOffOrGivenAnotherItemLeavesItsItemWhatItsOtherRowsGive)
{
    struct Case
    {
        const char *name;
        bool retyped;
        std::vector<double> spare;
    };
    const Case cases[] = {
        { "taken off", false, { 3, 3, 9 } },
        { "given the spare", true, { 6.33333, 3, 9 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run(QStringLiteral("DELETE FROM ReceiverDetail"));
        run(QStringLiteral("DELETE FROM Receiver"));
        run(QStringLiteral("UPDATE Product SET YourCost = 0, ListPrice = 0 WHERE ProductKey IN (?, ?)"),
            { keyOf(gadget), keyOf(spare) });
        ASSERT_GT(receive("R-20", { { gadget, "G-1", 10, 2 } }), 0);
        const std::int64_t key = receive(c.retyped ? "R-21" : "R-22", { { gadget, "G-1", 10, 8 }, { spare, "S-1", 5, 3 } });
        ASSERT_GT(key, 0);
        ASSERT_EQ(figures(gadget), (std::vector<double> { 5, 8, 7.5 }));

        auto e = open(QStringLiteral("Receiver"), key);
        ASSERT_EQ(e->rsD.recordCount(), 2);
        ASSERT_TRUE(e->rsD.setCurrentRow(0));
        if (c.retyped) {
            ASSERT_NO_FATAL_FAILURE(setCell(*e, 0, "ProductCode", QStringLiteral("S-1")));
            ASSERT_NO_FATAL_FAILURE(setCell(*e, 0, "ProductKey", keyOf(spare)));
        } else {
            responder.answerMessage(tiz::ui::vbYes);
            e->lines()->cmdDelete_Click();
            ASSERT_EQ(e->rsD.recordCount(), 1) << responder.lastPrompt().toStdString();
        }
        e->RecalcTotals();
        e->SetChanged(true);
        e->cmdUpdate_Click();
        ASSERT_FALSE(e->cmdUpdate->isEnabled()) << responder.lastPrompt().toStdString();
        EXPECT_EQ(count(QStringLiteral("ReceiverDetail WHERE ProductKey = %1").arg(gadget)), 1);
        EXPECT_EQ(figures(gadget), (std::vector<double> { 2, 2, 3 }));
        EXPECT_EQ(figures(spare), c.spare);
        expectOneStockValue(gadget, 20);
    }
}

// 10 tables bought at 30.00, then a work order making 2 of 8 legs at 5.00
// (20.00 a table): the table costs (300 + 40) / 12 = 28.33333, is listed
// at this order's 20.00 and sold at a markup of 50 % on the cost, 42.50;
// the 12 tables are worth 340 in the report as in the Stock view (240 at
// the order's own cost). The order deleted from the work orders list: the
// receipt's 30.00, listed at 30.00, sold at 45.00.
TEST_F(ItemRowCostsDbTest, AWorkOrderCostsItsAssemblyFromAllItsRows)
{
    run(QStringLiteral("UPDATE Product SET MethodSales = '% Markup from Cost', PercentSales = 50 WHERE ProductKey = ?"),
        { keyOf(table) });
    ASSERT_GT(receive("R-30", { { table, "T-100", 10, 30 } }), 0);
    ASSERT_EQ(figures(table), (std::vector<double> { 30, 30, 45 }));

    auto e = openOrder("WorkOrder", -1, true);
    activate(*e);
    header(*e).txtProductNomer->setText(QStringLiteral("Table"));
    assembly(*e).txtProductNomer_LostFocus();
    ASSERT_EQ(assembly(*e).mbAssemblyKey, table);
    header(*e).txtQuantity->setText(QStringLiteral("2"));
    chooseDestination(*e, "Yard");
    setLines(*e, { { "L-1", 8, 5, leg } });
    ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
    EXPECT_EQ(figures(table), (std::vector<double> { 28.33333, 20, 42.5 }));
    expectOneStockValue(table, 340);

    const QString number = e->header(QStringLiteral("InvNomer")).toText();
    e.reset();
    ASSERT_NO_FATAL_FAILURE(deleteFromList("WorkOrder", number));
    EXPECT_EQ(figures(table), (std::vector<double> { 30, 30, 45 }));
    expectOneStockValue(table, 300);
}

// The order of two tables above, opened again and made an order of two
// stools (10 bought at 12.00, sold at a markup of 50 % on the cost): the
// table is what its receipt gives again, 30.00 / 30.00 / 45.00, its 10
// worth 300; the stool costs (120 + 40) / 12 = 13.33333, is listed at the
// order's 20.00 and sold at 20.00; its 12 are worth 160.
TEST_F(ItemRowCostsDbTest, AWorkOrderMadeAnotherAssemblyLeavesTheFirstWhatItsOtherRowsGive)
{
    const std::int64_t stool = addItem({ "ST-1", "Stool", 12, 30, 0 });
    for (const std::int64_t item : { table, stool })
        run(QStringLiteral("UPDATE Product SET MethodSales = '% Markup from Cost', PercentSales = 50"
                           " WHERE ProductKey = ?"),
            { keyOf(item) });
    ASSERT_GT(receive("R-30", { { table, "T-100", 10, 30 } }), 0);
    ASSERT_GT(receive("R-12", { { stool, "ST-1", 10, 12 } }), 0);

    auto e = openOrder("WorkOrder", -1, true);
    activate(*e);
    header(*e).txtProductNomer->setText(QStringLiteral("Table"));
    assembly(*e).txtProductNomer_LostFocus();
    header(*e).txtQuantity->setText(QStringLiteral("2"));
    chooseDestination(*e, "Yard");
    setLines(*e, { { "L-1", 8, 5, leg } });
    ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
    ASSERT_EQ(figures(table), (std::vector<double> { 28.33333, 20, 42.5 }));
    const std::int64_t key = e->pbInvKey.toLongLong();
    e.reset();

    auto again = openOrder("WorkOrder", key, true);
    activate(*again);
    ASSERT_EQ(assembly(*again).mbAssemblyKey, table);
    header(*again).txtProductNomer->setText(QStringLiteral("Stool"));
    assembly(*again).txtProductNomer_LostFocus();
    ASSERT_EQ(assembly(*again).mbAssemblyKey, stool);
    // Another assembly starts at one made: two, as before.
    header(*again).txtQuantity->setText(QStringLiteral("2"));
    ASSERT_TRUE(save(*again)) << responder.lastPrompt().toStdString();
    EXPECT_EQ(figures(table), (std::vector<double> { 30, 30, 45 }));
    expectOneStockValue(table, 300);
    const std::vector<double> stoolFigures = figures(stool);
    EXPECT_DOUBLE_EQ(stoolFigures[0], 13.33333);
    EXPECT_DOUBLE_EQ(stoolFigures[1], 20);
    EXPECT_NEAR(stoolFigures[2], 20, 0.000005);
    expectOneStockValue(stool, 160);
}

}  // namespace
