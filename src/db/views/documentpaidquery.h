#pragma once

#include "platform/db/engine.h"

#include <QString>

namespace ModuleSQL {

// What the payment applications paid on one document, as the document's
// balance view shows it in its Paid column (`SELECT Paid FROM <view> WHERE
// InvKey = ?`), read through that document's own applications: one row
// (Paid, empty when nothing was applied) when the view has a row for the
// document, none otherwise. Empty for a view that has no such query.
// balanceView is a fixed view name (InvPay, OrderSale, POrderPay).
QString DocumentPaidQuery(tiz::db::Engine engine, const QString &balanceView);

} // namespace ModuleSQL
