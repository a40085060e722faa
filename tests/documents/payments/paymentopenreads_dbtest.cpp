#include "documents/payments/paymentfixture.h"

#include "documents/payments/paymentinv.h"
#include "platform/db/connectionlimits.h"

#include <functional>

using tiz::Value;
using tiz::documents::Payment;

namespace {

// A window that has picked or shown a document and waits for its user
// holds nothing of the company: another clerk's write goes through at once
// (on a file, a read left open would hold the whole file against it).
class PaymentOpenReadsDbTest : public tiz::test::PaymentFixture
{
protected:
    void SetUp() override
    {
        PaymentFixture::SetUp();
        if (HasFatalFailure())
            return;
        carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
        victor = addParty(QStringLiteral("Vendor"), QStringLiteral("V1"), QStringLiteral("Victor"));
        // The other clerk waits for nothing: a write that finds the company
        // held fails at once instead of waiting it out.
        const tiz::db::ConnectionLimits usual = tiz::db::ConnectionLimits::current();
        tiz::db::ConnectionLimits impatient = usual;
        impatient.lockWaitMilliseconds = 1;
        tiz::db::ConnectionLimits::set(impatient);
        otherClerk = database.openAnother();
        tiz::db::ConnectionLimits::set(usual);
        ASSERT_TRUE(otherClerk && otherClerk->isOpen());
    }

    // The other clerk stores something of her own while the window waits.
    void expectOtherClerkWrites(std::int64_t document)
    {
        const bool written
            = otherClerk->execute(QStringLiteral("UPDATE Invoice SET Comments = 'the other clerk' WHERE InvKey = ?"),
                                  { Value(static_cast<long long>(document)) })
              && otherClerk->execute(QStringLiteral("INSERT INTO Customer (CustomNomer, FullName) VALUES (?, ?)"),
                                     { QStringLiteral("W%1").arg(++written_), QStringLiteral("Walk-in") });
        EXPECT_TRUE(written) << tiz::test::errorsOf(*otherClerk).toStdString();
    }

    std::int64_t carla = 0;
    std::int64_t victor = 0;
    int written_ = 0;
    std::unique_ptr<tiz::db::Connection> otherClerk;
};

TEST_F(PaymentOpenReadsDbTest, APickedDocumentHoldsNothingWhileThePaymentWaits)
{
    const std::int64_t invoice = addDocument(QStringLiteral("Invoice"), QStringLiteral("I1"), carla, 100);
    const std::int64_t order = addDocument(QStringLiteral("SOrder"), QStringLiteral("S1"), carla, 200);
    const std::int64_t receipt = addDocument(QStringLiteral("Receiver"), QStringLiteral("R1"), victor, 300);
    const std::int64_t porder = addDocument(QStringLiteral("POrder"), QStringLiteral("PO1"), victor, 400);
    addApplication(QStringLiteral("PaymentDetail"), QStringLiteral("OLD"), QStringLiteral("Invoice"), invoice, 10);
    const struct
    {
        const char *mode;
        std::int64_t party;
        std::function<void(Payment &)> pick;
        std::int64_t document;
        double balance;
    } cases[] = {
        { "Payment", carla, [](Payment &p) { p.cmdProduct_Click(); }, invoice, 90 },
        { "Payment", carla, [](Payment &p) { p.cmdOrder_Click(); }, order, 200 },
        { "PaymentVen", victor, [](Payment &p) { p.cmdProduct_Click(); }, receipt, 300 },
        { "PaymentVen", victor, [](Payment &p) { p.cmdOrder_Click(); }, porder, 400 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.mode)).arg(c.document).toStdString());
        auto payment = open(QLatin1String(c.mode), -1, std::int32_t(c.party));
        // Picked on two rows: the kept read is run again and let go again.
        for (int pick = 0; pick < 2; ++pick) {
            if (pick > 0)
                payment->cmdNewItem_Click();
            picks.push_back(std::int32_t(c.document));
            c.pick(*payment);
            ASSERT_EQ(payment->rsD.recordCount(), pick + 1);
            EXPECT_DOUBLE_EQ(cell(*payment, pick, "BalanceDue").toDouble(), c.balance);
            expectOtherClerkWrites(invoice);
        }
    }
}

// A payment opened from a document (prefilled with it), a stored payment
// opened to be edited, and the list of a document's payments.
TEST_F(PaymentOpenReadsDbTest, AShownDocumentHoldsNothingWhileTheWindowWaits)
{
    const std::int64_t invoice = addDocument(QStringLiteral("Invoice"), QStringLiteral("I1"), carla, 100);
    const std::int64_t order = addDocument(QStringLiteral("SOrder"), QStringLiteral("S1"), carla, 200);
    const std::int64_t receipt = addDocument(QStringLiteral("Receiver"), QStringLiteral("R1"), victor, 300);
    const std::int64_t porder = addDocument(QStringLiteral("POrder"), QStringLiteral("PO1"), victor, 400);
    const struct
    {
        const char *mode;
        std::int64_t party, document;
    } prefilled[] = {
        { "Payment", carla, invoice },
        { "PaymentOrd", carla, order },
        { "PaymentVen", victor, receipt },
        { "PaymentVenOrd", victor, porder },
    };
    for (const auto &c : prefilled) {
        SCOPED_TRACE(c.mode);
        auto payment = open(QLatin1String(c.mode), -1, std::int32_t(c.party), std::int32_t(c.document));
        ASSERT_EQ(payment->rsD.recordCount(), 1);
        expectOtherClerkWrites(invoice);
        EXPECT_TRUE(payment->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
        expectOtherClerkWrites(invoice);
        const std::int64_t stored = payment->pbPaymentKey.toLongLong();
        payment.reset();

        const QString list = QLatin1String(c.mode).startsWith(QLatin1String("PaymentVen")) ? QStringLiteral("PaymentVen")
                                                                                          : QStringLiteral("Payment");
        auto edited = open(list, stored);
        ASSERT_EQ(edited->rsD.recordCount(), 1);
        expectOtherClerkWrites(invoice);

        tiz::documents::PaymentInv viewer(db());
        viewer.pbRegim = QLatin1String(c.mode);
        viewer.pbInvKey = std::int32_t(c.document);
        viewer.pbInvNomer = QStringLiteral("D1");
        viewer.pbCustomer = std::int32_t(c.party);
        ASSERT_TRUE(viewer.Form_Load()) << responder.lastPrompt().toStdString();
        EXPECT_EQ(viewer.rs.recordCount(), 1);
        expectOtherClerkWrites(invoice);
    }
}

}  // namespace
