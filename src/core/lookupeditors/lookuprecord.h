#pragma once

#include "core/lookupeditors/lookupeditordescriptor.h"
#include "platform/db/recordset.h"
#include "platform/db/value.h"

#include <QList>
#include <QPair>
#include <cstdint>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace tiz::core {

// The one row a lookup editor edits, and the checks and writes around it.
// Failures leave their reason in the connection's errors().
class LookupRecord
{
public:
    LookupRecord(db::Connection &connection, const LookupEditorDescriptor &descriptor);

    // Reads the row with `key`, or prepares a new row. `found` tells whether
    // the key still has a row.
    bool open(bool isNew, std::int32_t key, bool &found);
    bool isNew() const { return m_new; }
    Value value(const QString &column) const;
    // The column's value as the database holds it (before any pending change).
    Value storedValue(const QString &column) const;
    // The column's declared size in characters; 0 when unlimited.
    int definedSize(const QString &column) const;
    db::DataType type(const QString &column) const;

    // Whether a row other than `ownKey` already has the name; std::nullopt
    // when the lookup failed.
    std::optional<bool> nameInUse(const QString &name, std::int32_t ownKey);

    using Values = QList<QPair<QString, Value>>;
    // Writes the values into the row in one transaction. A changed full name
    // is carried to the rows below it (their full names start with it).
    // `key` becomes the saved row's key.
    bool save(const Values &values, std::int32_t &key);

    QString ownNameColumn() const;

private:
    bool renameChildren(std::int32_t parent, const QString &fullName, QList<std::int32_t> &visited);

    db::Connection &m_connection;
    const LookupEditorDescriptor &m_descriptor;
    db::Recordset m_row;
    bool m_new = false;
};

}  // namespace tiz::core
