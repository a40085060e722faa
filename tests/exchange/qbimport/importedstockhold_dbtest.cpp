// A bill or an invoice QuickBooks gives again while another clerk receives
// the same item: the import holds the item while it rewrites the lines, so
// her receipt waits and costs the item from the lines as the import leaves
// them. The other clerk saves her receipt in the receiving editor of a
// program of her own, on a connection of her own.
#include "exchange/qbimport/writers/masterimports.h"
#include "exchange/qbimport/writers/transactionimports.h"
#include "lists/engine/listmode.h"
#include "lists/records/recorddeleter.h"
#include "qbimportfixture.h"
#include "support/lockwatch.h"
#include "support/receivingclerk/receivingclerk.h"
#include "support/testenv.h"

#include <functional>
#include <tuple>

using namespace tiz;

namespace {

class ImportedStockHold : public test::QbImportTest
{
protected:
    // The stock is read as the company's views count it.
    ImportedStockHold() : QbImportTest(Views::With) {}

    void SetUp() override
    {
        QbImportTest::SetUp();
        if (HasFatalFailure())
            return;
        peer.company().clear();
        // A widget with 10 in stock at 4.00.
        widget = addItem(QStringLiteral("W-1"), QStringLiteral("Widget"), QStringLiteral("I-W"), 4);
        run(QStringLiteral("INSERT INTO ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, ReceivPrice, Costs,"
                           " Extention, Status) VALUES ('R-0', ?, 10, 4, 4, 40, 0)"),
            { Value(widget) });
    }

    long long addItem(const QString &code, const QString &name, const QString &listId, double cost)
    {
        return insert(QStringLiteral("INSERT INTO Product (ProductCode, ProductName, FullName, ListID, YourCost,"
                                     " ListPrice, SalesPrice, ProdType, NonStock, NonDepleting)"
                                     " VALUES (?, ?, ?, ?, ?, ?, 6, 2, 0, 0)"),
                      { code, name, name, listId, cost, cost }, QStringLiteral("Product"), QStringLiteral("ProductKey"));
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

    // `import` run with the other clerk's receipt of `lines` (10 widgets at
    // 6.00 unless told) saved beside it. On the server the import is held
    // at the one row `heldRow` writes (a third session holds it), after it
    // took what it holds first; her receipt then waits for the import, and
    // once it does the row goes. On a file one comes after the other.
    void besideAReceipt(const std::function<void()> &import, const QString &heldRow, const QList<Value> &values,
                        std::vector<test::ReceivingClerk::Line> lines = {})
    {
        if (lines.empty())
            lines = { { widget, QStringLiteral("W-1"), 10, 6 } };
        test::ReceivingClerk clerk;
        ASSERT_TRUE(clerk.open(database, lines));
        ::testing::AssertionResult otherSaved = ::testing::AssertionFailure() << "her receipt was never saved";
        if (test::onPostgres()) {
            const test::LockWatch::HeldStep seen = test::LockWatch(database).heldStepBeside(
                test::LockWatch::sessionOf(db()), clerk.session(), heldRow, values, import,
                [&] { otherSaved = clerk.save(); });
            ASSERT_TRUE(seen.rowHeld);
            ASSERT_TRUE(seen.stepWaited) << "the import never reached the held row";
            EXPECT_TRUE(seen.otherWaited) << "the other clerk's receipt never waited for the import";
        } else {
            import();
            otherSaved = clerk.save();
        }
        ASSERT_TRUE(otherSaved);
    }

    double itemFigure(long long item, const char *column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM Product WHERE ProductKey = ?").arg(QLatin1String(column)),
                      { Value(item) })
            .toDouble();
    }
    double widgetCost() { return itemFigure(widget, "YourCost"); }

