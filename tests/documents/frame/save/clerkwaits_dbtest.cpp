/*
 * Tests saving an invoice from a sales editor on a connection of its own, while a second
 * connection holds locks the save needs or the server ends the clerk's session. The fixture sets
 * the connection limits before opening the clerk and other connections, adds item A, and restores
 * the earlier limits in TearDown. Most tests follow one order: begin a transaction on other, take
 * a hold, press Save and check the single message, then roll back and press Save again to see the
 * invoice stored once.
 */
#include "documents/frame/save/salessavefixture.h"

#include "core/numbering/numberholds.h"
#include "platform/db/connectionlimits.h"
#include "support/testenv.h"

#include <QLineEdit>
#include <QStringList>
#include <QPushButton>
#include <thread>

using tiz::Value;
using tiz::test::LineSpec;

namespace {

// A clerk's sales editor on a connection of its own, while another clerk's
// connection holds what the save needs or the server ends the session.
class ClerkWaitDbTest : public tiz::test::SalesSaveTest
{
protected:
    void SetUp() override
    {
        // When the base setup failed fatally, the rest is skipped so no connections are opened on
        // a broken database.
        SalesSaveTest::SetUp();
        if (HasFatalFailure())
            return;
        // The limits in force are kept so TearDown can put them back for later tests.
        m_limits = tiz::db::ConnectionLimits::current();
        // Set before openAnother, so both connections below open under these limits.
        tiz::db::ConnectionLimits::set({ 400, 120 });
        clerk = database.openAnother();
        other = database.openAnother();
        ASSERT_TRUE(clerk && clerk->isOpen() && other && other->isOpen());
        item = addItem(QStringLiteral("A"), 2);
    }
    void TearDown() override
    {
        // Restored before the base teardown, so a limit changed here or by a test never outlives
        // the fixture.
        tiz::db::ConnectionLimits::set(m_limits);
        SalesSaveTest::TearDown();
    }
    QStringList storedLines(const QString &number)
    {
        // Ordered by detail key, so the list can be compared to the expected lines in the order
        // they were typed.
        return column(QStringLiteral("SELECT Description FROM InvoiceDetail WHERE InvNomer = ? ORDER BY InvDetKey"),
                      { number });
    }

    // Inside the other clerk's transaction: on the server the holds of a
    // save of `number`, on the file the write lock.
    void holdTheNumber(const QString &number)
    {
        // On the file, updating LastNum inside other's open transaction takes the file's write
        // lock. That lock is held until other rolls back.
        if (!tiz::test::onPostgres()) {
            ASSERT_TRUE(other->execute(QStringLiteral("UPDATE LastNum SET InvNomer = InvNomer")));
            return;
        }
        // On the server, the batch is the set of holds a save of this invoice number would take.
        // Run inside other's transaction, they last until its rollback.
        std::vector<tiz::db::BatchStep> hold
            = tiz::numbering::NumberHolds::ofDocument(other->engine(), QStringLiteral("Invoice"), number);
        ASSERT_TRUE(other->executeBatch(hold)) << tiz::test::errorsOf(*other).toStdString();
    }

