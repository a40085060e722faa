// The last number used, recorded by two clerks' saves at once into a
// LastNum table that has no row yet: one row, holding the later number.

#include "documents/frame/save/numbers/documentnumbers.h"

#include "platform/db/transaction.h"
#include "support/companydatabasetest.h"
#include "support/testenv.h"

#include <chrono>
#include <thread>

using tiz::Value;
using tiz::documents::DocumentNumbers;
using tiz::documents::NumberedTable;

namespace {

const NumberedTable kInvoiceNumbers { "Invoice", "InvKey", "InvNomer", "InvNomer" };

class DocumentNumbersDbTest : public tiz::test::CompanyDatabaseTest
{
protected:
    void SetUp() override
    {
        CompanyDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        run(QStringLiteral("DELETE FROM LastNum"));
        firstClerk = database.openAnother();
        secondClerk = database.openAnother();
        ASSERT_TRUE(firstClerk && firstClerk->isOpen() && secondClerk && secondClerk->isOpen());
    }

    // Until both server sessions wait on a lock; on the file a while
    // (there the outcome does not depend on the order).
    void waitUntilWaiting(const QList<Value> &pids)
    {
        if (!tiz::test::onPostgres()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            return;
        }
        for (int tries = 0; tries < 500; ++tries) {
            if (count(QStringLiteral("pg_stat_activity WHERE pid IN (?, ?) AND wait_event_type = 'Lock'"), pids) == 2)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        FAIL() << "the clerks never waited";
    }

    std::unique_ptr<tiz::db::Connection> firstClerk;
    std::unique_ptr<tiz::db::Connection> secondClerk;
};

TEST_F(DocumentNumbersDbTest, TwoClerksRecordingIntoAnEmptyTableLeaveOneRow)
{
    QList<Value> pids;
    if (tiz::test::onPostgres())
        for (tiz::db::Connection *clerk : { firstClerk.get(), secondClerk.get() })
            pids << clerk->scalar(QStringLiteral("SELECT pg_backend_pid()"));
    // Someone is writing to LastNum and holds what saves that find it
    // empty wait on: both clerks' saves find no row to update and wait
    // there (on the file for its write lock), so neither has added the row
    // when the other looks again.
    tiz::db::Transaction holder(db());
    ASSERT_TRUE(holder.isActive());
    run(QStringLiteral("UPDATE LastNum SET InvNomer = InvNomer"));
    if (tiz::test::onPostgres()) {
        run(QStringLiteral("LOCK TABLE LastNum IN ROW EXCLUSIVE MODE"));
        ASSERT_FALSE(scalar(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), { DocumentNumbers::NoRowLockKey }).isEmpty());
    }
    bool recorded[2] = {};
    auto save = [&recorded](tiz::db::Connection &clerk, int which, const QString &number) {
        tiz::db::Transaction transaction(clerk);
        recorded[which] = transaction.isActive() && DocumentNumbers(clerk, kInvoiceNumbers).record(number)
                          && transaction.commit();
    };
    std::thread first(save, std::ref(*firstClerk), 0, QStringLiteral("0000001"));
    std::thread second(save, std::ref(*secondClerk), 1, QStringLiteral("0000002"));
    waitUntilWaiting(pids);
    holder.rollback();
    first.join();
    second.join();
    ASSERT_TRUE(recorded[0]) << tiz::test::errorsOf(*firstClerk).toStdString();
    ASSERT_TRUE(recorded[1]) << tiz::test::errorsOf(*secondClerk).toStdString();

