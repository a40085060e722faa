// Two clerks' receipts saved at the same moment. Under the same proposed
// number: the other clerk saves hers in a program of her own, and her save
// is under way (its header written under the number, held at her item)
// when this clerk's save writes its header: this save waits for hers to
// end, sees her receipt stored, and draws the next number as it writes its
// header, so that its lines go once, in the one transaction it began. Its
// round trips do not grow with its lines. The other way round, her save
// of the number starts once this one has looked at it: hers waits for this
// one, which keeps the number and makes no second try. Under another
// number: this save waits for nothing of hers, even held at her very
// commit, and the last number used ends at the higher of the two.

#include "documents/clerks/clerksession.h"
#include "documents/clerks/stockmoveclerksfixture.h"
#include "documents/clerks/transactionstarts.h"

#include "core/numbering/numbering.h"
#include "documents/purchasing/receiving/receivinginstaller.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "support/commitgate.h"
#include "support/lockwatch.h"
#include "support/receivingclerk/receivingclerk.h"
#include "support/testenv.h"

#include <QLineEdit>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <thread>

using tiz::Value;
using tiz::documents::DocumentEditor;
using tiz::test::ReceivingClerk;

namespace {

class NumberInFlightDbTest : public tiz::test::StockMoveClerksTest
{
protected:
    void SetUp() override
    {
        StockMoveClerksTest::SetUp();
        if (HasFatalFailure())
            return;
        tiz::documents::installReceivingEditor({});
    }

    // This clerk's new receipt of `count` lines of legs, as typed.
    std::unique_ptr<DocumentEditor> newReceipt(int count)
    {
        auto e = open(QStringLiteral("Receiver"));
        tiz::db::Recordset &rows = e->rsD;
        for (int row = 0; row < count; ++row) {
            if (row >= rows.recordCount())
                rows.insertNew(rows.recordCount());
            const std::pair<const char *, Value> cells[] = {
                { "ProductCode", QStringLiteral("L-1") }, { "Description", QStringLiteral("received") },
                { "Taxable", QStringLiteral("N") },       { "ToDayReceiv", double(row % 7 + 1) },
                { "ReceivPrice", 2.0 },                   { "ItemType", 0 },
                { "ProductKey", Value(static_cast<long long>(leg)) },
            };
            for (const auto &[column, value] : cells)
                EXPECT_TRUE(rows.setValueAt(row, rows.fieldIndex(QLatin1String(column)), value)) << column;
        }
        e->RecalcTotals();
        e->SetChanged(true);
        return e;
    }

