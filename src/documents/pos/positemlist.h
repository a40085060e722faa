#pragma once

#include "lists/filter/sqlcondition.h"
#include "platform/db/recordset.h"
#include "platform/grid/restofrowsreader.h"

#include <QString>
#include <cstdint>

namespace tiz::db {
class Connection;
}

namespace tiz::documents {

// One item of the point of sale's item list.
struct PosItem
{
    std::int32_t key = 0;
    QString fullName;
    QString description;
    double price = 0;
    std::int32_t prodType = 0;
    QString taxable; // "Y" or "N"
};

// The items a cashier sells from: every item (inactive ones and every kind
// included) or, under a stored filter, the rows of the Stock view that meet
// it. Lookups by key and by bar code go through the rowset's index, so a
// scan does not walk the list.
class PosItemList
{
public:
    // Rows read before the list shows; the rest follow as the grid scrolls.
    static constexpr int kFirstRows = grid::RestOfRowsReader::kFirstScreenRows;

    bool open(db::Connection &connection, const lists::SqlCondition &filter);
    db::Recordset &rows() { return m_rows; }
    bool isEmpty() const { return !m_rows.isOpen() || m_rows.recordCount() == 0; }
    bool filtered() const { return m_filtered; }

    // The item at the current row; key 0 when off the rows.
    PosItem current() const;
    // Makes the item with `key` current: searched from the current row
    // (from the first when at the end), then from the first row.
    bool findKey(std::int32_t key);
    // Makes the first item with this bar code (trimmed) at or after the
    // current row current, else the first from the top.
    bool findCode(const QString &code);
    // Makes the first item of the department current unless the current
    // item already belongs to it.
    bool findDepartment(const QString &department);

private:
    int startRow();

    db::Recordset m_rows;
    bool m_filtered = false;
};

}  // namespace tiz::documents
