// A register's sale whose invoice number another clerk's save takes while
// the sale is on its way. On the server the other clerk's invoice is under
// way (its header written under the number, held at its item by a session
// of the test's own) when the register's sale goes: the sale has found the
// same number free, and waits at the number's hold until the invoice is
// stored. Under the lock of the last numbers it then finds the number
// taken, and gives what it wrote the next free number: stored once, in the
// one transaction it began, each line sent once, its round trips the same
// at 3 lines as at 1,000. On a file, whose write transaction lets one
// writer in at a time, the other sale is stored as the register's write
// transaction starts, after its search found the number free. On the
// server the sale passes over a next number that a save under way holds.

#include "documents/clerks/clerksession.h"
#include "documents/clerks/transactionstarts.h"
#include "documents/frame/save/salessavefixture.h"

#include "core/numbering/numberholds.h"
#include "documents/pos/amounts/postotals.h"
#include "documents/pos/posoptions.h"
#include "documents/pos/receipt/posreceipt.h"
#include "documents/pos/receipt/posreceiptsave.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "support/lockwatch.h"
#include "support/testenv.h"

#include <QLineEdit>
#include <atomic>
#include <cstdio>
#include <map>
#include <optional>
#include <thread>

using tiz::Value;

namespace {

class SaleNumberInFlightDbTest : public tiz::test::SalesSaveTest
{
protected:
    void SetUp() override
    {
        SalesSaveTest::SetUp();
        if (HasFatalFailure())
            return;
        clerk = database.openAnother();
        station = database.openAnother();
        ASSERT_TRUE(clerk && clerk->isOpen() && station && station->isOpen());
        top = addItem(QStringLiteral("TOP"), 2);
        pen = addItem(QStringLiteral("PEN"), 2);
        // The station has sold before: what a connection reads once is read.
        ASSERT_TRUE(sell(*station, 1).has_value()) << tiz::test::errorsOf(*station).toStdString();
    }

    // The register's sale of `count` lines, line i of i % 5 + 1 pens at 4.
    std::optional<tiz::documents::PosSavedReceipt> sell(tiz::db::Connection &on, int count)
    {
        tiz::documents::PosOptions options;
        options.Group = QStringLiteral("Cash Sale");
        std::vector<tiz::documents::PosTotalsLine> priced;
        std::vector<tiz::documents::PosLine> lines;
        for (int i = 0; i < count; ++i) {
            const double quantity = i % 5 + 1;
            priced.push_back({ quantity, 4.0, QStringLiteral("N") });
            lines.push_back({ std::int32_t(pen), QStringLiteral("PEN"), QStringLiteral("pen %1").arg(i),
                              QStringLiteral("N"), quantity, 4.0, 2, quantity * 4.0 });
        }
        const tiz::documents::PosTotals totals = tiz::documents::posTotals(priced, {});
        return tiz::documents::PosReceiptSave(on).save(tiz::documents::PosReceiptHeader::from(options, clock.now()),
                                                       totals, lines);
    }

    // The pens `count` lines of sell() hold, counted apart from it.
    static double pensOf(int count)
    {
        double pens = 0;
        for (int i = 0; i < count; ++i)
            pens += i % 5 + 1;
        return pens;
    }

