#pragma once

#include "masterdata/item/componentline.h"
#include "platform/db/recordset.h"

#include <QList>
#include <QString>
#include <cstdint>

namespace tiz::db {
class Connection;
}

namespace tiz::masterdata {

// The components of a group or assembly as the editor's grid shows them: a
// scratch rowset (Pkey, Component, ProductCode, FullName, InvDescription,
// Quantity, ProductGroup) that is never written back itself.
class ItemComponents
{
public:
    explicit ItemComponents(db::Connection &connection);

    // The stored components of the item (none for a new one). False when the
    // query fails (reason in the connection's errors()).
    bool load(std::int32_t groupKey, bool isNew);
    bool isLoaded() const { return m_rows.isOpen(); }
    db::Recordset &rows() { return m_rows; }

    // Puts the item into the current row (a new row when `appendRow`), with
    // quantity 1; a key below 1 clears the row. False when a lookup fails.
    bool pick(std::int32_t itemKey, std::int32_t groupKey, bool appendRow);

    // The rows with a name, in grid order, and their names.
    QList<ComponentLine> lines() const;
    QList<QString> names() const;

private:
    db::Connection &m_connection;
    db::Recordset m_rows;
};

}  // namespace tiz::masterdata