    long long widget = 0;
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

// One batch of the import takes document 71 of bolts, then document 72 of
// axles, the axle's key coming first, while the other clerk receives 10
// axles at 7.00 and 10 bolts at 1.00, holding the two in key order. On the
// server the import is held at document 72's row, having written 71; the
// batch held both items from its head, so her receipt waits for the axle
// and, once the import is committed, costs both from every receipt as it
// then stands: bills of 10 bolts at 3.00 and 10 axles at 5.00 make axles
// (50 + 70) / 20 = 6.00 and bolts (30 + 10) / 20 = 2.00; invoices of 3
// bolts and 4 axles leave her costs, and take from the stock. Had the
// batch held each document's items only as it wrote it, it would hold the
// bolt while she held the axle, each then waiting for the other: the
// server would refuse one of them.
TEST_F(ImportedStockHold, ABatchOfDocumentsAndAReceiptOfTheirItemsInTheOtherOrderBothSave)
{
    const struct
    {
        const char *name;
        qb::TransactionKind kind;
        const char *header, *number, *party, *partyNumber;
        // %1 the TxnID and number, %2 the line's item, %3 its name, %4 its quantity
        const char *record;
        double boltQuantity, axleQuantity;
        double axleCost, boltCost, axleStock, boltStock;
    } cases[] = {
        { "bills", qb::TransactionKind::Bill, "Receiver", "ReceiverNomer", "Vendor", "VendorNomer",
          "<BillRet><TxnID>D-%1</TxnID><VendorRef><ListID>P-1</ListID><FullName>Vic</FullName></VendorRef>"
          "<TxnDate>2006-02-03</TxnDate><RefNumber>%1</RefNumber><ItemLineRet><TxnLineID>L-%1</TxnLineID>"
          "<ItemRef><ListID>%2</ListID><FullName>%3</FullName></ItemRef><Cost>%5</Cost><Quantity>%4</Quantity>"
          "<Amount>%6</Amount></ItemLineRet></BillRet>",
          10, 10, 6, 2, 20, 20 },
        { "invoices", qb::TransactionKind::Invoice, "Invoice", "InvNomer", "Customer", "CustomNomer",
          "<InvoiceRet><TxnID>D-%1</TxnID><CustomerRef><ListID>P-1</ListID><FullName>Vic</FullName></CustomerRef>"
          "<TxnDate>2006-02-03</TxnDate><RefNumber>%1</RefNumber><InvoiceLineRet><TxnLineID>L-%1</TxnLineID>"
          "<ItemRef><ListID>%2</ListID><FullName>%3</FullName></ItemRef><Quantity>%4</Quantity><Rate>%5</Rate>"
          "<Amount>%6</Amount></InvoiceLineRet></InvoiceRet>",
          3, 4, 7, 1, 6, 7 },
    };
    int round = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ++round;
        const auto named = [round](const char *text) { return QString::fromLatin1(text) + QString::number(round); };
        const long long axle = addItem(named("A-"), named("Axle "), named("I-A"), 1);
        const long long bolt = addItem(named("B-"), named("Bolt "), named("I-B"), 1);
        ASSERT_LT(axle, bolt);
        run(QStringLiteral("INSERT INTO %1 (%2, FullName, ListID) VALUES ('P-1', 'Vic', 'P-1')")
                .arg(QLatin1String(c.party), QLatin1String(c.partyNumber)));
        const struct
        {
            const char *number;
            QString listId, name;
            double quantity, price;
        } documents[] = { { "71", named("I-B"), named("Bolt "), c.boltQuantity, 3 },
                          { "72", named("I-A"), named("Axle "), c.axleQuantity, 5 } };
        for (const auto &d : documents) {
            run(QStringLiteral("INSERT INTO %1 (%2, TxnID, TxnType) VALUES (?, ?, 0)")
                    .arg(QLatin1String(c.header), QLatin1String(c.number)),
                { QString::fromLatin1(d.number), QStringLiteral("D-") + QLatin1String(d.number) });
            ASSERT_TRUE(peer.company().addRecord(QString::fromLatin1(c.record)
                                                     .arg(QLatin1String(d.number), d.listId, d.name)
                                                     .arg(d.quantity)
                                                     .arg(d.price, 0, 'f', 2)
                                                     .arg(d.quantity * d.price, 0, 'f', 2)));
        }
        qb::ImportReport report;
        ASSERT_NO_FATAL_FAILURE(besideAReceipt(
            [&] { report = qb::importTransactions(idb(), c.kind, {}, {}); },
            QStringLiteral("UPDATE %1 SET DateRequired = DateRequired WHERE %2 = '72'")
                .arg(QLatin1String(c.header), QLatin1String(c.number)),
            {}, { { axle, named("A-"), 10, 7 }, { bolt, named("B-"), 10, 1 } }));
        EXPECT_EQ(report.written(), 2) << report.failures.join(u'\n').toStdString();
        EXPECT_TRUE(report.failures.isEmpty()) << report.failures.join(u'\n').toStdString();
        EXPECT_EQ(rows(QStringLiteral("SELECT %1, ProductKey, %2 FROM %3Detail WHERE %1 IN ('71', '72') ORDER BY %1")
                           .arg(QLatin1String(c.number),
                                QLatin1String(c.kind == qb::TransactionKind::Bill ? "ToDayReceiv" : "Quantity"),
                                QLatin1String(c.header))),
                  QStringList({ QStringLiteral("71|%1|%2").arg(bolt).arg(c.boltQuantity),
                                QStringLiteral("72|%1|%2").arg(axle).arg(c.axleQuantity) }));
        EXPECT_DOUBLE_EQ(itemFigure(axle, "YourCost"), c.axleCost);
        EXPECT_DOUBLE_EQ(itemFigure(bolt, "YourCost"), c.boltCost);
        EXPECT_DOUBLE_EQ(itemFigure(axle, "ListPrice"), 7);
        EXPECT_DOUBLE_EQ(itemFigure(bolt, "ListPrice"), 1);
        for (const auto &[item, stock] : { std::pair { axle, c.axleStock }, std::pair { bolt, c.boltStock } })
            EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT On_Hand FROM Stock WHERE CustomerKey = ?"), { Value(item) })
                                 .toDouble(),
                             stock);
        peer.company().clear();
    }
}

