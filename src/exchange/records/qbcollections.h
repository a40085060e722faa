#pragma once

#include "exchange/records/billitem.h"
#include "exchange/records/cinvoice.h"
#include "exchange/records/customer.h"
#include "exchange/records/invoiceitem.h"
#include "exchange/records/item.h"
#include "exchange/records/qbcollection.h"
#include "exchange/records/shipmethod.h"
#include "exchange/records/terms.h"
#include "exchange/records/vendor.h"

// The program-wide collections of what QuickBooks answered. Each is null
// until the response reader first starts on a response of its kind; the
// reader renews it for every response of that kind, and a consumer releases
// it (assigns nullptr) when it has walked it.
namespace modQuickBooks {

extern std::shared_ptr<qb::Collection<qb::Customer>> QbCustomers;
extern std::shared_ptr<qb::Collection<qb::vendor>> QbVendors;
extern std::shared_ptr<qb::Collection<qb::Item>> QbItems;
extern std::shared_ptr<qb::Collection<qb::InvoiceItem>> QbItemGroupLines;
extern std::shared_ptr<qb::Collection<qb::cInvoice>> QbInvoices;
extern std::shared_ptr<qb::Collection<qb::InvoiceItem>> QbInvoiceLines;
extern std::shared_ptr<qb::Collection<qb::cInvoice>> QbBills;
extern std::shared_ptr<qb::Collection<qb::BillItem>> QbBillLines;
extern std::shared_ptr<qb::Collection<qb::cInvoice>> QbPurchaseOrders;
extern std::shared_ptr<qb::Collection<qb::InvoiceItem>> QbPurchaseOrderLines;
extern std::shared_ptr<qb::Collection<qb::ShipMethod>> QbShipMethods;
extern std::shared_ptr<qb::Collection<qb::ShipMethod>> QbCustomerMessages;
extern std::shared_ptr<qb::Collection<qb::Customer>> QbCustomerTypes;
extern std::shared_ptr<qb::Collection<qb::Customer>> QbJobTypes;
extern std::shared_ptr<qb::Collection<qb::Customer>> QbVendorTypes;
extern std::shared_ptr<qb::Collection<qb::Terms>> QbTerms;
extern std::shared_ptr<qb::Collection<qb::ShipMethod>> QbPaymentMethods;
extern std::shared_ptr<qb::Collection<qb::ShipMethod>> QbSalesTaxCodes;

// Drops every collection (tests start from a clean program state with it).
void ReleaseQbCollections();

} // namespace modQuickBooks
