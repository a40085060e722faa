#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace tiz::db {
class Connection;
}

namespace tiz::documents {

// Receipt lines name the order line they received by its key. The save
// rewrites an order's rows by position, so a line may come to be stored in
// another row than the one it was loaded from: inside the same transaction
// the receipt lines follow their line to its row, and those of a removed
// line name none (0).
class ReceiptFollow
{
public:
    // `loadedKeys`: per line in order, the key of the row it was loaded
    // from (0 for a new line); `previousKeys`: the rows stored before the
    // rewrite, in key order, whose first ones the lines reused.
    ReceiptFollow(std::vector<std::int64_t> loadedKeys, std::vector<std::int64_t> previousKeys);

    // After the rewrite of the order's lines, now under `number`.
    bool apply(db::Connection &connection, const QString &lineTable, const QString &number) const;

    // Pairs (row key before, row key now; 0: removed) that differ.
    std::vector<std::pair<std::int64_t, std::int64_t>> moves(const std::vector<std::int64_t> &storedKeys) const;
    // Whether moves() needs the keys of rows the rewrite inserted.
    bool needsInsertedKeys() const;

private:
    std::vector<std::int64_t> m_loaded;
    std::vector<std::int64_t> m_previous;
};

}  // namespace tiz::documents
