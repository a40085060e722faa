// Two clerks receive the same item at the same moment, or one receives the
// assembly another clerk's work order makes: the item's cost counts both
// documents whichever is committed first. The other clerk saves her
// receipt in the receiving editor of a program of her own, on a connection
// of her own.

#include "documents/clerks/stockmoveclerksfixture.h"

#include "core/values/fieldvalues.h"
#include "documents/purchasing/receiving/receivinginstaller.h"
#include "lists/documents/invoicelist1.h"
#include "lists/filter/filter.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "support/balancewatch.h"
#include "support/commitgate.h"
#include "support/lockwatch.h"
#include "support/receivingclerk/receivingclerk.h"
#include "support/testenv.h"

#include <QDate>
#include <QPushButton>
#include <functional>
#include <thread>
#include <vector>

using tiz::Value;
using tiz::documents::DocumentEditor;
using tiz::test::ReceivingClerk;

namespace {

Value costKey(std::int64_t key)
{
    return Value(static_cast<long long>(key));
}

class ItemCostClerksDbTest : public tiz::test::StockMoveClerksTest
{
protected:
    void SetUp() override
    {
        StockMoveClerksTest::SetUp();
        if (HasFatalFailure())
            return;
        tiz::documents::installReceivingEditor({});
        // An item with 10 in stock at 4.00, sold at a markup of 50 %.
        widget = insert(QStringLiteral("INSERT INTO Product (ProductCode, ProductName, FullName, YourCost, ListPrice,"
                                       " SalesPrice, MethodSales, PercentSales, ProdType, NonStock, NonDepleting)"
                                       " VALUES ('W-1', 'Widget', 'Widget', 4, 4, 6, '% Markup from Cost', 50, 2,"
                                       " 0, 0)"),
                        {}, QStringLiteral("Product"), QStringLiteral("ProductKey"));
        run(QStringLiteral("INSERT INTO ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, ReceivPrice, Costs,"
                           " Extention, Status) VALUES ('R-0', ?, 10, 4, 4, 40, 0)"),
            { costKey(widget) });
    }

    // This clerk's receipt of `received` of `item` at `price`, as typed.
    std::unique_ptr<DocumentEditor> newReceipt(std::int64_t item, const char *code, double received, double price)
    {
        auto e = open(QStringLiteral("Receiver"));
        tiz::db::Recordset &rows = e->rsD;
        if (rows.recordCount() == 0)
            rows.insertNew(0);
        const std::pair<const char *, Value> cells[] = {
            { "ProductCode", QString::fromLatin1(code) }, { "Description", QStringLiteral("received") },
            { "Taxable", QStringLiteral("N") },           { "ToDayReceiv", received },
            { "ReceivPrice", price },                     { "ItemType", 0 },
            { "ProductKey", costKey(item) },
        };
        for (const auto &[column, value] : cells)
            EXPECT_TRUE(rows.setValueAt(0, rows.fieldIndex(QLatin1String(column)), value)) << column;
        e->RecalcTotals();
        e->SetChanged(true);
        return e;
    }

    // The other clerk's receipt `number` of `lines`, typed in her window,
    // ready to save. She types her number (the vendor's), so that neither
    // save finds its number taken and starts again: each cost stands as
    // its save first computed it.
    ::testing::AssertionResult otherClerksReceipt(ReceivingClerk &clerk, const char *number,
                                                  const std::vector<ReceivingClerk::Line> &lines)
    {
        return clerk.open(database, lines, QLatin1String(number));
    }

    double itemFigure(std::int64_t item, const char *column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM Product WHERE ProductKey = ?").arg(QLatin1String(column)),
                      { costKey(item) })
            .toDouble();
    }

    static bool saved(DocumentEditor &e) { return !e.cmdUpdate->isEnabled() && !e.pbNew; }

