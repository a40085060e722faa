// A count saved after the stock it was read against moved: another clerk's
// receipt, a second window of the same user, or a receipt that holds the
// item while the save comes. The difference stored is the count less the
// stock as it stands under the save's hold, and the clerk is asked first.
// The other clerk saves her receipt in the receiving editor of a program of
// her own, on a connection of her own.
#include "documents/purchasing/adjustment/adjustmentfixture.h"

#include "platform/db/transaction.h"
#include "support/balancewatch.h"
#include "support/commitgate.h"
#include "support/lockwatch.h"
#include "support/receivingclerk/receivingclerk.h"
#include "support/testenv.h"

using tiz::Value;
using tiz::test::ReceivingClerk;

namespace {

class AdjustmentCountMovedDbTest : public tiz::test::AdjustmentFixture
{
protected:
    void SetUp() override
    {
        AdjustmentFixture::SetUp();
        if (HasFatalFailure())
            return;
        // 20 on hand of the saw, 4 of the file, each at 2.00.
        saw = addItem(QStringLiteral("Saw"), 2);
        file = addItem(QStringLiteral("File"), 2);
        receive(saw, 20);
        receive(file, 4);
    }

    // The other clerk's receipt of `quantity` saws at 4.00, saved; its
    // number in otherNumber. Of 10 saws it leaves the saw's cost at 2.00:
    // (20 x 1.00 + 10 x 4.00) / 30.
    ::testing::AssertionResult otherClerksReceipt(double quantity)
    {
        ReceivingClerk clerk;
        if (const ::testing::AssertionResult opened = clerk.open(database, { { saw, QStringLiteral("Saw"), quantity, 4 } });
            !opened)
            return opened;
        const ::testing::AssertionResult saved = clerk.save();
        otherNumber = clerk.number();
        return saved;
    }

    // The differences stored under `number`, "item|difference".
    QStringList differences(const QString &number)
    {
        QStringList result;
        for (const QString &row : storedRows(number))
            result << row.section(QLatin1Char('|'), 0, 1);
        return result;
    }

    // The other clerk's receipt holds its items (costed, not committed) when
    // the window's save comes. On the server her save is held at its commit
    // after it took the items; the count's save waits for it, and once it
    // does her save goes on. On the
    // file the file's write transaction lets one clerk write at a time: the
    // receipt comes first. True when the window's save stored.
    bool saveWhileHeld(tiz::documents::frmAdjust &window, ReceivingClerk &clerk)
    {
        bool stored = false;
        if (!tiz::test::onPostgres()) {
            EXPECT_TRUE(clerk.save());
            return window.cmdUpdate_Click();
        }
        tiz::test::CommitGate gate(database, QStringLiteral("ReceiverDetail"));
        EXPECT_TRUE(gate.shut(clerk.session())) << "her save could not be held";
        const tiz::test::LockWatch watch(database);
        EXPECT_TRUE(clerk.press());
        EXPECT_TRUE(watch.waitsOnALock(clerk.session())) << "the receipt was never held at its commit";
        const bool waited = watch.releaseOnceWaiting(
            tiz::test::LockWatch::sessionOf(db()), [&] { stored = window.cmdUpdate_Click(); }, [&] { gate.open(); });
        EXPECT_TRUE(waited) << "the save never waited for the receipt holding the items";
        EXPECT_TRUE(clerk.stored());
        return stored;
    }

