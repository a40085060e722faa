/*
 * Tests the stock drop-down and grid fillers on a database that SetUp gives two warehouses, two
 * vendors and product 5, beside the existing location 1. The helpers write receipts, sales and
 * transfers into Receiver, ReceiverDetail and InvoiceDetail, and the tests read back the list
 * texts or grid rows. The per-location cases check that cancelled lines and transfers count as the
 * stock views count them. The per-vendor cases check which vendor's receipts a sale uses up.
 */
#include "core/values/stocklists.h"

#include "core/coretestdatabase.h"
#include "platform/db/recordset.h"
#include "platform/grid/recordsetmodel.h"

#include <QListWidget>

using namespace Module1;

namespace {

// Collects the item texts in order so a whole list compares in one check.
QStringList texts(const QListWidget &list)
{
    QStringList result;
    for (int i = 0; i < list.count(); ++i)
        result << list.item(i)->text();
    return result;
}

class StockListsTest : public tiz::test::CoreDatabaseTest
{
protected:
    void SetUp() override
    {
        CoreDatabaseTest::SetUp();
        run("INSERT INTO Warehouse (PKey, FullName) VALUES (2, 'A'), (3, 'B')");
        run("INSERT INTO Vendor (VendorKey, FullName) VALUES (10, 'X'), (11, 'Y')");
        run("INSERT INTO Product (ProductKey, FullName) VALUES (5, 'Bolt')");
    }
    // A vendor of 0 or below writes only the detail line, as the transfer receipt below does;
    // ToDayReceiv and Quantity both take the quantity.
    void receive(const QString &number, int vendor, const QString &date, double quantity, int location,
                 int status = 0, int transfer = 0)
    {
        if (vendor > 0)
            run("INSERT INTO Receiver (ReceiverNomer, Vendor, Date) VALUES (?, ?, ?)", {number, vendor, QDate::fromString(date, Qt::ISODate)});
        run("INSERT INTO ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, Quantity, Warehouse, Status, Transfer) "
            "VALUES (?, 5, ?, ?, ?, ?, ?)",
            {number, quantity, quantity, location, status, transfer});
    }
    // An invKey of -1 records the outgoing half of a transfer, and a vendor of 0 means a sale
    // without vendor.
    void sell(double quantity, int location, int vendor = 0, int status = 0, int invKey = 1)
    {
        run("INSERT INTO InvoiceDetail (InvKey, InvNomer, ProductKey, Quantity, Warehouse, VendorK, Status) "
            "VALUES (?, 'S', 5, ?, ?, ?, ?)",
            {invKey, quantity, location, vendor, status});
    }
    // Fills a fresh list each time, so no case sees items left by the one before.
    QStringList vendorList()
    {
        QListWidget list;
        EXPECT_TRUE(FillVendorStockList(db(), &list, 5));
        return texts(list);
    }
};

}  // namespace

TEST_F(StockListsTest, PerLocationFigures)
{
    receive("R1", 10, "2024-01-01", 10, 2);
    sell(4, 2);
    QListWidget list;
    ASSERT_TRUE(FillOnHandList(db(), &list, 5, false));
    // Each list opens with a header and a rule line; a location line is the quantity, four spaces
    // and the name, with the location key in UserRole; 10 received less 4 sold leaves 6 at A.
    EXPECT_EQ(texts(list), (QStringList{"<Add new>", "______________________", "6    A", "0    B", "0    Our Company"}));
    EXPECT_EQ(list.item(2)->data(Qt::UserRole).toInt(), 2);
    // With true only locations holding stock are listed, under a different header.
    ASSERT_TRUE(FillOnHandList(db(), &list, 5, true));
    EXPECT_EQ(texts(list), (QStringList{"<Item on locations>", "______________________", "6    A"}));
}

