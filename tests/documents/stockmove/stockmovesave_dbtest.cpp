/*
 * Database tests for saving stock-move documents, transfers and work orders, through the
 * StockMoveTest fixture. Each test opens an order editor, fills its header and lines through the
 * same boxes and handlers a clerk uses, and calls save. It then reads back Invoice, InvoiceDetail,
 * ReceiverDetail, Product, ProductSet, LastNum and the on-hand views with SQL to check what was
 * written. The keys of the two locations and four items that SetUp adds are shared by all tests,
 * and every expected cost and price below is derived from those items' figures. Tests that loop
 * over cases clear ReceiverDetail at the end of each pass, so the next pass starts with no
 * produced row.
 */
#include "documents/stockmove/stockmovefixture.h"

#include "core/connection/companysettings.h"
#include "core/values/fieldvalues.h"
#include "core/values/stocklists.h"
#include "platform/db/statement.h"
#include "platform/ui/dialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <map>

using tiz::Value;
using tiz::documents::CompositionRow;
using tiz::documents::DocumentEditor;

namespace {

using tiz::test::OrderLine;

// Fixture for the save tests. After SetUp the fields below hold the keys returned by addLocation
// and addItem; before SetUp they are zero.
class StockMoveSaveTest : public tiz::test::StockMoveTest
{
protected:
    void SetUp() override
    {
        StockMoveTest::SetUp();
        // Stops here if the base fixture's SetUp already failed fatally, so no rows are added to a
        // database that was not set up.
        if (HasFatalFailure())
            return;
        // Every message box is answered OK unless a test queues another answer with answerMessage.
        // The Yes/No composition question relies on this.
        responder.setDefaultMessageAnswer(tiz::ui::vbOK);
        // gPriceDecimals is a global that outlives a single test, so it is reset here and every
        // test starts at 2.
        Module1::gPriceDecimals = 2;
        hall = addLocation(QStringLiteral("Hall"));
        yard = addLocation(QStringLiteral("Yard"));
        // The figures are code, name, item type, sales price and cost. The table's type 12 is what
        // its produced row must carry. The leg's cost of 2 and sales price of 5 are what tell a
        // costed line from a priced one below.
        table = addItem({ "T-100", "Table", 12, 99, 40 });
        leg = addItem({ "L-1", "Leg", 2, 5, 2 });
        top = addItem({ "P-1", "Top", 2, 30, 20 });
        screw = addItem({ "S-1", "Screw", 2, 1, 0.5 });
    }

    // Picks the table as the work order's assembly. Typing the name alone is not enough: the
    // lost-focus handler is what resolves it to mbAssemblyKey. A failed ASSERT here returns only
    // from this helper, and the calling test carries on.
    void setAssembly(DocumentEditor &e, const QString &quantity, const QString &price)
    {
        header(e).txtProductNomer->setText(QStringLiteral("Table"));
        assembly(e).txtProductNomer_LostFocus();
        ASSERT_EQ(assembly(e).mbAssemblyKey, table);
        // Quantity, price and serial are left as text in the header boxes; the save reads them
        // from there. SN-9 is the serial the produced row must carry.
        header(e).txtQuantity->setText(quantity);
        header(e).txtPrice->setText(price);
        header(e).txtSerial->setText(QStringLiteral("SN-9"));
    }
    // pbInvKey is the Invoice key the editor holds after a save. Tests compare it across saves to
    // show that the same header row is updated rather than a new one inserted.
    std::int64_t orderKey(const DocumentEditor &e) { return e.pbInvKey.toLongLong(); }

