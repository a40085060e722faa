// A bill QuickBooks gives is a receipt of what it bills: its lines land at
// the cost the receiving editor gives the same lines, and its items take
// their cost, vendor price and sales price from it, on the first import and
// when QuickBooks gives the bill again.
#include "exchange/qbimport/writers/transactionimports.h"
#include "emptycompanyfixture.h"

using namespace tiz;

namespace {

class ImportedBillCosts : public test::EmptyCompanyImportTest
{
protected:
    void SetUp() override
    {
        EmptyCompanyImportTest::SetUp();
        if (HasFatalFailure())
            return;
        vendor = insert(QStringLiteral("INSERT INTO Vendor (VendorNomer, FullName, ListID) VALUES ('V-1', 'Vic', 'V-1')"),
                        {}, QStringLiteral("Vendor"), QStringLiteral("VendorKey"));
        // Costs of their own that no receipt gave: the bill's are what counts.
        for (const char *item : { "('W-1', 'Widget', 'Widget', 'I-W', 9, 9, 9, 2, '% Markup from Cost', 20)",
                                  "('G-1', 'Gadget', 'Gadget', 'I-G', 7, 7, 7, 2, '% Markup from Cost', 10)" })
            run(QStringLiteral("INSERT INTO Product (ProductCode, ProductName, FullName, ListID, YourCost, ListPrice,"
                               " SalesPrice, ProdType, MethodSales, PercentSales) VALUES %1")
                    .arg(QLatin1String(item)));
    }

    // Bill 77 of 3 widgets at 0.3333 and `gadgets` at `gadgetCost`, imported.
    void importBill(const char *gadgets, const char *gadgetCost, const char *gadgetAmount)
    {
        peer.company().clear();
        ASSERT_TRUE(peer.company().addRecord(
            QStringLiteral("<BillRet><TxnID>B-1</TxnID><VendorRef><ListID>V-1</ListID><FullName>Vic</FullName></VendorRef>"
                           "<TxnDate>2006-02-03</TxnDate><RefNumber>77</RefNumber>"
                           "<ItemLineRet><TxnLineID>BL-1</TxnLineID><ItemRef><ListID>I-W</ListID><FullName>Widget</FullName>"
                           "</ItemRef><Cost>0.3333</Cost><Quantity>3</Quantity><Amount>1.00</Amount></ItemLineRet>"
                           "<ItemLineRet><TxnLineID>BL-2</TxnLineID><ItemRef><ListID>I-G</ListID><FullName>Gadget</FullName>"
                           "</ItemRef><Cost>%2</Cost><Quantity>%1</Quantity><Amount>%3</Amount></ItemLineRet></BillRet>")
                .arg(QLatin1String(gadgets), QLatin1String(gadgetCost), QLatin1String(gadgetAmount))));
        const qb::ImportReport report = qb::importTransactions(idb(), qb::TransactionKind::Bill, {}, {});
        ASSERT_EQ(report.written(), 1) << report.failures.join(u'\n').toStdString();
    }

    QStringList lineCosts()
    {
        return rows(QStringLiteral("SELECT ProductCode, ToDayReceiv, ReceivPrice, Costs FROM ReceiverDetail"
                                   " WHERE ReceiverNomer = '77' ORDER BY RecDetKey"));
    }

    QStringList itemFigures()
    {
        return rows(QStringLiteral("SELECT ProductCode, YourCost, ListPrice, SalesPrice, PrefVendorKey FROM Product"
                                   " ORDER BY ProductCode DESC"));
    }

    long long vendor = 0;
};

// 3 × 0.3333 is 0.9999 bought (the bill shows 1.00): each widget lands at
// its cost, 0.3333, and the gadget at its own 2.00; the rounding of the
// bill's amounts is no unit's cost. The items cost that (they have no other
// receipt), their vendor price is the bill's, their sales price their
// markup of the cost (20 %: 0.39996; 10 %: 2.20). Given again with the
// gadget at 3.00, the gadget lands at 3.00 and is costed so; the widget
// keeps its figures.
TEST_F(ImportedBillCosts, ABillsLinesLandAsAReceiptsAndCostTheirItems)
{
    ASSERT_NO_FATAL_FAILURE(importBill("1", "2.00", "2.00"));
    EXPECT_EQ(lineCosts(), QStringList({ "Widget|3|0.3333|0.3333", "Gadget|1|2|2" }));
    const QString vendorKey = QString::number(vendor);
    EXPECT_EQ(itemFigures(),
              QStringList({ "W-1|0.3333|0.3333|0.39996|" + vendorKey, "G-1|2|2|2.2|" + vendorKey }));

    ASSERT_NO_FATAL_FAILURE(importBill("1", "3.00", "3.00"));
    EXPECT_EQ(lineCosts(), QStringList({ "Widget|3|0.3333|0.3333", "Gadget|1|3|3" }));
    EXPECT_EQ(itemFigures(),
              QStringList({ "W-1|0.3333|0.3333|0.39996|" + vendorKey, "G-1|3|3|3.3|" + vendorKey }));
}

}  // namespace
