#pragma once

#include "platform/db/columninfo.h"

#include <QString>
#include <cstdint>
#include <vector>

struct sqlite3_stmt;

namespace tiz::db {

// Prepared statements of one file connection kept after use, by their text,
// so a statement the program runs again (a stock check, a list's next page)
// is not parsed and planned again each time. Only idle statements are kept:
// each is reset and its values cleared when it comes back, so it holds no
// read lock and no value of its last run. The oldest is finalized when the
// cache is full; every kept statement is finalized when the schema changes
// or the connection closes (a new generation: statements still out when
// that happens are finalized, not kept).
class SqliteStatementCache
{
public:
    struct Entry
    {
        sqlite3_stmt *statement = nullptr;
        std::vector<ColumnInfo> columns;  // as described when it was first prepared
        int reprepares = 0;               // the engine's re-preparation count then
    };

    ~SqliteStatementCache();

    // The idle statement prepared from this text, taken out of the cache;
    // none (a null statement) when no idle one is kept.
    Entry take(const QString &sql);
    // A statement of this text and generation back after use: kept when its
    // generation is current, else finalized.
    void give(const QString &sql, Entry entry, std::uint64_t generation);
    // Finalizes every kept statement and starts a new generation.
    void clear();
    std::uint64_t generation() const { return m_generation; }

private:
    struct Kept
    {
        QString sql;
        Entry entry;
    };
    static constexpr std::size_t kCapacity = 48;

    std::vector<Kept> m_kept;  // oldest first
    std::uint64_t m_generation = 1;
};

}  // namespace tiz::db