    // Connection used by the clerk's editor under test.
    std::unique_ptr<tiz::db::Connection> clerk;
    // Connection of the other clerk that takes the holds.
    std::unique_ptr<tiz::db::Connection> other;
    // Key of item A, added in SetUp, which every line set below names.
    std::int64_t item = 0;

private:
    // Limits found before SetUp changed them.
    tiz::db::ConnectionLimits m_limits;
};

TEST_F(ClerkWaitDbTest, ASaveBehindAnotherClerksLockEndsWithAMessageAndSavesOnTheNextPress)
{
    // -1 names no stored invoice, so the editor starts a new one. Its number is read back from
    // txtFields[1].
    auto editor = open(QStringLiteral("Invoice"), -1, clerk.get());
    setLines(*editor, { { "A", "one", 1, 5, 2, 1, item }, { "A", "two", 2, 5, 2, 1, item } });
    const QString number = editor->txtFields[1]->text();
    // Taken before the hold, so after the rollback it shows the failed save left nothing stored.
    const QStringList before = footprint();
    // Another clerk is inside a save: the number (and on the file the
    // write lock) is held.
    ASSERT_TRUE(other->beginTransaction());
    ASSERT_NO_FATAL_FAILURE(holdTheNumber(number));

    save(*editor);
    ASSERT_EQ(responder.messages().size(), 1);
    const QString shown = responder.messages().first().prompt;
    EXPECT_TRUE(shown.contains(tiz::test::onPostgres() ? QStringLiteral("Another clerk is saving a document and holds the document numbers")
                                                       : QStringLiteral("Another user or program is using the company file")))
        << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("The document is still open: press Save to store it."))) << shown.toStdString();
    // Save stays enabled and rsD still has both lines, so the typed document survives the failed
    // save.
    EXPECT_TRUE(editor->cmdUpdate->isEnabled());
    EXPECT_TRUE(editor->pbNew);
    EXPECT_EQ(editor->rsD.recordCount(), 2);

    ASSERT_TRUE(other->rollbackTransaction());
    // The footprint matches the one taken before the hold, so the failed save left nothing behind.
    EXPECT_EQ(footprint(), before);
    save(*editor);
    // The responder keeps earlier messages, so a count still at 1 means the second press showed
    // none.
    EXPECT_EQ(responder.messages().size(), 1) << responder.lastPrompt().toStdString();
    EXPECT_EQ(count(QStringLiteral("Invoice WHERE InvNomer = ?"), { number }), 1);
    EXPECT_EQ(storedLines(number), (QStringList{ QStringLiteral("one"), QStringLiteral("two") }));
    // LastNum is raised to the invoice's own number by the successful save.
    EXPECT_EQ(scalar(QStringLiteral("SELECT InvNomer FROM LastNum")).toText(), number);
}

