#pragma once

#include "platform/db/engine.h"
#include "platform/db/value.h"

#include <QList>
#include <QPair>
#include <QString>

namespace ModuleSQL {

// What the payment applications paid on one document, as the document's
// balance view shows it in its Paid column (`SELECT Paid FROM <view> WHERE
// InvKey = ?`), read through that document's own applications: one row
// (Paid, empty when nothing was applied) when the view has a row for the
// document, none otherwise. Empty for a view that has no such query.
// balanceView is a fixed view name (InvPay, OrderSale, POrderPay, ReceivPay).
QString DocumentPaidQuery(tiz::db::Engine engine, const QString &balanceView);

// The same sum whatever the document's own status: what the view would show
// once the document's status counts again. An editor shows it while the
// status it holds counts (PaidCountsAtStatus), as the view will once the
// document is saved.
QString DocumentAppliedQuery(tiz::db::Engine engine, const QString &balanceView);

// Whether the view counts what was paid on a document of this status: the
// invoice payment view leaves out an invoice that is returned, waiting or
// cancelled (status 2 and above); the other views keep every document.
bool PaidCountsAtStatus(const QString &balanceView, const tiz::Value &status);

// The statement that sets the stored BalanceDue of documents to their Total
// less what their counted applications paid, as the document editors store
// it and the balance views show it, for the documents whose keys are bound
// to its `documentCount` marks. applicationKind is the applications' Payment
// word ('Invoice', 'Order', 'POrder', 'Receive'); empty for another word or
// no documents. The invoices the view leaves out get what their editor
// gives them: a sales receipt owes nothing, an invoice returned, waiting or
// cancelled its whole total; work orders and transfers are not touched.
QString StoredBalanceUpdate(tiz::db::Engine engine, const QString &applicationKind, int documentCount);

// The statement that locks the rows StoredBalanceUpdate() writes, in key
// order, ahead of it: on the server the update's sum then sees every
// application committed by a transaction that held a row it waited for.
// Empty on the file, whose write transaction holds the whole database.
QString StoredBalanceLock(tiz::db::Engine engine, const QString &applicationKind, int documentCount);

// The keys of the named documents that exist, in key order; on the server
// their rows are locked FOR UPDATE, as StoredBalanceLock() locks them: a
// road that changes applications takes it before it changes any, so every
// road holds documents before applications.
QString DocumentRowsLock(tiz::db::Engine engine, const QString &applicationKind, int documentCount);

// Every kept document's key: per applications' Payment word ('Invoice',
// 'Order', 'POrder', 'Receive'), the query that reads the keys of all its
// documents in key order.
QList<QPair<QString, QString>> StoredBalanceDocumentKeys();

// The documents the keeper stores though their balance view leaves them out
// (sales receipts, invoices returned, waiting or cancelled): per
// applications' Payment word, the query that reads their keys in key order.
QList<QPair<QString, QString>> LeftOutBalanceDocumentKeys();

// The applications' Payment word of the documents whose balances the view
// shows ('Invoice' for InvPay); empty for another view.
QString PaidApplicationKind(const QString &balanceView);

} // namespace ModuleSQL
