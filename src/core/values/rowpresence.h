#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace tiz::core {

// Whether one row is still in its table: a save that finds a document
// gone, a list's Delete that takes the row it deletes.
class RowPresence
{
public:
    enum class Lock { None, ForUpdate };

    // Whether row `key` of `table` is there; nullopt when the lookup failed
    // (the connection's errors tell why). `ForUpdate` takes the row on a
    // server until the transaction ends; a file's write lock holds all.
    // The caller names its own table and key column, never outside text.
    static std::optional<bool> of(db::Connection &connection, const QString &table, const QString &keyColumn,
                                  std::int64_t key, Lock lock = Lock::None);
};

}  // namespace tiz::core
