// A bill or an invoice QuickBooks gives again while another clerk receives
// the same item: the import holds the item while it rewrites the lines, so
// her receipt waits and costs the item from the lines as the import leaves
// them. The other clerk's receipt stores its line and costs the item by the
// very call a receipt's save sends, on a connection of her own.
#include "core/stock/itemcosts.h"
#include "exchange/qbimport/writers/masterimports.h"
#include "exchange/qbimport/writers/transactionimports.h"
#include "platform/db/transaction.h"
#include "qbimportfixture.h"
#include "support/lockwatch.h"
#include "support/testenv.h"

#include <functional>

using namespace tiz;

namespace {

class ImportedStockHold : public test::QbImportTest
{
protected:
    void SetUp() override
    {
        QbImportTest::SetUp();
        if (HasFatalFailure())
            return;
        peer.company().clear();
        // A widget with 10 in stock at 4.00.
        widget = insert(QStringLiteral("INSERT INTO Product (ProductCode, ProductName, FullName, ListID, YourCost,"
                                       " ListPrice, SalesPrice, ProdType, NonStock, NonDepleting)"
                                       " VALUES ('W-1', 'Widget', 'Widget', 'I-W', 4, 4, 6, 2, 0, 0)"),
                        {}, QStringLiteral("Product"), QStringLiteral("ProductKey"));
        run(QStringLiteral("INSERT INTO ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, ReceivPrice, Costs,"
                           " Extention, Status) VALUES ('R-0', ?, 10, 4, 4, 40, 0)"),
            { Value(widget) });
        otherClerk = database.openAnother();
        ASSERT_TRUE(otherClerk && otherClerk->isOpen());
    }

    // The other clerk's receipt of `received` widgets at `price`, the item
    // costed, committed. False when a step failed.
    bool otherClerksReceipt(double received, double price)
    {
        db::Transaction transaction(*otherClerk);
        return transaction.isActive()
            && otherClerk->execute(QStringLiteral("INSERT INTO ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv,"
                                                  " ReceivPrice, Costs, Extention, Status) VALUES ('R-2', ?, ?, ?, ?, ?, 0)"),
                                   { Value(widget), received, price, price, received * price })
            && core::ItemCosts::update(*otherClerk, { { widget, Value(price) } }, Value())
            && transaction.commit();
    }

    // The import of `kind` from QuickBooks (`record`), with the other
    // clerk's receipt of 10 widgets at 6.00 saved beside it, the import held
    // at the stored line of document `number` in `lineTable`.
    void importBesideAReceipt(qb::TransactionKind kind, const QString &record, const char *lineTable,
                              const char *numberColumn, const QString &number)
    {
        ASSERT_TRUE(peer.company().addRecord(record));
        qb::ImportReport report;
        ASSERT_NO_FATAL_FAILURE(besideAReceipt([&] { report = qb::importTransactions(idb(), kind, {}, {}); },
                                               QStringLiteral("UPDATE %1 SET Extention = Extention WHERE %2 = ?")
                                                   .arg(QLatin1String(lineTable), QLatin1String(numberColumn)),
                                               { number }));
        EXPECT_EQ(report.written(), 1) << report.failures.join(u'\n').toStdString();
    }

    // `import` run with the other clerk's receipt of 10 widgets at 6.00
    // saved beside it. On the server the import is held at the one row
    // `heldRow` writes (a third session holds it), after it took what it
    // holds first; her receipt then waits for the import, and once it does
    // the row goes. On a file one comes after the other.
    void besideAReceipt(const std::function<void()> &import, const QString &heldRow, const QList<Value> &values)
    {
        const auto other = [&] { return otherClerksReceipt(10, 6); };
        bool otherSaved = false;
        if (test::onPostgres()) {
            const test::LockWatch::HeldStep seen = test::LockWatch(database).heldStepBeside(
                test::LockWatch::sessionOf(db()), test::LockWatch::sessionOf(*otherClerk), heldRow, values, import,
                [&] { otherSaved = other(); });
            ASSERT_TRUE(seen.rowHeld);
            ASSERT_TRUE(seen.stepWaited) << "the import never reached the held row";
            EXPECT_TRUE(seen.otherWaited) << "the other clerk's receipt never waited for the import";
        } else {
            import();
            otherSaved = other();
        }
        ASSERT_TRUE(otherSaved) << test::errorsOf(*otherClerk).toStdString();
    }

    double widgetCost() { return scalar(QStringLiteral("SELECT YourCost FROM Product WHERE ProductKey = ?"), { Value(widget) }).toDouble(); }