TEST_F(StockListsTest, PerLocationCountsWhatTheTotalsCount)
{
    receive("R1", 10, "2024-01-01", 10, 2);
    receive("R2", 10, "2024-01-02", 7, 2, 2);  // cancelled receipt
    sell(4, 2, 0, 3);                          // cancelled sale
    sell(1.5, 2);
    // A transfer of 2 from A to B: out of A, into B.
    sell(2, 2, 0, 0, -1);
    receive("T1", 0, "", 2, 3, 0, 1);
    QListWidget list;
    ASSERT_TRUE(FillOnHandList(db(), &list, 5, true));
    // A holds 10 - 1.5 - 2 = 6.5, without the cancelled receipt of 7 or the cancelled sale of 4; B
    // holds the 2 moved in.
    EXPECT_EQ(texts(list), (QStringList{"<Item on locations>", "______________________", "6.5    A", "2    B"}));

    // An item that is never used up keeps what it received; the transfer
    // still moves stock.
    run("UPDATE Product SET NonDepleting = 1 WHERE ProductKey = 5");
    ASSERT_TRUE(FillOnHandList(db(), &list, 5, true));
    // A now keeps its 10 received, less only the 2 moved out: 8.
    EXPECT_EQ(texts(list), (QStringList{"<Item on locations>", "______________________", "8    A", "2    B"}));

    // The list and the stock views count alike: 6.5 + 2 on hand in all.
    run("UPDATE Product SET NonDepleting = 0 WHERE ProductKey = 5");
    tiz::schema::DatabaseBuilder builder(db()); // the program's own views
    ASSERT_TRUE(builder.createViews()) << builder.lastError().toStdString();
    const tiz::Value onHand = scalar("SELECT On_Hand FROM Stock WHERE CustomerKey = 5");
    ASSERT_FALSE(onHand.isEmpty()) << db().errors().value(0).description.toStdString();
    // The Stock view's On_Hand for the item must match the list's total.
    EXPECT_DOUBLE_EQ(onHand.toDouble(), 8.5);
}

TEST_F(StockListsTest, OnHandGridShowsEveryLocation)
{
    receive("R1", 10, "2024-01-01", 3, 3);
    tiz::grid::RecordsetModel model;
    tiz::db::Recordset rows;
    // The grid has one row per location, including those holding nothing; column 1 is the name and
    // column 2 On_Hand.
    ASSERT_TRUE(FillOnHandGrid(db(), model, rows, 5));
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(rows.column(2).name.toLower(), "on_hand");
    QStringList figures;
    for (int row = 0; row < rows.recordCount(); ++row)
        figures << rows.valueAt(row, 1).toText() + "=" + QString::number(rows.valueAt(row, 2).toDouble());
    EXPECT_EQ(figures, (QStringList{"A=0", "B=3", "Our Company=0"}));
    // Detaches the recordset from the model before rows, declared later, is destroyed.
    model.setRecordset(nullptr);
}

TEST_F(StockListsTest, PerVendorConsumesOwnReceiptsThenTheOldest)
{
    struct Case
    {
        const char *what;
        double sold;
        int soldFrom;
        int status;
        QStringList expected;
    } cases[] = {
        {"sale from Y", 3, 11, 0, {"", "5    X", "2    Y"}},
        {"sale without vendor", 3, 0, 0, {"", "2    X", "5    Y"}},
        {"more than Y had", 8, 11, 0, {"", "2    X"}},
        {"cancelled sale", 3, 11, 2, {"", "5    X", "5    Y"}},
        {"all used up", 10, 0, 0, {""}},
    };
    // Each case clears the documents, then receives 5 from X in January and 5 from Y in February,
    // both at A.
    for (const Case &c : cases) {
        run("DELETE FROM Receiver");
        run("DELETE FROM ReceiverDetail");
        run("DELETE FROM InvoiceDetail");
        receive("R1", 10, "2024-01-01", 5, 2);
        receive("R2", 11, "2024-02-01", 5, 2);
        sell(c.sold, 2, c.soldFrom, c.status);
        // The empty first text is the list header. A sale naming Y takes Y's receipts first and
        // then the oldest; a sale without vendor takes the oldest, X's; the sale with status 2
        // takes nothing.
        EXPECT_EQ(vendorList(), c.expected) << c.what;
    }
}

TEST_F(StockListsTest, PerVendorSalesWithoutVendorCountFirstWhetherNullOrZero)
{
    // A sale without a vendor takes the oldest receipt before the sales of a
    // named vendor take theirs, whichever way "no vendor" is stored and
    // wherever the engine sorts Null.
    for (const bool null : {false, true}) {
        run("DELETE FROM Receiver");
        run("DELETE FROM ReceiverDetail");
        run("DELETE FROM InvoiceDetail");
        receive("R1", 10, "2024-01-01", 5, 2);
        receive("R2", 11, "2024-02-01", 5, 2);
        receive("R3", 10, "2024-03-01", 5, 2);
        sell(5, 2, 10);
        if (null)
            run("INSERT INTO InvoiceDetail (InvKey, InvNomer, ProductKey, Quantity, Warehouse, VendorK, Status) "
                "VALUES (1, 'S', 5, 5, 2, NULL, 0)");
        else
            sell(5, 2, 0);
        // If X's own sale ran first it would take R1, leaving the sale without vendor to take Y's
        // R2; Y keeping 5 shows that the sale without vendor took R1 first.
        EXPECT_EQ(vendorList(), (QStringList{"", "5    Y"})) << (null ? "Null" : "0");
    }
}
