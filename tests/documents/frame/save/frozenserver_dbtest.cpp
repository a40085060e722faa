// A clerk's save when the server stops answering at its commit: the clerk
// is told in time, and the next Save looks whether the document was stored
// before it stores anything, so it is never stored twice and never shown as
// stored when it is not.

#include "documents/frame/save/salessavefixture.h"
#include "documents/frame/save/unansweredsave.h"

#include "support/stalledclerk.h"
#include "support/stallingproxy.h"
#include "support/testenv.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

using tiz::Value;
using tiz::documents::UnansweredSave;

namespace {

class FrozenServerDbTest : public tiz::test::SalesSaveTest
{
protected:
    void SetUp() override
    {
        if (!tiz::test::onPostgres())
            GTEST_SKIP() << "a file has no server to wait for";
        SalesSaveTest::SetUp();
        if (HasFatalFailure())
            return;
        stalled = std::make_unique<tiz::test::StalledClerk>();
        ASSERT_TRUE(stalled->open(database.parameters()));
        proxy = stalled->proxy();
        clerk = stalled->connection();
        item = addItem(QStringLiteral("A"), 2);
    }
    void TearDown() override
    {
        stalled.reset();
        SalesSaveTest::TearDown();
    }
    int stored(const QString &number) { return count(QStringLiteral("Invoice WHERE InvNomer = ?"), { number }); }
    QStringList storedLines(const QString &number)
    {
        return column(QStringLiteral("SELECT Description FROM InvoiceDetail WHERE InvNomer = ? ORDER BY InvDetKey"),
                      { number });
    }
    // Save pressed while the server stops answering at the commit; it
    // answers again only after the clerk was told.
    void saveIntoSilence(tiz::documents::DocumentEditor &editor, bool commitReachesServer)
    {
        proxy->holdAtClientText("COMMIT", commitReachesServer);
        QElapsedTimer timer;
        timer.start();
        save(editor);
        // The clerk is told once the watch on the answer fires (the text
        // below says so); a busy machine may take longer than the limit.
        EXPECT_LT(timer.elapsed(), 120000) << "the save waited without end";
        ASSERT_EQ(responder.messages().size(), 1);
        EXPECT_EQ(responder.lastPrompt(), UnansweredSave::unknownText());
        EXPECT_TRUE(editor.cmdUpdate->isEnabled());
        proxy->forwardAll();
    }

