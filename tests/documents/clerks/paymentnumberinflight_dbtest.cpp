// A clerk's new payment and a register's sale, whose payment of the tender
// takes the next payment number too, saved at the same moment. The
// payment's save has written its row under the number proposed (the number
// looked at and held) and waits at the invoice it applies to, which another
// session holds, when the register's sale goes: the sale waits for the
// payment's save as it holds its payment number, so no save stores the
// number between the payment's look at its row and its last look. The
// payment is stored under the number in the one transaction it began, its
// application sent once; the sale takes the next number. On a file the
// sale goes as the payment's write transaction starts: the file's lock
// keeps it out until the payment has been stored.

#include "documents/clerks/clerksession.h"
#include "documents/clerks/transactionstarts.h"
#include "documents/payments/paymentfixture.h"

#include "core/numbering/numbering.h"
#include "documents/pos/amounts/postotals.h"
#include "documents/pos/posoptions.h"
#include "documents/pos/receipt/posreceipt.h"
#include "documents/pos/receipt/posreceiptsave.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "support/lockwatch.h"
#include "support/testdatabase.h"
#include "support/testenv.h"

#include <cstdio>
#include <optional>
#include <thread>

using tiz::Value;

namespace {

class PaymentNumberInFlightDbTest : public tiz::test::PaymentFixture
{
protected:
    void SetUp() override
    {
        PaymentFixture::SetUp();
        if (HasFatalFailure())
            return;
        carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
        pen = insert(QStringLiteral("INSERT INTO Product (ProductCode, ProductName, FullName, ProdType, NonStock,"
                                    " NonDepleting) VALUES ('PEN', 'PEN', 'Pen', 1, 1, 1)"),
                     {}, QStringLiteral("Product"), QStringLiteral("ProductKey"));
        station = database.openAnother();
        ASSERT_TRUE(station && station->isOpen());
    }

    // The register's sale of two pens at 4, on its own connection.
    std::optional<tiz::documents::PosSavedReceipt> sell()
    {
        tiz::documents::PosOptions options;
        options.Group = QStringLiteral("Cash Sale");
        const tiz::documents::PosTotals totals
            = tiz::documents::posTotals({ { 2, 4.0, QStringLiteral("Y") } }, {});
        return tiz::documents::PosReceiptSave(*station).save(
            tiz::documents::PosReceiptHeader::from(options, clock.now()), totals,
            { { std::int32_t(pen), QStringLiteral("Pen"), QStringLiteral("Pen to sell"), QStringLiteral("Y"), 2, 4.0,
                2 } });
    }

