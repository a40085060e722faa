#pragma once

#include "platform/db/engine.h"

#include <QString>

// One function per database view: each returns the complete "CREATE VIEW"
// statement of its view for the given engine. The views must be created in
// the order of viewCatalogue() because views read views.
namespace ModuleSQL {

// Customer and vendor balances
QString CustomerTotal(tiz::db::Engine engine);
QString CustomerPaid(tiz::db::Engine engine);
QString CustomerBalance(tiz::db::Engine engine);
QString CustomerBalance0(tiz::db::Engine engine);
QString CustomerBalance1(tiz::db::Engine engine);
QString CustomerBalance2(tiz::db::Engine engine);
QString CustomerBalance3(tiz::db::Engine engine);
QString VendorTotal(tiz::db::Engine engine);
QString VendorPaid(tiz::db::Engine engine);
QString VendorBalance0(tiz::db::Engine engine);
QString VendorBalance(tiz::db::Engine engine);
QString VendorBalance1(tiz::db::Engine engine);
QString VendorBalance2(tiz::db::Engine engine);
QString VendorBalance3(tiz::db::Engine engine);

// Payment applications and document balances
QString PaymentDetaili(tiz::db::Engine engine);
QString PaymentDetaili2(tiz::db::Engine engine);
QString PaymentDetailO(tiz::db::Engine engine);
QString PaymentDetailVenO(tiz::db::Engine engine);
QString PaymentDetailVenR(tiz::db::Engine engine);
QString InvPay(tiz::db::Engine engine);
QString InvPay0(tiz::db::Engine engine);
QString InvPay2(tiz::db::Engine engine);
QString InvPay3(tiz::db::Engine engine);
QString PaymentApply(tiz::db::Engine engine);
QString PaymentApply0(tiz::db::Engine engine);
QString PaymentApply02(tiz::db::Engine engine);
QString OrderSale(tiz::db::Engine engine);
QString OrderSale0(tiz::db::Engine engine);
// OrderSale0's first `rows` rows in the order `orderBy` (columns of the view
// that are SOrder's own, ending with InvKey), without the view's sums over
// every order.
QString OrderSale0FirstRows(tiz::db::Engine engine, const QString &orderBy, int rows);
QString PaymentAppVen(tiz::db::Engine engine);
QString PaymentAppVen0(tiz::db::Engine engine);
QString PaymentAppVen02(tiz::db::Engine engine);
QString POrderPay(tiz::db::Engine engine);
QString ReceivPay(tiz::db::Engine engine);
QString ReceivPay1(tiz::db::Engine engine);

// Stock on hand, on order and allocated
QString OnOrdered1(tiz::db::Engine engine);
QString OnOrder(tiz::db::Engine engine);
QString pAllocated1(tiz::db::Engine engine);
QString pAllocated(tiz::db::Engine engine);
QString PurchasePr(tiz::db::Engine engine);
QString SalePr(tiz::db::Engine engine);
QString ProdOnHand(tiz::db::Engine engine);
QString Stock(tiz::db::Engine engine);
QString Stock2(tiz::db::Engine engine);

// Document lines and reports
QString InvoiceDetailq(tiz::db::Engine engine);
QString OrderDetailq(tiz::db::Engine engine);
QString ReceiverDetailq(tiz::db::Engine engine);
QString Profit(tiz::db::Engine engine);
QString SalesReport(tiz::db::Engine engine);
QString SOrderReport(tiz::db::Engine engine);
QString ReceivReport(tiz::db::Engine engine);
QString ReceivReport2(tiz::db::Engine engine);
QString ReceivListReport(tiz::db::Engine engine);
QString ReceivListReport1(tiz::db::Engine engine);
QString POrderReport(tiz::db::Engine engine);
QString InvReport(tiz::db::Engine engine);
QString ReorderReport(tiz::db::Engine engine);
QString TransferWarehouse(tiz::db::Engine engine);
QString TransferReport(tiz::db::Engine engine);
QString WorkOrderReport(tiz::db::Engine engine);

} // namespace ModuleSQL