namespace {

// What the program's log says under the numbering's category while one lives.
class NumberingLog
{
public:
    // The handler is installed and the previous one kept. The static pointer is then aimed at this
    // instance's list, so only one NumberingLog can collect at a time.
    NumberingLog() : m_previous(qInstallMessageHandler(&NumberingLog::take)) { s_lines = &m_lines; }
    ~NumberingLog()
    {
        // The previous handler is restored and the pointer cleared, so take drops anything logged
        // afterwards.
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    const QStringList &lines() const { return m_lines; }

private:
    static void take(QtMsgType, const QMessageLogContext &context, const QString &text)
    {
        // Only messages of the izeziv.numbering category are kept. Messages of other categories go
        // nowhere while the log lives, because take never forwards them to the previous handler.
        if (s_lines && context.category && qstrcmp(context.category, "izeziv.numbering") == 0)
            *s_lines << text;
    }
    // Shared between take, which is static, and the one live instance.
    static inline QStringList *s_lines = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous;
};

}  // namespace

// Another session holds the last numbers past the lock-wait limit when a
// new invoice's number would be recorded after its commit: the invoice
// stands stored and the clerk's save reads as done, the counter is left
// where it was and the program's log says so, naming the invoice. The next
// save records its own number, past both.
TEST_F(ClerkWaitDbTest, ACounterLeftBehindAfterTheCommitLeavesTheInvoiceStoredAndIsLogged)
{
    if (!tiz::test::onPostgres())
        GTEST_SKIP() << "a file records the number inside the save's transaction";
    auto editor = open(QStringLiteral("Invoice"), -1, clerk.get());
    setLines(*editor, { { "A", "one", 1, 5, 2, 1, item } });
    const QString number = editor->txtFields[1]->text().trimmed();
    // LastNum's value before the save, which the test expects to find unchanged afterwards.
    const QString recorded = scalar(QStringLiteral("SELECT InvNomer FROM LastNum")).toText().trimmed();
    ASSERT_TRUE(other->beginTransaction());
    // Other's update holds LastNum's row, so the raise after the invoice's commit waits past the
    // lock limit.
    ASSERT_TRUE(other->execute(QStringLiteral("UPDATE LastNum SET InvNomer = InvNomer")));
    QStringList logged;
    {
        // Scoped so the handler is restored before the rollback and before any assertion.
        const NumberingLog log;
        save(*editor);
        logged = log.lines();
    }
    ASSERT_TRUE(other->rollbackTransaction());
    // No message, pbNew false and Save disabled: to the clerk, the save reads as done.
    EXPECT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
    EXPECT_FALSE(editor->pbNew);
    EXPECT_FALSE(editor->cmdUpdate->isEnabled());
    EXPECT_EQ(count(QStringLiteral("Invoice WHERE InvNomer = ?"), { number }), 1);
    EXPECT_EQ(storedLines(number), QStringList { QStringLiteral("one") });
    EXPECT_EQ(scalar(QStringLiteral("SELECT InvNomer FROM LastNum")).toText().trimmed(), recorded);
    ASSERT_EQ(logged.size(), 1) << logged.join(u'\n').toStdString();
    EXPECT_TRUE(logged.first().startsWith(QStringLiteral("Invoice %1 is stored, but LastNum.InvNomer could not be raised to it: ")
                                              .arg(number)))
        << logged.first().toStdString();

    // A second new invoice must get a number past the stored one, and recording it must move
    // LastNum past both.
    auto next = open(QStringLiteral("Invoice"), -1, clerk.get());
    setLines(*next, { { "A", "two", 1, 5, 2, 1, item } });
    const QString nextNumber = next->txtFields[1]->text().trimmed();
    EXPECT_NE(nextNumber, number);
    save(*next);
    EXPECT_FALSE(next->pbNew) << responder.lastPrompt().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT InvNomer FROM LastNum")).toText().trimmed(), nextNumber);
}

// The server's answer limit is shorter than the wait for a lock: a clerk
// behind another clerk's numbers is told, within the answer limit, who
// holds what, not that the server does not answer.
TEST_F(ClerkWaitDbTest, ASaveBehindAnotherClerksNumbersIsToldOfTheLockWithinTheAnswerLimit)
{
    if (!tiz::test::onPostgres())
        GTEST_SKIP() << "a file has no server to wait for";
    tiz::db::ConnectionLimits limits;
    // The lock wait, 6000 ms, is longer than the answer wait, 5 s. The lock error must therefore
    // be reported before the server would be called unresponsive.
    limits.lockWaitMilliseconds = 6000;
    limits.answerWaitSeconds = 5;
    tiz::db::ConnectionLimits::set(limits);
    // Opened after set, so this connection takes these limits rather than the fixture's.
    auto cashier = database.openAnother();
    ASSERT_TRUE(cashier && cashier->isOpen());
    auto editor = open(QStringLiteral("Invoice"), -1, cashier.get());
    setLines(*editor, { { "A", "one", 1, 5, 2, 1, item } });
    const QString number = editor->txtFields[1]->text();
    ASSERT_TRUE(other->beginTransaction());
    ASSERT_NO_FATAL_FAILURE(holdTheNumber(number));

    save(*editor);
    ASSERT_EQ(responder.messages().size(), 1);
    const QString shown = responder.messages().first().prompt;
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Another clerk is saving a document and holds the document numbers")))
        << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("The document is still open: press Save to store it."))) << shown.toStdString();
    EXPECT_TRUE(editor->cmdUpdate->isEnabled());

    // Once the other clerk is done, the same Save stores the document.
    ASSERT_TRUE(other->rollbackTransaction());
    save(*editor);
    EXPECT_EQ(responder.messages().size(), 1) << responder.lastPrompt().toStdString();
    EXPECT_EQ(count(QStringLiteral("Invoice WHERE InvNomer = ?"), { number }), 1);
}

