#include "support/lockwatch.h"

#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "support/testdatabase.h"

#include <chrono>
#include <memory>
#include <thread>

namespace tiz::test {

Value LockWatch::sessionOf(db::Connection &connection)
{
    return connection.scalar(QStringLiteral("SELECT pg_backend_pid()"));
}

bool LockWatch::waitsOnALock(const Value &pid) const
{
    const std::unique_ptr<db::Connection> watcher = m_database.openAnother();
    // The server tells no one when a session starts to wait: it is looked
    // at until it does.
    for (int looks = 0; watcher && looks < 6000; ++looks) {
        if (watcher->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"
                                           " AND wait_event_type = 'Lock'"),
                            { pid })
                .toInteger()
            == 1)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

bool LockWatch::releaseOnceWaiting(const Value &pid, const std::function<void()> &step,
                                   const std::function<void()> &release) const
{
    bool waited = false;
    std::thread releaser([&] {
        waited = waitsOnALock(pid);
        release();
    });
    step();
    releaser.join();
    return waited;
}

LockWatch::DeleteDuringSave LockWatch::deleteDuringSave(const Value &saving, const Value &deleting,
                                                        const QString &lastNumColumn,
                                                        const std::function<void()> &save,
                                                        const std::function<void()> &remove) const
{
    DeleteDuringSave seen;
    const std::unique_ptr<db::Connection> numbers = m_database.openAnother();
    if (!numbers || !numbers->isOpen())
        return seen;
    auto holding = std::make_unique<db::Transaction>(*numbers);
    // The caller names the column, never outside text.
    seen.numbersHeld = holding->isActive()
        && numbers->execute(QStringLiteral("UPDATE LastNum SET %1 = %1").arg(lastNumColumn))
        && numbers->rowsAffected() == 1;
    if (!seen.numbersHeld)
        return seen;
    seen.saveWaited = releaseOnceWaiting(saving, save, [&] {
        seen.deleteWaited = releaseOnceWaiting(deleting, remove, [&] { holding->rollback(); });
    });
    return seen;
}

}  // namespace tiz::test