    std::int64_t hall = 0, yard = 0, table = 0, leg = 0, top = 0, screw = 0;
};

// A new transfer of three lines: one header, three lines out of the sales
// figures at the source, three rows arriving at the destination, the number
// recorded; saved again without its last line, two of each, keys kept.
TEST_F(StockMoveSaveTest, TransferStoresItsLinesAndArrivingRows)
{
    auto e = openOrder("Transfer");
    // The transfer tests activate the form before touching the source combo; the work-order tests
    // here do not.
    activate(*e);
    // The combo shows Hall and the header's Warehouse field gets Hall's key. The stored lines'
    // Warehouse is checked against hall, so both must agree.
    e->cmbWarehouse->setCurrentIndex(e->cmbWarehouse->findText(QStringLiteral("Hall")));
    e->setHeader(QStringLiteral("Warehouse"), hall);
    ASSERT_EQ(e->cmbWarehouse->currentText(), QStringLiteral("Hall"));
    // The destination is where the arriving rows land; their Warehouse is checked against yard.
    chooseDestination(*e, "Yard");
    // Each line is {code, quantity, price, item key}. The prices 2, 20 and 0.5 are the costs of
    // the leg, the top and the screw.
    setLines(*e, { { "L-1", 4, 2, leg }, { "P-1", 1, 20, top }, { "S-1", 16, 0.5, screw } });
    // The proposed number is read before saving, because the header, the lines and LastNum must
    // all end up holding it.
    const QString number = e->header(QStringLiteral("InvNomer")).toText();
    ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
    const std::int64_t key = orderKey(*e);
    ASSERT_GT(key, 0);
    // A transfer's header is stored with TxnType 3; the work order below is stored with 2.
    EXPECT_EQ(scalar(QStringLiteral("SELECT TxnType FROM Invoice WHERE InvKey = ?"), { Value(qint64(key)) }).toInteger(), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT InvNomer FROM Invoice WHERE InvKey = ?"), { Value(qint64(key)) }).toText(), number);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Transfer FROM LastNum")).toText(), number);

    // Lines are found by order number and arriving rows by the transfer's key. Both are sorted by
    // their own key, so row i of each matches line i of the expected list. Every line must carry
    // InvKey -3, the hall, ItemType 2 and status 0. Every arriving row must carry ReceiverNomer
    // "t", a description of "part " plus the code, the yard and status 0.
    auto check = [&](const std::vector<OrderLine> &expected) {
        const auto lines = rows(QStringLiteral("SELECT InvKey, ProductKey, ProductCode, Quantity, UnitPrice, Warehouse,"
                                               " ItemType, Status, InvDetKey FROM InvoiceDetail WHERE InvNomer = ?"
                                               " ORDER BY InvDetKey"),
                                { number });
        const auto arriving = rows(QStringLiteral("SELECT ReceiverNomer, ProductKey, ProductCode, Description,"
                                                  " ToDayReceiv, UnitPrice, Warehouse, Status, RecDetKey"
                                                  " FROM ReceiverDetail WHERE Transfer = ? ORDER BY RecDetKey"),
                                   { Value(qint64(key)) });
        // The sizes are asserted before the loop, so a short result ends the check instead of
        // indexing past the end.
        ASSERT_EQ(lines.size(), expected.size());
        ASSERT_EQ(arriving.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(expected[i].code);
            EXPECT_EQ(lines[i][0].toInteger(), -3);
            EXPECT_EQ(lines[i][1].toInteger(), expected[i].item);
            EXPECT_EQ(lines[i][2].toText(), QLatin1String(expected[i].code));
            EXPECT_DOUBLE_EQ(lines[i][3].toDouble(), expected[i].quantity);
            EXPECT_DOUBLE_EQ(lines[i][4].toDouble(), expected[i].price);
            EXPECT_EQ(lines[i][5].toInteger(), hall);
            EXPECT_EQ(lines[i][6].toInteger(), 2);
            EXPECT_EQ(lines[i][7].toInteger(), 0);
            EXPECT_EQ(arriving[i][0].toText(), QStringLiteral("t"));
            EXPECT_EQ(arriving[i][1].toInteger(), expected[i].item);
            EXPECT_EQ(arriving[i][2].toText(), QLatin1String(expected[i].code));
            EXPECT_EQ(arriving[i][3].toText(), QStringLiteral("part ") + QLatin1String(expected[i].code));
            EXPECT_DOUBLE_EQ(arriving[i][4].toDouble(), expected[i].quantity);
            EXPECT_DOUBLE_EQ(arriving[i][5].toDouble(), expected[i].price);
            EXPECT_EQ(arriving[i][6].toInteger(), yard);
            EXPECT_EQ(arriving[i][7].toInteger(), 0);
        }
    };
    {
        SCOPED_TRACE("first save");
        check({ { "L-1", 4, 2, leg }, { "P-1", 1, 20, top }, { "S-1", 16, 0.5, screw } });
    }
    // The arriving rows' keys are captured now, so the second save can be shown to keep the
    // surviving rows under their keys instead of deleting and reinserting them.
    const auto before = rows(QStringLiteral("SELECT RecDetKey FROM ReceiverDetail WHERE Transfer = ? ORDER BY RecDetKey"),
                             { Value(qint64(key)) });
    EXPECT_EQ(e->rsD.recordCount(), 3);
    // Removing the screw, row 2, from the recordset and saving again must delete both its stored
    // line and its arriving row.
    e->rsD.setCurrentRow(2);
    ASSERT_TRUE(e->rsD.deleteCurrent());
    ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
    EXPECT_EQ(orderKey(*e), key);
    {
        SCOPED_TRACE("second save");
        check({ { "L-1", 4, 2, leg }, { "P-1", 1, 20, top } });
    }
    const auto after = rows(QStringLiteral("SELECT RecDetKey FROM ReceiverDetail WHERE Transfer = ? ORDER BY RecDetKey"),
                            { Value(qint64(key)) });
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0][0].toInteger(), before[0][0].toInteger());
    EXPECT_EQ(after[1][0].toInteger(), before[1][0].toInteger());
    // One Invoice row after two saves: the second save updated the header in place.
    EXPECT_EQ(count(QStringLiteral("Invoice")), 1);
}

