// Where the documents QuickBooks gives stand: a bill's line at the location
// its class names, a line of no class and the lines of an invoice or a
// purchase order at their document's location, a new document at the
// company's own location, as a save here stores them; the item window's
// stock per location counts each line there.
#include "exchange/qbimport/writers/transactionimports.h"
#include "masterdata/item/itemstock.h"
#include "platform/db/recordset.h"
#include "emptycompanyfixture.h"

using namespace tiz;

namespace {

class ImportedLocations : public test::EmptyCompanyImportTest
{
protected:
    void SetUp() override
    {
        EmptyCompanyImportTest::SetUp();
        if (HasFatalFailure())
            return;
        run("UPDATE Warehouse SET WarehouseName = 'Acme Hardware' WHERE PKey = 1");
        widget = insert("INSERT INTO Product (ProductCode, ProductName, FullName, ListID, ProdType) "
                        "VALUES ('W-1', 'Widget', 'Widget', 'I-W', 2)",
                        {}, "Product", "ProductKey");
        shelf = insert("INSERT INTO Warehouse (WarehouseName, FullName, ListID, InActive) "
                       "VALUES ('Shelf B', 'Shelf B', 'CL-1', 0)",
                       {}, "Warehouse", "PKey");
    }
    void add(const QString &xml) { ASSERT_TRUE(peer.company().addRecord(xml)); }
    void import(qb::TransactionKind kind)
    {
        const qb::ImportReport report = qb::importTransactions(idb(), kind, {}, {});
        ASSERT_EQ(report.written(), 1) << report.failures.join(u'\n').toStdString();
        peer.company().clear();
    }
    static QString line(const char *id, const char *quantity, const char *classRef = "")
    {
        return QStringLiteral("<TxnLineID>%1</TxnLineID><ItemRef><ListID>I-W</ListID><FullName>Widget</FullName>"
                              "</ItemRef><Quantity>%2</Quantity><Amount>0</Amount>%3")
            .arg(QLatin1String(id), QLatin1String(quantity), QLatin1String(classRef));
    }
    // The item window's stock grid: each location's name and on hand.
    QStringList stockPerLocation()
    {
        db::Recordset grid;
        EXPECT_TRUE(masterdata::OpenLocationStock(db(), grid, std::int32_t(widget)))
            << test::errorsOf(db()).toStdString();
        QStringList shown;
        for (int row = 0; row < grid.recordCount(); ++row)
            shown << grid.valueAt(row, 1).toText() + u'|' + grid.valueAt(row, 2).toText();
        return shown;
    }

    long long widget = 0;
    long long shelf = 0;
};

// A bill of 5 widgets of class "Shelf B" and 3 of no class, an invoice
// selling 2 and a purchase order for 4: 5 at the shelf, 1 at the company's
// location. A purchase order stored here at the shelf keeps its lines there
// when QuickBooks gives it again.
TEST_F(ImportedLocations, ALineOfNoLocationStandsAtTheCompanysLocation)
{
    add("<BillRet><TxnID>B-1</TxnID><VendorRef><ListID>V-1</ListID><FullName>Vic</FullName></VendorRef>"
        "<TxnDate>2006-02-03</TxnDate><RefNumber>77</RefNumber>"
        "<ItemLineRet>" + line("BL-1", "5", "<ClassRef><ListID>CL-1</ListID><FullName>Shelf B</FullName></ClassRef>")
        + "</ItemLineRet><ItemLineRet>" + line("BL-2", "3") + "</ItemLineRet></BillRet>");
    ASSERT_NO_FATAL_FAILURE(import(qb::TransactionKind::Bill));
    add("<InvoiceRet><TxnID>N-1</TxnID><CustomerRef><ListID>C-1</ListID><FullName>Ann</FullName></CustomerRef>"
        "<TxnDate>2006-02-04</TxnDate><RefNumber>9</RefNumber><InvoiceLineRet>" + line("IL-1", "2")
        + "</InvoiceLineRet></InvoiceRet>");
    ASSERT_NO_FATAL_FAILURE(import(qb::TransactionKind::Invoice));
    add("<PurchaseOrderRet><TxnID>P-1</TxnID><VendorRef><ListID>V-1</ListID><FullName>Vic</FullName></VendorRef>"
        "<RefNumber>31</RefNumber><PurchaseOrderLineRet>" + line("PL-1", "4") + "</PurchaseOrderLineRet>"
        "</PurchaseOrderRet>");
    ASSERT_NO_FATAL_FAILURE(import(qb::TransactionKind::PurchaseOrder));

    const QString atShelf = QString::number(shelf);
    EXPECT_EQ(rows("SELECT TxnLineID, Warehouse FROM ReceiverDetail ORDER BY RecDetKey"),
              (QStringList { "BL-1|" + atShelf, "BL-2|1" }));
    EXPECT_EQ(rows("SELECT TxnLineID, Warehouse FROM InvoiceDetail"), QStringList { "IL-1|1" });
    EXPECT_EQ(rows("SELECT Quantity, Warehouse FROM POrderDetail"), QStringList { "4|1" });
    for (const char *header : { "Receiver", "Invoice", "POrder" })
        EXPECT_EQ(rows(QStringLiteral("SELECT Warehouse FROM %1").arg(QLatin1String(header))), QStringList { "1" })
            << header;
    EXPECT_EQ(stockPerLocation(), (QStringList { "Acme Hardware|1", "Shelf B|5" }));

    run("INSERT INTO POrder (POrdNomer, TxnID, Warehouse) VALUES ('32', 'P-2', ?)", { Value(shelf) });
    add("<PurchaseOrderRet><TxnID>P-2</TxnID><VendorRef><ListID>V-1</ListID><FullName>Vic</FullName></VendorRef>"
        "<RefNumber>32</RefNumber><PurchaseOrderLineRet>" + line("PL-2", "6") + "</PurchaseOrderLineRet>"
        "</PurchaseOrderRet>");
    ASSERT_NO_FATAL_FAILURE(import(qb::TransactionKind::PurchaseOrder));
    EXPECT_EQ(rows("SELECT Warehouse FROM POrder WHERE TxnID = 'P-2'"), QStringList { atShelf });
    EXPECT_EQ(rows("SELECT Quantity, Warehouse FROM POrderDetail WHERE POrdNomer = '32'"),
              QStringList { "6|" + atShelf });
}

}  // namespace
