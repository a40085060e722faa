// Sales of one item go side by side: an invoice's save and a register's
// sale share the item's row, each holding it only against the writers that
// read its stock or cost under their hold (a count, a receipt's cost, a
// delete), which wait for the sales in flight. The steps are placed by a
// row a third session holds: the last numbers, which the register's sale
// records last in its transaction and an invoice's save once it committed.

#include "documents/clerks/twoclerksfixture.h"

#include "documents/pos/receipt/posreceiptsave.h"
#include "documents/pos/amounts/postotals.h"
#include "lists/records/documentdeleter.h"
#include "platform/db/transaction.h"
#include "platform/ui/clock.h"
#include "support/commitgate.h"
#include "support/lockwatch.h"

#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>

using tiz::Value;
using tiz::test::LockWatch;

namespace {

class SaleHoldsDbTest : public tiz::test::TwoClerksFixture
{
protected:
    // The register's sale of 2 bolts at 4.00, as its Print Receipt stores it.
    std::optional<tiz::documents::PosSavedReceipt> registerSale(tiz::db::Connection &station)
    {
        tiz::documents::PosOptions options;
        options.Group = QStringLiteral("Cash Sale");
        const tiz::documents::PosTotals totals = tiz::documents::posTotals({ { 2, 4.0, QStringLiteral("N") } }, {});
        return tiz::documents::PosReceiptSave(station).save(
            tiz::documents::PosReceiptHeader::from(options, tiz::ui::clock().now()), totals,
            { { std::int32_t(bolt), QStringLiteral("Bolt"), QStringLiteral("a bolt"), QStringLiteral("N"), 2, 4.0,
                1 } });
    }

    // What session `pid` waits for: the table whose row it waits to lock,
    // or "transactionid" when it waits for another session's transaction to
    // end (the first in line for a row another transaction holds).
    QString waitedFor(const Value &pid)
    {
        const std::unique_ptr<tiz::db::Connection> watcher = database.openAnother();
        if (!watcher || !watcher->isOpen())
            return {};
        return watcher
            ->scalar(QStringLiteral("SELECT COALESCE(CAST(c.relname AS text), l.locktype) FROM pg_locks l"
                                    " LEFT JOIN pg_class c ON c.oid = l.relation WHERE l.pid = ? AND NOT l.granted"),
                     { pid })
            .toText();
    }

