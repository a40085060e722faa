// A receipt saved while the server stops answering at its commit: the next
// "Print Receipt" looks whether it was stored before it stores anything, so
// a sale is never stored twice and never printed as stored when it is not.

#include "posfixture.h"

#include "documents/frame/save/unansweredsave.h"
#include "documents/pos/receipt/posfailures.h"
#include "documents/pos/positemlist.h"
#include "documents/pos/receipt/posreceipt.h"
#include "support/stalledclerk.h"
#include "support/stallingproxy.h"
#include "support/testenv.h"

#include <QListWidget>

namespace tiz::test {
namespace {

using documents::UnansweredSave;

class PosFrozenServerTest : public PosFixture
{
protected:
    void SetUp() override
    {
        if (!onPostgres())
            GTEST_SKIP() << "a file has no server to wait for";
        PosFixture::SetUp();
        if (HasFatalFailure())
            return;
        run(QStringLiteral("UPDATE LastNum SET InvNomer = ?"), { QStringLiteral("0000041") });
        // A chosen template: the receipt's save is the only commit.
        options({ { "Template", QStringLiteral("5") } });
        stalled = std::make_unique<StalledClerk>();
        ASSERT_TRUE(stalled->open(database.parameters()));
        const std::int64_t pen = addItem(QStringLiteral("1"), QStringLiteral("Pen"), 2);
        screen = open(stalled->connection());
        screen->AddItem(3, std::int32_t(pen));
    }
    void TearDown() override
    {
        screen.reset();
        stalled.reset();
        PosFixture::TearDown();
    }
    // The receipt paid and printed while the server stops answering at the
    // commit; it answers again once the clerk was told.
    void printIntoSilence(bool commitReachesServer)
    {
        stalled->proxy()->holdAtClientText("COMMIT", commitReachesServer);
        pay(QStringLiteral("10"));
        screen->cmdReceipt_Click();
        ASSERT_EQ(responder.messages().size(), 1);
        // The register has no Save: the cashier is sent to its own command.
        EXPECT_EQ(responder.lastPrompt(), UnansweredSave::unknownText(documents::PosFailures::receiptWording()));
        EXPECT_TRUE(responder.lastPrompt().contains(QLatin1String("press Print Receipt (Alt+R)")))
            << responder.lastPrompt().toStdString();
        EXPECT_FALSE(responder.lastPrompt().contains(QLatin1String("Save"))) << responder.lastPrompt().toStdString();
        EXPECT_TRUE(printed.empty());
        EXPECT_EQ(screen->receipt().rows().recordCount(), 1);
        stalled->proxy()->forwardAll();
    }
    int receipts() { return count(QStringLiteral("Invoice WHERE KeyCode = ?"), { QStringLiteral("Cash Sale") }); }
    int lines() { return count(QStringLiteral("InvoiceDetail WHERE InvNomer = ?"), { QStringLiteral("0000042") }); }

    std::unique_ptr<StalledClerk> stalled;
    std::unique_ptr<documents::frmPOS> screen;
};

TEST_F(PosFrozenServerTest, AReceiptStoredWhileItsAnswerWasLostIsPrintedAndNotStoredAgain)
{
    printIntoSilence(true);
    EXPECT_EQ(receipts(), 1);  // the server had it
    const int paymentWindows = responder.modalCount();

    screen->cmdReceipt_Click();
    ASSERT_EQ(responder.messages().size(), 2);
    EXPECT_EQ(responder.lastPrompt(), UnansweredSave::storedText(documents::PosFailures::receiptWording()));
    EXPECT_EQ(responder.modalCount(), paymentWindows);  // not paid again
    EXPECT_EQ(receipts(), 1);
    EXPECT_EQ(lines(), 1);
    EXPECT_EQ(screen->pbInvNomer, QStringLiteral("0000042"));
    ASSERT_EQ(printed.size(), 1U);
    EXPECT_EQ(printed[0].records.value(0).name, QStringLiteral("0000042"));
    EXPECT_TRUE(screen->receipt().isEmpty());
}

TEST_F(PosFrozenServerTest, AReceiptWhoseCommitNeverArrivedIsStoredOnceByTheNextPrint)
{
    printIntoSilence(false);
    EXPECT_EQ(receipts(), 0);
    EXPECT_EQ(count(QStringLiteral("InvoiceDetail")), 0);

    pay(QStringLiteral("10"));
    screen->cmdReceipt_Click();
    EXPECT_EQ(responder.messages().size(), 1) << responder.lastPrompt().toStdString();
    EXPECT_EQ(receipts(), 1);
    EXPECT_EQ(lines(), 1);
    ASSERT_EQ(printed.size(), 1U);
    EXPECT_TRUE(screen->receipt().isEmpty());
}

// The register opened while the server gives no answer, and opened again
// while it still gives none: each time the cashier is told that the server
// does not answer, in the program's words, and the second opening tries the
// connection once.
TEST_F(PosFrozenServerTest, TheRegisterOpenedOnASilentServerSaysSoEachTime)
{
    screen.reset();
    stalled->proxy()->holdToServer(true);
    stalled->proxy()->holdToClient(true);
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        const int connections = stalled->proxy()->accepted();
        const qsizetype shown = responder.messages().size();
        documents::frmPOS again(*stalled->connection());
        EXPECT_FALSE(again.Form_Load());
        ASSERT_EQ(responder.messages().size(), shown + 1);
        const QString text = responder.lastPrompt();
        EXPECT_TRUE(text.startsWith(QLatin1String("The server does not answer."))) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1String("8006"))) << text.toStdString();
        EXPECT_LE(stalled->proxy()->accepted() - connections, 1);
    }
    stalled->proxy()->forwardAll();
    screen = open(stalled->connection());
    EXPECT_EQ(responder.messages().size(), 2) << responder.lastPrompt().toStdString();
}