// A work order: the produced row names the assembly, its quantity, the
// Price box, serial, destination, job customer and status; the order's
// OrdKey names it; the row's cost and the assembly's list price are the
// subtotal per unit (a quantity of 0 counts 1), its sales price the Price
// box, its cost what its rows give (this order's alone here; with none
// made, what it was: 50.00, the case before's second save of 2). The
// order's lines stand at its location, out of the sales figures; its
// subtotal, total and balance are the 100.00 of its lines. A second save
// for 2 updates that row and adds none: a unit made costs 50.00, the
// assembly's cost and list price, its sales price still the Price box's.
TEST_F(StockMoveSaveTest, WorkOrderStoresItsProducedRowAndAssemblyPrices)
{
    // quantity is what is typed in the Quantity box, and made is the ToDayReceiv expected. cost is
    // the expected Costs, ReceivPrice and ListPrice, while itemCost is the expected
    // Product.YourCost.
    struct Case
    {
        const char *quantity;
        double made;
        double cost;  // 100.00 of components per unit made, at a cost's five places
        double itemCost;
    };
    // The lines total 4 × 5 + 1 × 80 = 100. For "4", 100 / 4 = 25. For "0", nothing is made, but
    // the unit cost counts one unit, giving 100. YourCost stays at 50 because the previous case's
    // second save, for 2, left it there and Product is never reset between cases. For "3", 100 / 3
    // is kept at five places as 33.33333.
    const Case cases[] = { { "4", 4, 25, 25 }, { "0", 0, 100, 50 }, { "3", 3, 33.33333, 33.33333 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.quantity);
        auto e = openOrder("WorkOrder", -1, true);
        setAssembly(*e, QStringLiteral("1"), QStringLiteral("150"));
        chooseDestination(*e, "Yard");
        setLines(*e, { { "L-1", 4, 5, leg }, { "P-1", 1, 80, top } });
        // This overwrites the "1" that setAssembly typed, after the lines are in, so the case's
        // quantity is the one the save reads.
        header(*e).txtQuantity->setText(QLatin1String(c.quantity));
        // The job customer is set directly on the editor; the produced row's Customer must come
        // out as 7.
        e->pbCustomer = 7;
        const QString number = e->header(QStringLiteral("InvNomer")).toText();
        ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
        const std::int64_t key = orderKey(*e);
        // The produced row is found by joining on Invoice.OrdKey = RecDetKey, which also proves
        // that the order's OrdKey names that row.
        const auto produced = rows(QStringLiteral("SELECT r.RecDetKey, r.ReceiverNomer, r.ItemType, r.ProductKey,"
                                                  " r.ProductCode, r.Description, r.ToDayReceiv, r.UnitPrice, r.Costs,"
                                                  " r.ReceivPrice, r.Serial, r.Warehouse, r.Customer, r.Status, r.Transfer"
                                                  " FROM ReceiverDetail r JOIN Invoice i ON i.OrdKey = r.RecDetKey"
                                                  " WHERE i.InvKey = ?"),
                                   { Value(qint64(key)) });
        ASSERT_EQ(produced.size(), 1u);
        const Row &p = produced[0];
        // Produced rows carry ReceiverNomer "m", while a transfer's arriving rows carry "t".
        EXPECT_EQ(p[1].toText(), QStringLiteral("m"));
        EXPECT_EQ(p[2].toInteger(), 12);
        EXPECT_EQ(p[3].toInteger(), table);
        EXPECT_EQ(p[4].toText(), QStringLiteral("Table"));
        EXPECT_EQ(p[5].toText(), QStringLiteral("about Table"));
        EXPECT_DOUBLE_EQ(p[6].toDouble(), c.made);
        // The price typed as its unit price; its landed cost and price
        // paid are what a unit made cost.
        EXPECT_DOUBLE_EQ(p[7].toDouble(), 150);
        EXPECT_DOUBLE_EQ(p[8].toDouble(), c.cost);
        EXPECT_DOUBLE_EQ(p[9].toDouble(), c.cost);
        EXPECT_EQ(p[10].toText(), QStringLiteral("SN-9"));
        EXPECT_EQ(p[11].toInteger(), yard);
        EXPECT_EQ(p[12].toInteger(), 7);
        EXPECT_EQ(p[13].toInteger(), 0);
        // Transfer is 0 on a produced row; a transfer's arriving rows carry the transfer's key
        // there instead.
        EXPECT_EQ(p[14].toInteger(), 0);
        const auto item = rows(QStringLiteral("SELECT YourCost, ListPrice, SalesPrice, InvDescription FROM Product"
                                              " WHERE ProductKey = ?"),
                               { Value(qint64(table)) });
        ASSERT_EQ(item.size(), 1u);
        EXPECT_DOUBLE_EQ(item[0][0].toDouble(), c.itemCost);
        EXPECT_DOUBLE_EQ(item[0][1].toDouble(), c.cost);
        EXPECT_DOUBLE_EQ(item[0][2].toDouble(), 150);
        EXPECT_EQ(item[0][3].toText(), QStringLiteral("about Table"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT TxnType FROM Invoice WHERE InvKey = ?"), { Value(qint64(key)) }).toInteger(), 2);
        EXPECT_EQ(scalar(QStringLiteral("SELECT WorkOrder FROM LastNum")).toText(), number);
        // count takes a table name with an optional WHERE clause and its bound values. Both lines
        // must be stored under InvKey -3.
        EXPECT_EQ(count(QStringLiteral("InvoiceDetail WHERE InvNomer = ? AND InvKey = -3"), { number }), 2);
        const auto lines = rows(QStringLiteral("SELECT InvKey, ProductKey, ProductCode, Quantity, UnitPrice, Extention,"
                                               " Warehouse, ItemType, Status FROM InvoiceDetail WHERE InvNomer = ?"
                                               " ORDER BY InvDetKey"),
                                { number });
        const struct
        {
            std::int64_t item;
            const char *code;
            double quantity, price, amount;
        } expectedLines[] = { { leg, "L-1", 4, 5, 20 }, { top, "P-1", 1, 80, 80 } };
        ASSERT_EQ(lines.size(), 2u);
        for (size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(expectedLines[i].code);
            EXPECT_EQ(lines[i][0].toInteger(), -3);
            EXPECT_EQ(lines[i][1].toInteger(), expectedLines[i].item);
            EXPECT_EQ(lines[i][2].toText(), QLatin1String(expectedLines[i].code));
            EXPECT_DOUBLE_EQ(lines[i][3].toDouble(), expectedLines[i].quantity);
            EXPECT_DOUBLE_EQ(lines[i][4].toDouble(), expectedLines[i].price);
            EXPECT_DOUBLE_EQ(lines[i][5].toDouble(), expectedLines[i].amount);
            // Lines stand at location 1, the same Warehouse the new order's header is stored with
            // below.
            EXPECT_EQ(lines[i][6].toInteger(), 1);
            EXPECT_EQ(lines[i][7].toInteger(), 2);
            EXPECT_EQ(lines[i][8].toInteger(), 0);
        }
        const auto order = rows(QStringLiteral("SELECT SubTotal, Total, BalanceDue, Warehouse FROM Invoice WHERE InvKey = ?"),
                                { Value(qint64(key)) });
        ASSERT_EQ(order.size(), 1u);
        // SubTotal, Total and BalanceDue all equal the 100 of the lines. The Price box's 150 does
        // not enter the order's totals.
        EXPECT_DOUBLE_EQ(order[0][0].toDouble(), 100);
        EXPECT_DOUBLE_EQ(order[0][1].toDouble(), 100);
        EXPECT_DOUBLE_EQ(order[0][2].toDouble(), 100);
        EXPECT_EQ(order[0][3].toInteger(), 1);

        // Saving again for 2 tables spreads the same 100 over 2 units, so both Costs and YourCost
        // become 50.
        header(*e).txtQuantity->setText(QStringLiteral("2"));
        ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
        const auto again = rows(QStringLiteral("SELECT r.RecDetKey, r.ToDayReceiv, r.UnitPrice, r.Costs, r.ReceivPrice"
                                               " FROM ReceiverDetail r JOIN Invoice i ON i.OrdKey = r.RecDetKey"
                                               " WHERE i.InvKey = ?"),
                                { Value(qint64(key)) });
        ASSERT_EQ(again.size(), 1u);
        // The same RecDetKey: the produced row is updated, not replaced.
        EXPECT_EQ(again[0][0].toInteger(), p[0].toInteger());
        EXPECT_DOUBLE_EQ(again[0][1].toDouble(), 2);
        EXPECT_DOUBLE_EQ(again[0][2].toDouble(), 150);
        EXPECT_DOUBLE_EQ(again[0][3].toDouble(), 50);
        EXPECT_DOUBLE_EQ(again[0][4].toDouble(), 50);
        const auto itemAgain = rows(QStringLiteral("SELECT YourCost, ListPrice, SalesPrice FROM Product WHERE ProductKey = ?"),
                                    { Value(qint64(table)) });
        ASSERT_EQ(itemAgain.size(), 1u);
        EXPECT_DOUBLE_EQ(itemAgain[0][0].toDouble(), 50);
        EXPECT_DOUBLE_EQ(itemAgain[0][1].toDouble(), 50);
        EXPECT_DOUBLE_EQ(itemAgain[0][2].toDouble(), 150);
        EXPECT_EQ(count(QStringLiteral("ReceiverDetail WHERE ReceiverNomer = 'm' AND ItemType = 12 AND ProductKey = ?"),
                        { Value(qint64(table)) }),
                  1);
        // Clears the produced rows so the next case's cost is computed from its own order alone,
        // while Product keeps the YourCost this pass left.
        run(QStringLiteral("DELETE FROM ReceiverDetail"));
    }
}

// A table (cost 40, sales price 99) made from 4 legs typed by their code:
// the legs come at their cost (2.00, not their sales price 5.00), so the
// table costs what they cost; its sales price stays while the Price box
// shows the one it proposed (a new order, and the stored order saved again
// after another user changed the price), and is what the clerk types anew.
TEST_F(StockMoveSaveTest, WorkOrderCostsItsComponentsAndKeepsTheSalesPrice)
{
    auto e = openOrder("WorkOrder", -1, true);
    header(*e).txtProductNomer->setText(QStringLiteral("Table"));
    assembly(*e).txtProductNomer_LostFocus();
    ASSERT_EQ(assembly(*e).mbAssemblyKey, table);
    chooseDestination(*e, "Yard");
    // A work order's typed component takes the item's cost: the leg comes in at 2, not at its
    // sales price of 5.
    ASSERT_TRUE(type(*e, 0, "ProductCode", QStringLiteral("L-1")));
    ASSERT_TRUE(type(*e, 0, "Quantity", QStringLiteral("4")));
    EXPECT_DOUBLE_EQ(cell(*e, 0, "UnitPrice").toDouble(), 2);
    // With no quantity typed, the figures below show one table made from 4 × 2 = 8 of components.
    ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
    const Value key(qint64(orderKey(*e)));
    // Flattens the table's Product row, followed by its produced row, into six numbers: YourCost,
    // ListPrice, SalesPrice, then UnitPrice, Costs and ReceivPrice.
    const auto figures = [&] {
        const auto item = rows(QStringLiteral("SELECT YourCost, ListPrice, SalesPrice FROM Product WHERE ProductKey = ?"),
                               { Value(qint64(table)) });
        const auto made = rows(QStringLiteral("SELECT r.UnitPrice, r.Costs, r.ReceivPrice FROM ReceiverDetail r"
                                              " JOIN Invoice i ON i.OrdKey = r.RecDetKey WHERE i.InvKey = ?"),
                               { key });
        std::vector<double> all;
        for (const auto *set : { &item, &made })
            for (const Row &row : *set)
                for (const Value &value : row.values)
                    all.push_back(value.toDouble());
        return all;
    };
    // The sales price keeps its 99, and the produced row's unit price is the 99 the Price box
    // proposed.
    EXPECT_EQ(figures(), (std::vector<double> { 8, 8, 99, 99, 8, 8 }));

    // Another user's change is simulated with a direct UPDATE while the editor still shows the
    // proposed 99.
    run(QStringLiteral("UPDATE Product SET SalesPrice = 120 WHERE ProductKey = ?"), { Value(qint64(table)) });
    ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
    // Saving with the untouched proposal leaves the new sales price of 120 in Product; only the
    // produced row keeps 99.
    EXPECT_EQ(figures(), (std::vector<double> { 8, 8, 120, 99, 8, 8 }));

    // A price the clerk types anew overwrites both the item's sales price and the produced row's
    // unit price.
    header(*e).txtPrice->setText(QStringLiteral("130"));
    ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
    EXPECT_EQ(figures(), (std::vector<double> { 8, 8, 130, 130, 8, 8 }));
}

// An assembly costs what its components cost, whatever places the company
// shows amounts at: 3 legs at 2.40123 and half a top at 1.00001, less 10 %
// of them (a percent line under their subtotal line) and 1 % off the order
// (its header's discount), make 3 tables of 6.863992245 in all, 2.28800 a
// table (2.287997415 kept at a cost's five places). The subtotal as shown
// would have made it 2.33333 at 0 places, 2.28667 at 2 and 2.28833 at 3.
TEST_F(StockMoveSaveTest, AnAssemblyCostsWhatItsComponentsCostAtEveryAmountDecimals)
{
    // The subtotal line is item type 6, and the percent line is type 8 with a sales price of -10.
    const std::int64_t subtotal = addItem({ "SUB", "Subtotal", 6, 0, 0 });
    const std::int64_t off = addItem({ "OFF", "Ten off", 8, -10, 0 });
    // Restores the global number formats to two places in its destructor. Because it runs on every
    // exit, an ASSERT ending the test early cannot leave other decimals behind for later tests.
    struct Restore
    {
        ~Restore() { Module1::BuildNumberFormats(2, 2, true); }
    } restore;
    for (const int decimals : { 0, 2, 3 }) {
        SCOPED_TRACE(decimals);
        Module1::BuildNumberFormats(2, decimals, true);
        auto e = openOrder("WorkOrder", -1, true);
        setAssembly(*e, QStringLiteral("3"), QStringLiteral("150"));
        chooseDestination(*e, "Yard");
        // Worked figures: 3 × 2.40123 = 7.20369 and 0.5 × 1.00001 = 0.500005, a subtotal of
        // 7.703695. Taking 10 % off leaves 6.9333255, and the 1 % header discount leaves
        // 6.863992245. Divided by 3 tables that is 2.287997415, stored as 2.28800 at five places.
        setLines(*e, { { "L-1", 3, 2.40123, leg },
                       { "P-1", 0.5, 1.00001, top },
                       { "SUB", 0, 0, subtotal },
                       { "OFF", 0, -10, off } });
        // Rows 2 and 3 get item types 6 and 8 after setLines, which makes them the subtotal and
        // percent lines.
        for (const auto &[row, kind] : { std::pair { 2, 6 }, std::pair { 3, 8 } })
            ASSERT_TRUE(e->rsD.setValueAt(row, e->rsD.fieldIndex(QStringLiteral("ItemType")), kind));
        // Typed as the clerk types it.
        e->txtFields[11]->selectAll();
        // Replaces the box's text with 1 by inserting into a full selection, as a clerk's
        // keystroke would. RecalcTotals must then run so the discount enters the totals before the
        // save.
        e->txtFields[11]->insert(QStringLiteral("1"));
        e->RecalcTotals();
        ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
        const Value key(qint64(orderKey(*e)));
        // The expected 2.288 is the same for 0, 2 and 3 amount places, so the cost is taken from
        // the unrounded figures.
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT YourCost FROM Product WHERE ProductKey = ?"), { Value(qint64(table)) })
                             .toDouble(),
                         2.288);
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT ListPrice FROM Product WHERE ProductKey = ?"), { Value(qint64(table)) })
                             .toDouble(),
                         2.288);
        const auto made = rows(QStringLiteral("SELECT r.Costs, r.ReceivPrice, r.ToDayReceiv FROM ReceiverDetail r"
                                              " JOIN Invoice i ON i.OrdKey = r.RecDetKey WHERE i.InvKey = ?"),
                               { key });
        ASSERT_EQ(made.size(), 1u);
        EXPECT_DOUBLE_EQ(made[0][0].toDouble(), 2.288);
        EXPECT_DOUBLE_EQ(made[0][1].toDouble(), 2.288);
        EXPECT_DOUBLE_EQ(made[0][2].toDouble(), 3);
        // Clears the produced row so the next pass makes and reads only its own.
        run(QStringLiteral("DELETE FROM ReceiverDetail"));
    }
}

