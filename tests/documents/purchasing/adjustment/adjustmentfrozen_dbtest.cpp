// An adjustment saved while the server stops answering at its commit: the
// next Save looks whether it was stored before it writes, so its rows are
// never stored twice and it is never shown stored when it is not.

#include "documents/purchasing/adjustment/adjustmentfixture.h"

#include "documents/frame/save/unansweredsave.h"
#include "support/stalledclerk.h"
#include "support/stallingproxy.h"
#include "support/testenv.h"

using tiz::Value;
using tiz::documents::UnansweredSave;

namespace {

class AdjustmentFrozenServerDbTest : public tiz::test::AdjustmentFixture
{
protected:
    void SetUp() override
    {
        if (!tiz::test::onPostgres())
            GTEST_SKIP() << "a file has no server to wait for";
        AdjustmentFixture::SetUp();
        if (HasFatalFailure())
            return;
        stalled = std::make_unique<tiz::test::StalledClerk>();
        ASSERT_TRUE(stalled->open(database.parameters()));
        proxy = stalled->proxy();
        item = addItem(QStringLiteral("W"), 2.5);
        receive(item, 15);
        window = open(-1, stalled->connection());
        number = window->txtFields[1]->text();
        ASSERT_TRUE(type(*window, QStringLiteral("W"), "NewQuantity", QStringLiteral("12")));
    }
    void TearDown() override
    {
        window.reset();
        stalled.reset();
        AdjustmentFixture::TearDown();
    }
    // Save pressed while the server stops answering at the commit; it
    // answers again once the clerk was told.
    void saveIntoSilence(bool commitReachesServer)
    {
        proxy->holdAtClientText("COMMIT", commitReachesServer);
        EXPECT_FALSE(window->cmdUpdate_Click());
        ASSERT_EQ(responder.messages().size(), 1);
        EXPECT_EQ(responder.lastPrompt(), UnansweredSave::unknownText());
        EXPECT_TRUE(window->cmdUpdate->isEnabled());
        EXPECT_TRUE(window->pbNew);
        proxy->forwardAll();
    }
    int headers() { return count(QStringLiteral("Receiver WHERE ReceiverNomer = ?"), { number }); }
    // Counted 12 of 15 received: one row of -3 at 2.50.
    QStringList countRow() const
    {
        return { QStringLiteral("W|-3|2.5|2.5|2.5|-7.5|1|0|N|0|0|0|0|2|W described|") + QString::number(item) };
    }

    std::unique_ptr<tiz::test::StalledClerk> stalled;
    tiz::test::StallingProxy *proxy = nullptr;
    std::unique_ptr<tiz::documents::frmAdjust> window;
    QString number;
    std::int64_t item = 0;
};

TEST_F(AdjustmentFrozenServerDbTest, AnAdjustmentStoredWhileItsAnswerWasLostIsShownStoredAndNotStoredAgain)
{
    saveIntoSilence(true);
    EXPECT_EQ(headers(), 1);  // the server had it
    const std::int64_t key
        = scalar(QStringLiteral("SELECT ReceiverKey FROM Receiver WHERE ReceiverNomer = ?"), { number }).toInteger();

    EXPECT_TRUE(window->cmdUpdate_Click());
    ASSERT_EQ(responder.messages().size(), 2);
    EXPECT_EQ(responder.lastPrompt(), UnansweredSave::storedText());
    EXPECT_FALSE(window->pbNew);
    EXPECT_EQ(window->pbReceiverKey, key);
    EXPECT_EQ(window->pbReceiverNomer, number);
    EXPECT_EQ(headers(), 1);
    EXPECT_EQ(storedRows(number), countRow());
}

TEST_F(AdjustmentFrozenServerDbTest, AnAdjustmentWhoseCommitNeverArrivedIsStoredOnceByTheNextSave)
{
    saveIntoSilence(false);
    EXPECT_EQ(headers(), 0);
    EXPECT_TRUE(storedRows(number).isEmpty());

    EXPECT_TRUE(window->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    EXPECT_EQ(responder.messages().size(), 1);
    EXPECT_FALSE(window->pbNew);
    EXPECT_EQ(headers(), 1);
    EXPECT_EQ(storedRows(number), countRow());
}

}  // namespace
