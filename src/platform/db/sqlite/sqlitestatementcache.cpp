#include "platform/db/sqlite/sqlitestatementcache_p.h"

#include <sqlite3.h>

namespace tiz::db {

SqliteStatementCache::~SqliteStatementCache()
{
    clear();
}

SqliteStatementCache::Entry SqliteStatementCache::take(const QString &sql)
{
    // Newest first: a statement run again is most often one just given back.
    for (auto kept = m_kept.rbegin(); kept != m_kept.rend(); ++kept) {
        if (kept->sql.size() != sql.size() || kept->sql != sql)
            continue;
        Entry entry = std::move(kept->entry);
        m_kept.erase(std::next(kept).base());
        return entry;
    }
    return {};
}

void SqliteStatementCache::give(const QString &sql, Entry entry, std::uint64_t generation)
{
    if (!entry.statement)
        return;
    if (generation != m_generation) {
        sqlite3_finalize(entry.statement);
        return;
    }
    sqlite3_reset(entry.statement);
    sqlite3_clear_bindings(entry.statement);
    if (m_kept.size() >= kCapacity) {
        sqlite3_finalize(m_kept.front().entry.statement);
        m_kept.erase(m_kept.begin());
    }
    m_kept.push_back({ sql, std::move(entry) });
}

void SqliteStatementCache::clear()
{
    for (Kept &kept : m_kept)
        sqlite3_finalize(kept.entry.statement);
    m_kept.clear();
    ++m_generation;
}

}  // namespace tiz::db