// What leaves and what arrives keep a price's five places: a transfer's
// arriving row at the price its line left at, a work order's produced row
// at the cost of what went into it.
TEST_F(StockMoveSaveTest, ArrivingAndProducedRowsKeepFivePlaces)
{
    auto transfer = openOrder("Transfer");
    activate(*transfer);
    transfer->cmbWarehouse->setCurrentIndex(transfer->cmbWarehouse->findText(QStringLiteral("Hall")));
    transfer->setHeader(QStringLiteral("Warehouse"), hall);
    chooseDestination(*transfer, "Yard");
    // A price with five places: 1.23456 must be stored unchanged on both the leaving line and the
    // arriving row.
    setLines(*transfer, { { "L-1", 3, 1.23456, leg } });
    const QString number = transfer->header(QStringLiteral("InvNomer")).toText();
    ASSERT_TRUE(save(*transfer)) << responder.lastPrompt().toStdString();
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT UnitPrice FROM InvoiceDetail WHERE InvNomer = ?"), { number }).toDouble(),
                     1.23456);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT UnitPrice FROM ReceiverDetail WHERE Transfer = ?"),
                            { Value(qint64(orderKey(*transfer))) })
                         .toDouble(),
                     1.23456);

    auto order = openOrder("WorkOrder", -1, true);
    setAssembly(*order, QStringLiteral("3"), QStringLiteral("150"));
    chooseDestination(*order, "Yard");
    // One screw at 1 for 3 tables gives 1 / 3 = 0.333…, kept as 0.33333.
    setLines(*order, { { "S-1", 1, 1, screw } });
    ASSERT_TRUE(save(*order)) << responder.lastPrompt().toStdString();
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT r.Costs FROM ReceiverDetail r JOIN Invoice i ON i.OrdKey = r.RecDetKey"
                                           " WHERE i.InvKey = ?"),
                            { Value(qint64(orderKey(*order))) })
                         .toDouble(),
                     0.33333);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT YourCost FROM Product WHERE ProductKey = ?"), { Value(qint64(table)) })
                         .toDouble(),
                     0.33333);
}

