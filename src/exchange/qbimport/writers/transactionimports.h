#pragma once

#include "exchange/qbimport/records/entryview.h"
#include "exchange/qbimport/runs/importreport.h"
#include "exchange/qbimport/runs/recordloop.h"

#include <QString>
#include <cstdint>

namespace qb {
class ImportDatabase;

// The three document kinds a QuickBooks transaction is written into.
enum class TransactionKind { Invoice, Bill, PurchaseOrder };

// A document number no other document of the kind carries: the RefNumber
// (cut to the column), else "000001", prefixed by a running number while it
// is taken ("000002-1001"); the document's own key is left out of the check.
QString UniqueDocumentNumber(
    ImportDatabase &db, TransactionKind kind, const QString &refNumber, std::int32_t ownKey);

// The whole walk: one query (all transactions, or those of the date range)
// and every transaction of the answer with its lines.
ImportReport importTransactions(ImportDatabase &db, TransactionKind kind, const QString &fromDate,
    const QString &toDate, const RunHooks &hooks = {});

} // namespace qb

// One QuickBooks transaction, header and lines, written into its document
// tables, found again by its TxnID on later imports. Returns 1 when written,
// 0 when skipped (a bill without vendor name). Database failures are thrown.
namespace modQuickBooks {

int ImportInvoice(qb::ImportDatabase &db, const qb::EntryView &header, const qb::LineIndex &lines);
int ImportBill(qb::ImportDatabase &db, const qb::EntryView &header, const qb::LineIndex &lines);
int ImportPurchaseOrder(
    qb::ImportDatabase &db, const qb::EntryView &header, const qb::LineIndex &lines);

} // namespace modQuickBooks