// QuickBooks gives Zed at a purchase cost of 3.00, then the group Kit of an
// axle and two cogs, the cog known here by its code alone, while the other
// clerk receives 10 cogs at 1.00 and 10 of Zed at 2.00, holding the cog
// (whose key comes first) and Zed in key order. On the server the import
// is held at Kit's first stored component row, having written Zed and Kit;
// the batch held the cog it then gives its ListID from its head, with the
// items it imports, so her receipt waits for the cog and, once the import
// is committed, costs both: Zed 2.00 from her receipt, the cog 1.00. Had
// the batch held the imported items alone, she would hold the cog while the
// import held Zed, each then waiting for the other.
TEST_F(ImportedStockHold, ABatchOfItemsWritingAComponentAndAReceiptOfItInTheOtherOrderBothSave)
{
    const long long cog = insert(QStringLiteral("INSERT INTO Product (ProductCode, ProductName, FullName, YourCost,"
                                                " ProdType, NonStock, NonDepleting) VALUES ('COG', 'Cog', 'Cog', 1, 2,"
                                                " 0, 0)"),
                                 {}, QStringLiteral("Product"), QStringLiteral("ProductKey"));
    const long long axle = addItem(QStringLiteral("AX"), QStringLiteral("Axle"), QStringLiteral("I-X"), 1);
    const long long zed = addItem(QStringLiteral("Z-1"), QStringLiteral("Zed"), QStringLiteral("I-Z"), 1);
    const long long kit = insert(QStringLiteral("INSERT INTO Product (ProductCode, ProductName, FullName, ListID,"
                                                " ProdType) VALUES ('KIT', 'Kit', 'Kit', 'I-K', 7)"),
                                 {}, QStringLiteral("Product"), QStringLiteral("ProductKey"));
    ASSERT_LT(cog, zed);
    const long long firstComponent = insert(QStringLiteral("INSERT INTO ProductSet (ProductGroup, Component, Quantity)"
                                                           " VALUES (?, ?, 1)"),
                                            { Value(kit), Value(axle) }, QStringLiteral("ProductSet"),
                                            QStringLiteral("Pkey"));
    run(QStringLiteral("INSERT INTO ProductSet (ProductGroup, Component, Quantity) VALUES (?, ?, 1)"),
        { Value(kit), Value(zed) });
    for (const char *item : { "<ItemInventoryRet><ListID>I-Z</ListID><Name>Zed</Name><FullName>Zed</FullName>"
                              "<PurchaseCost>3.00</PurchaseCost></ItemInventoryRet>",
                              "<ItemGroupRet><ListID>I-K</ListID><Name>Kit</Name><FullName>Kit</FullName>"
                              "<ItemGroupLine><ItemRef><ListID>I-X</ListID><FullName>Axle</FullName></ItemRef>"
                              "<Quantity>1</Quantity></ItemGroupLine>"
                              "<ItemGroupLine><ItemRef><ListID>I-C</ListID><FullName>COG</FullName></ItemRef>"
                              "<Quantity>2</Quantity></ItemGroupLine></ItemGroupRet>" })
        ASSERT_TRUE(peer.company().addRecord(QLatin1String(item)));
    qb::ImportReport report;
    ASSERT_NO_FATAL_FAILURE(besideAReceipt([&] { report = modQuickBooks::ImportItemRecords(idb(), {}); },
                                           QStringLiteral("UPDATE ProductSet SET Quantity = Quantity WHERE Pkey = ?"),
                                           { Value(firstComponent) },
                                           { { cog, QStringLiteral("COG"), 10, 1 }, { zed, QStringLiteral("Z-1"), 10, 2 } }));
    EXPECT_EQ(report.written(), 2) << report.failures.join(u'\n').toStdString();
    EXPECT_TRUE(report.failures.isEmpty()) << report.failures.join(u'\n').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT Component, Quantity FROM ProductSet WHERE ProductGroup = ? ORDER BY Pkey"),
                   { Value(kit) }),
              QStringList({ QStringLiteral("%1|1").arg(axle), QStringLiteral("%1|2").arg(cog) }));
    EXPECT_EQ(rows(QStringLiteral("SELECT ListID FROM Product WHERE ProductKey = ?"), { Value(cog) }),
              QStringList { QStringLiteral("I-C") });
    EXPECT_DOUBLE_EQ(itemFigure(zed, "YourCost"), 2);
    EXPECT_DOUBLE_EQ(itemFigure(cog, "YourCost"), 1);
}

