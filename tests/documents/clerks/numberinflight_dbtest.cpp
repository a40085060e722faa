// Two clerks' receipts proposed the same number. The other clerk saves hers
// in a program of her own, and her save is under way (its header written
// under the number, held at the last numbers) when this clerk's save writes
// its header: this save waits for hers to end, sees her receipt stored, and
// draws the next number as it writes its header, so that its lines go once,
// in the one transaction it began. Its round trips do not grow with its
// lines.

#include "documents/clerks/clerksession.h"
#include "documents/clerks/stockmoveclerksfixture.h"

#include "core/numbering/numbering.h"
#include "documents/purchasing/receiving/receivinginstaller.h"
#include "platform/db/connection.h"
#include "support/lockwatch.h"
#include "support/receivingclerk/receivingclerk.h"
#include "support/testenv.h"

#include <QLineEdit>
#include <map>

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
            // The watch's session that holds the last numbers is not this clerk's.
            session.othersTurn = true;
            const tiz::test::LockWatch::HeldStep seen = tiz::test::LockWatch(database).heldProgramBeside(
                clerk.session(), tiz::test::LockWatch::sessionOf(db()),
                QStringLiteral("UPDATE LastNum SET ReceiverNomer = ReceiverNomer"), {}, [&] { clerk.press(); },
                [&] {
                    session.othersTurn = false;
                    mine->cmdUpdate_Click();
                });
            ASSERT_TRUE(seen.rowHeld) << "the last numbers could not be held";
            ASSERT_TRUE(seen.stepWaited) << "her save never reached the last numbers";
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

}  // namespace
