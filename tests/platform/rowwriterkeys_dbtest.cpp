// New rows' generated keys on the server when clerks' inserts overlap: the
// slower insert, which drew its key first and finishes last, must not move
// the key sequence back under the key a faster one took in a save that is
// still open, or the next new row is handed that key again.

#include "platform/db/connection.h"
#include "platform/db/connectionparameters.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "support/testdatabase.h"
#include "support/testenv.h"

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace tiz;
using namespace tiz::db;

namespace {

constexpr long long kGateLock = 5959;

// A table whose rows a session with tiz.gate = 'on' reads only once the
// gate lock is free: an insert of that session stops after it drew its
// key and before it finished, for as long as the test holds the lock.
// Row security does not apply to superusers, so the clerks log in with a
// role of their own.
class RowWriterKeysDbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!test::onPostgres())
            GTEST_SKIP() << "a file's row ids are given by the file itself";
        ASSERT_TRUE(database.isReady());
        role = QStringLiteral("tiz_keys_%1").arg(QCoreApplication::applicationPid());
        const QString statements[] = {
            QStringLiteral("CREATE TABLE Ticket (TicketKey serial PRIMARY KEY, Name varchar(20))"),
            QStringLiteral("INSERT INTO Ticket (Name) VALUES ('first')"),
            QStringLiteral("CREATE FUNCTION ticket_gate() RETURNS boolean LANGUAGE plpgsql VOLATILE AS $$ BEGIN"
                           " IF current_setting('tiz.gate', true) = 'on' THEN"
                           " PERFORM pg_advisory_xact_lock_shared(%1); END IF; RETURN true; END $$")
                .arg(kGateLock),
            QStringLiteral("ALTER TABLE Ticket ENABLE ROW LEVEL SECURITY"),
            QStringLiteral("CREATE POLICY ticket_read ON Ticket FOR SELECT USING (ticket_gate())"),
            QStringLiteral("CREATE POLICY ticket_add ON Ticket FOR INSERT WITH CHECK (true)"),
            QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'clerk-password'").arg(role),
            QStringLiteral("GRANT ALL ON Ticket TO %1").arg(role),
            QStringLiteral("GRANT ALL ON SEQUENCE ticket_ticketkey_seq TO %1").arg(role),
        };
        for (const QString &sql : statements) {
            ASSERT_TRUE(database.connection().execute(sql)) << sql.toStdString() << ": "
                                                            << test::errorsOf(database.connection()).toStdString();
            if (sql.startsWith(QLatin1String("CREATE ROLE")))
                roleMade = true;
        }
        ConnectionParameters parameters = database.parameters();
        parameters.user = role;
        parameters.password = QStringLiteral("clerk-password");
        for (auto *clerk : { &slowClerk, &fastClerk, &thirdClerk }) {
            *clerk = std::make_unique<Connection>();
            ASSERT_TRUE((*clerk)->open(parameters)) << test::errorsOf(**clerk).toStdString();
        }
        ASSERT_TRUE(slowClerk->execute(QStringLiteral("SET tiz.gate = 'on'")));
    }
    void TearDown() override
    {
        slowClerk.reset();
        fastClerk.reset();
        thirdClerk.reset();
        if (roleMade) {
            database.connection().execute(QStringLiteral("DROP OWNED BY %1").arg(role));
            database.connection().execute(QStringLiteral("DROP ROLE %1").arg(role));
        }
    }

    // A new row added through a rowset, as the editors add theirs; its key.
    static std::optional<std::int64_t> add(Connection &clerk, const QString &name)
    {
        Recordset rows;
        if (!rows.open(clerk, QStringLiteral("SELECT * FROM Ticket WHERE 1 = 0"), {}, LockType::Optimistic))
            return std::nullopt;
        rows.setUpdateTarget(QStringLiteral("Ticket"), QStringLiteral("TicketKey"));
        if (!rows.addNew() || !rows.setValue(QStringLiteral("Name"), Value(name)) || !rows.update())
            return std::nullopt;
        return rows.value(QStringLiteral("TicketKey")).toInteger();
    }

    bool isWaiting(const Value &pid)
    {
        return database.connection()
                   .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"
                                          " AND wait_event_type = 'Lock'"),
                           { pid })
                   .toInteger()
               == 1;
    }
    bool waitUntilWaiting(const Value &pid)
    {
        for (int tries = 0; tries < 500; ++tries) {
            if (isWaiting(pid))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    test::TestDatabase database;
    QString role;
    bool roleMade = false;
    std::unique_ptr<Connection> slowClerk;
    std::unique_ptr<Connection> fastClerk;
    std::unique_ptr<Connection> thirdClerk;
};

TEST_F(RowWriterKeysDbTest, TheSlowerOfTwoInsertsNeverHandsOutAKeyAgain)
{
    const Value slowPid = slowClerk->scalar(QStringLiteral("SELECT pg_backend_pid()"));
    const Value thirdPid = thirdClerk->scalar(QStringLiteral("SELECT pg_backend_pid()"));
    auto gate = std::make_unique<Transaction>(database.connection());
    ASSERT_TRUE(gate->isActive());
    ASSERT_FALSE(database.connection().scalar(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), { kGateLock }).isEmpty());

    // The slow clerk's insert draws its key and stops at the gate; the fast
    // clerk's save draws the next key and goes on with its transaction.
    std::optional<std::int64_t> slowKey;
    std::thread slow([&] { slowKey = add(*slowClerk, QStringLiteral("slow")); });
    ASSERT_TRUE(waitUntilWaiting(slowPid));
    Transaction fastSave(*fastClerk);
    const std::optional<std::int64_t> fastKey = add(*fastClerk, QStringLiteral("fast"));
    gate.reset();
    slow.join();
    ASSERT_TRUE(fastKey) << test::errorsOf(*fastClerk).toStdString();
    ASSERT_TRUE(slowKey) << test::errorsOf(*slowClerk).toStdString();
    EXPECT_NE(*slowKey, *fastKey);

    // A third clerk adds a row while the fast clerk's save is still open:
    // its key is a new one, not the fast clerk's (that insert would wait
    // for the save and then fail on the key).
    std::atomic<bool> added = false;
    std::optional<std::int64_t> thirdKey;
    std::thread third([&] {
        thirdKey = add(*thirdClerk, QStringLiteral("third"));
        added = true;
    });
    while (!added && !isWaiting(thirdPid))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool fastCommitted = fastSave.commit();
    third.join();
    ASSERT_TRUE(fastCommitted) << test::errorsOf(*fastClerk).toStdString();
    ASSERT_TRUE(thirdKey) << test::errorsOf(*thirdClerk).toStdString();
    EXPECT_GT(*thirdKey, std::max(*slowKey, *fastKey));
    EXPECT_EQ(database.connection().scalar(QStringLiteral("SELECT COUNT(DISTINCT TicketKey) FROM Ticket")).toInteger(), 4);
}

}  // namespace