    // Runs `step` on this thread while another watches session `pid`:
    // `release` runs once the session waits on a lock, or once the step
    // ended without waiting. True when it waited.
    bool waitedDuring(const Value &pid, const std::function<void()> &step, const std::function<void()> &release)
    {
        std::atomic<bool> ended { false };
        bool waited = false;
        std::thread watcher([&] {
            const std::unique_ptr<tiz::db::Connection> looking = database.openAnother();
            while (looking && !ended) {
                if (looking->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"
                                                   " AND wait_event_type = 'Lock'"),
                                    { pid })
                        .toInteger()
                    == 1) {
                    waited = true;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            release();
        });
        step();
        ended = true;
        watcher.join();
        return waited;
    }
};

TEST_F(NumberInFlightDbTest, ANumberTakenByASaveUnderWayIsDrawnAgainWithoutSendingTheLinesAgain)
{
    std::map<int, long long> trips;
    for (const int lines : { 3, 1000 }) {
        SCOPED_TRACE(lines);
        ReceivingClerk clerk;
        // Hers: a top, under the number proposed.
        ASSERT_TRUE(clerk.open(database, { { top, QStringLiteral("P-1"), 1, 20 } }));
        auto mine = newReceipt(lines);
        const QString proposed = mine->txtFields[1]->text().trimmed();
        tiz::test::ClerkSession session("ReceiverDetail");
        const long long before = db().roundTrips();
        if (tiz::test::onPostgres()) {
            // The watch's session that holds her item is not this clerk's.
            session.othersTurn = true;
            const tiz::test::LockWatch::HeldStep seen = tiz::test::LockWatch(database).heldProgramBeside(
                clerk.session(), tiz::test::LockWatch::sessionOf(db()),
                QStringLiteral("UPDATE Product SET FullName = FullName WHERE ProductKey = ?"),
                { Value(static_cast<long long>(top)) }, [&] { clerk.press(); },
                [&] {
                    session.othersTurn = false;
                    mine->cmdUpdate_Click();
                });
            ASSERT_TRUE(seen.rowHeld) << "her item could not be held";
            ASSERT_TRUE(seen.stepWaited) << "her save never reached her item";
            EXPECT_TRUE(seen.otherWaited) << "this save never waited for hers";
            ASSERT_TRUE(clerk.stored());
        } else {
            // A file lets one clerk write at a time: hers is stored first.
            ASSERT_TRUE(clerk.save());
            mine->cmdUpdate_Click();
        }
        trips[lines] = db().roundTrips() - before;
        ASSERT_EQ(clerk.number().trimmed(), proposed);
        ASSERT_FALSE(mine->pbNew) << responder.lastPrompt().toStdString();
        const QString drawn = Module1::NextNumber(Value(proposed));
        EXPECT_EQ(mine->pbInvNomer.trimmed(), drawn);
        EXPECT_EQ(mine->txtFields[1]->text().trimmed(), drawn);
        EXPECT_TRUE(responder.lastPrompt().startsWith(
            QStringLiteral("Number %1 was taken by another user meanwhile: this ").arg(proposed)))
            << responder.lastPrompt().toStdString();
        EXPECT_TRUE(responder.lastPrompt().endsWith(QStringLiteral(" was stored as number %1.").arg(drawn)))
            << responder.lastPrompt().toStdString();
        // Made once: one transaction, never taken back, each line sent once.
        EXPECT_EQ(session.starts, 1);
        EXPECT_EQ(session.takenBack, 0);
        if (tiz::test::onPostgres()) {
            EXPECT_EQ(session.rowsSent, lines);
        }
        // Read back: every line under the number drawn, hers as she stored it.
        EXPECT_EQ(count(QStringLiteral("ReceiverDetail WHERE ReceiverNomer = ? AND ProductKey = ?"),
                        { drawn, Value(static_cast<long long>(leg)) }),
                  lines);
        EXPECT_EQ(count(QStringLiteral("ReceiverDetail WHERE ReceiverNomer = ?"), { proposed }), 1);
        EXPECT_EQ(count(QStringLiteral("ReceiverDetail WHERE ReceiverNomer = ? AND ProductKey = ?"),
                        { proposed, Value(static_cast<long long>(top)) }),
                  1);
        EXPECT_EQ(count(QStringLiteral("Receiver WHERE ReceiverNomer = ?"), { drawn }), 1);
        EXPECT_EQ(scalar(QStringLiteral("SELECT ReceiverNomer FROM LastNum")).toText().trimmed(), drawn);
        std::fprintf(stderr, "Receipt of %d lines whose number a save under way took: %lld round trips\n", lines,
                     trips[lines]);
    }
    if (tiz::test::onPostgres()) {
        EXPECT_EQ(trips[3], trips[1000]);
    }
}

// This clerk's receipt is under way, its header written under the number
// proposed (the number looked at and held) and its lines waiting at the
// item another session holds, when the other clerk saves hers under the
// same number: her save waits for this one as it writes her header, so no
// save stores the number between this save's look at its header and its
// last look. This one is stored under the number in the one transaction it
// began, each line sent once, in the same round trips at 3 and 1,000
// lines; hers takes the next number as it writes her header, and she is
// told so. On a file her Save is pressed as this save's write transaction
// starts: the file's lock keeps her save out until this one has ended.
TEST_F(NumberInFlightDbTest, AnotherClerksSaveOfTheNumberWaitsForASaveThatLookedAtIt)
{
    std::map<int, long long> trips;
    for (const int lines : { 3, 1000 }) {
        SCOPED_TRACE(lines);
        ReceivingClerk clerk;
        // Hers: one top at 20, under the number proposed.
        ASSERT_TRUE(clerk.open(database, { { top, QStringLiteral("P-1"), 1, 20 } }));
        auto mine = newReceipt(lines);
        const QString proposed = mine->txtFields[1]->text().trimmed();
        const Value mySession = tiz::test::onPostgres() ? tiz::test::LockWatch::sessionOf(db()) : Value(0);
        const qsizetype toldBefore = responder.messages().size();
        tiz::test::ClerkSession session("ReceiverDetail");
        const long long before = db().roundTrips();
        if (tiz::test::onPostgres()) {
            // A session of the test's own holds this clerk's item: this save
            // waits there, its header written. Her Save is pressed then, and
            // the item goes once her save waits, or once her receipt is
            // stored (were the number not held, hers would store it now).
            const std::unique_ptr<tiz::db::Connection> holder = database.openAnother();
            const std::unique_ptr<tiz::db::Connection> looking = database.openAnother();
            ASSERT_TRUE(holder && holder->isOpen() && looking && looking->isOpen());
            session.othersTurn = true;
            tiz::db::Transaction holding(*holder);
            ASSERT_TRUE(holding.isActive());
            ASSERT_TRUE(holder->execute(QStringLiteral("UPDATE Product SET FullName = FullName WHERE ProductKey = ?"),
                                        { Value(static_cast<long long>(leg)) }));
            const tiz::test::LockWatch watch(database);
            bool hersWaited = false;
            long long numberHolds = 0;
            const bool mineWaited = watch.releaseOnceWaiting(
                mySession,
                [&] {
                    session.othersTurn = false;
                    mine->cmdUpdate_Click();
                },
                [&] {
                    // Waiting at its item, this save holds the number it looked at.
                    numberHolds = looking
                                      ->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE pid = ? AND granted"
                                                              " AND locktype = 'advisory'"),
                                               { mySession })
                                      .toInteger();
                    EXPECT_TRUE(clerk.press());
                    hersWaited = watch.waitsOnALockUnless(clerk.session(), [&] {
                        return looking->scalar(QStringLiteral("SELECT COUNT(*) FROM Receiver WHERE ReceiverNomer = ?"),
                                               { proposed })
                                   .toInteger()
                               > 0;
                    });
                    holding.rollback();
                });
            ASSERT_TRUE(mineWaited) << "this save never reached its item";
            EXPECT_GT(numberHolds, 0) << "this save waited at its item before it looked at its number";
            EXPECT_TRUE(hersWaited) << "her save of the number never waited for this one";
        } else {
            tiz::test::TransactionStarts starts({ [&] { EXPECT_TRUE(clerk.press()); } });
            mine->cmdUpdate_Click();
            EXPECT_EQ(starts.left(), 0U);
        }
        trips[lines] = db().roundTrips() - before;
        std::fprintf(stderr,
                     "Receipt of %d lines whose number another clerk's save took up after this save looked at it: "
                     "%lld round trips, %d lines sent, %d transactions begun\n",
                     lines, trips[lines], session.rowsSent, session.starts);
        ASSERT_TRUE(clerk.stored());
        // This one is stored under the number it looked at, and told nothing.
        ASSERT_FALSE(mine->pbNew) << responder.lastPrompt().toStdString();
        EXPECT_EQ(mine->pbInvNomer.trimmed(), proposed);
        EXPECT_EQ(mine->txtFields[1]->text().trimmed(), proposed);
        EXPECT_EQ(responder.messages().size(), toldBefore) << responder.lastPrompt().toStdString();
        // Made once: one transaction, never taken back, each line sent once.
        EXPECT_EQ(session.starts, 1);
        EXPECT_EQ(session.takenBack, 0);
        if (tiz::test::onPostgres()) {
            EXPECT_EQ(session.rowsSent, lines);
        }
        // Hers under the next number, and she is told so.
        const QString drawn = Module1::NextNumber(Value(proposed));
        EXPECT_EQ(clerk.number().trimmed(), drawn);
        EXPECT_EQ(clerk.told().size(), 1) << clerk.told().join(u'\n').toStdString();
        const QString herMessage = clerk.told().value(0);
        EXPECT_EQ(herMessage,
                  QStringLiteral("Number %1 was taken by another user meanwhile: this item receipt was stored as "
                                 "number %2.")
                      .arg(proposed, drawn));
        // Read back: one header each; every line of this one under its
        // number, as typed (1 to 7 legs in turn, at 2); hers as she typed it.
        EXPECT_EQ(count(QStringLiteral("Receiver WHERE ReceiverNomer = ?"), { proposed }), 1);
        EXPECT_EQ(count(QStringLiteral("Receiver WHERE ReceiverNomer = ?"), { drawn }), 1);
        double legs = 0;
        for (int row = 0; row < lines; ++row)
            legs += row % 7 + 1;
        const QString mineRead = QStringLiteral(
            "SELECT COUNT(*), SUM(ToDayReceiv), MIN(ReceivPrice), MAX(ReceivPrice), MIN(ProductKey), MAX(ProductKey)"
            " FROM ReceiverDetail WHERE ReceiverNomer = ?");
        tiz::db::Recordset stored;
        ASSERT_TRUE(stored.open(db(), mineRead, { proposed }));
        EXPECT_EQ(stored.value(0).toInteger(), lines);
        EXPECT_DOUBLE_EQ(stored.value(1).toDouble(), legs);
        EXPECT_DOUBLE_EQ(stored.value(2).toDouble(), 2.0);
        EXPECT_DOUBLE_EQ(stored.value(3).toDouble(), 2.0);
        EXPECT_EQ(stored.value(4).toInteger(), leg);
        EXPECT_EQ(stored.value(5).toInteger(), leg);
        tiz::db::Recordset hers;
        ASSERT_TRUE(hers.open(db(), mineRead, { drawn }));
        EXPECT_EQ(hers.value(0).toInteger(), 1);
        EXPECT_DOUBLE_EQ(hers.value(1).toDouble(), 1.0);
        EXPECT_DOUBLE_EQ(hers.value(2).toDouble(), 20.0);
        EXPECT_EQ(hers.value(4).toInteger(), top);
        EXPECT_EQ(scalar(QStringLiteral("SELECT ReceiverNomer FROM LastNum")).toText().trimmed(), drawn);
    }
    if (tiz::test::onPostgres()) {
        EXPECT_EQ(trips[3], trips[1000]);
    }
}