// An OrdKey that names another stock row (here a receipt's) leaves that row
// as it is: the order gets a produced row of its own.
TEST_F(StockMoveSaveTest, WorkOrderLeavesAnUnrelatedRowItsOrdKeyNames)
{
    // A receipt of 9 legs at the hall.
    const std::int64_t receipt = addReceived(QStringLiteral("R-77"), leg, QStringLiteral("L-1"), 9, 2, hall, -1, 0);
    // The receipt row is given ItemType 2, not the 12 a produced table row carries.
    run(QStringLiteral("UPDATE ReceiverDetail SET ItemType = 2 WHERE RecDetKey = ?"), { Value(qint64(receipt)) });
    // A stored work order whose OrdKey holds the receipt's key, so the save finds a row under that
    // key that is not its own.
    const std::int64_t key = addOrder(QStringLiteral("wo000050"), 2, Value(qint64(yard)), Value(qint64(receipt)));
    addLine(QStringLiteral("wo000050"), QStringLiteral("L-1"), 2, 5);
    // There is no WHERE: every stored line, here only the one just added, gets the leg's key.
    run(QStringLiteral("UPDATE InvoiceDetail SET ProductKey = ?"), { Value(qint64(leg)) });
    auto e = openOrder("WorkOrder", key, true);
    setAssembly(*e, QStringLiteral("1"), QStringLiteral("10"));
    chooseDestination(*e, "Yard");
    ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
    const auto untouched = rows(QStringLiteral("SELECT ReceiverNomer, ProductKey, ToDayReceiv, ItemType, Warehouse"
                                               " FROM ReceiverDetail WHERE RecDetKey = ?"),
                                { Value(qint64(receipt)) });
    ASSERT_EQ(untouched.size(), 1u);
    EXPECT_EQ(untouched[0][0].toText(), QStringLiteral("R-77"));
    EXPECT_EQ(untouched[0][1].toInteger(), leg);
    EXPECT_DOUBLE_EQ(untouched[0][2].toDouble(), 9);
    EXPECT_EQ(untouched[0][3].toInteger(), 2);
    EXPECT_EQ(untouched[0][4].toInteger(), hall);
    // After the save, OrdKey must name a different, newly produced row with ReceiverNomer "m",
    // while the receipt keeps its number, item, quantity, type and location.
    const std::int64_t produced = scalar(QStringLiteral("SELECT OrdKey FROM Invoice WHERE InvKey = ?"),
                                         { Value(qint64(key)) }).toInteger();
    EXPECT_NE(produced, receipt);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ReceiverNomer FROM ReceiverDetail WHERE RecDetKey = ?"),
                     { Value(qint64(produced)) }).toText(),
              QStringLiteral("m"));
}