    // On the server: her invoice of `taken` (a top) is under way, held at
    // its item by a session of the test's own, when the register's sale of
    // `count` lines goes on its own connection; the item is let go once the
    // sale waits. `before`: the station's round trips as the sale began.
    void sellWhileHerInvoiceIsUnderWay(tiz::test::ClerkSession &session, int count, const QString &taken,
                                       std::optional<tiz::documents::PosSavedReceipt> &sold, long long &before)
    {
        // The register's session is the one watched: none other's till the sale goes.
        session.othersTurn = true;
        const std::unique_ptr<tiz::documents::DocumentEditor> editor = open(QStringLiteral("Invoice"), -1, clerk.get());
        setLines(*editor, { { "TOP", "top", 1, 30, 2, 1, top } });
        ASSERT_EQ(editor->txtFields[1]->text().trimmed(), taken);
        const Value herSession = tiz::test::LockWatch::sessionOf(*clerk);
        const Value registerSession = tiz::test::LockWatch::sessionOf(*station);
        const std::unique_ptr<tiz::db::Connection> holder = database.openAnother();
        const std::unique_ptr<tiz::db::Connection> looking = database.openAnother();
        ASSERT_TRUE(holder && holder->isOpen() && looking && looking->isOpen());
        tiz::db::Transaction holding(*holder);
        ASSERT_TRUE(holding.isActive());
        ASSERT_TRUE(holder->execute(QStringLiteral("UPDATE Product SET FullName = FullName WHERE ProductKey = ?"),
                                    { Value(static_cast<long long>(top)) }));
        const tiz::test::LockWatch watch(database);
        bool saleWaited = false;
        std::atomic<bool> saleEnded { false };
        long long numberHolds = 0;
        std::thread sale;
        const bool herSaveWaited = watch.releaseOnceWaiting(
            herSession, [&] { save(*editor); },
            [&] {
                numberHolds = looking
                                  ->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE pid = ? AND granted"
                                                          " AND locktype = 'advisory'"),
                                           { herSession })
                                  .toInteger();
                session.othersTurn = false;
                before = station->roundTrips();
                sale = std::thread([&] {
                    sold = sell(*station, count);
                    saleEnded = true;
                });
                saleWaited = watch.waitsOnALockUnless(registerSession, [&] { return saleEnded.load(); });
                holding.rollback();
            });
        sale.join();
        ASSERT_TRUE(herSaveWaited) << "her save never reached its item";
        EXPECT_GT(numberHolds, 0) << "her save waited at its item before it held its number";
        EXPECT_TRUE(saleWaited) << "the sale never waited for her save";
        EXPECT_FALSE(editor->pbNew) << responder.lastPrompt().toStdString();
        EXPECT_EQ(editor->txtFields[1]->text().trimmed(), taken);
    }

    std::unique_ptr<tiz::db::Connection> clerk;
    std::unique_ptr<tiz::db::Connection> station;
    std::int64_t top = 0;
    std::int64_t pen = 0;
};