    std::int64_t carla = 0;
    std::int64_t pen = 0;
    std::unique_ptr<tiz::db::Connection> station;
};

TEST_F(PaymentNumberInFlightDbTest, ARegisterSaleWaitsForAPaymentThatLookedAtItsNumber)
{
    run(QStringLiteral("UPDATE LastNum SET PaymentNomer = '0000007'"));
    const std::int64_t invoice = addDocument(QStringLiteral("Invoice"), QStringLiteral("0000001"), carla, 100);
    auto editor = open(QStringLiteral("Payment"), -1, std::int32_t(carla));
    picks.push_back(std::int32_t(invoice));
    editor->cmdProduct_Click();
    ASSERT_EQ(editor->rsD.recordCount(), 1);
    editor->rsD.setValueAt(0, editor->rsD.fieldIndex(QStringLiteral("PaidAmount")), 40.0);
    editor->RecalcPaymentTotal();
    const QString proposed = editor->txtFields[1]->text().trimmed();
    ASSERT_EQ(proposed, QStringLiteral("0000008"));
    const Value mySession = tiz::test::onPostgres() ? tiz::test::LockWatch::sessionOf(db()) : Value(0);
    const Value registerSession = tiz::test::onPostgres() ? tiz::test::LockWatch::sessionOf(*station) : Value(0);
    const qsizetype toldBefore = responder.messages().size();
    std::optional<tiz::documents::PosSavedReceipt> sold;
    tiz::test::ClerkSession session("PaymentDetail");
    const long long before = db().roundTrips();
    if (tiz::test::onPostgres()) {
        // A session of the test's own holds the invoice: the payment's save
        // waits there, its row written. The sale goes then, and the invoice
        // is let go once the sale waits, or once the sale's payment is
        // stored (were the number not held, the sale would store it now).
        const std::unique_ptr<tiz::db::Connection> holder = database.openAnother();
        const std::unique_ptr<tiz::db::Connection> looking = database.openAnother();
        ASSERT_TRUE(holder && holder->isOpen() && looking && looking->isOpen());
        session.othersTurn = true;
        tiz::db::Transaction holding(*holder);
        ASSERT_TRUE(holding.isActive());
        ASSERT_TRUE(holder->execute(QStringLiteral("UPDATE Invoice SET Comments = Comments WHERE InvKey = ?"),
                                    { Value(static_cast<long long>(invoice)) }));
        const tiz::test::LockWatch watch(database);
        bool saleWaited = false;
        long long numberHolds = 0;
        std::thread sale;
        const bool paymentWaited = watch.releaseOnceWaiting(
            mySession,
            [&] {
                session.othersTurn = false;
                editor->cmdUpdate_Click();
            },
            [&] {
                // Waiting at the invoice, the payment's save holds its number.
                numberHolds = looking
                                  ->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE pid = ? AND granted"
                                                          " AND locktype = 'advisory'"),
                                           { mySession })
                                  .toInteger();
                sale = std::thread([&] { sold = sell(); });
                saleWaited = watch.waitsOnALockUnless(registerSession, [&] {
                    return looking->scalar(QStringLiteral("SELECT COUNT(*) FROM Payment WHERE PaymentNomer = ?"),
                                           { proposed })
                               .toInteger()
                           > 0;
                });
                holding.rollback();
            });
        sale.join();
        ASSERT_TRUE(paymentWaited) << "the payment's save never reached the invoice";
        EXPECT_GT(numberHolds, 0) << "the payment's save waited at the invoice before it looked at its number";
        EXPECT_TRUE(saleWaited) << "the sale never waited for the payment's save";
    } else {
        std::thread sale;
        tiz::test::TransactionStarts starts({ [&] { sale = std::thread([&] { sold = sell(); }); } });
        editor->cmdUpdate_Click();
        EXPECT_EQ(starts.left(), 0U);
        if (sale.joinable())
            sale.join();
    }
    const long long trips = db().roundTrips() - before;
    std::fprintf(stderr,
                 "Payment whose number a register's sale took up after the payment looked at it: %lld round trips, "
                 "%d application rows sent, %d transactions begun\n",
                 trips, session.rowsSent, session.starts);
    ASSERT_TRUE(sold.has_value()) << tiz::test::errorsOf(*station).toStdString();
    // The payment is stored under the number it looked at, and tells nothing.
    ASSERT_FALSE(editor->pbNew) << responder.lastPrompt().toStdString();
    EXPECT_EQ(editor->txtFields[1]->text().trimmed(), proposed);
    EXPECT_EQ(responder.messages().size(), toldBefore) << responder.lastPrompt().toStdString();
    EXPECT_EQ(session.starts, 1);
    EXPECT_EQ(session.takenBack, 0);
    if (tiz::test::onPostgres()) {
        EXPECT_EQ(session.rowsSent, 1);
    }
    // Read back: the payment and its application under its number, the
    // sale's payment under the next, the last number used the higher.
    const QString next = Module1::NextNumber(Value(proposed));
    tiz::db::Recordset payments;
    ASSERT_TRUE(payments.open(db(), QStringLiteral("SELECT PaymentNomer, Customer, KeyCode, Total, PaidAmount FROM "
                                                   "Payment ORDER BY PaymentNomer")));
    ASSERT_EQ(payments.recordCount(), 2);
    EXPECT_EQ(payments.value(QStringLiteral("PaymentNomer")).toText().trimmed(), proposed);
    EXPECT_EQ(payments.value(QStringLiteral("Customer")).toInteger(), carla);
    EXPECT_DOUBLE_EQ(payments.value(QStringLiteral("PaidAmount")).toDouble(), 40.0);
    payments.moveNext();
    EXPECT_EQ(payments.value(QStringLiteral("PaymentNomer")).toText().trimmed(), next);
    EXPECT_EQ(payments.value(QStringLiteral("KeyCode")).toText(), QStringLiteral("Cash Sale"));
    EXPECT_DOUBLE_EQ(payments.value(QStringLiteral("Total")).toDouble(), 8.0);
    tiz::db::Recordset applied;
    ASSERT_TRUE(applied.open(db(), QStringLiteral("SELECT PaymentNomer, InvKey, PaidAmount FROM PaymentDetail "
                                                  "ORDER BY PaymentNomer")));
    ASSERT_EQ(applied.recordCount(), 2);
    EXPECT_EQ(applied.value(QStringLiteral("PaymentNomer")).toText().trimmed(), proposed);
    EXPECT_EQ(applied.value(QStringLiteral("InvKey")).toInteger(), invoice);
    EXPECT_DOUBLE_EQ(applied.value(QStringLiteral("PaidAmount")).toDouble(), 40.0);
    applied.moveNext();
    EXPECT_EQ(applied.value(QStringLiteral("PaymentNomer")).toText().trimmed(), next);
    EXPECT_EQ(applied.value(QStringLiteral("InvKey")).toInteger(), sold->key);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT BalanceDue FROM Invoice WHERE InvKey = ?"), { Value(static_cast<long long>(invoice)) })
                         .toDouble(),
                     60.0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PaymentNomer FROM LastNum")).toText().trimmed(), next);
}

}  // namespace
