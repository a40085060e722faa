#include "support/commitgate.h"

#include "platform/db/connection.h"
#include "support/lockwatch.h"
#include "support/testdatabase.h"

namespace tiz::test {

namespace {

    constexpr long long kGateKey = 0x67617465;  // "gate"

}  // namespace

CommitGate::CommitGate(const TestDatabase &database, const QString &table) : m_database(database), m_table(table)
{
}

CommitGate::~CommitGate()
{
    open();
}

bool CommitGate::shut(const Value &pid)
{
    std::unique_ptr<db::Connection> keeper = m_database.openAnother();
    if (!keeper || !keeper->isOpen())
        return false;
    // The caller names the table, never outside text.
    const QString statements[] = {
        QStringLiteral("CREATE TABLE IF NOT EXISTS GateSessions (Pid integer PRIMARY KEY)"),
        QStringLiteral("CREATE OR REPLACE FUNCTION gate_commit() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                       " IF EXISTS (SELECT 1 FROM GateSessions WHERE Pid = pg_backend_pid()) THEN"
                       " PERFORM pg_advisory_xact_lock_shared(%1); END IF; RETURN NULL; END $$")
            .arg(kGateKey),
        QStringLiteral("DROP TRIGGER IF EXISTS gate_commit ON %1").arg(m_table),
        QStringLiteral("CREATE CONSTRAINT TRIGGER gate_commit AFTER INSERT OR UPDATE ON %1 DEFERRABLE INITIALLY"
                       " DEFERRED FOR EACH ROW EXECUTE FUNCTION gate_commit()")
            .arg(m_table),
    };
    for (const QString &statement : statements)
        if (!keeper->execute(statement))
            return false;
    if (!keeper->execute(QStringLiteral("INSERT INTO GateSessions (Pid) VALUES (?)"), { pid })
        || keeper->scalar(QStringLiteral("SELECT pg_advisory_lock(?)"), { kGateKey }).isEmpty())
        return false;
    m_keeper = std::move(keeper);
    return true;
}

void CommitGate::open()
{
    if (m_keeper) {
        m_keeper->execute(QStringLiteral("DELETE FROM GateSessions"));
        m_keeper->scalar(QStringLiteral("SELECT pg_advisory_unlock(?)"), { kGateKey });
    }
    m_keeper.reset();
}

CommitGate::HeldSave CommitGate::otherDuringSave(const TestDatabase &database, const QString &table,
                                                 const Value &saving, const Value &otherSession,
                                                 const std::function<void()> &save,
                                                 const std::function<void()> &other)
{
    HeldSave seen;
    CommitGate gate(database, table);
    if (!gate.shut(saving))
        return seen;
    const LockWatch watch(database);
    // The other step runs even when the save was never held, and the gate
    // opens once it waits or ends, so that both always end.
    seen.saveHeld = watch.releaseOnceWaiting(saving, save, [&] {
        seen.otherWaited = watch.releaseOnceWaiting(otherSession, other, [&] { gate.open(); });
    });
    return seen;
}

}  // namespace tiz::test