    long long widget = 0;
    std::unique_ptr<db::Connection> otherClerk;
};

// Bill 77 of 10 widgets at 10.00 comes back from QuickBooks as 30: the
// other clerk's 10 at 6.00 counts the 30, (40 + 300 + 60) / 50 = 8.00;
// had she read the bill's line before the import rewrote it,
// (40 + 100 + 60) / 30 = 6.67.
TEST_F(ImportedStockHold, AReceiptCostedWhileABillIsImportedCountsTheBillAsImported)
{
    run(QStringLiteral("INSERT INTO Vendor (VendorNomer, FullName, ListID) VALUES ('V-1', 'Vic', 'V-1')"));
    run(QStringLiteral("INSERT INTO Receiver (ReceiverNomer, TxnID, TxnType) VALUES ('77', 'B-1', 0)"));
    run(QStringLiteral("INSERT INTO ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, Quantity, ReceivPrice,"
                       " Costs, Extention, Status, TxnLineID) VALUES ('77', ?, 10, 10, 10, 10, 100, 0, 'BL-1')"),
        { Value(widget) });
    ASSERT_NO_FATAL_FAILURE(importBesideAReceipt(
        qb::TransactionKind::Bill,
        QStringLiteral(
            "<BillRet><TxnID>B-1</TxnID><VendorRef><ListID>V-1</ListID><FullName>Vic</FullName></VendorRef>"
            "<TxnDate>2006-02-03</TxnDate><RefNumber>77</RefNumber>"
            "<ItemLineRet><TxnLineID>BL-1</TxnLineID><ItemRef><ListID>I-W</ListID><FullName>Widget</FullName></ItemRef>"
            "<Cost>10.00</Cost><Quantity>30</Quantity><Amount>300.00</Amount></ItemLineRet></BillRet>"),
        "ReceiverDetail", "ReceiverNomer", QStringLiteral("77")));
    EXPECT_EQ(rows(QStringLiteral("SELECT ToDayReceiv, ReceivPrice FROM ReceiverDetail WHERE ReceiverNomer = '77'")),
              QStringList { "30|10" });
    EXPECT_DOUBLE_EQ(widgetCost(), 8);
}

// Invoice 9 of 2 widgets comes back as 5 while the other clerk receives
// 10 at 6.00: her receipt waits for the import's hold of the widget (a
// count saved then reads the stock with the invoice as imported), and its
// cost counts both receipts, (40 + 60) / 20 = 5.00.
TEST_F(ImportedStockHold, AReceiptCostedWhileAnInvoiceIsImportedWaitsForIt)
{
    run(QStringLiteral("INSERT INTO Customer (CustomNomer, FullName, ListID) VALUES ('C-1', 'Ann', 'C-1')"));
    run(QStringLiteral("INSERT INTO Invoice (InvNomer, TxnID, TxnType) VALUES ('9', 'N-1', 0)"));
    run(QStringLiteral("INSERT INTO InvoiceDetail (InvNomer, ProductKey, Quantity, UnitPrice, Extention, Status,"
                       " TxnLineID) VALUES ('9', ?, 2, 6, 12, 0, 'L1')"),
        { Value(widget) });
    ASSERT_NO_FATAL_FAILURE(importBesideAReceipt(
        qb::TransactionKind::Invoice,
        QStringLiteral(
            "<InvoiceRet><TxnID>N-1</TxnID><CustomerRef><ListID>C-1</ListID><FullName>Ann</FullName></CustomerRef>"
            "<TxnDate>2006-02-03</TxnDate><RefNumber>9</RefNumber>"
            "<InvoiceLineRet><TxnLineID>L1</TxnLineID><ItemRef><ListID>I-W</ListID><FullName>Widget</FullName></ItemRef>"
            "<Quantity>5</Quantity><Rate>6</Rate><Amount>30</Amount></InvoiceLineRet></InvoiceRet>"),
        "InvoiceDetail", "InvNomer", QStringLiteral("9")));
    EXPECT_EQ(rows(QStringLiteral("SELECT Quantity FROM InvoiceDetail WHERE InvNomer = '9'")), QStringList { "5" });
    EXPECT_DOUBLE_EQ(widgetCost(), 5);
}

// QuickBooks gives Zed, then the widget at a purchase cost of 9.00, while
// the other clerk receives 10 widgets at 6.00; the import is held at Zed,
// whose row comes after the widget's. It holds the widget from the head of
// its batch, so her receipt waits for it and costs the widget from the
// receipts after it, (40 + 60) / 20 = 5.00; written in the answer's order,
// the import would hold nothing of the widget while it waits, and its 9.00
// would land over her cost.
TEST_F(ImportedStockHold, AReceiptCostedWhileItemsAreImportedWaitsForTheWholeBatch)
{
    const long long zed = insert(QStringLiteral("INSERT INTO Product (ProductCode, ProductName, FullName, ListID, YourCost,"
                                                " ProdType) VALUES ('Z-1', 'Zed', 'Zed', 'I-Z', 1, 2)"),
                                 {}, QStringLiteral("Product"), QStringLiteral("ProductKey"));
    ASSERT_GT(zed, widget);
    for (const char *item : { "<ItemInventoryRet><ListID>I-Z</ListID><Name>Zed</Name><FullName>Zed</FullName>"
                              "<PurchaseCost>3.00</PurchaseCost></ItemInventoryRet>",
                              "<ItemInventoryRet><ListID>I-W</ListID><Name>Widget</Name><FullName>Widget</FullName>"
                              "<PurchaseCost>9.00</PurchaseCost></ItemInventoryRet>" })
        ASSERT_TRUE(peer.company().addRecord(QLatin1String(item)));
    qb::ImportReport report;
    ASSERT_NO_FATAL_FAILURE(besideAReceipt([&] { report = modQuickBooks::ImportItemRecords(idb(), {}); },
                                           QStringLiteral("UPDATE Product SET Weight = Weight WHERE ProductKey = ?"),
                                           { Value(zed) }));
    EXPECT_EQ(report.written(), 2) << report.failures.join(u'\n').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT ProductCode, YourCost FROM Product ORDER BY ProductKey")),
              QStringList({ "W-1|5", "Z-1|3" }));
}

}  // namespace