    // On the server this clerk's Save of `e` is held at its commit, with its
    // items written; the other clerk's Save of her receipt (`clerk`) then
    // waits for what the save holds, and once it does the save goes on. On
    // a file one comes after the other.
    void otherReceiptDuringSave(DocumentEditor &e, ReceivingClerk &clerk)
    {
        ::testing::AssertionResult otherSaved = ::testing::AssertionFailure() << "her receipt was never saved";
        if (tiz::test::onPostgres()) {
            const tiz::test::CommitGate::HeldSave seen = tiz::test::CommitGate::otherDuringSave(
                database, QStringLiteral("ReceiverDetail"), tiz::test::LockWatch::sessionOf(db()), clerk.session(),
                [&] { e.cmdUpdate_Click(); }, [&] { otherSaved = clerk.save(); });
            ASSERT_TRUE(seen.saveHeld) << "the save was never held at its commit";
            EXPECT_TRUE(seen.otherWaited) << "the other clerk's receipt never waited for the save";
        } else {
            e.cmdUpdate_Click();
            otherSaved = clerk.save();
        }
        ASSERT_TRUE(saved(e)) << responder.lastPrompt().toStdString();
        ASSERT_TRUE(otherSaved);
        EXPECT_TRUE(clerk.told().isEmpty()) << clerk.told().join(u'\n').toStdString();
    }

    std::int64_t widget = 0;
};

// 10 at 4.00 in stock, this clerk's 10 at 5.00 and the other's 30 at 8.00:
// 6.60 (sold at 9.90) in either order; one save lost would leave 4.50 or
// 7.00.
constexpr double kBothCounted = 6.6;

// This clerk's save holds the item, costed, when the other clerk's receipt
// costs it: hers waits and counts this receipt.
TEST_F(ItemCostClerksDbTest, AReceiptCostedWhileAnotherClerksSaveHoldsTheItemCountsBoth)
{
    auto e = newReceipt(widget, "W-1", 10, 5);
    ReceivingClerk clerk;
    ASSERT_TRUE(otherClerksReceipt(clerk, "R-2", { { widget, QStringLiteral("W-1"), 30, 8 } }));
    ASSERT_NO_FATAL_FAILURE(otherReceiptDuringSave(*e, clerk));
    EXPECT_DOUBLE_EQ(itemFigure(widget, "YourCost"), kBothCounted);
    EXPECT_DOUBLE_EQ(itemFigure(widget, "SalesPrice"), 9.9);
    EXPECT_DOUBLE_EQ(itemFigure(widget, "ListPrice"), 8);
}

// A stored receipt edited from 10 at 4.00 to 10 at 6.00 while the other
// clerk receives 30 at 8.00: 7.50 either way (7.00 had she read the
// receipt before the edit, 6.00 had the edit not counted hers).
TEST_F(ItemCostClerksDbTest, AnEditedReceiptAndAnotherClerksReceiptBothCount)
{
    run(QStringLiteral("DELETE FROM ReceiverDetail"));
    auto e = newReceipt(widget, "W-1", 10, 4);
    e->cmdUpdate_Click();
    ASSERT_TRUE(saved(*e)) << responder.lastPrompt().toStdString();
    ASSERT_DOUBLE_EQ(itemFigure(widget, "YourCost"), 4);
    tiz::db::Recordset &rows = e->rsD;
    ASSERT_TRUE(rows.setValueAt(0, rows.fieldIndex(QStringLiteral("ReceivPrice")), 6.0));
    e->RecalcTotals();
    e->SetChanged(true);
    ReceivingClerk clerk;
    ASSERT_TRUE(otherClerksReceipt(clerk, "R-4", { { widget, QStringLiteral("W-1"), 30, 8 } }));
    ASSERT_NO_FATAL_FAILURE(otherReceiptDuringSave(*e, clerk));
    EXPECT_DOUBLE_EQ(itemFigure(widget, "YourCost"), 7.5);
    EXPECT_DOUBLE_EQ(itemFigure(widget, "SalesPrice"), 11.25);
}

// The other way round: the other clerk's receipt holds the item, held at
// the last numbers; this clerk's save waits for the item, and once it does
// the numbers go. This save's cost counts hers.
TEST_F(ItemCostClerksDbTest, AReceiptSavedWhileAnotherClerksReceiptHoldsTheItemCountsBoth)
{
    auto e = newReceipt(widget, "W-1", 10, 5);
    ReceivingClerk clerk;
    ASSERT_TRUE(otherClerksReceipt(clerk, "R-2", { { widget, QStringLiteral("W-1"), 30, 8 } }));
    if (tiz::test::onPostgres()) {
        const tiz::test::LockWatch::HeldStep seen = tiz::test::LockWatch(database).heldProgramBeside(
            clerk.session(), tiz::test::LockWatch::sessionOf(db()),
            QStringLiteral("UPDATE LastNum SET ReceiverNomer = ReceiverNomer"), {}, [&] { clerk.press(); },
            [&] { e->cmdUpdate_Click(); });
        ASSERT_TRUE(seen.rowHeld) << "the last numbers could not be held";
        ASSERT_TRUE(seen.stepWaited) << "the other clerk's receipt never reached the last numbers";
        EXPECT_TRUE(seen.otherWaited) << "the save never waited for the item";
        ASSERT_TRUE(clerk.stored());
    } else {
        ASSERT_TRUE(clerk.save());
        e->cmdUpdate_Click();
    }
    ASSERT_TRUE(saved(*e)) << responder.lastPrompt().toStdString();
    EXPECT_DOUBLE_EQ(itemFigure(widget, "YourCost"), kBothCounted);
    EXPECT_DOUBLE_EQ(itemFigure(widget, "SalesPrice"), 9.9);
    EXPECT_DOUBLE_EQ(itemFigure(widget, "ListPrice"), 5);
}

