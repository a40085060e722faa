#pragma once

#include "platform/db/engine.h"

#include <QString>

namespace tiz::reports {

// What differs between the document kinds whose pages follow their screen
// template: the sales order, invoice, estimate and sales receipt on one
// side, the purchase order on the other. Tables and columns are fixed names;
// every value reaches the queries bound.
struct ScreenPageKind
{
    const char *kind;
    const char *headerTable;    // SOrder, Invoice, Estimate, POrder
    const char *keyColumn;      // InvKey, POrdKey
    const char *numberColumn;   // InvNomer, POrdNomer (header and lines)
    const char *onlyRows;       // a condition on the header row, or nullptr
    const char *linesTable;     // OrderDetail, InvoiceDetail, EstimateDetail, POrderDetail
    const char *lineKeyColumn;  // InvDetKey, POrdDetKey
    const char *partyTable;     // Customer, Vendor
    const char *partyKeyColumn; // CustomerKey, VendorKey
    const char *partyColumn;    // the header's Customer or Vendor
    const char *paidView;       // InvPay, OrderSale, POrderPay; nullptr: no paid amount
    bool purchase;              // the rows that differ (see ScreenPageHtml)

    // The kind's row; nullptr for any other kind.
    static const ScreenPageKind *find(const QString &kind);

    // The document with its payment terms and shipping method by its key.
    QString headerSql() const;
    // The lines by the document number, in entry order.
    QString linesSql() const;
    // The party by its key.
    QString partySql() const;
    // What was paid on the document by its key (one row while the kind's
    // balance view has the document); the empty text without a paid view.
    QString paidSql(db::Engine engine) const;
};

}  // namespace tiz::reports
