// A payment saved while the server stops answering at its commit: the next
// Save looks whether it was stored before it writes, so its applications
// are never stored twice.

#include "paymentfixture.h"

#include "documents/frame/save/unansweredsave.h"
#include "documents/payments/paymentsave.h"
#include "platform/db/connectionlimits.h"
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
        m_limits = tiz::db::ConnectionLimits::current();
        tiz::db::ConnectionLimits limits = m_limits;
        limits.answerWaitSeconds = 2;
        tiz::db::ConnectionLimits::set(limits);
        proxy = std::make_unique<tiz::test::StallingProxy>(QStringLiteral("127.0.0.1"), database.parameters().port);
        ASSERT_TRUE(proxy->isListening());
        tiz::db::ConnectionParameters through = database.parameters();
        through.host = QStringLiteral("127.0.0.1");
        through.port = proxy->port();
        clerk = std::make_unique<tiz::db::Connection>();
        ASSERT_TRUE(clerk->open(through)) << tiz::test::errorsOf(*clerk).toStdString();
        const std::int64_t carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
        invoice = addDocument(QStringLiteral("Invoice"), QStringLiteral("I1"), carla, 300);
        editor = open(QStringLiteral("Payment"), -1, std::int32_t(carla), std::int32_t(invoice), clerk.get());
    }
    void TearDown() override
    {
        editor.reset();
        clerk.reset();
        proxy.reset();
        tiz::db::ConnectionLimits::set(m_limits);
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

    std::unique_ptr<tiz::test::StallingProxy> proxy;
    std::unique_ptr<tiz::db::Connection> clerk;
    std::unique_ptr<tiz::documents::Payment> editor;
    std::int64_t invoice = 0;

private:
    tiz::db::ConnectionLimits m_limits;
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

}  // namespace
