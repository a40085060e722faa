/*
 * Keeps the one installed watch in an atomic pointer, stored with release and loaded with acquire,
 * so a thread that loads the pointer also sees the watch's state as it was set before installing.
 */
#include "platform/db/statements/statementwatch.h"

#include <atomic>

namespace tiz::db {

namespace {

    std::atomic<StatementWatch *> gInstalledWatch { nullptr };

}  // namespace

StatementWatch *StatementWatch::installed()
{
    return gInstalledWatch.load(std::memory_order_acquire);
}

void StatementWatch::install(StatementWatch *watch)
{
    gInstalledWatch.store(watch, std::memory_order_release);
}

}  // namespace tiz::db
