// Two clerks on one company: this clerk opens a stored adjustment, and the
// other deletes it, or changes it and saves, right after the window has
// read its header and before it reads its rows. The window never shows the
// header with rows that are not its own: a deleted one is told gone, a
// changed one is shown as it is stored now, one changed at every read is
// told.

#include "documents/clerks/statementruns.h"
#include "documents/purchasing/adjustment/adjustmentfixture.h"

#include "lists/records/documentdeleter.h"
#include "support/testdatabase.h"

#include <functional>
#include <vector>

using tiz::Value;
using tiz::documents::frmAdjust;
using tiz::lists::DocumentDeleter;

namespace {

class AdjustmentBetweenDbTest : public tiz::test::AdjustmentFixture
{
protected:
    void SetUp() override
    {
        AdjustmentFixture::SetUp();
        if (HasFatalFailure())
            return;
        for (const char *name : { "Axe", "Bucket", "Crate" })
            addItem(QLatin1String(name), 2);
        otherClerk = database.openAnother();
        ASSERT_TRUE(otherClerk && otherClerk->isOpen());
        // A count of Axe 1 and Bucket 2 (nothing on hand), stored.
        auto window = open();
        ASSERT_TRUE(type(*window, QStringLiteral("Axe"), "NewQuantity", QStringLiteral("1")));
        ASSERT_TRUE(type(*window, QStringLiteral("Bucket"), "NewQuantity", QStringLiteral("2")));
        ASSERT_TRUE(window->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
        stored = window->pbReceiverKey;
        number = window->pbReceiverNomer;
    }

    // The stored adjustment opened as its list opens it, with the other
    // clerk's steps `meanwhile` right after the window read its header,
    // one at each read, and a read of its rows after the last. On a server
    // the answers the window holds are let go with each step, as a pause of
    // the machine there lets them go.
    std::unique_ptr<frmAdjust> openWith(const std::vector<std::function<void()>> &meanwhile, bool *loaded)
    {
        using tiz::test::StatementRuns;
        StatementRuns::Steps steps = StatementRuns::between(
            StatementRuns::startingWith(QStringLiteral("select * from Receiver where ReceiverKey = ")), meanwhile,
            [this] { db().readAhead({}); },
            StatementRuns::holding(QStringLiteral(" FROM Product LEFT JOIN (SELECT ReceiverDetail.ProductKey")));
        auto window = std::make_unique<frmAdjust>(db());
        window->pbReceiverKey = stored;
        window->pbNew = false;
        {
            StatementRuns runs(std::move(steps));
            *loaded = window->Form_Load();
            EXPECT_EQ(runs.left(), 0u) << "the window read the header fewer times, or no rows after it";
        }
        // What is still to come is read as the window reads it while shown.
        if (*loaded) {
            EXPECT_TRUE(window->readAllItems());
        }
        return window;
    }

    // The other clerk opens the stored adjustment, makes the Crate's
    // difference `crate`, types `memo` and saves.
    void otherClerkSaves(const QString &crate, const QString &memo)
    {
        auto other = open(stored, otherClerk.get());
        ASSERT_TRUE(type(*other, QStringLiteral("Crate"), "Difference", crate));
        other->txtFields[21]->setText(memo);
        emit other->txtFields[21]->textEdited(memo);
        ASSERT_TRUE(other->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    }

    // The stored differences: "item|difference" in key order.
    QStringList differences()
    {
        QStringList result;
        for (const QString &row : storedRows(number))
            result << row.section(QLatin1Char('|'), 0, 1);
        return result;
    }

    std::unique_ptr<tiz::db::Connection> otherClerk;
    std::int64_t stored = 0;
    QString number;
};

// Opened undisturbed, the adjustment shows its rows and value; on a
// server it opens in the 2 exchanges it took before its header was read
// again (the header and lists, then the rows with the header again).
TEST_F(AdjustmentBetweenDbTest, AnAdjustmentReadUndisturbedOpensInTwoRoundTrips)
{
    db().readAhead({});
    const long long before = db().roundTrips();
    bool loaded = false;
    auto window = openWith({}, &loaded);
    const long long trips = db().roundTrips() - before;
    ASSERT_TRUE(loaded) << responder.lastPrompt().toStdString();
    EXPECT_DOUBLE_EQ(cell(*window, QStringLiteral("Axe"), "Difference").toDouble(), 1);
    EXPECT_DOUBLE_EQ(cell(*window, QStringLiteral("Bucket"), "Difference").toDouble(), 2);
    EXPECT_DOUBLE_EQ(window->header(QStringLiteral("Total")).toDouble(), 6);
    if (db().engine() == tiz::db::Engine::Postgres) {
        EXPECT_LE(trips, 2);
    }
}

// Deleted from its list between the two reads: the window says the
// adjustment is no longer there, and its Save stores nothing.
TEST_F(AdjustmentBetweenDbTest, AnAdjustmentDeletedBetweenItsHeadersAndItsRowsReadIsToldGone)
{
    bool loaded = true;
    auto window = openWith({ [&] {
                               const DocumentDeleter::Result result
                                   = DocumentDeleter::remove(*otherClerk, QStringLiteral("Adjustment"), stored);
                               EXPECT_EQ(result.outcome, DocumentDeleter::Outcome::Deleted)
                                   << result.message.toStdString();
                           } },
                           &loaded);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(responder.lastPrompt(), QStringLiteral("The adjustment is no longer in the database."));
    window->SetChanged(true);
    EXPECT_FALSE(window->cmdUpdate_Click());
    EXPECT_EQ(count(QStringLiteral("Receiver")), 0);
    EXPECT_EQ(count(QStringLiteral("ReceiverDetail")), 0);
}

// The other clerk counts a Crate and types a memo between the two reads:
// the window shows the adjustment as it is stored now, memo, rows and
// value, and the clerk's next change saves over it without a conflict.
TEST_F(AdjustmentBetweenDbTest, AnAdjustmentChangedBetweenItsHeadersAndItsRowsReadIsShownAsStoredNow)
{
    bool loaded = false;
    auto window = openWith({ [&] { otherClerkSaves(QStringLiteral("3"), QStringLiteral("their count")); } }, &loaded);
    ASSERT_TRUE(loaded) << responder.lastPrompt().toStdString();
    EXPECT_EQ(window->txtFields[21]->text(), QStringLiteral("their count"));
    EXPECT_DOUBLE_EQ(cell(*window, QStringLiteral("Crate"), "Difference").toDouble(), 3);
    EXPECT_DOUBLE_EQ(cell(*window, QStringLiteral("Bucket"), "Difference").toDouble(), 2);
    EXPECT_DOUBLE_EQ(window->header(QStringLiteral("Total")).toDouble(), 12);
    EXPECT_FALSE(window->cmdUpdate->isEnabled());

    ASSERT_TRUE(type(*window, QStringLiteral("Axe"), "Difference", QStringLiteral("4")));
    ASSERT_TRUE(window->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    EXPECT_EQ(window->pbReceiverKey, stored);
    EXPECT_EQ(differences(), (QStringList { QStringLiteral("Axe|4"), QStringLiteral("Bucket|2"),
                                            QStringLiteral("Crate|3") }));
    EXPECT_EQ(count(QStringLiteral("Receiver WHERE ReceiverKey = ? AND Statement = 'their count' AND Total = 18"),
                    { Value(static_cast<long long>(stored)) }),
              1);
}

// The other clerk saves the adjustment again after each of the window's
// reads of its header: the window reads it three times, then says it
// could not be read as one, and its Save stores nothing.
TEST_F(AdjustmentBetweenDbTest, AnAdjustmentChangedAtEveryReadIsToldAndNotShownAsRead)
{
    std::vector<std::function<void()>> saves;
    for (const char *crate : { "3", "4", "5" })
        saves.emplace_back([this, crate] { otherClerkSaves(QLatin1String(crate), QLatin1String(crate)); });
    bool loaded = true;
    auto window = openWith(saves, &loaded);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(responder.lastPrompt(), QStringLiteral("The adjustment is being changed by another user: it could not "
                                                     "be read as one. Open it again in a moment."));
    window->SetChanged(true);
    EXPECT_FALSE(window->cmdUpdate_Click());
    EXPECT_EQ(differences(), (QStringList { QStringLiteral("Axe|1"), QStringLiteral("Bucket|2"),
                                            QStringLiteral("Crate|5") }));
}

}  // namespace
