// Stored adjustments saved again, the numbers refused and a save that fails.
#include "documents/purchasing/adjustment/adjustmentfixture.h"

#include "core/numbering/numbering.h"
#include "documents/clerks/clerksession.h"
#include "documents/clerks/savesatstart.h"

#include "core/numbering/numberholds.h"
#include "platform/db/transaction.h"
#include "support/balancewatch.h"
#include "support/lockwatch.h"
#include "support/refusingtrigger.h"
#include "support/testenv.h"

using tiz::Value;
using tiz::documents::frmAdjust;

namespace {

class AdjustmentStoredDbTest : public tiz::test::AdjustmentFixture
{
protected:
    void SetUp() override
    {
        AdjustmentFixture::SetUp();
        if (HasFatalFailure())
            return;
        for (const char *name : { "Axe", "Bucket", "Crate", "Drill" })
            items << addItem(QLatin1String(name), 2);
    }

    // A saved count of Axe 1, Bucket 2, Crate 3 (nothing on hand): its key.
    std::int64_t savedCount()
    {
        auto window = open();
        for (auto [name, count] : { std::pair { "Axe", "1" }, { "Bucket", "2" }, { "Crate", "3" } })
            EXPECT_TRUE(type(*window, QLatin1String(name), "NewQuantity", QLatin1String(count)));
        EXPECT_TRUE(window->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
        number = window->pbReceiverNomer;
        return window->pbReceiverKey;
    }
    QStringList differences(const QString &of)
    {
        QStringList result;
        for (const QString &row : storedRows(of))
            result << row.section(QLatin1Char('|'), 0, 1);
        return result;
    }

    QList<std::int64_t> items;
    QString number;
};

// Reopened, a difference cleared and another changed: the cleared item's
// row is gone, the others rewritten in key order, the first rows' keys
// reused.
TEST_F(AdjustmentStoredDbTest, AStoredAdjustmentIsRewrittenInKeyOrder)
{
    const std::int64_t key = savedCount();
    const QList<std::int64_t> keys = storedKeys(number);
    ASSERT_EQ(keys.size(), 3);
    auto window = open(key);
    EXPECT_FALSE(window->cmdUpdate->isEnabled());
    EXPECT_DOUBLE_EQ(window->header(QStringLiteral("Total")).toDouble(), 12);
    ASSERT_TRUE(type(*window, QStringLiteral("Axe"), "Difference", QString()));
    ASSERT_TRUE(type(*window, QStringLiteral("Crate"), "Difference", QStringLiteral("-4")));
    ASSERT_TRUE(type(*window, QStringLiteral("Drill"), "Difference", QStringLiteral("0")));
    EXPECT_DOUBLE_EQ(window->header(QStringLiteral("Total")).toDouble(), -4);
    ASSERT_TRUE(window->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    EXPECT_EQ(differences(number), (QStringList { QStringLiteral("Bucket|2"), QStringLiteral("Crate|-4") }));
    EXPECT_EQ(storedKeys(number), (QList<std::int64_t> { keys[0], keys[1] }));
    EXPECT_EQ(window->pbReceiverKey, key);
    EXPECT_EQ(count(QStringLiteral("Receiver")), 1);
}

// A stored adjustment saved under a new number takes its rows along.
TEST_F(AdjustmentStoredDbTest, ARenumberedAdjustmentMovesItsRows)
{
    const std::int64_t key = savedCount();
    auto window = open(key);
    window->txtFields[1]->setText(QStringLiteral("ADJ-2"));
    emit window->txtFields[1]->textEdited(QStringLiteral("ADJ-2"));
    ASSERT_TRUE(window->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    EXPECT_EQ(window->pbReceiverNomer, QStringLiteral("ADJ-2"));
    EXPECT_TRUE(storedRows(number).isEmpty());
    EXPECT_EQ(differences(QStringLiteral("ADJ-2")),
              (QStringList { QStringLiteral("Axe|1"), QStringLiteral("Bucket|2"), QStringLiteral("Crate|3") }));
}

// The numbers refused, each with its message, and nothing written.
TEST_F(AdjustmentStoredDbTest, NumbersInUseAreRefused)
{
    const std::int64_t key = savedCount();
    run(QStringLiteral("INSERT INTO Receiver (ReceiverNomer, TxnType) VALUES ('R-77', 0)"));
    const QString newText = QStringLiteral("Sorry, but this Item Adjustment Number already exists.\r Try to use a different Number.");
    const QString storedText = QStringLiteral("Sorry, but this Adjustment Number already exists.\r Try to use a different Number.");
    struct Case
    {
        bool stored;
        const char *number;
        QString message;
        QString title;
    };
    const Case cases[] = {
        { false, "R-77", newText, QStringLiteral("Adjustment Number") },
        { true, "R-77", storedText, QStringLiteral("Adjustment Number") },
        { false, "m", newText, QStringLiteral("Adjustment Number") },
        { true, " T ", storedText, QStringLiteral("Adjustment Number") },
        { false, "  ", QStringLiteral("You must enter a Adjustment Number"), QString() },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        auto window = c.stored ? open(key) : open();
        ASSERT_TRUE(type(*window, QStringLiteral("Drill"), c.stored ? "Difference" : "NewQuantity", QStringLiteral("5")));
        window->txtFields[1]->setText(QLatin1String(c.number));
        emit window->txtFields[1]->textEdited(QLatin1String(c.number));
        const int before = int(responder.messages().size());
        EXPECT_FALSE(window->cmdUpdate_Click());
        ASSERT_EQ(int(responder.messages().size()), before + 1);
        EXPECT_EQ(responder.messages().last().prompt, c.message);
        if (!c.title.isEmpty()) {
            EXPECT_EQ(responder.messages().last().title, c.title);
        }
        EXPECT_FALSE(window->pbNeedSave);
        EXPECT_TRUE(window->cmdUpdate->isEnabled());
        EXPECT_EQ(count(QStringLiteral("Receiver")), 2);
        EXPECT_EQ(differences(number).size(), 3);
        EXPECT_EQ(count(QStringLiteral("ReceiverDetail WHERE ProductKey = ?"), { Value(static_cast<long long>(items[3])) }), 0);
    }
}

// A receipt another clerk stored under the number the window proposed: the
// first Save draws the next number past it, stores the count under it and
// says so (a number typed is refused, above).
TEST_F(AdjustmentStoredDbTest, AProposedNumberAReceiptTookIsDrawnAgain)
{
    auto window = open();
    const QString proposed = window->txtFields[1]->text().trimmed();
    ASSERT_TRUE(type(*window, QStringLiteral("Drill"), "NewQuantity", QStringLiteral("5")));
    {
        // The other clerk's receipt.
        const tiz::test::FixtureWrites fixture;
        run(QStringLiteral("INSERT INTO Receiver (ReceiverNomer, TxnType) VALUES (?, 0)"), { proposed });
    }
    const int before = int(responder.messages().size());
    ASSERT_TRUE(window->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    const QString drawn = window->pbReceiverNomer.trimmed();
    EXPECT_NE(drawn, proposed);
    ASSERT_EQ(int(responder.messages().size()), before + 1);
    EXPECT_EQ(responder.lastPrompt(), QStringLiteral("Number %1 was taken by another user meanwhile: this adjustment "
                                                     "was stored as number %2.")
                                          .arg(proposed, drawn));
    EXPECT_EQ(differences(drawn), QStringList { QStringLiteral("Drill|5") });
    EXPECT_EQ(count(QStringLiteral("Receiver WHERE ReceiverNomer = ?"), { proposed }), 1);
    EXPECT_EQ(count(QStringLiteral("Receiver WHERE ReceiverNomer = ?"), { drawn }), 1);
}

// The count above, stored under the number drawn past the other clerk's
// receipt of 3 axes: Save pressed once more on the window writes under the
// number the count was stored under, as a stored adjustment's Save does
// (its difference as stored); the receipt keeps its row.
TEST_F(AdjustmentStoredDbTest, ACountStoredUnderADrawnNumberIsSavedAgainUnderIt)
{
    auto window = open();
    const QString proposed = window->txtFields[1]->text().trimmed();
    ASSERT_TRUE(type(*window, QStringLiteral("Drill"), "NewQuantity", QStringLiteral("5")));
    {
        const tiz::test::FixtureWrites fixture;
        run(QStringLiteral("INSERT INTO Receiver (ReceiverNomer, TxnType) VALUES (?, 0)"), { proposed });
        run(QStringLiteral("INSERT INTO ReceiverDetail (ReceiverNomer, ProductCode, ProductKey, ToDayReceiv,"
                           " ReceivPrice, Costs, Warehouse, Transfer) VALUES (?, 'Axe', ?, 3, 2, 2, 1, 0)"),
            { proposed, Value(static_cast<long long>(items[0])) });
    }
    const QStringList theirs = storedRows(proposed);
    ASSERT_EQ(theirs.size(), 1);
    ASSERT_TRUE(window->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    const QString drawn = window->pbReceiverNomer.trimmed();
    ASSERT_NE(drawn, proposed);
    const QStringList counted = storedRows(drawn);
    ASSERT_EQ(differences(drawn), QStringList { QStringLiteral("Drill|5") });
    const QList<std::int64_t> keys = storedKeys(drawn);

    const qsizetype shown = responder.messages().size();
    ASSERT_TRUE(window->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    EXPECT_EQ(responder.messages().size(), shown) << responder.lastPrompt().toStdString();
    EXPECT_EQ(window->pbReceiverNomer.trimmed(), drawn);
    EXPECT_EQ(storedRows(proposed), theirs);
    EXPECT_EQ(storedRows(drawn), counted);
    EXPECT_EQ(storedKeys(drawn), keys);
    EXPECT_EQ(count(QStringLiteral("Receiver WHERE ReceiverNomer = ?"), { drawn }), 1);
    EXPECT_EQ(count(QStringLiteral("Receiver WHERE ReceiverNomer = ?"), { proposed }), 1);
}

// Two clerks' adjustment windows proposed the same number. As this clerk's
// save begins, after its check of the number, the other clerk saves hers
// (of another item) under it. The save finds the number taken as it writes
// the header, draws the next and sends its rows once, under it, in the one
// transaction it began: it stores what a count of the same differences
// stored at its first press, and hers stays as she stored it.
TEST_F(AdjustmentStoredDbTest, AProposedNumberTakenAsTheSaveBeginsIsDrawnWithoutSendingTheRowsAgain)
{
    if (!tiz::test::onPostgres())
        GTEST_SKIP() << "a file's write transaction holds the database from its start: no other clerk stores then";
    savedCount();
    const QStringList counted = storedRows(number);
    ASSERT_EQ(counted.size(), 3);
    auto other = database.openAnother();
    ASSERT_TRUE(other && other->isOpen());
    auto mine = open();
    auto theirs = open(-1, other.get());
    const QString proposed = mine->txtFields[1]->text().trimmed();
    ASSERT_EQ(theirs->txtFields[1]->text().trimmed(), proposed);
    // On hand now 1, 2 and 3: the same differences again.
    for (auto [name, count] : { std::pair { "Axe", "2" }, { "Bucket", "4" }, { "Crate", "6" } })
        ASSERT_TRUE(type(*mine, QLatin1String(name), "NewQuantity", QLatin1String(count)));
    ASSERT_TRUE(type(*theirs, QStringLiteral("Drill"), "NewQuantity", QStringLiteral("5")));
    tiz::test::ClerkSession session("ReceiverDetail");
    const tiz::test::SavesAtStart saves = tiz::test::saveAsTheOtherSavesAtItsStart(
        session, [&] { return mine->cmdUpdate_Click(); }, [&] { return theirs->cmdUpdate_Click(); });
    ASSERT_TRUE(saves.mine) << responder.lastPrompt().toStdString();
    EXPECT_EQ(saves.stepsLeft, 0u);
    ASSERT_TRUE(saves.theirs) << responder.lastPrompt().toStdString();
    ASSERT_EQ(theirs->pbReceiverNomer.trimmed(), proposed);
    const QString drawn = mine->pbReceiverNomer.trimmed();
    EXPECT_EQ(drawn, Module1::NextNumber(Value(proposed)));
    EXPECT_EQ(responder.lastPrompt(), QStringLiteral("Number %1 was taken by another user meanwhile: this adjustment "
                                                     "was stored as number %2.")
                                          .arg(proposed, drawn));
    EXPECT_EQ(session.starts, 1);
    EXPECT_EQ(session.takenBack, 0);
    EXPECT_EQ(session.rowsSent, 3);
    EXPECT_EQ(storedRows(drawn), counted);
    EXPECT_EQ(differences(proposed), QStringList { QStringLiteral("Drill|5") });
    EXPECT_EQ(count(QStringLiteral("Receiver WHERE ReceiverNomer = ?"), { drawn }), 1);
}

// The same receipt stored while the adjustment's save waits for the other
// clerk's save, which holds the number: the save finds the number taken
// under the lock and draws the next.
TEST_F(AdjustmentStoredDbTest, AProposedNumberTakenWhileTheSaveWaitedIsDrawnAgain)
{
    if (!tiz::test::onPostgres())
        GTEST_SKIP() << "the file's write transaction lets one clerk write at a time";
    auto other = database.openAnother();
    ASSERT_TRUE(other && other->isOpen());
    auto window = open();
    const QString proposed = window->txtFields[1]->text().trimmed();
    ASSERT_TRUE(type(*window, QStringLiteral("Drill"), "NewQuantity", QStringLiteral("5")));
    const Value saving = tiz::test::LockWatch::sessionOf(db());
    // The other clerk's save holds the number, as every save of a document
    // holds its number.
    auto theirs = std::make_unique<tiz::db::Transaction>(*other);
    std::vector<tiz::db::BatchStep> hold
        = tiz::numbering::NumberHolds::ofDocument(other->engine(), QStringLiteral("Receiver"), proposed);
    ASSERT_TRUE(other->executeBatch(hold)) << tiz::test::errorsOf(*other).toStdString();
    {
        const tiz::test::FixtureWrites fixture;
        ASSERT_TRUE(other->execute(QStringLiteral("INSERT INTO Receiver (ReceiverNomer, TxnType) VALUES (?, 0)"),
                                   { proposed }));
    }
    bool stored = false;
    bool committed = false;
    const bool sawWaiting = tiz::test::LockWatch(database).releaseOnceWaiting(
        saving, [&] { stored = window->cmdUpdate_Click(); }, [&] { committed = theirs->commit(); });
    ASSERT_TRUE(sawWaiting) << "the save never waited for the other";
    ASSERT_TRUE(committed);
    ASSERT_TRUE(stored) << responder.lastPrompt().toStdString();
    const QString drawn = window->pbReceiverNomer.trimmed();
    EXPECT_NE(drawn, proposed);
    EXPECT_EQ(differences(drawn), QStringList { QStringLiteral("Drill|5") });
    EXPECT_TRUE(storedRows(proposed).isEmpty());
}

// A row the database refuses: nothing of the adjustment is written, the
// window keeps the count and saves it once the row is let through.
TEST_F(AdjustmentStoredDbTest, AFailingRowLeavesNothingWritten)
{
    tiz::test::RefusingTrigger refuse(db(), QStringLiteral("ReceiverDetail"),
                                      QStringLiteral("NEW.ProductKey = %1").arg(items[1]), QStringLiteral("INSERT"));
    ASSERT_TRUE(refuse.isReady());
    auto window = open();
    ASSERT_TRUE(type(*window, QStringLiteral("Axe"), "NewQuantity", QStringLiteral("1")));
    ASSERT_TRUE(type(*window, QStringLiteral("Bucket"), "NewQuantity", QStringLiteral("2")));
    const QString number = window->txtFields[1]->text();
    EXPECT_FALSE(window->cmdUpdate_Click());
    ASSERT_FALSE(responder.messages().isEmpty());
    EXPECT_TRUE(responder.messages().last().prompt.contains(QStringLiteral("insert refused")))
        << responder.lastPrompt().toStdString();
    EXPECT_EQ(count(QStringLiteral("Receiver")), 0);
    EXPECT_EQ(count(QStringLiteral("ReceiverDetail")), 0);
    EXPECT_FALSE(window->pbNeedSave);
    EXPECT_TRUE(window->cmdUpdate->isEnabled());
    EXPECT_EQ(cell(*window, QStringLiteral("Bucket"), "NewQuantity").toText(), QStringLiteral("2"));
    ASSERT_TRUE(refuse.remove());
    ASSERT_TRUE(window->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    EXPECT_EQ(count(QStringLiteral("Receiver")), 1);
    EXPECT_EQ(differences(number), (QStringList { QStringLiteral("Axe|1"), QStringLiteral("Bucket|2") }));
}

}  // namespace
