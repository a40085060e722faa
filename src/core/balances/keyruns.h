#pragma once

#include "platform/db/value.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace tiz::core {

// A table's rows a run of keys at a time, in key order: each run the next
// `size` keys past the last run's, the last run the rest. Each run costs
// one read of the key index, whatever the rows hold.
class KeyRuns
{
public:
    KeyRuns(db::Connection &connection, const char *table, const char *key, int size);

    // Reads where the next run ends; false, with the reason on the
    // connection, when the read failed.
    bool next();
    // The condition on `alias`'s key that picks the run next() read, its
    // values added to `values`.
    QString within(const QString &alias, QList<Value> &values) const;
    // Whether the run next() read is the last one.
    bool last() const { return m_started && !m_end; }
    // The runs read so far.
    int taken() const { return m_taken; }
    int size() const { return m_size; }

private:
    db::Connection &m_connection;
    QString m_table;
    QString m_key;
    int m_size;
    bool m_started = false;
    int m_taken = 0;
    std::optional<std::int64_t> m_after;  // the last key of the runs before
    std::optional<std::int64_t> m_end;    // the last key of this run; none: the rest
};

}  // namespace tiz::core
