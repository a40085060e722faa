// A payment saved while the server stops answering at its commit: the next
// Save looks whether it was stored before it writes, so its applications
// are never stored twice.

#include "paymentfixture.h"

#include "documents/frame/save/unansweredsave.h"
#include "documents/payments/paymentsave.h"
#include "support/stalledclerk.h"
#include "support/stallingproxy.h"
#include "support/testenv.h"

#include <QPushButton>

using tiz::Value;
using tiz::documents::UnansweredSave;

namespace {

class PaymentFrozenServerDbTest : public tiz::test::PaymentFixture
{
protected:
    void SetUp() override
    {
        if (!tiz::test::onPostgres())
            GTEST_SKIP() << "a file has no server to wait for";
        PaymentFixture::SetUp();
        if (HasFatalFailure())
            return;
        stalled = std::make_unique<tiz::test::StalledClerk>();
        ASSERT_TRUE(stalled->open(database.parameters()));
        proxy = stalled->proxy();
        clerk = stalled->connection();
        const std::int64_t carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
        invoice = addDocument(QStringLiteral("Invoice"), QStringLiteral("I1"), carla, 300);
        editor = open(QStringLiteral("Payment"), -1, std::int32_t(carla), std::int32_t(invoice), clerk);
    }
    void TearDown() override
    {
        editor.reset();
        stalled.reset();
        PaymentFixture::TearDown();
    }
    // Save pressed while the server stops answering at the commit.
    void saveIntoSilence(bool commitReachesServer)
    {
        proxy->holdAtClientText("COMMIT", commitReachesServer);
        EXPECT_FALSE(editor->cmdUpdate_Click());
        ASSERT_EQ(responder.messages().size(), 1);
        EXPECT_EQ(responder.lastPrompt(), UnansweredSave::unknownText());
        EXPECT_TRUE(editor->cmdUpdate->isEnabled());
        EXPECT_TRUE(editor->pbNew);
        proxy->forwardAll();
    }
    int applications() { return count(QStringLiteral("PaymentDetail WHERE InvKey = ?"), { Value(invoice) }); }

    std::unique_ptr<tiz::test::StalledClerk> stalled;
    tiz::test::StallingProxy *proxy = nullptr;
    tiz::db::Connection *clerk = nullptr;
    std::unique_ptr<tiz::documents::Payment> editor;
    std::int64_t invoice = 0;
};

TEST_F(PaymentFrozenServerDbTest, APaymentStoredWhileItsAnswerWasLostIsShownStoredAndNotStoredAgain)
{
    saveIntoSilence(true);
    EXPECT_EQ(count(QStringLiteral("Payment")), 1);  // the server had it

    EXPECT_TRUE(editor->cmdUpdate_Click());
    ASSERT_EQ(responder.messages().size(), 2);
    EXPECT_EQ(responder.lastPrompt(), UnansweredSave::storedText());
    EXPECT_FALSE(editor->pbNew);
    EXPECT_EQ(count(QStringLiteral("Payment")), 1);
    EXPECT_EQ(applications(), 1);

    // An ordinary save from now on: the applications stay one.
    editor->SetChanged(true);
    EXPECT_TRUE(editor->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    EXPECT_EQ(responder.messages().size(), 2);
    EXPECT_EQ(applications(), 1);
}

TEST_F(PaymentFrozenServerDbTest, APaymentWhoseCommitNeverArrivedIsStoredOnceByTheNextSave)
{
    saveIntoSilence(false);
    EXPECT_EQ(count(QStringLiteral("Payment")), 0);
    EXPECT_EQ(applications(), 0);

    EXPECT_TRUE(editor->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    EXPECT_EQ(responder.messages().size(), 1);
    EXPECT_FALSE(editor->pbNew);
    EXPECT_EQ(count(QStringLiteral("Payment")), 1);
    EXPECT_EQ(applications(), 1);
}

// A stored payment carries the edit time its last save stamped; a rewrite
// whose commit never arrived leaves that earlier time, and must not be
// taken for stored because of it.
TEST_F(PaymentFrozenServerDbTest, AStoredPaymentWhoseRewriteNeverArrivedIsNotTakenForStored)
{
    ASSERT_TRUE(editor->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    ASSERT_FALSE(editor->pbNew);
    const Value firstStamp = scalar(QStringLiteral("SELECT DateEdit FROM Payment"));
    ASSERT_FALSE(firstStamp.isNull());
    clock.advanceMs(60000);
    tiz::db::Recordset &rows = editor->rsD;
    ASSERT_GE(rows.recordCount(), 1);
    const double before = scalar(QStringLiteral("SELECT PaidAmount FROM PaymentDetail WHERE InvKey = ?"),
                                 { Value(invoice) }).toDouble();
    const double rewritten = before + 7;
    rows.setValueAt(0, rows.fieldIndex(QStringLiteral("PaidAmount")), rewritten);
    editor->SetChanged(true);
    proxy->holdAtClientText("COMMIT", false);
    EXPECT_FALSE(editor->cmdUpdate_Click());
    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_EQ(responder.lastPrompt(), UnansweredSave::unknownText());
    proxy->forwardAll();
    EXPECT_EQ(scalar(QStringLiteral("SELECT DateEdit FROM Payment")), firstStamp);

    // The next Save finds the rewrite not stored and stores it.
    EXPECT_TRUE(editor->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    EXPECT_EQ(responder.messages().size(), 1) << responder.lastPrompt().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT PaidAmount FROM PaymentDetail WHERE InvKey = ?"), { Value(invoice) })
                  .toDouble(),
              rewritten);
    EXPECT_EQ(applications(), 1);
    EXPECT_NE(scalar(QStringLiteral("SELECT DateEdit FROM Payment")), firstStamp);
}

// The link to the server drops while the payment's rows are on the server:
// the server's session stays, never told, holding the payment's number and
// the invoice it pays. Once the link is back, the next Save stores the
// payment under the number it had: the session the clerk's program left is
// ended, not waited on as another clerk's.
TEST_F(PaymentFrozenServerDbTest, TheSaveAfterADroppedLinkIsNotHeldByTheSessionItLeft)
{
    const QString number = editor->txtFields[1]->text().trimmed();
    proxy->keepServerSessions(true);
    proxy->holdAtClientText("INSERT INTO PaymentDetail", true);
    EXPECT_FALSE(editor->cmdUpdate_Click());
    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_TRUE(responder.lastPrompt().startsWith(QLatin1String("The server does not answer.")))
        << responder.lastPrompt().toStdString();
    EXPECT_TRUE(editor->pbNew);
    // The session left holds the payment's number still.
    EXPECT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND granted"
                                    " AND pid <> pg_backend_pid() AND database = (SELECT oid FROM pg_database"
                                    " WHERE datname = current_database())"))
                  .toInteger(),
              0);

    proxy->forwardAll();
    EXPECT_TRUE(editor->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    EXPECT_EQ(responder.messages().size(), 1) << responder.lastPrompt().toStdString();
    EXPECT_FALSE(editor->pbNew);
    EXPECT_EQ(count(QStringLiteral("Payment")), 1);
    EXPECT_EQ(count(QStringLiteral("Payment WHERE PaymentNomer = ?"), { number }), 1);
    EXPECT_EQ(applications(), 1);
}

}  // namespace
