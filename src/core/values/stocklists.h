#pragma once

#include "core/fillers/entrybox.h"

#include <cstdint>

namespace tiz::db {
class Connection;
class Recordset;
}
namespace tiz::grid {
class RecordsetModel;
}

// The drop-down lists of a sales line's location and vendor: how much of an
// item is on hand per location and per vendor it was bought from. Failures
// return false with the connection's errors().
namespace Module1 {

inline const QString kItemOnLocations = QStringLiteral("<Item on locations>");

// "<quantity>    <location>" per location (item data: the location key),
// after "<Add new>" (or "<Item on locations>" with `stockedOnly`, which also
// leaves out the locations with nothing on hand) and the separator. The
// figures count the lines and items the stock totals count, so they add up
// to the item's total on hand.
bool FillOnHandList(tiz::db::Connection &connection, tiz::core::EntryBox box, std::int32_t productKey,
                    bool stockedOnly);
// Opens `rows` (PKey, FullName, On_Hand per location) and shows it in `model`.
bool FillOnHandGrid(tiz::db::Connection &connection, tiz::grid::RecordsetModel &model, tiz::db::Recordset &rows,
                    std::int32_t productKey);
// An empty first entry, then "<quantity>    <vendor>" per vendor with stock
// left (item data: the vendor key).
bool FillVendorStockList(tiz::db::Connection &connection, tiz::core::EntryBox box, std::int32_t productKey);

}  // namespace Module1