// Every refusal says why and writes nothing; the order stays to be saved.
TEST_F(StockMoveSaveTest, RefusalsWriteNothing)
{
    // A number already in use. It also makes the Invoice count 1 before any case runs, so each
    // refusal must leave that count at 1.
    run(QStringLiteral("INSERT INTO Invoice (InvNomer, TxnType, Status, Warehouse) VALUES ('taken', 0, 0, 1)"));
    struct Case
    {
        const char *kind;
        // The empty string and the single blank each test a number that counts as not entered.
        const char *number;  // nullptr: as proposed
        bool assembly;
        const char *destination;
        const char *message;
    };
    const Case cases[] = {
        { "WorkOrder", "", true, "Yard", "You must enter a Work Order Number" },
        { "Transfer", " ", false, "Yard", "You must enter a Transfer Order Number" },
        { "WorkOrder", nullptr, false, "Yard", "You must enter the Inventory Assembly name" },
        { "Transfer", nullptr, false, nullptr, "You must enter the Destination Location" },
        { "Transfer", "taken", false, "Yard", "Sorry, but this Number in use.\r Try to use a different Number." },
        { "WorkOrder", "taken", true, "Yard", "Sorry, but this Number in use.\r Try to use a different Number." },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        const bool work = QLatin1String(c.kind) == QLatin1String("WorkOrder");
        auto e = openOrder(c.kind, -1, work);
        if (!work)
            activate(*e);
        if (c.assembly)
            setAssembly(*e, QStringLiteral("1"), QStringLiteral("10"));
        if (c.destination)
            chooseDestination(*e, c.destination);
        setLines(*e, { { "L-1", 1, 2, leg } });
        // The number is set both in the box and in the header field, so either one would carry it
        // to the save.
        if (c.number) {
            e->txtFields[1]->setText(QLatin1String(c.number));
            e->setHeader(QStringLiteral("InvNomer"), QString::fromLatin1(c.number));
        }
        EXPECT_FALSE(save(*e));
        EXPECT_EQ(responder.lastPrompt(), QLatin1String(c.message));
        // Save stays enabled after a refusal, so the clerk can correct the order and save again.
        EXPECT_TRUE(e->cmdUpdate->isEnabled());
        EXPECT_EQ(count(QStringLiteral("Invoice")), 1);
        EXPECT_EQ(count(QStringLiteral("InvoiceDetail")), 0);
        EXPECT_EQ(count(QStringLiteral("ReceiverDetail")), 0);
    }
}

// A failure after the header and lines were written (the assembly was
// deleted meanwhile) leaves nothing of the order; it stays open, Save on.
TEST_F(StockMoveSaveTest, FailureAfterTheHeaderLeavesNothing)
{
    auto e = openOrder("WorkOrder", -1, true);
    setAssembly(*e, QStringLiteral("2"), QStringLiteral("10"));
    chooseDestination(*e, "Yard");
    setLines(*e, { { "L-1", 1, 2, leg } });
    // The assembly is deleted after it was picked, so the problem only shows once the save is
    // under way, past the header and lines.
    run(QStringLiteral("DELETE FROM Product WHERE ProductKey = ?"), { Value(qint64(table)) });
    EXPECT_FALSE(save(*e));
    EXPECT_TRUE(responder.lastPrompt().contains(QStringLiteral("no longer in the item list")))
        << responder.lastPrompt().toStdString();
    // pbNew stays true: after the failure the editor still treats the order as new.
    EXPECT_TRUE(e->pbNew);
    EXPECT_TRUE(e->cmdUpdate->isEnabled());
    EXPECT_EQ(count(QStringLiteral("Invoice")), 0);
    EXPECT_EQ(count(QStringLiteral("InvoiceDetail")), 0);
    EXPECT_EQ(count(QStringLiteral("ReceiverDetail")), 0);
    // The proposed number is not recorded in LastNum when the save fails.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT WorkOrder FROM LastNum")).isEmptyOrNull());
}

}  // namespace

namespace {

// A stored transfer saved under a new number takes its lines along: none
// stay behind under the old number to count in stock.
TEST_F(StockMoveSaveTest, RenumberedTransferMovesItsLines)
{
    auto e = openOrder("Transfer");
    activate(*e);
    chooseDestination(*e, "Yard");
    setLines(*e, { { "L-1", 4, 2, leg }, { "P-1", 1, 20, top } });
    const QString old = e->header(QStringLiteral("InvNomer")).toText();
    ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
    const std::int64_t key = orderKey(*e);
    // Renumbers the stored order in both the box and the header field before saving it again.
    e->txtFields[1]->setText(QStringLiteral("tr-moved"));
    e->setHeader(QStringLiteral("InvNomer"), QStringLiteral("tr-moved"));
    ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
    EXPECT_EQ(orderKey(*e), key);
    // No line is left under the old number. Both lines now sit under the new one, and both
    // arriving rows are still linked by the unchanged key.
    EXPECT_EQ(count(QStringLiteral("InvoiceDetail WHERE InvNomer = ?"), { old }), 0);
    EXPECT_EQ(count(QStringLiteral("InvoiceDetail WHERE InvNomer = 'tr-moved' AND InvKey = -3")), 2);
    EXPECT_EQ(count(QStringLiteral("ReceiverDetail WHERE Transfer = ?"), { Value(qint64(key)) }), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT InvNomer FROM Invoice WHERE InvKey = ?"), { Value(qint64(key)) }).toText(),
              QStringLiteral("tr-moved"));
    // The number generator's record is for new orders only.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Transfer FROM LastNum")).toText(), old);
}

// A stored transfer renumbered to a number in use is refused in the stored
// order's own words and keeps its stored number.
TEST_F(StockMoveSaveTest, StoredOrderRenumberedToANumberInUse)
{
    // Puts the number "taken" in use before the stored transfer tries to take it.
    run(QStringLiteral("INSERT INTO Invoice (InvNomer, TxnType, Status, Warehouse) VALUES ('taken', 0, 0, 1)"));
    auto e = openOrder("Transfer");
    activate(*e);
    chooseDestination(*e, "Yard");
    setLines(*e, { { "L-1", 4, 2, leg } });
    ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
    const std::int64_t key = orderKey(*e);
    const QString stored = e->header(QStringLiteral("InvNomer")).toText();
    e->txtFields[1]->setText(QStringLiteral("taken"));
    e->setHeader(QStringLiteral("InvNomer"), QStringLiteral("taken"));
    // The save is refused and the stored header still holds the number it was first saved under.
    EXPECT_FALSE(save(*e));
    EXPECT_EQ(responder.lastPrompt(), QStringLiteral("Sorry, but this Number in use.\r Try to use a different Number."));
    EXPECT_TRUE(e->cmdUpdate->isEnabled());
    EXPECT_EQ(scalar(QStringLiteral("SELECT InvNomer FROM Invoice WHERE InvKey = ?"), { Value(qint64(key)) }).toText(),
              stored);
}

}  // namespace

