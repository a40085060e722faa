#pragma once

#include "platform/db/recordset.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace tiz::masterdata {

// The editor's "On Hand:" figure: received less sold (a non-stock item has
// none, a non-depleting one is never used up), red when more was sold than
// received whatever the flags.
struct OnHandFigure
{
    QString text = QStringLiteral("0");
    bool negative = false;
};

// Nothing when the query fails (reason in the connection's errors()).
std::optional<OnHandFigure> ItemOnHand(db::Connection &connection, std::int32_t itemKey, bool nonStock,
                                       bool nonDepleting);

// The item's quantity per location (PKey, FullName, On_Hand) by the stock
// figures' rule for a location (its stock flags count as in every other
// stock figure); locations with 0 are left out. False when the query fails.
bool OpenLocationStock(db::Connection &connection, db::Recordset &rows, std::int32_t itemKey);

}  // namespace tiz::masterdata
