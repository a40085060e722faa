#pragma once

#include "platform/db/value.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace tiz::db {
class Connection;
class Statement;
} // namespace tiz::db

namespace tiz::lists {

// The rows that keep a record from being deleted, one entry each as the
// refusal lists them, an entry given by several rows (a document's lines)
// once: the query has the record's key bound to every '?'.
// Empty when none refer to it; nullopt when the query failed (the
// connection's errors say why).
std::optional<QString> referringRows(db::Connection &connection, const QString &sql,
    std::int64_t key, const std::function<QString(db::Statement &row)> &entry);

// A cell as an entry shows it: Null and Empty as no text.
QString entryText(const Value &value);

} // namespace tiz::lists