// A work order making one table (100.00 of legs and a top, priced 150) held
// at the last numbers with the table's cost written; the other clerk's
// receipt of a table at 60.00 waits for it and counts the table made at
// what it cost: (100 + 60) / 2. Had she read the table's rows before, it
// would be 60.00.
TEST_F(ItemCostClerksDbTest, AReceiptOfAnAssemblyCountsTheWorkOrderSavedAtTheSameMoment)
{
    auto e = newOrder("WorkOrder", { 1, 4, 1 });
    ReceivingClerk clerk;
    ASSERT_TRUE(otherClerksReceipt(clerk, "R-3", { { table, QStringLiteral("T-100"), 1, 60 } }));
    ASSERT_NO_FATAL_FAILURE(otherReceiptDuringSave(*e, clerk));
    EXPECT_DOUBLE_EQ(itemFigure(table, "YourCost"), 80);
    EXPECT_DOUBLE_EQ(itemFigure(table, "ListPrice"), 60);
}

// A stored work order making a bench (an item keyed after its legs) saved
// again while the other clerk receives 10 legs at 8.00 and a bench at
// 60.00. On the server the save is held at its produced row (a third
// session holds it) with the bench's cost written; her receipt, holding
// the legs and the bench in key order, waits for it, and once it does the
// row goes. The work order holds the bench with its components before
// writing it, so neither holds what the other waits for: the bench costs
// (100 + 60) / 2 and the legs 8.00.
TEST_F(ItemCostClerksDbTest, AWorkOrderAndAReceiptOfItsAssemblyAndAComponentSavedTogetherBothCount)
{
    const std::int64_t bench = addItem({ "B-1", "Bench", 12, 99, 40 });
    auto e = openOrder("WorkOrder", -1, true);
    activate(*e);
    header(*e).txtProductNomer->setText(QStringLiteral("Bench"));
    assembly(*e).txtProductNomer_LostFocus();
    ASSERT_EQ(assembly(*e).mbAssemblyKey, bench);
    header(*e).txtQuantity->setText(QStringLiteral("1"));
    header(*e).txtPrice->setText(QStringLiteral("150"));
    chooseDestination(*e, "Yard");
    setLines(*e, { { "L-1", 4, 5, leg }, { "P-1", 1, 80, top } });
    e->cmdUpdate_Click();
    ASSERT_TRUE(saved(*e)) << responder.lastPrompt().toStdString();
    header(*e).txtPrice->setText(QStringLiteral("160"));
    e->SetChanged(true);
    ReceivingClerk clerk;
    ASSERT_TRUE(otherClerksReceipt(clerk, "R-6", { { leg, QStringLiteral("L-1"), 10, 8 }, { bench, QStringLiteral("B-1"), 1, 60 } }));
    ::testing::AssertionResult otherSaved = ::testing::AssertionFailure() << "her receipt was never saved";
    if (tiz::test::onPostgres()) {
        const tiz::test::LockWatch::HeldStep seen = tiz::test::LockWatch(database).heldStepBeside(
            tiz::test::LockWatch::sessionOf(db()), clerk.session(),
            QStringLiteral("UPDATE ReceiverDetail SET Costs = Costs WHERE ReceiverNomer = 'm' AND ProductKey = ?"),
            { costKey(bench) }, [&] { e->cmdUpdate_Click(); }, [&] { otherSaved = clerk.save(); });
        ASSERT_TRUE(seen.rowHeld) << "the produced row could not be held";
        ASSERT_TRUE(seen.stepWaited) << "the save never reached the produced row";
        EXPECT_TRUE(seen.otherWaited) << "the other clerk's receipt never waited for the save";
    } else {
        e->cmdUpdate_Click();
        otherSaved = clerk.save();
    }
    ASSERT_TRUE(saved(*e)) << responder.lastPrompt().toStdString();
    ASSERT_TRUE(otherSaved);
    EXPECT_DOUBLE_EQ(itemFigure(bench, "YourCost"), 80);
    EXPECT_DOUBLE_EQ(itemFigure(bench, "ListPrice"), 60);
    EXPECT_DOUBLE_EQ(itemFigure(bench, "SalesPrice"), 160);
    EXPECT_DOUBLE_EQ(itemFigure(leg, "YourCost"), 8);
}