    std::unique_ptr<tiz::test::StalledClerk> stalled;
    tiz::test::StallingProxy *proxy = nullptr;
    tiz::db::Connection *clerk = nullptr;
    std::int64_t item = 0;
};

// An open waits for the server as a save does: at the limit the clerk is
// told the server does not answer, without first trying to connect again
// (which would wait as long once more and then speak of a lost connection).
TEST_F(FrozenServerDbTest, OpeningAnInvoiceWhileTheServerIsSilentEndsAtTheLimitAndSaysSo)
{
    addStoredInvoice(1, QStringLiteral("X1"), { QStringLiteral("stored") }, item);
    const int connections = proxy->accepted();
    proxy->holdToServer(true);
    proxy->holdToClient(true);
    tiz::documents::DocumentEditor editor(*clerk);
    editor.pbRegim = QStringLiteral("Invoice");
    editor.pbInvKey = QStringLiteral("1");
    editor.pbNew = false;
    EXPECT_FALSE(editor.Form_Load());
    QStringList shown;
    for (const auto &message : responder.messages())
        shown << message.prompt;
    ASSERT_FALSE(shown.isEmpty());
    const QString text = shown.join(QLatin1Char('|'));
    EXPECT_TRUE(text.contains(QStringLiteral("The server does not answer. No answer came within 2 seconds")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("connection to the server was lost"))) << text.toStdString();
    EXPECT_EQ(proxy->accepted(), connections) << "the open tried to connect again while the server was silent";

    // Once the server answers, the same open works.
    proxy->forwardAll();
    auto again = open(QStringLiteral("Invoice"), 1, clerk);
    EXPECT_EQ(again->txtFields[1]->text(), QStringLiteral("X1"));
}

TEST_F(FrozenServerDbTest, ANewInvoiceStoredWhileItsAnswerWasLostIsShownStoredAndNotStoredAgain)
{
    auto editor = open(QStringLiteral("Invoice"), -1, clerk);
    setLines(*editor, { { "A", "one", 1, 5, 2, 1, item }, { "A", "two", 2, 5, 2, 1, item } });
    const QString number = editor->txtFields[1]->text();
    saveIntoSilence(*editor, true);
    EXPECT_TRUE(editor->pbNew);
    EXPECT_EQ(stored(number), 1);  // the server had it

    save(*editor);
    ASSERT_EQ(responder.messages().size(), 2);
    EXPECT_EQ(responder.lastPrompt(), UnansweredSave::storedText());
    EXPECT_FALSE(editor->pbNew);
    EXPECT_EQ(editor->pbInvNomer, number);
    EXPECT_EQ(stored(number), 1);
    EXPECT_EQ(storedLines(number), (QStringList{ QStringLiteral("one"), QStringLiteral("two") }));
    EXPECT_EQ(editor->rsD.recordCount(), 2);

    // From now on a Save is an ordinary one again.
    save(*editor);
    EXPECT_EQ(responder.messages().size(), 2) << responder.lastPrompt().toStdString();
    EXPECT_EQ(stored(number), 1);
}

TEST_F(FrozenServerDbTest, ANewInvoiceWhoseCommitNeverArrivedIsStoredOnceByTheNextSave)
{
    auto editor = open(QStringLiteral("Invoice"), -1, clerk);
    setLines(*editor, { { "A", "one", 1, 5, 2, 1, item } });
    const QString number = editor->txtFields[1]->text();
    const QStringList before = footprint();
    saveIntoSilence(*editor, false);
    EXPECT_EQ(footprint(), before);

    save(*editor);
    EXPECT_EQ(responder.messages().size(), 1) << responder.lastPrompt().toStdString();
    EXPECT_FALSE(editor->pbNew);
    EXPECT_EQ(stored(number), 1);
    EXPECT_EQ(storedLines(number), QStringList{ QStringLiteral("one") });
    EXPECT_EQ(scalar(QStringLiteral("SELECT InvNomer FROM LastNum")).toText(), number);
}

TEST_F(FrozenServerDbTest, AStoredInvoiceRewrittenWhileTheAnswerWasLostIsFoundAsThatSaveLeftIt)
{
    addStoredInvoice(1, QStringLiteral("X1"), { QStringLiteral("stored") }, item);
    auto editor = open(QStringLiteral("Invoice"), 1, clerk);
    clock.advanceMs(60000);
    setLines(*editor, { { "A", "rewritten", 3, 5, 2, 1, item } });
    saveIntoSilence(*editor, true);
    EXPECT_EQ(storedLines(QStringLiteral("X1")), QStringList{ QStringLiteral("rewritten") });

    save(*editor);
    ASSERT_EQ(responder.messages().size(), 2);
    EXPECT_EQ(responder.lastPrompt(), UnansweredSave::storedText());
    EXPECT_EQ(stored(QStringLiteral("X1")), 1);
    EXPECT_EQ(storedLines(QStringLiteral("X1")), QStringList{ QStringLiteral("rewritten") });
}

TEST_F(FrozenServerDbTest, AStoredInvoiceWhoseRewriteNeverArrivedKeepsItsLinesUntilSavedAgain)
{
    addStoredInvoice(1, QStringLiteral("X1"), { QStringLiteral("stored") }, item);
    auto editor = open(QStringLiteral("Invoice"), 1, clerk);
    clock.advanceMs(60000);
    setLines(*editor, { { "A", "rewritten", 3, 5, 2, 1, item } });
    saveIntoSilence(*editor, false);
    EXPECT_EQ(storedLines(QStringLiteral("X1")), QStringList{ QStringLiteral("stored") });

    save(*editor);
    EXPECT_EQ(responder.messages().size(), 1) << responder.lastPrompt().toStdString();
    EXPECT_EQ(storedLines(QStringLiteral("X1")), QStringList{ QStringLiteral("rewritten") });
}

// As real saves leave it, the stored invoice carries the edit time its
// last save stamped: a rewrite whose commit never arrived leaves that
// earlier time, and must not be taken for stored because of it.
TEST_F(FrozenServerDbTest, AnInvoiceSavedBeforeWhoseRewriteNeverArrivedIsNotTakenForStored)
{
    addStoredInvoice(1, QStringLiteral("X1"), { QStringLiteral("stored") }, item);
    auto editor = open(QStringLiteral("Invoice"), 1, clerk);
    clock.advanceMs(60000);
    setLines(*editor, { { "A", "first save", 1, 5, 2, 1, item } });
    save(*editor);
    ASSERT_EQ(responder.messages().size(), 0) << responder.lastPrompt().toStdString();
    const Value firstStamp = scalar(QStringLiteral("SELECT DateEdit FROM Invoice WHERE InvKey = 1"));
    ASSERT_FALSE(firstStamp.isNull());

    clock.advanceMs(60000);
    setLines(*editor, { { "A", "rewritten", 3, 5, 2, 1, item } });
    saveIntoSilence(*editor, false);
    EXPECT_EQ(storedLines(QStringLiteral("X1")), QStringList{ QStringLiteral("first save") });
    EXPECT_EQ(scalar(QStringLiteral("SELECT DateEdit FROM Invoice WHERE InvKey = 1")), firstStamp);

    save(*editor);
    EXPECT_EQ(responder.messages().size(), 1) << responder.lastPrompt().toStdString();
    EXPECT_EQ(storedLines(QStringLiteral("X1")), QStringList{ QStringLiteral("rewritten") });
    EXPECT_EQ(stored(QStringLiteral("X1")), 1);
}

}  // namespace