namespace {

// What is on hand over all locations after a saved work order and a saved
// transfer: components consumed, the assembly produced, moved goods kept.
TEST_F(StockMoveSaveTest, OnHandAfterAWorkOrderAndATransfer)
{
    auto work = openOrder("WorkOrder", -1, true);
    setAssembly(*work, QStringLiteral("2"), QStringLiteral("60"));
    chooseDestination(*work, "Yard");
    setLines(*work, { { "L-1", 8, 2, leg }, { "P-1", 2, 20, top } });
    ASSERT_TRUE(save(*work)) << responder.lastPrompt().toStdString();
    auto transfer = openOrder("Transfer");
    activate(*transfer);
    chooseDestination(*transfer, "Yard");
    setLines(*transfer, { { "S-1", 30, 0.5, screw } });
    ASSERT_TRUE(save(*transfer)) << responder.lastPrompt().toStdString();
    // Nothing was on hand before. The work order consumes 8 legs and 2 tops and produces 2 tables.
    // The transfer only moves 30 screws between locations, so their total stays 0.
    const std::pair<std::int64_t *, double> expected[] = { { &leg, -8 }, { &top, -2 }, { &table, 2 }, { &screw, 0 } };
    for (const auto &[item, onHand] : expected) {
        SCOPED_TRACE(*item);
        EXPECT_DOUBLE_EQ(Module1::NumOrZero(scalar(QStringLiteral("SELECT OnHand FROM ProdOnHand WHERE ProductKey = ?"),
                                                   { Value(qint64(*item)) })),
                         onHand);
    }
}

}  // namespace

namespace {

// A work order's components offered as its assembly's composition: asked
// only when they differ (per assembly made, in order), stored on Yes over
// the stored rows; group, closing and item-less lines are no components.
TEST_F(StockMoveSaveTest, CompositionFromTheLines)
{
    const QString question = QStringLiteral("Do you want to save composition of the inventory assembly?");
    struct Case
    {
        const char *what;
        std::vector<CompositionRow> stored;
        const char *made;
        std::vector<OrderLine> lines;
        bool asks;
        std::vector<CompositionRow> after;  // when Yes
    };
    // A and B are short names for the leg and the top in the case table.
    const std::int64_t A = leg, B = top;
    // Each case gives the stored composition, the quantity made, the lines, whether the question
    // is expected, and what ProductSet holds after Yes. Per table: 10 / 5 = 2 and 15 / 5 = 3 match
    // the stored 2 and 3, so there is no question; 20 / 5 = 4 differs. Swapping the lines' order
    // asks and stores them in the new order. A negative item key stands for an item type: -7 is a
    // group line, -77 a closing line, -2 an item-less line.
    const Case cases[] = {
        { "none stored: 2A + 3B", {}, "1", { { "L-1", 2, 2, A }, { "P-1", 3, 20, B } }, true, { { A, 2 }, { B, 3 } } },
        { "A 10, B 15 for 5 is the same", { { A, 2 }, { B, 3 } }, "5", { { "L-1", 10, 2, A }, { "P-1", 15, 20, B } },
          false, { { A, 2 }, { B, 3 } } },
        { "B 20 for 5 stores 4", { { A, 2 }, { B, 3 } }, "5", { { "L-1", 10, 2, A }, { "P-1", 20, 20, B } }, true,
          { { A, 2 }, { B, 4 } } },
        { "reordered asks", { { A, 2 }, { B, 3 } }, "1", { { "P-1", 3, 20, B }, { "L-1", 2, 2, A } }, true,
          { { B, 3 }, { A, 2 } } },
        { "fewer lines drop rows", { { A, 2 }, { B, 3 } }, "0", { { "L-1", 2, 2, A } }, true, { { A, 2 } } },
        { "group, closing and item-less lines are no components", { { A, 2 }, { B, 3 } }, "1",
          { { "L-1", 2, 2, A }, { "S-1", 1, 0, -7 }, { "P-1", 3, 20, B }, { "", 0, 0, -77 }, { "", 1, 0, -2 } },
          false, { { A, 2 }, { B, 3 } } },
    };
    for (const Case &c : cases) {
        // Each case is run with Yes and then with No. A case that never asks breaks after its
        // first pass, since the answer would not be used.
        for (const bool yes : { true, false }) {
            SCOPED_TRACE(std::string(c.what) + (yes ? " / Yes" : " / No"));
            // ProductSet is cleared and the stored composition added again on every pass, so rows
            // saved on a Yes pass do not carry over into the No pass.
            run(QStringLiteral("DELETE FROM ProductSet"));
            for (const CompositionRow &row : c.stored)
                addComponent(table, row.component, row.quantity);
            auto e = openOrder("WorkOrder", -1, true);
            setAssembly(*e, QStringLiteral("1"), QStringLiteral("10"));
            chooseDestination(*e, "Yard");
            std::vector<OrderLine> lines = c.lines;
            std::vector<int> kinds;
            for (OrderLine &line : lines) {
                // A negative key's negation becomes the line's ItemType; every other line gets
                // type 2. The -7 group line is given the screw as its item, and the other negative
                // lines are given no item (0).
                kinds.push_back(line.item < 0 ? int(-line.item) : 2);
                if (line.item < 0)
                    line.item = line.item == -7 ? screw : 0;
            }
            setLines(*e, lines);
            // Item types are written after setLines, so each row ends with the type chosen above.
            for (size_t i = 0; i < kinds.size(); ++i)
                e->rsD.setValueAt(int(i), col(*e, "ItemType"), kinds[i]);
            header(*e).txtQuantity->setText(QLatin1String(c.made));
            // An answer is queued only when the question is expected. Otherwise the default OK
            // covers any other prompt.
            if (c.asks)
                responder.answerMessage(yes ? tiz::ui::vbYes : tiz::ui::vbNo);
            // Counts the messages so far, so only prompts raised by this save are searched for the
            // question.
            const int before = int(responder.messages().size());
            ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
            const bool asked = std::any_of(responder.messages().begin() + before, responder.messages().end(),
                                           [&](const auto &m) { return m.prompt == question; });
            EXPECT_EQ(asked, c.asks);
            const auto stored = rows(QStringLiteral("SELECT Component, Quantity FROM ProductSet WHERE ProductGroup = ?"
                                                    " ORDER BY Pkey"),
                                     { Value(qint64(table)) });
            // A Yes stores the case's after rows, while a No must leave the stored rows as they
            // were.
            const std::vector<CompositionRow> &expected = yes ? c.after : c.stored;
            ASSERT_EQ(stored.size(), expected.size());
            for (size_t i = 0; i < expected.size(); ++i) {
                EXPECT_EQ(stored[i][0].toInteger(), expected[i].component) << i;
                EXPECT_DOUBLE_EQ(stored[i][1].toDouble(), expected[i].quantity) << i;
            }
            if (!c.asks)
                break;
        }
    }
}

}  // namespace

