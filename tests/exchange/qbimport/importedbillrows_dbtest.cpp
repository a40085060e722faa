// A bill QuickBooks gives again without one of its lines: the item that
// line received takes what its other receipts give, as when a clerk takes
// the line off the receipt here.
#include "exchange/qbimport/writers/transactionimports.h"
#include "emptycompanyfixture.h"

using namespace tiz;

namespace {

class ImportedBillRows : public test::EmptyCompanyImportTest
{
protected:
    void SetUp() override
    {
        EmptyCompanyImportTest::SetUp();
        if (HasFatalFailure())
            return;
        vendor = insert(QStringLiteral("INSERT INTO Vendor (VendorNomer, FullName, ListID) VALUES ('V-1', 'Vic', 'V-1')"),
                        {}, QStringLiteral("Vendor"), QStringLiteral("VendorKey"));
        for (const char *item : { "('W-1', 'Widget', 'Widget', 'I-W', 0, 0, 0, 2, 'Manual', 0)",
                                  "('G-1', 'Gadget', 'Gadget', 'I-G', 2, 2, 2.2, 2, '% Markup from Cost', 10)" })
            run(QStringLiteral("INSERT INTO Product (ProductCode, ProductName, FullName, ListID, YourCost, ListPrice,"
                               " SalesPrice, ProdType, MethodSales, PercentSales) VALUES %1")
                    .arg(QLatin1String(item)));
        // An earlier receipt of 10 gadgets at 2.00.
        run(QStringLiteral("INSERT INTO ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, ReceivPrice, Costs,"
                           " Extention, Status) SELECT 'R-0', ProductKey, 10, 2, 2, 20, 0 FROM Product"
                           " WHERE ProductCode = 'G-1'"));
    }

    // Bill 77 of 4 widgets at 1.00 and, with `gadgets`, 10 gadgets at 8.00, imported.
    void importBill(bool gadgets)
    {
        peer.company().clear();
        const QString gadgetLine = QStringLiteral(
            "<ItemLineRet><TxnLineID>BL-2</TxnLineID><ItemRef><ListID>I-G</ListID><FullName>Gadget</FullName>"
            "</ItemRef><Cost>8.00</Cost><Quantity>10</Quantity><Amount>80.00</Amount></ItemLineRet>");
        ASSERT_TRUE(peer.company().addRecord(
            QStringLiteral("<BillRet><TxnID>B-1</TxnID><VendorRef><ListID>V-1</ListID><FullName>Vic</FullName></VendorRef>"
                           "<TxnDate>2006-02-03</TxnDate><RefNumber>77</RefNumber>"
                           "<ItemLineRet><TxnLineID>BL-1</TxnLineID><ItemRef><ListID>I-W</ListID><FullName>Widget</FullName>"
                           "</ItemRef><Cost>1.00</Cost><Quantity>4</Quantity><Amount>4.00</Amount></ItemLineRet>"
                           "%1</BillRet>")
                .arg(gadgets ? gadgetLine : QString())));
        const qb::ImportReport report = qb::importTransactions(idb(), qb::TransactionKind::Bill, {}, {});
        ASSERT_EQ(report.written(), 1) << report.failures.join(u'\n').toStdString();
    }

    QStringList itemFigures()
    {
        return rows(QStringLiteral("SELECT ProductCode, YourCost, ListPrice, SalesPrice FROM Product"
                                   " ORDER BY ProductCode DESC"));
    }

    long long vendor = 0;
};

// With the gadgets, bill 77 makes the gadget (20 + 80) / 20 = 5.00, listed
// at 8.00 and sold at 5.50. Given again without them, the gadget is what
// the earlier receipt gives: 2.00, listed at 2.00, sold at 2.20.
TEST_F(ImportedBillRows, ABillGivenAgainWithoutALineLeavesItsItemWhatItsOtherReceiptsGive)
{
    ASSERT_NO_FATAL_FAILURE(importBill(true));
    EXPECT_EQ(itemFigures(), QStringList({ "W-1|1|1|0", "G-1|5|8|5.5" }));
    ASSERT_NO_FATAL_FAILURE(importBill(false));
    EXPECT_EQ(rows(QStringLiteral("SELECT ProductCode FROM ReceiverDetail WHERE ReceiverNomer = '77'")),
              QStringList({ "Widget" }));
    EXPECT_EQ(itemFigures(), QStringList({ "W-1|1|1|0", "G-1|2|2|2.2" }));
}

}  // namespace