    // A session of its own holds the last numbers until `holding` goes.
    std::unique_ptr<tiz::db::Connection> numbersHolder = database.openAnother();
    std::unique_ptr<tiz::db::Transaction> holdNumbers()
    {
        auto holding = std::make_unique<tiz::db::Transaction>(*numbersHolder);
        EXPECT_TRUE(holding->isActive() && numbersHolder->execute(QStringLiteral("UPDATE LastNum SET InvNomer = InvNomer"))
                    && numbersHolder->rowsAffected() == 1)
            << tiz::test::errorsOf(*numbersHolder).toStdString();
        return holding;
    }
};

// This clerk's invoice of bolts is held at the last numbers, its items
// held; the register sells bolts meanwhile. Its sale goes past the bolts
// and waits only where the invoice waits, at the last numbers (before, it
// waited for the invoice's hold of the bolt); once they go, both are
// stored.
TEST_F(SaleHoldsDbTest, ARegisterSaleGoesPastTheItemsOfAnInvoiceSavedAtTheSameMoment)
{
    if (!tiz::test::onPostgres())
        GTEST_SKIP() << "the file's write transaction lets one clerk write at a time";
    auto e = newInvoice();
    const LockWatch watch(database);
    const Value selling = LockWatch::sessionOf(*otherClerk);
    std::unique_ptr<tiz::db::Transaction> holding = holdNumbers();
    std::optional<tiz::documents::PosSavedReceipt> sold;
    QString saleWaitedFor;
    const bool saveWaited = watch.releaseOnceWaiting(
        LockWatch::sessionOf(db()), [&] { e->cmdUpdate_Click(); },
        [&] {
            std::thread sale([&] { sold = registerSale(*otherClerk); });
            if (watch.waitsOnALock(selling))
                saleWaitedFor = waitedFor(selling);
            holding->rollback();
            sale.join();
        });
    ASSERT_TRUE(saveWaited) << "the invoice's save never reached the last numbers";
    EXPECT_EQ(saleWaitedFor, QStringLiteral("lastnum"));
    EXPECT_FALSE(e->pbNew) << responder.lastPrompt().toStdString();
    ASSERT_TRUE(sold.has_value()) << tiz::test::errorsOf(*otherClerk).toStdString();
    EXPECT_EQ(count(QStringLiteral("InvoiceDetail WHERE ProductKey = %1 AND Quantity = 2").arg(bolt)), 2);
}

// This clerk's invoice of bolts, under a number of its own, is held at its
// very commit with everything its save holds, its items too; the register
// sells bolts meanwhile. The sale is stored without waiting for the
// invoice: a sale holds its items only against the writers that read their
// stock or cost. Once the invoice goes on, it is stored too.
TEST_F(SaleHoldsDbTest, ARegisterSaleIsStoredWhileAnInvoiceOfItsItemIsHeldAtItsCommit)
{
    if (!tiz::test::onPostgres())
        GTEST_SKIP() << "the file's write transaction lets one clerk write at a time";
    auto e = newInvoice();
    e->txtFields[1]->selectAll();
    e->txtFields[1]->insert(QStringLiteral("INV-77"));
    const LockWatch watch(database);
    const Value saving = LockWatch::sessionOf(db());
    const Value selling = LockWatch::sessionOf(*otherClerk);
    tiz::test::CommitGate gate(database, QStringLiteral("Invoice"));
    ASSERT_TRUE(gate.shut(saving)) << "the invoice could not be held";
    std::optional<tiz::documents::PosSavedReceipt> sold;
    std::atomic<bool> saleEnded = false;
    bool saleWaited = false;
    QString saleWaitedFor;
    const bool saveHeld = watch.releaseOnceWaiting(
        saving, [&] { e->cmdUpdate_Click(); },
        [&] {
            std::thread sale([&] {
                sold = registerSale(*otherClerk);
                saleEnded = true;
            });
            saleWaited = watch.waitsOnALockUnless(selling, [&] { return saleEnded.load(); });
            if (saleWaited)
                saleWaitedFor = waitedFor(selling);
            gate.open();
            sale.join();
        });
    ASSERT_TRUE(saveHeld) << "the invoice was never held at its commit";
    EXPECT_FALSE(saleWaited) << "the sale waited for the invoice at " << saleWaitedFor.toStdString();
    ASSERT_TRUE(sold.has_value()) << tiz::test::errorsOf(*otherClerk).toStdString();
    EXPECT_FALSE(e->pbNew) << responder.lastPrompt().toStdString();
    EXPECT_EQ(count(QStringLiteral("InvoiceDetail WHERE ProductKey = %1 AND Quantity = 2").arg(bolt)), 2);
}

// A register sale of bolts held at the last numbers; this clerk deletes a
// receipt of bolts from the receipts list meanwhile. The delete, which
// costs the bolt from its rows, waits for the sale in flight, and once the
// numbers go both are done.
TEST_F(SaleHoldsDbTest, AReceiptDeletedWhileASaleOfItsItemIsInFlightWaitsForTheSale)
{
    if (!tiz::test::onPostgres())
        GTEST_SKIP() << "the file's write transaction lets one clerk write at a time";
    const std::int64_t receipt = insert(QStringLiteral("INSERT INTO Receiver (ReceiverNomer, TxnType, Date)"
                                                       " VALUES ('R-7', 0, ?)"),
                                        { Value(QDate(2026, 3, 1)) }, QStringLiteral("Receiver"),
                                        QStringLiteral("ReceiverKey"));
    run(QStringLiteral("INSERT INTO ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, ReceivPrice, Costs,"
                       " Extention, Status) VALUES ('R-7', ?, 10, 3, 3, 30, 0)"),
        { key(bolt) });
    const LockWatch watch(database);
    const Value selling = LockWatch::sessionOf(*otherClerk);
    std::unique_ptr<tiz::db::Transaction> holding = holdNumbers();
    std::optional<tiz::documents::PosSavedReceipt> sold;
    std::thread sale([&] { sold = registerSale(*otherClerk); });
    const bool saleWaited = watch.waitsOnALock(selling);
    tiz::lists::DocumentDeleter::Result deleted;
    const bool deleteWaited = watch.releaseOnceWaiting(
        LockWatch::sessionOf(db()), [&] { deleted = tiz::lists::DocumentDeleter::remove(db(), QStringLiteral("Receiver"), receipt); },
        [&] { holding->rollback(); });
    sale.join();
    ASSERT_TRUE(saleWaited) << "the sale never reached the last numbers";
    EXPECT_TRUE(deleteWaited) << "the delete never waited for the sale";
    EXPECT_EQ(deleted.outcome, tiz::lists::DocumentDeleter::Outcome::Deleted) << deleted.message.toStdString();
    ASSERT_TRUE(sold.has_value()) << tiz::test::errorsOf(*otherClerk).toStdString();
    EXPECT_EQ(count(QStringLiteral("ReceiverDetail WHERE ReceiverNomer = 'R-7'")), 0);
}

// The register's sale takes the invoice number this clerk's invoice
// proposes, and is held at the last numbers (a third session holds them),
// where it records its payment number, its invoice number held. This
// clerk's save of the same number waits for
// the sale's hold of the number, finds the sale's invoice stored once it
// goes, and draws the next: the number is stored once.
TEST_F(SaleHoldsDbTest, AnInvoiceUnderTheNumberOfARegisterSaleInFlightWaitsAndDrawsTheNext)
{
    if (!tiz::test::onPostgres())
        GTEST_SKIP() << "the file's write transaction lets one clerk write at a time";
    auto e = newInvoice();
    const QString proposed = e->txtFields[1]->text().trimmed();
    const LockWatch watch(database);
    const Value selling = LockWatch::sessionOf(*otherClerk);
    std::unique_ptr<tiz::db::Transaction> holding = holdNumbers();
    std::optional<tiz::documents::PosSavedReceipt> sold;
    std::thread sale([&] { sold = registerSale(*otherClerk); });
    const bool saleHeld = watch.waitsOnALock(selling);
    const bool saveWaited = watch.releaseOnceWaiting(
        LockWatch::sessionOf(db()), [&] { e->cmdUpdate_Click(); }, [&] { holding->rollback(); });
    sale.join();
    ASSERT_TRUE(saleHeld) << "the sale never reached the last numbers";
    EXPECT_TRUE(saveWaited) << "the invoice's save never waited for the sale";
    ASSERT_TRUE(sold.has_value()) << tiz::test::errorsOf(*otherClerk).toStdString();
    EXPECT_EQ(sold->number.trimmed(), proposed);
    ASSERT_FALSE(e->pbNew) << responder.lastPrompt().toStdString();
    const QString drawn = e->pbInvNomer.trimmed();
    EXPECT_NE(drawn, proposed);
    EXPECT_EQ(count(QStringLiteral("Invoice WHERE InvNomer = ?"), { proposed }), 1);
    EXPECT_EQ(count(QStringLiteral("Invoice WHERE InvNomer = ?"), { drawn }), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT InvNomer FROM LastNum")).toText().trimmed(), drawn);
}

}  // namespace