// A receipt of 10 at 10.00 deleted from the receipts list while the other
// clerk receives 30 at 8.00. On the server the delete is held at its lines
// (a third session holds one) with the item held; her receipt waits for the
// delete and costs the item without the deleted receipt: (40 + 240) / 40.
// Had it read the rows while the delete was under way, 7.60 would stand
// once the delete is committed. On the file the delete comes first.
TEST_F(ItemCostClerksDbTest, AReceiptDeletedFromTheListWhileAnotherClerksReceiptSavesIsLeftOutOfTheCost)
{
    run(QStringLiteral("INSERT INTO Receiver (ReceiverNomer, TxnType, Date) VALUES ('R-5', 0, ?)"),
        { Value(QDate(2024, 3, 1)) });
    run(QStringLiteral("INSERT INTO ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, ReceivPrice, Costs,"
                       " Extention, Status) VALUES ('R-5', ?, 10, 10, 10, 100, 0)"),
        { costKey(widget) });
    Filter filter;
    filter.pbFilterIni = false;
    InvoiceList1 list;
    list.regim = QStringLiteral("Receiver");
    list.setConnection(&db());
    list.setFilter(&filter);
    ASSERT_TRUE(list.LoadList()) << tiz::test::errorsOf(db()).toStdString();
    int row = 0;
    while (row < list.rsList()->recordCount() && list.rsList()->valueAt(row, 1).toText() != QLatin1String("R-5"))
        ++row;
    ASSERT_TRUE(list.rsList()->setCurrentRow(row));
    responder.answerMessage(tiz::ui::vbYes);
    ReceivingClerk clerk;
    ASSERT_TRUE(otherClerksReceipt(clerk, "R-2", { { widget, QStringLiteral("W-1"), 30, 8 } }));
    ::testing::AssertionResult otherSaved = ::testing::AssertionFailure() << "her receipt was never saved";
    if (tiz::test::onPostgres()) {
        const std::unique_ptr<tiz::db::Connection> holder = database.openAnother();
        ASSERT_TRUE(holder && holder->isOpen());
        auto holding = std::make_unique<tiz::db::Transaction>(*holder);
        {
            const tiz::test::FixtureWrites fixture;
            ASSERT_TRUE(holder->execute(QStringLiteral("UPDATE ReceiverDetail SET Costs = Costs WHERE ReceiverNomer = 'R-5'"))
                        && holder->rowsAffected() == 1)
                << tiz::test::errorsOf(*holder).toStdString();
        }
        const tiz::test::LockWatch watch(database);
        bool otherWaited = false;
        std::thread other;
        const bool deleteWaited = watch.releaseOnceWaiting(
            tiz::test::LockWatch::sessionOf(db()), [&] { list.cmdDelete_Click(); },
            [&] {
                other = std::thread([&] { otherSaved = clerk.save(); });
                otherWaited = watch.waitsOnALock(clerk.session());
                holding->rollback();
            });
        other.join();
        ASSERT_TRUE(deleteWaited) << "the delete never reached the held line";
        EXPECT_TRUE(otherWaited) << "the other clerk's receipt never waited for the delete";
    } else {
        list.cmdDelete_Click();
        otherSaved = clerk.save();
    }
    ASSERT_TRUE(otherSaved);
    EXPECT_EQ(count(QStringLiteral("ReceiverDetail WHERE ReceiverNomer = 'R-5'")), 0);
    EXPECT_EQ(count(QStringLiteral("Receiver WHERE ReceiverNomer = 'R-5'")), 0);
    EXPECT_DOUBLE_EQ(itemFigure(widget, "YourCost"), 7);
}

}  // namespace
