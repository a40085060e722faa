#pragma once

#include "lists/filter/sqlcondition.h"

#include <QDate>
#include <QString>

namespace tiz::db {
class Connection;
}
namespace tiz::print {
class PageDisplayList;
}

namespace tiz::lists {

// The inventory report of the item list: per item its stock on hand and,
// over a period (or all time), what was received, sold, used by work orders
// and made by them, with statuses below 2.
class InventoryReport
{
public:
    SqlCondition itemCriteria; // the filter of the items
    QDate from; // invalid: no lower bound
    QDate to; // invalid: no upper bound
    QString title = QStringLiteral("Products");

    // Lays the report out; false when a statement failed (the connection's
    // errors say why).
    bool layout(db::Connection &connection, print::PageDisplayList &pages) const;
};

} // namespace tiz::lists
