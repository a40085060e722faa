#include "exchange/qbimport/runs/qbimportrun.h"
#include "qbimportfixture.h"
#include "support/manualclock.h"

using namespace tiz;

namespace {

class QbImportRunTest : public test::QbImportTest
{
protected:
    qb::RunOutcome runMode(const QString &mode, bool all = true, const QString &from = {},
        const QString &to = {}, const qb::RunHooks &hooks = {})
    {
        qb::QbImportRun importRun(db(), { mode, all, from, to });
        importRun.setHooks(hooks);
        return importRun.run();
    }
    // The request element of every data request, in order.
    QStringList requestedKinds() const
    {
        QStringList kinds;
        for (const test::PeerRequest &request : peer.dataRequests()) {
            const qsizetype end = request.text.indexOf(QStringLiteral("QueryRq"));
            const qsizetype start = request.text.lastIndexOf(u'<', end);
            kinds << request.text.mid(start + 1, end - start - 1);
        }
        return kinds;
    }
};

} // namespace

TEST_F(QbImportRunTest, CustomerModeImportsItsListsFirstThenCustomersWithTheirJobs)
{
    const qb::RunOutcome outcome = runMode("Customer");
    EXPECT_EQ(requestedKinds(), (QStringList { "Terms", "SalesTaxCode", "CustomerType", "JobType", "Customer" }));
    EXPECT_EQ(outcome.count, 3);
    EXPECT_EQ(prompts(), QStringList { "Program imported 3 customers from QuickBooks" });
    const auto parent = scalar("SELECT CustomerKey FROM Customer WHERE ListID = '20000-1'");
    EXPECT_EQ(rows("SELECT CustomNomer, FullName, Sublevel, Parent FROM Customer WHERE ListID = '20001-1'"),
        QStringList { "Kitchen|Baker & Sons:Kitchen|1|" + parent.toText() });
    EXPECT_EQ(rows("SELECT c.Hold, t.PaymentTerm, s.TaxCode, y.CustomerType FROM Customer c "
                   "JOIN PaymentTerms t ON t.PKey = c.Terms JOIN SalesTaxCode s ON s.PKey = c.SalesTaxCode "
                   "JOIN CustomerType y ON y.PKey = c.CustomerType WHERE c.ListID = '10000-1'"),
        QStringList { "False|Net 30|Tax|Retail" });
}

TEST_F(QbImportRunTest, AnswersWithoutStatusMessagesImport)
{
    peer.omitStatusMessages(true);
    const qb::RunOutcome outcome = runMode("Vendor");
    ASSERT_FALSE(peer.dataRequests().isEmpty());
    EXPECT_TRUE(outcome.read);
    EXPECT_EQ(outcome.count, 2);
    EXPECT_EQ(prompts(), QStringList { "Program imported 2 vendors from QuickBooks" });
    EXPECT_EQ(rows("SELECT VendorNomer, ListID FROM Vendor WHERE ListID <> '' ORDER BY ListID"),
        (QStringList { "Northwind Parts|30000-1", "Global Freight|40000-1" }));
}

TEST_F(QbImportRunTest, ALoneFromDateAsksUpToTodayAndImportsInvoicesWithTheirLines)
{
    test::ManualClock clock(QDateTime(QDate(2026, 1, 15), QTime(10, 0)));
    const qb::RunOutcome outcome = runMode("Invoice", false, "2005-07-01", "");
    EXPECT_EQ(requestedKinds().last(), "Invoice");
    EXPECT_TRUE(peer.dataRequests().last().text.contains(
        "<FromTxnDate>2005-07-01</FromTxnDate><ToTxnDate>2026-01-15</ToTxnDate>"));
    EXPECT_EQ(prompts(), QStringList { "Program imported 1 invoices from QuickBooks" });
    EXPECT_EQ(rows("SELECT InvNomer, TxnType, Total, Date FROM Invoice"),
        QStringList { "1002|0|81|2005-07-01" });
    EXPECT_EQ(rows("SELECT d.InvNomer, d.ProductCode, d.Quantity, d.UnitPrice, d.Extention, d.ItemType, "
                   "d.Taxable, p.ListID FROM InvoiceDetail d LEFT JOIN Product p ON p.ProductKey = d.ProductKey "
                   "ORDER BY d.InvDetKey"),
        (QStringList { "1002|Installation|2|45|90|1|Y|50000-1",
            "1002|Spring Discount|1|-10|-9|100|Y|50031-1" }));
}