TEST_F(SaleNumberInFlightDbTest, ASaleWhoseNumberAnotherSaveTakesIsRenumberedWithoutSendingItsLinesAgain)
{
    run(QStringLiteral("UPDATE LastNum SET PaymentNomer = '0000020'"));
    // Per size: the last invoice number recorded (each size finds its
    // number alike), the number the other save takes and the one the sale
    // is stored under, and the sale's payment number.
    struct Case
    {
        int lines;
        const char *recorded;
        const char *taken;
        const char *stored;
        const char *payment;     // on the server: her invoice takes no payment number
        const char *filePayment; // on a file: her sale took the one before
    };
    const Case cases[] = { { 3, "0000010", "0000011", "0000012", "0000021", "0000022" },
                           { 1000, "0000012", "0000013", "0000014", "0000022", "0000024" } };
    std::map<int, long long> trips;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines);
        const QString paymentNumber = QString::fromLatin1(tiz::test::onPostgres() ? c.payment : c.filePayment);
        run(QStringLiteral("UPDATE LastNum SET InvNomer = ?"), { QString::fromLatin1(c.recorded) });
        std::optional<tiz::documents::PosSavedReceipt> sold;
        std::optional<tiz::documents::PosSavedReceipt> hers;
        tiz::test::ClerkSession session("InvoiceDetail");
        long long before = 0;
        if (tiz::test::onPostgres()) {
            ASSERT_NO_FATAL_FAILURE(
                sellWhileHerInvoiceIsUnderWay(session, c.lines, QString::fromLatin1(c.taken), sold, before));
        } else {
            before = station->roundTrips();
            tiz::test::TransactionStarts starts({ [&] {
                session.othersTurn = true;
                hers = sell(*station, 1);
                session.othersTurn = false;
            } });
            sold = sell(*station, c.lines);
            EXPECT_EQ(starts.left(), 0U);
            ASSERT_TRUE(hers.has_value());
            EXPECT_EQ(hers->number.trimmed(), QString::fromLatin1(c.taken));
        }
        trips[c.lines] = station->roundTrips() - before;
        std::fprintf(stderr,
                     "Register's sale of %d lines whose number another clerk's save took while it was on its way: "
                     "%lld round trips, %d lines sent, %d transactions begun\n",
                     c.lines, trips[c.lines], session.rowsSent, session.starts);
        ASSERT_TRUE(sold.has_value()) << tiz::test::errorsOf(*station).toStdString();
        EXPECT_EQ(sold->number.trimmed(), QString::fromLatin1(c.stored));
        EXPECT_EQ(session.starts, 1);
        EXPECT_EQ(session.takenBack, 0);
        if (tiz::test::onPostgres()) {
            EXPECT_EQ(session.rowsSent, c.lines);
        }
        // Read back: the header under the next number, owing nothing.
        const double total = pensOf(c.lines) * 4.0;
        tiz::db::Recordset invoice;
        ASSERT_TRUE(invoice.open(db(), QStringLiteral("SELECT InvKey, Total, BalanceDue, KeyCode FROM Invoice"
                                                      " WHERE InvNomer = ?"),
                                 { QString::fromLatin1(c.stored) }));
        ASSERT_EQ(invoice.recordCount(), 1);
        EXPECT_EQ(invoice.value(QStringLiteral("InvKey")).toInteger(), sold->key);
        EXPECT_DOUBLE_EQ(invoice.value(QStringLiteral("Total")).toDouble(), total);
        EXPECT_DOUBLE_EQ(invoice.value(QStringLiteral("BalanceDue")).toDouble(), 0.0);
        EXPECT_EQ(invoice.value(QStringLiteral("KeyCode")).toText(), QStringLiteral("Cash Sale"));
        // The number taken holds her invoice alone, with her one line.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Invoice WHERE InvNomer = ?"), { QString::fromLatin1(c.taken) })
                      .toInteger(),
                  1);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM InvoiceDetail WHERE InvNomer = ?"),
                         { QString::fromLatin1(c.taken) })
                      .toInteger(),
                  1);
        // Every line under the next number, once, with InvKey 0.
        tiz::db::Recordset lines;
        ASSERT_TRUE(lines.open(db(), QStringLiteral("SELECT COUNT(*) AS n, SUM(Quantity) AS q, SUM(Extention) AS e,"
                                                    " MAX(InvKey) AS k, COUNT(DISTINCT Description) AS d"
                                                    " FROM InvoiceDetail WHERE InvNomer = ?"),
                               { QString::fromLatin1(c.stored) }));
        EXPECT_EQ(lines.value(QStringLiteral("n")).toInteger(), c.lines);
        EXPECT_EQ(lines.value(QStringLiteral("d")).toInteger(), c.lines);
        EXPECT_DOUBLE_EQ(lines.value(QStringLiteral("q")).toDouble(), pensOf(c.lines));
        EXPECT_DOUBLE_EQ(lines.value(QStringLiteral("e")).toDouble(), total);
        EXPECT_EQ(lines.value(QStringLiteral("k")).toInteger(), 0);
        // Its payment and the application name the invoice by its key and
        // its new number.
        tiz::db::Recordset payment;
        ASSERT_TRUE(payment.open(db(), QStringLiteral("SELECT p.Total, p.PaidAmount, d.InvKey, d.InvNomer, d.PaidAmount"
                                                      " AS applied FROM Payment p JOIN PaymentDetail d ON"
                                                      " d.PaymentNomer = p.PaymentNomer WHERE p.PaymentNomer = ?"),
                                 { paymentNumber }));
        ASSERT_EQ(payment.recordCount(), 1);
        EXPECT_DOUBLE_EQ(payment.value(QStringLiteral("Total")).toDouble(), total);
        EXPECT_DOUBLE_EQ(payment.value(QStringLiteral("PaidAmount")).toDouble(), total);
        EXPECT_DOUBLE_EQ(payment.value(QStringLiteral("applied")).toDouble(), total);
        EXPECT_EQ(payment.value(QStringLiteral("InvKey")).toInteger(), sold->key);
        EXPECT_EQ(payment.value(QStringLiteral("InvNomer")).toText().trimmed(), QString::fromLatin1(c.stored));
        EXPECT_EQ(scalar(QStringLiteral("SELECT PaymentNomer FROM LastNum")).toText().trimmed(), paymentNumber);
        // The register leaves the invoices' last number as it was.
        if (tiz::test::onPostgres()) {
            EXPECT_EQ(scalar(QStringLiteral("SELECT InvNomer FROM LastNum")).toText().trimmed(),
                      QString::fromLatin1(c.taken));
        } else {
            EXPECT_EQ(scalar(QStringLiteral("SELECT InvNomer FROM LastNum")).toText().trimmed(),
                      QString::fromLatin1(c.recorded));
        }
    }
    EXPECT_EQ(trips[3], trips[1000]);
}

