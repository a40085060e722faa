#pragma once

#include "platform/db/recordset.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace tiz::masterdata {

// The one Product row the item editor edits, held in a batch rowset so that
// nothing reaches the table before the save.
class ItemRecord
{
public:
    explicit ItemRecord(db::Connection &connection);

    // Reads the item, or starts a new one: both price methods "Manual",
    // every number and yes/no field 0. False when the query fails (reason in
    // the connection's errors()); a key that no row has gives no row
    // (isFound() false).
    bool open(std::int32_t key, bool isNew);
    bool isFound() const;
    bool isNew() const { return m_new; }

    db::Recordset &rows() { return m_rows; }
    Value value(const QString &column) const;
    bool setValue(const QString &column, const Value &value);
    bool isNumeric(const QString &column) const;
    int definedSize(const QString &column) const;

    // Another item (not ownKey) with this bar code or full name; nothing when
    // the query fails. An empty bar code is no bar code and never in use.
    std::optional<bool> barCodeInUse(const QString &code, std::int32_t ownKey);
    std::optional<bool> fullNameInUse(const QString &fullName, std::int32_t ownKey);

private:
    std::optional<bool> usedByOther(const QString &column, const QString &text, std::int32_t ownKey);

    db::Connection &m_connection;
    db::Recordset m_rows;
    bool m_new = false;
};

}  // namespace tiz::masterdata
