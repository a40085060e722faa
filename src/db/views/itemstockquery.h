#pragma once

#include "platform/db/engine.h"

#include <QString>

namespace ModuleSQL {

// One item's stock figures as the Stock view gives them (CustomerKey,
// Sum_ToDayReceiv, Sum_Quantity, On_Hand), read through that item's own lines
// for `Product.<productColumn> = ?`: no row when there is no such item.
// productColumn is a fixed column name (ProductKey, FullName), never outside text.
QString ItemStockQuery(tiz::db::Engine engine, const QString &productColumn);
// The same for the items that meet `condition`, fixed SQL over Product with
// '?' marks of its own (never outside text).
QString ItemStockQueryWhere(tiz::db::Engine engine, const QString &condition);
// One item's NonStock and NonDepleting flags and its On_Hand as the Stock
// view gives it, for `Product.<productColumn> = ?` (a fixed column name):
// each sum taken once, and only when the item's flag lets it count.
QString ItemOnHandQuery(tiz::db::Engine engine, const QString &productColumn);
// The Stock view's columns and rows as a SELECT whose every figure is read
// through the item's own lines, so that a LIMIT or a filter on the items costs
// only the items it keeps (whatever shape the view itself has on the engine).
QString StockPerItem(tiz::db::Engine engine);

// The Stock view's On_Hand for a query that sums every item's lines in one
// pass: "SELECT ProductKey, <sum> AS <sumLabel> … GROUP BY ProductKey" over
// the receipt rows that add to stock and over the lines that take from it,
// each limited further by `condition` (fixed SQL over ReceiverDetail or
// InvoiceDetail with '?' marks of its own; empty: none), to join by
// ProductKey; and On_Hand from the two sums (Null as 0) and the flags of
// `item` (a Product row's name or alias).
QString ReceivedPerItem(tiz::db::Engine engine, const QString &sumLabel, const QString &condition = QString());
QString SoldPerItem(tiz::db::Engine engine, const QString &sumLabel, const QString &condition = QString());
QString OnHandOfSums(tiz::db::Engine engine, const QString &item, const QString &received, const QString &sold);

} // namespace ModuleSQL
