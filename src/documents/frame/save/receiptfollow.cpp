/*
 * Points receipt lines at the order rows their lines occupy after a rewrite by position. The
 * constructor keeps the loaded and previous key lists. `apply()` builds the keys stored after the
 * rewrite, reading them back only when a loaded row lies past the reused ones. `moves()` pairs
 * each previous key with its line's row now, and `apply()` sends every changed pair in one UPDATE.
 */
#include "documents/frame/save/receiptfollow.h"

#include "documents/frame/save/savesteps.h"

#include "platform/db/connection.h"
#include "platform/db/statement.h"

#include <QStringList>
#include <unordered_map>

namespace tiz::documents {

ReceiptFollow::ReceiptFollow(std::vector<std::int64_t> loadedKeys, std::vector<std::int64_t> previousKeys)
    : m_loaded(std::move(loadedKeys)), m_previous(std::move(previousKeys))
{
}

bool ReceiptFollow::needsInsertedKeys() const
{
    // Lines past the count of previous rows were inserted as new rows. Their keys matter only when
    // such a line was loaded from a row: with loaded {12, 0, 10} over previous {10, 12}, the third
    // line needs its new key.
    for (size_t line = m_previous.size(); line < m_loaded.size(); ++line)
        if (m_loaded[line] > 0)
            return true;
    return false;
}

std::vector<std::pair<std::int64_t, std::int64_t>> ReceiptFollow::moves(
    const std::vector<std::int64_t> &storedKeys) const
{
    // Where each loaded row's line is stored now.
    std::unordered_map<std::int64_t, std::int64_t> now;
    // Line i is stored at `storedKeys[i]`. With loaded {12, 10}, previous {10, 12} and stored {10,
    // 12}, the map is 12→10 and 10→12, so `moves()` returns (10, 12) and (12, 10).
    for (size_t line = 0; line < m_loaded.size() && line < storedKeys.size(); ++line)
        if (m_loaded[line] > 0)
            now[m_loaded[line]] = storedKeys[line];
    std::vector<std::pair<std::int64_t, std::int64_t>> moved;
    for (std::int64_t before : m_previous) {
        const auto found = now.find(before);
        // A previous row that no loaded line came from maps to 0, so its receipt lines name no
        // row.
        const std::int64_t after = found == now.end() ? 0 : found->second;
        if (after != before)
            moved.emplace_back(before, after);
    }
    return moved;
}

bool ReceiptFollow::apply(db::Connection &connection, const QString &lineTable, const QString &number) const
{
    // The rewrite keeps the first rows' keys; rows it added are read back.
    std::vector<std::int64_t> stored(m_previous.begin(),
                                     m_previous.begin() + std::ptrdiff_t(std::min(m_previous.size(), m_loaded.size())));
    if (needsInsertedKeys()) {
        const std::optional<std::vector<std::int64_t>> keys = SaveSteps::keysOf(connection,
            { QStringLiteral("SELECT POrdDetKey FROM %1 WHERE POrdNomer = ? ORDER BY POrdDetKey").arg(lineTable),
              { tiz::Value(number) } });
        if (!keys)
            return false;
        stored = *keys;
    }
    const auto moved = moves(stored);
    if (moved.empty())
        return true;
    // One statement, joined by key: every receipt line moves from where it
    // was, so none is moved twice (the moves may form chains and cycles).
    QStringList pairs;
    QList<tiz::Value> values;
    for (const auto &[before, after] : moved) {
        // The casts give the VALUES rows integer columns, which the UPDATE reads as
        // `moved.column1` (key before) and `moved.column2` (key now).
        pairs << QStringLiteral("(CAST(? AS INTEGER), CAST(? AS INTEGER))");
        values << tiz::Value(static_cast<long long>(before)) << tiz::Value(static_cast<long long>(after));
    }
    return connection.execute(QStringLiteral("UPDATE ReceiverDetail SET POrdDetKey = moved.column2"
                                             " FROM (VALUES %1) AS moved WHERE ReceiverDetail.POrdDetKey = moved.column1")
                                  .arg(pairs.join(QStringLiteral(", "))),
                              values);
}

}  // namespace tiz::documents