    const QStringList rows = column(QStringLiteral("SELECT InvNomer FROM LastNum"));
    ASSERT_EQ(rows.size(), 1) << rows.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(rows.first() == QStringLiteral("0000001") || rows.first() == QStringLiteral("0000002"))
        << rows.first().toStdString();
}

// With its row there, recording updates it and adds none.
TEST_F(DocumentNumbersDbTest, RecordingUpdatesTheOneRow)
{
    for (const char *number : { "0000007", "0000008" }) {
        tiz::db::Transaction transaction(*firstClerk);
        ASSERT_TRUE(DocumentNumbers(*firstClerk, kInvoiceNumbers).record(QString::fromLatin1(number)));
        ASSERT_TRUE(transaction.commit());
    }
    EXPECT_EQ(column(QStringLiteral("SELECT InvNomer FROM LastNum")), QStringList { QStringLiteral("0000008") });
}

// The save's last writes travel with the lock, ahead of it: on the server
// the writes, the lock and the number's check take one round trip, with
// LastNum's row there or not; a write that fails fails the lock and, rolled
// back, leaves nothing of the save.
TEST_F(DocumentNumbersDbTest, WritesSentWithTheLockAreStoredWithIt)
{
    struct Case
    {
        const char *name;
        bool record;    // a new document's record(); else a stored one's lock()
        bool rowThere;  // LastNum has its row
        bool failing;   // the second write fails
    };
    const Case cases[] = {
        { "record with the row", true, true, false },  { "record without a row", true, false, false },
        { "lock with the row", false, true, false },   { "lock without a row", false, false, false },
        { "record, a write fails", true, true, true }, { "lock, a write fails", false, true, true },
    };
    // The session's first read of a table learns the schema's names (a
    // round trip of its own, once).
    firstClerk->scalar(QStringLiteral("SELECT InvKey FROM Invoice WHERE InvKey = -1"));
    int warehouse = 9000;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run(QStringLiteral("DELETE FROM LastNum"));
        if (c.rowThere)
            run(QStringLiteral("INSERT INTO LastNum (InvNomer) VALUES ('0000001')"));
        ++warehouse;
        const QString number = QStringLiteral("000%1").arg(warehouse);
        std::vector<tiz::db::BatchStep> writes {
            { QStringLiteral("INSERT INTO Warehouse (PKey, FullName, InActive) VALUES (?, ?, 0)"),
              { warehouse, number } },
            { c.failing ? QStringLiteral("UPDATE NoSuchTable SET FullName = ?")
                        : QStringLiteral("UPDATE Warehouse SET FullName = ? WHERE PKey = ?"),
              c.failing ? QList<Value> { number } : QList<Value> { QStringLiteral("W") + number, warehouse } },
        };
        DocumentNumbers numbers(*firstClerk, kInvoiceNumbers);
        tiz::db::Transaction transaction(*firstClerk);
        ASSERT_TRUE(transaction.isActive());
        const std::int64_t before = firstClerk->roundTrips();
        const bool locked = c.record ? numbers.record(number, writes) : numbers.lock(number, writes);
        if (c.failing) {
            EXPECT_FALSE(locked);
            EXPECT_FALSE(firstClerk->errors().isEmpty());
            transaction.rollback();
            EXPECT_EQ(count(QStringLiteral("Warehouse WHERE PKey = ?"), { warehouse }), 0);
            EXPECT_EQ(column(QStringLiteral("SELECT InvNomer FROM LastNum")),
                      c.rowThere ? QStringList { QStringLiteral("0000001") } : QStringList());
            continue;
        }
        ASSERT_TRUE(locked) << tiz::test::errorsOf(*firstClerk).toStdString();
        const std::optional<bool> taken = numbers.takenByOther(number, 0);
        ASSERT_TRUE(taken.has_value());
        EXPECT_FALSE(*taken);
        if (tiz::test::onPostgres() && c.rowThere) {
            EXPECT_EQ(firstClerk->roundTrips() - before, 1) << tiz::test::errorsOf(*firstClerk).toStdString();
        }
        ASSERT_TRUE(transaction.commit());
        EXPECT_EQ(column(QStringLiteral("SELECT FullName FROM Warehouse WHERE PKey = ?"), { warehouse }),
                  QStringList { QStringLiteral("W") + number });
        const QStringList lastNum = column(QStringLiteral("SELECT InvNomer FROM LastNum"));
        const QStringList expected = c.record     ? QStringList { number }
                                     : c.rowThere ? QStringList { QStringLiteral("0000001") }
                                                  : QStringList();
        EXPECT_EQ(lastNum, expected);
    }
}

}  // namespace