// Invoice 9 comes back from QuickBooks taxed by the State Tax item while
// another clerk deletes that item from the item list. On the server the
// import is held at the invoice's row, having held the items its batch
// names, the tax item among them, at the batch's head: her delete waits
// for the import and is then refused, the invoice naming the item. Had the
// batch not held the tax item, the item would be deleted under the invoice
// that names it.
TEST_F(ImportedStockHold, ATaxItemDeletedWhileAnInvoiceTaxedByItIsImportedIsRefused)
{
    run(QStringLiteral("INSERT INTO Customer (CustomNomer, FullName, ListID) VALUES ('C-1', 'Ann', 'C-1')"));
    run(QStringLiteral("INSERT INTO Invoice (InvNomer, TxnID, TxnType) VALUES ('9', 'N-1', 0)"));
    const long long tax = insert(QStringLiteral("INSERT INTO Product (ProductCode, ProductName, FullName, ListID,"
                                                " ProdType) VALUES ('ST', 'State Tax', 'State Tax', 'I-T', 2)"),
                                 {}, QStringLiteral("Product"), QStringLiteral("ProductKey"));
    ASSERT_TRUE(peer.company().addRecord(QStringLiteral(
        "<InvoiceRet><TxnID>N-1</TxnID><CustomerRef><ListID>C-1</ListID><FullName>Ann</FullName></CustomerRef>"
        "<TxnDate>2006-02-03</TxnDate><RefNumber>9</RefNumber>"
        "<ItemSalesTaxRef><ListID>I-T</ListID><FullName>State Tax</FullName></ItemSalesTaxRef>"
        "<SalesTaxPercentage>5</SalesTaxPercentage>"
        "<InvoiceLineRet><TxnLineID>L1</TxnLineID><ItemRef><ListID>I-W</ListID><FullName>Widget</FullName></ItemRef>"
        "<Quantity>5</Quantity><Rate>6</Rate><Amount>30</Amount></InvoiceLineRet></InvoiceRet>")));
    const lists::ListMode *items = lists::findListMode(QStringLiteral("Product"));
    ASSERT_TRUE(items);
    const std::unique_ptr<db::Connection> other = database.openAnother();
    ASSERT_TRUE(other && other->isOpen());
    qb::ImportReport report;
    lists::RecordDeleter::Result deleted;
    const auto import = [&] { report = qb::importTransactions(idb(), qb::TransactionKind::Invoice, {}, {}); };
    const auto remove = [&] { deleted = lists::RecordDeleter::remove(*other, *items, tax); };
    if (test::onPostgres()) {
        const test::LockWatch::HeldStep seen = test::LockWatch(database).heldStepBeside(
            test::LockWatch::sessionOf(db()), test::LockWatch::sessionOf(*other),
            QStringLiteral("UPDATE Invoice SET DateRequired = DateRequired WHERE InvNomer = '9'"), {}, import, remove);
        ASSERT_TRUE(seen.rowHeld);
        ASSERT_TRUE(seen.stepWaited) << "the import never reached the invoice's row";
        EXPECT_TRUE(seen.otherWaited) << "the delete of the tax item never waited for the import";
    } else {
        import();
        remove();
    }
    EXPECT_EQ(report.written(), 1) << report.failures.join(u'\n').toStdString();
    EXPECT_EQ(deleted.outcome, lists::RecordDeleter::Outcome::Refused) << deleted.message.toStdString();
    EXPECT_EQ(deleted.message,
              QStringLiteral("You can not delete this Product. This tax item is used in such Invoices: \r\n# 9; "));
    EXPECT_EQ(rows(QStringLiteral("SELECT ProductCode FROM Product WHERE ProductKey = ?"), { Value(tax) }),
              QStringList { QStringLiteral("ST") });
    EXPECT_EQ(rows(QStringLiteral("SELECT TaxCode FROM Invoice WHERE InvNomer = '9'")),
              QStringList { QString::number(tax) });
}

}  // namespace
