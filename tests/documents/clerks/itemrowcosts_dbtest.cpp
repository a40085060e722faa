// An item's cost, list and markup prices follow its stock rows on every
// road that takes one away or adds one: a receipt deleted from the list, a
// line taken off a stored receipt or given another item, a work order saved
// or deleted. The inventory report then values the stock as the Stock view
// does. The figures are worked out by hand in the comments.

#include "documents/clerks/stockmoveclerksfixture.h"

#include "documents/purchasing/receiving/receivinginstaller.h"
#include "documents/frame/lines/saleslines.h"
#include "lists/documents/invoicelist1.h"
#include "lists/filter/filter.h"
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
