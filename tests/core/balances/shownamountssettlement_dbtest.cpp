// The first open's settling of documents paid with money of more places
// than shown: they keep their figures and owe what that money leaves, and
// storing their balances is told on the bar and can be stopped like the
// rest of the settling, however many there are.
#include "core/balances/documentsettlement.h"
#include "core/balances/shownamountssettlement.h"
#include "support/companydatabasetest.h"

#include <gtest/gtest.h>
#include <vector>

using tiz::core::ShownAmountsSettlement;

namespace {

// More invoices paid with money of three places than one piece of the
// settling holds: each of 1.015 with a line of its own, paid in full by a
// payment of its own, its balance stored as an earlier keeper left it (the
// whole total owed).
class PaidKeptSettlementTest : public tiz::test::CompanyDatabaseTest
{
protected:
    static constexpr int kPaid = tiz::core::DocumentSettlement::kPieceHeaders + 500;

    PaidKeptSettlementTest() : CompanyDatabaseTest(Views::With) {}

    void SetUp() override
    {
        CompanyDatabaseTest::SetUp();
        const QString series =
            QStringLiteral("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < %1) ").arg(kPaid);
        const char *const rows[] = {
            "INSERT INTO Invoice (InvKey, InvNomer, TxnType, Customer, Status, SubTotal, Total, BalanceDue) %1"
            "SELECT k, 'I' || k, 0, 1, 0, 1.015, 1.015, 1.015 FROM n",
            "INSERT INTO InvoiceDetail (InvNomer, Quantity, UnitPrice, Extention, ItemType) %1"
            "SELECT 'I' || k, 7, 0.145, 1.015, 2 FROM n",
            "INSERT INTO Payment (PaymentKey, PaymentNomer, Customer, Total, Deposit, PaidAmount, Status) %1"
            "SELECT k, 'P' || k, 1, 1.015, 0, 1.015, 0 FROM n",
            "INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, PaidAmount, Status) %1"
            "SELECT 'P' || k, 'Invoice', k, 1.015, 0 FROM n",
        };
        for (const char *sql : rows)
            run(QString::fromLatin1(sql).arg(series));
    }

    // The invoices that owe nothing, as the settling's transaction sees them.
    int owingNothing() { return count(QStringLiteral("Invoice WHERE BalanceDue = 0")); }
    // The invoices and payments kept at 1.015, lines included.
    void expectEveryFigureKept()
    {
        EXPECT_EQ(count(QStringLiteral("Invoice WHERE Total = 1.015 AND SubTotal = 1.015")), kPaid);
        EXPECT_EQ(count(QStringLiteral("InvoiceDetail WHERE Extention = 1.015")), kPaid);
        EXPECT_EQ(count(QStringLiteral("Payment WHERE Total = 1.015 AND PaidAmount = 1.015")), kPaid);
        EXPECT_EQ(count(QStringLiteral("PaymentDetail WHERE PaidAmount = 1.015")), kPaid);
    }

    struct Report
    {
        qint64 done = 0;
        qint64 total = 0;
        int owingNothing = 0;
    };
};

}  // namespace

// The bar reaches its end once, when every kept invoice owes nothing, and is
// told while their balances are stored, not only before.
TEST_F(PaidKeptSettlementTest, TheBarEndsOnceEveryKeptBalanceIsStoredAndIsToldOnTheWay)
{
    std::vector<Report> reports;
    const auto settled = ShownAmountsSettlement::settle(
        db(), 2, ShownAmountsSettlement::Shown::DecimalValue, [&](qint64 done, qint64 total) {
            reports.push_back({ done, total, owingNothing() });
            return true;
        });
    ASSERT_TRUE(settled) << db().errors().value(0).description.toStdString();
    EXPECT_FALSE(settled->stopped);
    EXPECT_EQ(settled->keptDocuments, kPaid);
    EXPECT_EQ(settled->keptPayments, kPaid);
    EXPECT_EQ(settled->receivedPlaces, 3);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().done, reports.back().total);
    EXPECT_EQ(reports.back().owingNothing, kPaid);
    bool toldWhileStoring = false;
    for (std::size_t at = 0; at + 1 < reports.size(); ++at) {
        const Report &report = reports[at];
        EXPECT_LT(report.done, report.total) << "report " << at << " of " << reports.size();
        toldWhileStoring = toldWhileStoring || (report.owingNothing > 0 && report.owingNothing < kPaid);
    }
    EXPECT_TRUE(toldWhileStoring);
    EXPECT_EQ(owingNothing(), kPaid);
    expectEveryFigureKept();
}

// Stop at the first report after some of the kept balances are stored: the
// settling says it was stopped, and every balance is as it was stored.
TEST_F(PaidKeptSettlementTest, StopWhileTheKeptBalancesAreStoredStoresNoneOfThem)
{
    bool stopChosen = false;
    const auto settled = ShownAmountsSettlement::settle(
        db(), 2, ShownAmountsSettlement::Shown::DecimalValue, [&](qint64, qint64) {
            stopChosen = stopChosen || owingNothing() > 0;
            return !stopChosen;
        });
    ASSERT_TRUE(settled) << db().errors().value(0).description.toStdString();
    EXPECT_TRUE(stopChosen);
    EXPECT_TRUE(settled->stopped);
    EXPECT_EQ(owingNothing(), 0);
    EXPECT_EQ(count(QStringLiteral("Invoice WHERE BalanceDue = 1.015")), kPaid);
    expectEveryFigureKept();
}
