#pragma once

#include "db/views/viewengine.h"

#include <QString>

// One function per database view: each returns the complete "CREATE VIEW"
// statement of its view for the given engine. The views must be created in
// the order of viewCatalogue() because views read views.
namespace tiz::ModuleSQL {

// Customer and vendor balances
QString CustomerTotal(db::Engine engine);
QString CustomerPaid(db::Engine engine);
QString CustomerBalance(db::Engine engine);
QString CustomerBalance0(db::Engine engine);
QString CustomerBalance1(db::Engine engine);
QString CustomerBalance2(db::Engine engine);
QString CustomerBalance3(db::Engine engine);
QString VendorTotal(db::Engine engine);
QString VendorPaid(db::Engine engine);
QString VendorBalance0(db::Engine engine);
QString VendorBalance(db::Engine engine);
QString VendorBalance1(db::Engine engine);
QString VendorBalance2(db::Engine engine);
QString VendorBalance3(db::Engine engine);

// Payment applications and document balances
QString PaymentDetaili(db::Engine engine);
QString PaymentDetaili2(db::Engine engine);
QString PaymentDetailO(db::Engine engine);
QString PaymentDetailVenO(db::Engine engine);
QString PaymentDetailVenR(db::Engine engine);
QString InvPay(db::Engine engine);
QString InvPay0(db::Engine engine);
QString InvPay2(db::Engine engine);
QString InvPay3(db::Engine engine);
QString PaymentApply(db::Engine engine);
QString PaymentApply0(db::Engine engine);
QString PaymentApply02(db::Engine engine);
QString OrderSale(db::Engine engine);
QString OrderSale0(db::Engine engine);
QString PaymentAppVen(db::Engine engine);
QString PaymentAppVen0(db::Engine engine);
QString PaymentAppVen02(db::Engine engine);
QString POrderPay(db::Engine engine);
QString ReceivPay(db::Engine engine);
QString ReceivPay1(db::Engine engine);

// Stock on hand, on order and allocated
QString OnOrdered1(db::Engine engine);
QString OnOrder(db::Engine engine);
QString pAllocated1(db::Engine engine);
QString pAllocated(db::Engine engine);
QString PurchasePr(db::Engine engine);
QString SalePr(db::Engine engine);
QString ProdOnHand(db::Engine engine);
QString Stock(db::Engine engine);
QString Stock2(db::Engine engine);

// Document lines and reports
QString InvoiceDetailq(db::Engine engine);
QString OrderDetailq(db::Engine engine);
QString ReceiverDetailq(db::Engine engine);
QString Profit(db::Engine engine);
QString SalesReport(db::Engine engine);
QString SOrderReport(db::Engine engine);
QString ReceivReport(db::Engine engine);
QString ReceivReport2(db::Engine engine);
QString ReceivListReport(db::Engine engine);
QString ReceivListReport1(db::Engine engine);
QString POrderReport(db::Engine engine);
QString InvReport(db::Engine engine);
QString ReorderReport(db::Engine engine);
QString TransferWarehouse(db::Engine engine);
QString TransferReport(db::Engine engine);
QString WorkOrderReport(db::Engine engine);

}  // namespace tiz::ModuleSQL