TEST_F(QbImportRunTest, AllTransactionsWriteGroupsBillsAndOrders)
{
    runMode("Invoice");
    runMode("Bill");
    runMode("POrder");
    EXPECT_EQ(prompts(), (QStringList { "Program imported 2 invoices from QuickBooks",
                             "Program imported 1 bills from QuickBooks",
                             "Program imported 1 orders from QuickBooks" }));
    // A group stands as its head (7), its components and its end (77).
    EXPECT_EQ(rows("SELECT ItemType, Quantity, Extention FROM InvoiceDetail WHERE InvNomer = '1001' ORDER BY InvDetKey"),
        (QStringList { "2|2|30", "7|1|0", "2|1|15", "1|2|115", "77|1|130", "5|1|0" }));
    EXPECT_EQ(rows("SELECT Total FROM Invoice WHERE InvNomer = '1001'"), QStringList { "170" });
    EXPECT_EQ(rows("SELECT ReceiverNomer, TxnType, Total FROM Receiver"), QStringList { "NW-5521|0|104" });
    EXPECT_EQ(rows("SELECT d.Quantity, d.ToDayReceiv, d.ReceivPrice, w.FullName, c.FullName FROM ReceiverDetail d "
                   "JOIN Warehouse w ON w.PKey = d.Warehouse JOIN Customer c ON c.CustomerKey = d.Customer"),
        QStringList { "10|10|8|Hardware|Acme Supply" });
    EXPECT_EQ(rows("SELECT POrdNomer, Total, DateReceived FROM POrder"), QStringList { "PO-17|144|2005-06-01" });
}

TEST_F(QbImportRunTest, ANonDateInTheRangeIsNamedAndNothingIsSent)
{
    runMode("Bill", false, "2005-13-45", "");
    EXPECT_TRUE(peer.dataRequests().isEmpty());
    ASSERT_EQ(prompts().size(), 1);
    EXPECT_TRUE(prompts().first().contains("\"2005-13-45\" in the box \"From date\" is not a date"));
}

TEST_F(QbImportRunTest, StopDuringTheEventsBeforeTheFifthRecordEndsBeforeTheSixth)
{
    peer.company().clear();
    for (int i = 1; i <= 8; ++i)
        ASSERT_TRUE(peer.company().addRecord(
            QStringLiteral("<VendorRet><ListID>V-%1</ListID><Name>Vendor %1</Name><IsActive>true</IsActive></VendorRet>").arg(i)));
    bool stop = false;
    int position = 0;
    qb::RunHooks hooks;
    hooks.progress = [&](int current, int) { position = current; };
    hooks.stopRequested = [&] { return stop; };
    hooks.yield = [&] {
        if (position == 5)
            stop = true;
    };
    const qb::RunOutcome outcome = runMode("Vendor", true, {}, {}, hooks);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(rows("SELECT ListID FROM Vendor ORDER BY VendorKey"),
        (QStringList { "V-1", "V-2", "V-3", "V-4", "V-5" }));
    EXPECT_TRUE(prompts().isEmpty());
}

TEST_F(QbImportRunTest, ListModesShowTheirOwnCountsAndAFailedQueryShowsNone)
{
    runMode("ShipVia");
    runMode("ShipVia");
    peer.answerNextWithStatus(3100, "Error", "Terms are locked.");
    const qb::RunOutcome failed = runMode("PaymentTerms");
    EXPECT_FALSE(failed.read);
    runMode("Bogus");
    ASSERT_EQ(prompts().size(), 3);
    EXPECT_TRUE(prompts()[0].startsWith("Rivirized izeziv imported new "));
    EXPECT_EQ(prompts()[1], "Rivirized izeziv imported new 0 and updated 2 shipping methods from QuickBooks.");
    EXPECT_EQ(prompts()[2], "Terms are locked.");
}

TEST_F(QbImportRunTest, AFailedPreparatoryQueryShowsItsErrorAndTheRunGoesOn)
{
    peer.answerNextMalformed();
    // The first data request of the item mode is its tax codes; then the items.
    runMode("Item");
    ASSERT_FALSE(prompts().isEmpty());
    EXPECT_TRUE(prompts().first().startsWith("loadXML failed"));
    // The tax codes failed, the items came: counted.
    EXPECT_EQ(prompts().last(), "Program imported 13 items from QuickBooks");
    EXPECT_EQ(count("Product WHERE ListID = '50040-1'"), 1);
}