// The server goes silent before Print Receipt: the press waits for it once
// (not once on the old session and once more on a new one), says so in the
// program's words and keeps the receipt; the first press after the server
// answers again stores and prints it.
TEST_F(PosFrozenServerTest, APrintOnASilentServerWaitsOnceAndTheFirstPressAfterwardsPrints)
{
    // The register's first template (none chosen), and a receipt printed
    // first: the next one's template and number search are read ahead.
    screen.reset();
    options({});
    screen = open(stalled->connection());
    screen->AddItem(3, std::int32_t(screen->items().rows().valueAt(0, 0).toInteger()));
    pay(QStringLiteral("10"));
    screen->cmdReceipt_Click();
    ASSERT_EQ(printed.size(), 1U);
    ASSERT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
    printed.clear();
    screen->AddItem(2, std::int32_t(screen->items().rows().valueAt(0, 0).toInteger()));
    ASSERT_EQ(screen->receipt().rows().recordCount(), 1);

    stalled->proxy()->holdToServer(true);
    stalled->proxy()->holdToClient(true);
    const int connections = stalled->proxy()->accepted();
    pay(QStringLiteral("10"));
    screen->cmdReceipt_Click();
    ASSERT_EQ(responder.messages().size(), 1);
    const QString text = responder.lastPrompt();
    EXPECT_TRUE(text.startsWith(QLatin1String("The server does not answer."))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("8006"))) << text.toStdString();
    // One wait: the press did not also try a new session on the silent server.
    EXPECT_EQ(stalled->proxy()->accepted() - connections, 0);
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(screen->receipt().rows().recordCount(), 1);
    EXPECT_EQ(receipts(), 1);

    stalled->proxy()->forwardAll();
    pay(QStringLiteral("10"));
    screen->cmdReceipt_Click();
    EXPECT_EQ(responder.messages().size(), 1) << responder.lastPrompt().toStdString();
    EXPECT_EQ(receipts(), 2);
    ASSERT_EQ(printed.size(), 1U);
    EXPECT_EQ(printed[0].records.value(0).name, QStringLiteral("0000043"));
    EXPECT_TRUE(screen->receipt().isEmpty());
}

// The link to the server drops while the sale's rows are on the server: the
// server's session stays, never told, holding the sale's numbers and the
// last numbers it raised. Once the link is back, the first Print Receipt
// stores and prints the receipt under the number it had: the session the
// register left is ended, not waited on as another clerk's.
TEST_F(PosFrozenServerTest, APrintAfterADroppedLinkIsNotHeldByTheSessionTheRegisterLeft)
{
    stalled->proxy()->keepServerSessions(true);
    stalled->proxy()->holdAtClientText("INSERT INTO InvoiceDetail", true);
    pay(QStringLiteral("10"));
    screen->cmdReceipt_Click();
    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_TRUE(responder.lastPrompt().startsWith(QLatin1String("The server does not answer.")))
        << responder.lastPrompt().toStdString();
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(receipts(), 0);
    // The session left holds the sale's numbers still.
    EXPECT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND granted"
                                    " AND pid <> pg_backend_pid() AND database = (SELECT oid FROM pg_database"
                                    " WHERE datname = current_database())"))
                  .toInteger(),
              0);

    stalled->proxy()->forwardAll();
    pay(QStringLiteral("10"));
    screen->cmdReceipt_Click();
    EXPECT_EQ(responder.messages().size(), 1) << responder.lastPrompt().toStdString();
    EXPECT_EQ(receipts(), 1);
    EXPECT_EQ(lines(), 1);
    ASSERT_EQ(printed.size(), 1U);
    EXPECT_EQ(printed[0].records.value(0).name, QStringLiteral("0000042"));
    EXPECT_TRUE(screen->receipt().isEmpty());
}

// A department picked on a silent server while the item list is still
// coming: the register says so in its own words, without a provider number
// or line ends of the driver's.
TEST_F(PosFrozenServerTest, ADepartmentPickedOnASilentServerSaysSoInTheProgramsWords)
{
    screen.reset();
    for (int i = 0; i < documents::PosItemList::kFirstRows + 20; ++i)
        addItem(QStringLiteral("C%1").arg(i), QStringLiteral("Item %1").arg(i, 4, 10, QLatin1Char('0')), 1, true,
                i < documents::PosItemList::kFirstRows ? QStringLiteral("Food") : QStringLiteral("Toys"));
    screen = open(stalled->connection());
    ASSERT_TRUE(screen->items().rows().hasUnreadRows());
    stalled->proxy()->holdToServer(true);
    stalled->proxy()->holdToClient(true);
    const QList<QListWidgetItem *> toys = screen->lstDepartmernt->findItems(QStringLiteral("Toys"), Qt::MatchExactly);
    ASSERT_EQ(toys.size(), 1);
    screen->lstDepartmernt->setCurrentItem(toys.front());
    screen->positionOnDepartment();
    ASSERT_EQ(responder.messages().size(), 1);
    const QString text = responder.lastPrompt();
    EXPECT_TRUE(text.startsWith(QLatin1String("The server does not answer."))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("8006"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1Char('\r'))) << text.toStdString();
    stalled->proxy()->forwardAll();
}

}  // namespace
}  // namespace tiz::test