namespace {

// What the stock list shows per location and the stock views in total after
// a work order and a transfer: the components leave the order's location,
// the assembly arrives at the destination, a transfer moves goods without
// changing the total. Orders of status 2 move nothing.
TEST_F(StockMoveSaveTest, StockPerLocationAfterAWorkOrderAndATransfer)
{
    // 50 screws received at the hall, so moving 30 to the yard leaves 20 there.
    addReceived(QStringLiteral("R-1"), screw, QStringLiteral("S-1"), 50, 0.5, hall, -1, 0);
    // Builds a map from location key to quantity using the per-location list: column 0 holds the
    // location and column 2 the amount. A location the list does not show reads as 0 through the
    // map's operator[].
    auto onHandAt = [this](std::int64_t item) {
        tiz::grid::RecordsetModel model;
        tiz::db::Recordset listed;
        EXPECT_TRUE(Module1::FillOnHandGrid(db(), model, listed, std::int32_t(item)));
        std::map<std::int64_t, double> at;
        for (int row = 0; row < listed.recordCount(); ++row)
            at[listed.valueAt(row, 0).toInteger()] = Module1::NumOrZero(listed.valueAt(row, 2));
        return at;
    };
    auto saveBoth = [this](int status) {
        auto work = openOrder("WorkOrder", -1, true);
        setAssembly(*work, QStringLiteral("2"), QStringLiteral("60"));
        chooseDestination(*work, "Yard");
        setLines(*work, { { "L-1", 8, 2, leg }, { "P-1", 2, 20, top } });
        work->setHeader(QStringLiteral("Status"), status);
        ASSERT_TRUE(save(*work)) << responder.lastPrompt().toStdString();
        auto transfer = openOrder("Transfer");
        activate(*transfer);
        const int source = transfer->cmbWarehouse->findText(QStringLiteral("Hall"));
        // Asserts that Hall was found at index 2 or later in the source combo.
        ASSERT_GE(source, 2);
        transfer->cmbWarehouse->setCurrentIndex(source);
        // The activated signal is emitted as a user's choice would emit it, so the source location
        // comes from the combo's handler rather than from setHeader.
        emit transfer->cmbWarehouse->activated(source);
        chooseDestination(*transfer, "Yard");
        setLines(*transfer, { { "S-1", 30, 0.5, screw } });
        transfer->setHeader(QStringLiteral("Status"), status);
        ASSERT_TRUE(save(*transfer)) << responder.lastPrompt().toStdString();
    };
    struct Expected
    {
        std::int64_t *item;
        // first is location 1, where the work order's lines stand.
        double first, hall, yard;  // at location 1, the hall, the yard
    };
    auto check = [&](const std::vector<Expected> &expected) {
        for (const Expected &e : expected) {
            SCOPED_TRACE(*e.item);
            std::map<std::int64_t, double> at = onHandAt(*e.item);
            EXPECT_DOUBLE_EQ(at[1], e.first);
            EXPECT_DOUBLE_EQ(at[hall], e.hall);
            EXPECT_DOUBLE_EQ(at[yard], e.yard);
            double everywhere = 0;
            for (const auto &[location, onHand] : at)
                everywhere += onHand;
            // The per-location amounts must add up to the total that ProdOnHand shows for the
            // item.
            EXPECT_DOUBLE_EQ(everywhere, e.first + e.hall + e.yard);
            EXPECT_DOUBLE_EQ(Module1::NumOrZero(scalar(QStringLiteral("SELECT OnHand FROM ProdOnHand"
                                                                      " WHERE ProductKey = ?"),
                                                       { Value(qint64(*e.item)) })),
                             everywhere);
        }
    };
    {
        SCOPED_TRACE("status 2");
        saveBoth(2);
        // Status 2 orders move nothing: only the received screws, 50 at the hall, show.
        check({ { &leg, 0, 0, 0 }, { &top, 0, 0, 0 }, { &table, 0, 0, 0 }, { &screw, 0, 50, 0 } });
    }
    {
        SCOPED_TRACE("status 0");
        saveBoth(0);
        // Totals after both passes, where only the status 0 orders count: 8 legs and 2 tops leave
        // location 1, 2 tables reach the yard, and 30 of the hall's 50 screws move to the yard.
        check({ { &leg, -8, 0, 0 }, { &top, -2, 0, 0 }, { &table, 0, 0, 2 }, { &screw, 0, 20, 30 } });
    }
}

}  // namespace
