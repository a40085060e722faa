#pragma once

#include <cstdint>

namespace tiz::db {
class Connection;
}
namespace qb {
class Item;
}

// Adding a local item to QuickBooks and bringing QuickBooks' copy of one up
// to date.
namespace modQuickBooks {

// What AddItem did.
enum AddResult : int { AddFailed = 0, AddDone = 1, AddNotSent = 2 };

// Sends the add request of the item's kind built from its Product row (with
// its components for groups and assemblies) and stores the ListID QuickBooks
// answers. AddFailed for no row or a fixed asset (nothing sent), a request
// that could not be sent, an unreadable answer or a refusal (shown);
// AddNotSent for a request QuickBooks would refuse (no name, a name too long),
// whose reason is in the run's report. A row that cannot be read throws
// qb::ExportFailure.
AddResult AddItem(tiz::db::Connection &connection, std::int32_t productKey);

// What ModifyItem did; a modification QuickBooks would refuse is not sent,
// its reason in the run's report, and counts as nothing to send.
enum ModifyResult : int { ModifyFailed = 0, ModifyDone = 1, ModifyNothingToSend = 2 };

// Sends QuickBooks only what differs between the Product row and QuickBooks'
// record of the item (its ListID and EditSequence come from that record).
// Amounts compare as they would be sent, rounded to two decimals.
int ModifyItem(tiz::db::Connection &connection, const qb::Item &qbItem, std::int32_t productKey);

} // namespace modQuickBooks