// Her receipt of tops is held at its very commit, holding all her save
// took; this clerk's receipt of legs, under a higher number typed, is
// stored meanwhile without waiting for hers: no save holds the last
// numbers until its end. The last number used is then this one's, and her
// lower number, stored after, leaves it there.
TEST_F(NumberInFlightDbTest, AReceiptUnderAnotherNumberIsStoredWhileAnotherClerksSaveIsHeldAtItsCommit)
{
    ReceivingClerk clerk;
    ASSERT_TRUE(clerk.open(database, { { top, QStringLiteral("P-1"), 1, 20 } }));
    auto mine = newReceipt(3);
    const QString proposed = mine->txtFields[1]->text().trimmed();
    const QString typed = Module1::NextNumber(Value(Module1::NextNumber(Value(proposed))));
    mine->txtFields[1]->selectAll();
    mine->txtFields[1]->insert(typed);
    QString recordedAfterMine;
    const auto saveMine = [&] {
        mine->cmdUpdate_Click();
        recordedAfterMine = scalar(QStringLiteral("SELECT ReceiverNomer FROM LastNum")).toText().trimmed();
    };
    if (tiz::test::onPostgres()) {
        tiz::test::CommitGate gate(database, QStringLiteral("Receiver"));
        ASSERT_TRUE(gate.shut(clerk.session())) << "her saves could not be held";
        ASSERT_TRUE(clerk.press());
        ASSERT_TRUE(tiz::test::LockWatch(database).waitsOnALock(clerk.session())) << "her save was never held";
        const bool waited = waitedDuring(tiz::test::LockWatch::sessionOf(db()), saveMine, [&] { gate.open(); });
        EXPECT_FALSE(waited) << "this save waited for hers";
        ASSERT_TRUE(clerk.stored());
    } else {
        // A file lets one clerk write at a time: this one first.
        saveMine();
        ASSERT_TRUE(clerk.save());
    }
    ASSERT_FALSE(mine->pbNew) << responder.lastPrompt().toStdString();
    EXPECT_EQ(mine->pbInvNomer.trimmed(), typed);
    EXPECT_EQ(recordedAfterMine, typed);
    EXPECT_EQ(clerk.number().trimmed(), proposed);
    EXPECT_EQ(count(QStringLiteral("Receiver WHERE ReceiverNomer = ?"), { proposed }), 1);
    EXPECT_EQ(count(QStringLiteral("Receiver WHERE ReceiverNomer = ?"), { typed }), 1);
    EXPECT_EQ(count(QStringLiteral("ReceiverDetail WHERE ReceiverNomer = ? AND ProductKey = ?"),
                    { typed, Value(static_cast<long long>(leg)) }),
              3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ReceiverNomer FROM LastNum")).toText().trimmed(), typed);
}

}  // namespace
