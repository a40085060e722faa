#pragma once

#include "core/fillers/entrybox.h"
#include "platform/db/batchstep.h"

#include <QString>
#include <cstdint>

namespace tiz::db {
class Connection;
}

// Fillers of the combo and list boxes of the editors. A keyed box starts with
// "<Add new>" and a separator line, then one entry per row with the row's key
// as item data. A failing query leaves the box empty (or untouched when it
// fails before clearing) and returns false; the connection's errors() tell why.
namespace Module1 {

inline const QString kAddNew = QStringLiteral("<Add new>");
inline const QString kSeparator = QStringLiteral("______________________");
inline const QString kLongSeparator = QStringLiteral("_______________________________");
inline const QString kAllLocations = QStringLiteral("<All locations>");

bool FillCustomerCombo(tiz::db::Connection &connection, tiz::core::EntryBox box, std::int32_t excludedKey = 0);
bool FillCustomerList(tiz::db::Connection &connection, tiz::core::EntryBox box);
bool FillVendorCombo(tiz::db::Connection &connection, tiz::core::EntryBox box, std::int32_t excludedKey = 0);
bool FillLocationCombo(tiz::db::Connection &connection, tiz::core::EntryBox box, std::int32_t excludedKey = 0,
                       bool allLocations = false);
bool FillLocationList(tiz::db::Connection &connection, tiz::core::EntryBox box);
bool FillTermsCombo(tiz::db::Connection &connection, tiz::core::EntryBox box);
bool FillShipViaCombo(tiz::db::Connection &connection, tiz::core::EntryBox box);
bool FillPaymentMethodCombo(tiz::db::Connection &connection, tiz::core::EntryBox box);
bool FillTaxCodeCombo(tiz::db::Connection &connection, tiz::core::EntryBox box);
bool FillCommentsCombo(tiz::db::Connection &connection, tiz::core::EntryBox box);
// Rows with a blank full name are left out; noAdd leaves out "<Add new>"
// and the separator.
bool FillCustomerTypeCombo(tiz::db::Connection &connection, tiz::core::EntryBox box, bool noAdd = false);
bool FillVendorTypeCombo(tiz::db::Connection &connection, tiz::core::EntryBox box, bool noAdd = false);
bool FillJobTypeCombo(tiz::db::Connection &connection, tiz::core::EntryBox box);
bool FillItemCombo(tiz::db::Connection &connection, tiz::core::EntryBox box, std::int32_t excludedKey = 0);
// Entries "name  description" with the names padded to `width` (at least 10).
bool FillItemComboPadded(tiz::db::Connection &connection, tiz::core::EntryBox box, int &width,
                         std::int32_t itemKind = 0, std::int32_t excludedKey = 0);
bool FillItemList(tiz::db::Connection &connection, tiz::core::EntryBox box, int &width, std::int32_t itemKind = 0);
// Sales tax items: "rate% name".
bool FillTaxItemCombo(tiz::db::Connection &connection, tiz::core::EntryBox box, int &width);

bool FillStatusCombo(tiz::db::Connection &connection, tiz::core::EntryBox box);
// The query each filler runs, for reading it ahead with others
// (Connection::readAhead) before the filler runs it.
tiz::db::BatchStep StatusComboRead();
tiz::db::BatchStep GroupComboRead(const QString &table);
tiz::db::BatchStep LocationComboRead(std::int32_t excludedKey = 0);
tiz::db::BatchStep LocationListRead();
tiz::db::BatchStep TermsComboRead();
tiz::db::BatchStep ShipViaComboRead();
tiz::db::BatchStep PaymentMethodComboRead();
tiz::db::BatchStep TaxCodeComboRead();
tiz::db::BatchStep CommentsComboRead();
tiz::db::BatchStep TaxItemComboRead();
tiz::db::BatchStep SalespersonComboRead();
// The item kinds; "Service" (1) and "Inventory Part" (2) when the table is empty.
bool FillItemTypeCombo(tiz::db::Connection &connection, tiz::core::EntryBox box);
// The distinct non-blank KeyCode values of a table (a plain table name).
bool FillGroupCombo(tiz::db::Connection &connection, tiz::core::EntryBox box, const QString &table,
                    const QString &firstEntry);
bool FillGroupList(tiz::db::Connection &connection, tiz::core::EntryBox box, const QString &table,
                   const QString &firstEntry);
bool FillGroupComboBlank(tiz::db::Connection &connection, tiz::core::EntryBox box, const QString &table);
bool FillSalespersonCombo(tiz::db::Connection &connection, tiz::core::EntryBox box);
// The names (without the point and extension) of the application folder's
// files with this three-letter extension; an empty folder leaves the box
// untouched.
void FillFileCombo(tiz::core::EntryBox box, const QString &extension);

}  // namespace Module1