// Without a clash the sale's round trips and lines are as ever: each line
// sent once, in one transaction, as many round trips at 1,000 lines as at 3.
TEST_F(SaleNumberInFlightDbTest, ASaleWithoutAClashSendsEachLineOnceInTheSameRoundTripsAtAnySize)
{
    std::map<int, long long> trips;
    for (const int count : { 3, 1000 }) {
        SCOPED_TRACE(count);
        tiz::test::ClerkSession session("InvoiceDetail");
        const long long before = station->roundTrips();
        const std::optional<tiz::documents::PosSavedReceipt> sold = sell(*station, count);
        trips[count] = station->roundTrips() - before;
        std::fprintf(stderr, "Register's sale of %d lines, no clash: %lld round trips, %d lines sent, %d transactions"
                             " begun\n",
                     count, trips[count], session.rowsSent, session.starts);
        ASSERT_TRUE(sold.has_value()) << tiz::test::errorsOf(*station).toStdString();
        EXPECT_EQ(session.takenBack, 0);
        if (tiz::test::onPostgres()) {
            EXPECT_EQ(session.rowsSent, count);
        }
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM InvoiceDetail WHERE InvNomer = ?"), { sold->number })
                      .toInteger(),
                  count);
    }
    EXPECT_EQ(trips[3], trips[1000]);
}

// On the server the next free number may be held by a save still under way
// that has not written it yet: the sale passes over it, which that save
// would otherwise find taken at its last look.
TEST_F(SaleNumberInFlightDbTest, ARenumberedSalePassesOverANumberASaveUnderWayHolds)
{
    if (!tiz::test::onPostgres())
        GTEST_SKIP() << "a file's write transaction lets one save in at a time";
    run(QStringLiteral("UPDATE LastNum SET InvNomer = '0000030'"));
    const std::unique_ptr<tiz::db::Connection> third = database.openAnother();
    ASSERT_TRUE(third && third->isOpen());
    std::optional<tiz::documents::PosSavedReceipt> sold;
    long long before = 0;
    {
        tiz::db::Transaction holding(*third);
        ASSERT_TRUE(holding.isActive());
        std::vector<tiz::db::BatchStep> hold = tiz::numbering::NumberHolds::ofDocument(
            third->engine(), QStringLiteral("Invoice"), QStringLiteral("0000032"));
        ASSERT_TRUE(third->executeBatch(hold)) << tiz::test::errorsOf(*third).toStdString();
        tiz::test::ClerkSession session("InvoiceDetail");
        ASSERT_NO_FATAL_FAILURE(sellWhileHerInvoiceIsUnderWay(session, 3, QStringLiteral("0000031"), sold, before));
        ASSERT_TRUE(sold.has_value()) << tiz::test::errorsOf(*station).toStdString();
        EXPECT_EQ(session.starts, 1);
        EXPECT_EQ(session.takenBack, 0);
        EXPECT_EQ(session.rowsSent, 3);
    }
    EXPECT_EQ(sold->number.trimmed(), QStringLiteral("0000033"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Invoice WHERE InvNomer = '0000032'")).toInteger(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM InvoiceDetail WHERE InvNomer = '0000033'")).toInteger(), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT InvNomer FROM PaymentDetail WHERE InvKey = ?"),
                     { Value(static_cast<long long>(sold->key)) })
                  .toText()
                  .trimmed(),
              QStringLiteral("0000033"));
}

}  // namespace