    std::int64_t saw = 0;
    std::int64_t file = 0;
    QString otherNumber;
};

// Counted 25 with 20 shown; another clerk receives 10. Asked, the clerk
// reads 30 and -5; Yes stores -5 and leaves 25 on hand (35 had the save
// used the stock it showed). The file, whose stock stayed, is not named.
TEST_F(AdjustmentCountMovedDbTest, ACountStoresItsDifferenceFromTheStockAsItIsAtTheSave)
{
    auto window = open();
    ASSERT_TRUE(type(*window, QStringLiteral("Saw"), "NewQuantity", QStringLiteral("25")));
    ASSERT_TRUE(type(*window, QStringLiteral("File"), "NewQuantity", QStringLiteral("3")));
    ASSERT_DOUBLE_EQ(cell(*window, QStringLiteral("Saw"), "Difference").toDouble(), 5);
    ASSERT_TRUE(otherClerksReceipt(10));
    responder.answerMessage(tiz::ui::vbYes);
    ASSERT_TRUE(window->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    ASSERT_FALSE(responder.messages().isEmpty());
    const QString asked = responder.messages().front().prompt;
    EXPECT_TRUE(asked.contains(QStringLiteral("Saw: 30 on hand now (20 when the count was opened); the count of 25 "
                                              "makes a difference of -5.")))
        << asked.toStdString();
    EXPECT_FALSE(asked.contains(QStringLiteral("File:"))) << asked.toStdString();
    const QString number = window->pbReceiverNomer;
    EXPECT_EQ(differences(number), (QStringList { QStringLiteral("File|-1"), QStringLiteral("Saw|-5") }));
    EXPECT_DOUBLE_EQ(stockOnHand(saw), 25);
    EXPECT_DOUBLE_EQ(stockOnHand(file), 3);
    // The value stored is of the differences stored: -6 at 2.00.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Total FROM Receiver WHERE ReceiverNomer = ?"), { number }).toDouble(),
                     -12);
}

// Answered No: nothing is stored and the window is as it was, still to save.
TEST_F(AdjustmentCountMovedDbTest, AnsweredNoNothingIsStoredAndTheWindowStaysAsItWas)
{
    auto window = open();
    ASSERT_TRUE(type(*window, QStringLiteral("Saw"), "NewQuantity", QStringLiteral("25")));
    ASSERT_TRUE(otherClerksReceipt(10));
    responder.answerMessage(tiz::ui::vbNo);
    EXPECT_FALSE(window->cmdUpdate_Click());
    ASSERT_EQ(responder.messages().size(), 1u);
    EXPECT_EQ(count(QStringLiteral("Receiver WHERE ReceiverNomer <> ?"), { otherNumber }), 0);
    EXPECT_EQ(count(QStringLiteral("ReceiverDetail WHERE ReceiverNomer <> 'R1' AND ReceiverNomer <> ?"), { otherNumber }),
              0);
    EXPECT_DOUBLE_EQ(cell(*window, QStringLiteral("Saw"), "On_Hand").toDouble(), 20);
    EXPECT_DOUBLE_EQ(cell(*window, QStringLiteral("Saw"), "Difference").toDouble(), 5);
    EXPECT_TRUE(window->cmdUpdate->isEnabled());
    EXPECT_FALSE(window->pbNeedSave);
}

// One user, two windows counting the same saw at 25: the first stores 5;
// the second is told its proposed number was taken and is asked about the
// stock, which is 25 now: Yes stores no difference, 25 stay on hand.
TEST_F(AdjustmentCountMovedDbTest, TwoWindowsCountingTheSameItemLeaveTheCount)
{
    auto first = open();
    auto second = open();
    ASSERT_TRUE(type(*first, QStringLiteral("Saw"), "NewQuantity", QStringLiteral("25")));
    ASSERT_TRUE(type(*second, QStringLiteral("Saw"), "NewQuantity", QStringLiteral("25")));
    ASSERT_TRUE(first->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    ASSERT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
    responder.answerMessage(tiz::ui::vbYes);
    ASSERT_TRUE(second->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    ASSERT_EQ(responder.messages().size(), 2u);
    EXPECT_TRUE(responder.messages().front().prompt.contains(
        QStringLiteral("Saw: 25 on hand now (20 when the count was opened); the count of 25 makes a difference of 0.")))
        << responder.messages().front().prompt.toStdString();
    EXPECT_TRUE(responder.lastPrompt().contains(QStringLiteral("was taken by another user meanwhile")))
        << responder.lastPrompt().toStdString();
    EXPECT_EQ(differences(first->pbReceiverNomer), QStringList { QStringLiteral("Saw|5") });
    EXPECT_TRUE(differences(second->pbReceiverNomer).isEmpty());
    EXPECT_DOUBLE_EQ(stockOnHand(saw), 25);
}

// Placed: the other clerk's receipt of 10 saws at 7.00 holds the saw when
// the save comes (see saveWhileHeld()); the count reads the stock with her
// receipt. Her receipt costs the saw from the stock before the count,
// (20 x 1.00 + 10 x 7.00) / 30 = 3.00; had the count come first, her
// receipt would count its -5 at 2.00: (20 - 10 + 70) / 25 = 3.20.
TEST_F(AdjustmentCountMovedDbTest, ACountSavedWhileAReceiptHoldsTheItemWaitsAndCountsIt)
{
    auto window = open();
    ASSERT_TRUE(type(*window, QStringLiteral("Saw"), "NewQuantity", QStringLiteral("25")));
    responder.answerMessage(tiz::ui::vbYes);
    ReceivingClerk clerk;
    ASSERT_TRUE(clerk.open(database, { { saw, QStringLiteral("Saw"), 10, 7 } }));
    ASSERT_TRUE(saveWhileHeld(*window, clerk)) << responder.lastPrompt().toStdString();
    EXPECT_EQ(differences(window->pbReceiverNomer), QStringList { QStringLiteral("Saw|-5") });
    EXPECT_DOUBLE_EQ(stockOnHand(saw), 25);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT YourCost FROM Product WHERE ProductKey = ?"),
                            { Value(static_cast<long long>(saw)) })
                         .toDouble(),
                     3);
}

// The same placement, her receipt of 10 saws and 4 files at 7.00 re-costing
// both: the saw to 3.00, the file to (4 x 1.00 + 4 x 7.00) / 8 = 4.00. The
// saw's difference is valued at its cost under the save's hold, the clerk
// told of it; the file's at the 2.50 the clerk typed, which stands.
TEST_F(AdjustmentCountMovedDbTest, ACountValuesItsDifferenceAtTheCostAsItIsAtTheSave)
{
    auto window = open();
    ASSERT_TRUE(type(*window, QStringLiteral("Saw"), "NewQuantity", QStringLiteral("25")));
    ASSERT_TRUE(type(*window, QStringLiteral("File"), "YourCost", QStringLiteral("2.50")));
    ASSERT_TRUE(type(*window, QStringLiteral("File"), "NewQuantity", QStringLiteral("3")));
    ASSERT_DOUBLE_EQ(window->header(QStringLiteral("Total")).toDouble(), 7.5);
    responder.answerMessage(tiz::ui::vbYes);
    ReceivingClerk clerk;
    ASSERT_TRUE(
        clerk.open(database, { { saw, QStringLiteral("Saw"), 10, 7 }, { file, QStringLiteral("File"), 4, 7 } }));
    ASSERT_TRUE(saveWhileHeld(*window, clerk)) << responder.lastPrompt().toStdString();
    ASSERT_FALSE(responder.messages().isEmpty());
    const QString asked = responder.messages().front().prompt;
    EXPECT_EQ(asked, QStringLiteral("The stock on hand or the cost has changed since the count was opened:\n"
                                    "File: 8 on hand now (4 when the count was opened); the count of 3 makes a "
                                    "difference of -5.\n"
                                    "Saw: 30 on hand now (20 when the count was opened); the count of 25 makes a "
                                    "difference of -5 at a cost of 3 now (2 when the count was opened).\n\n"
                                    "Store the adjustment with these differences and costs?"));
    const QString number = window->pbReceiverNomer;
    QStringList values;  // item|difference|ReceivPrice|UnitPrice|Costs|Extention
    for (const QString &row : storedRows(number))
        values << row.section(QLatin1Char('|'), 0, 5);
    EXPECT_EQ(values, (QStringList { QStringLiteral("File|-5|2.5|2.5|2.5|-12.5"),
                                     QStringLiteral("Saw|-5|3|3|3|-15") }));
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Total FROM Receiver WHERE ReceiverNomer = ?"), { number }).toDouble(),
                     -27.5);
    EXPECT_DOUBLE_EQ(window->header(QStringLiteral("Total")).toDouble(), -27.5);
    EXPECT_DOUBLE_EQ(stockOnHand(saw), 25);
    EXPECT_DOUBLE_EQ(stockOnHand(file), 3);
}

}  // namespace