// Another clerk holds an item the invoice names (his save or delete of it
// in flight): the clerk is told that an item is held, not the numbers.
TEST_F(ClerkWaitDbTest, ASaveBehindAHeldItemIsToldTheItemIsHeld)
{
    if (!tiz::test::onPostgres())
        GTEST_SKIP() << "the file's lock is the whole file's";
    auto editor = open(QStringLiteral("Invoice"), -1, clerk.get());
    setLines(*editor, { { "A", "one", 1, 5, 2, 1, item } });
    const QString number = editor->txtFields[1]->text();
    ASSERT_TRUE(other->beginTransaction());
    // FOR UPDATE locks the item's Product row inside other's transaction. The key is cast to long
    // long to build the Value.
    ASSERT_TRUE(other->execute(QStringLiteral("SELECT ProductKey FROM Product WHERE ProductKey = ? FOR UPDATE"),
                               { Value(static_cast<long long>(item)) }));

    save(*editor);
    ASSERT_EQ(responder.messages().size(), 1);
    const QString shown = responder.messages().first().prompt;
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Another clerk is saving a document and holds "))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("an item of this document"))) << shown.toStdString();
    // The message names the item, not the numbers, so the hold is told apart by what is locked.
    EXPECT_FALSE(shown.contains(QStringLiteral("document numbers"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("The document is still open: press Save to store it."))) << shown.toStdString();
    EXPECT_TRUE(editor->pbNew);

    ASSERT_TRUE(other->rollbackTransaction());
    save(*editor);
    EXPECT_EQ(responder.messages().size(), 1) << responder.lastPrompt().toStdString();
    EXPECT_EQ(count(QStringLiteral("Invoice WHERE InvNomer = ?"), { number }), 1);
}

TEST_F(ClerkWaitDbTest, AnInvoiceTypedWhileTheServerRestartedIsSavedWhole)
{
    if (!tiz::test::onPostgres())
        GTEST_SKIP() << "a file has no server to lose";
    auto editor = open(QStringLiteral("Invoice"), -1, clerk.get());
    setLines(*editor, { { "A", "one", 1, 5, 2, 1, item }, { "A", "two", 2, 5, 2, 1, item } });
    const QString number = editor->txtFields[1]->text();
    // The clerk's own server process id, which other then terminates.
    const Value pid = clerk->scalar(QStringLiteral("SELECT pg_backend_pid()"));
    ASSERT_TRUE(other->scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), { pid }).toBool());
    // Polls at most 200 times at 10 ms, about 2 s, until the server no longer lists the process.
    for (int tries = 0; tries < 200 && count(QStringLiteral("pg_stat_activity WHERE pid = ?"), { pid }) > 0; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    // Pressed until stored, as a user would: at most twice.
    save(*editor);
    // The first press may already reconnect and store the invoice. Only when nothing is stored
    // must one lost-connection message have been shown before the second press.
    if (count(QStringLiteral("Invoice WHERE InvNomer = ?"), { number }) == 0) {
        ASSERT_EQ(responder.messages().size(), 1);
        EXPECT_TRUE(responder.lastPrompt().contains(QStringLiteral("The connection to the server was lost")))
            << responder.lastPrompt().toStdString();
        save(*editor);
    }
    // Whichever press stored it, the last prompt must not claim the server cannot be reached.
    EXPECT_FALSE(responder.lastPrompt().contains(QStringLiteral("cannot be reached"))) << responder.lastPrompt().toStdString();
    EXPECT_EQ(count(QStringLiteral("Invoice WHERE InvNomer = ?"), { number }), 1);
    EXPECT_EQ(storedLines(number), (QStringList{ QStringLiteral("one"), QStringLiteral("two") }));
    EXPECT_EQ(scalar(QStringLiteral("SELECT InvNomer FROM LastNum")).toText(), number);
}

}  // namespace

namespace {

TEST_F(ClerkWaitDbTest, TheSecondOfTwoClerksSavingOneInvoiceIsToldWhatTheFirstChanged)
{
    // Invoice key 1, number X1, stored with a single line reading "stored"; both clerks open it on
    // their own connections.
    addStoredInvoice(1, QStringLiteral("X1"), { QStringLiteral("stored") }, item);
    auto first = open(QStringLiteral("Invoice"), 1, clerk.get());
    auto second = open(QStringLiteral("Invoice"), 1, other.get());
    setLines(*first, { { "A", "first clerk", 1, 5, 2, 1, item } });
    setLines(*second, { { "A", "second clerk", 3, 5, 2, 1, item } });
    save(*first);
    ASSERT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
    // Stored state after the first clerk's save, against which the second save is checked.
    const QStringList stored = footprint();

    save(*second);
    ASSERT_EQ(responder.messages().size(), 1);
    const QString shown = responder.lastPrompt();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Another user saved this invoice after you opened it:"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Description: stored when you opened it, first clerk now")))
        << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Row cannot be located"))) << shown.toStdString();
    // The footprint is unchanged and X1 keeps the first clerk's line, so the refused second save
    // wrote nothing.
    EXPECT_EQ(footprint(), stored);
    EXPECT_EQ(storedLines(QStringLiteral("X1")), QStringList{ QStringLiteral("first clerk") });
}

}  // namespace
