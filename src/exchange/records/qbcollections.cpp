/*
 * Defines the program-wide collection pointers declared in the header, each starting null, and
 * ReleaseQbCollections, which nulls them all.
 */
#include "exchange/records/qbcollections.h"

namespace modQuickBooks {

// Several pointers share a record type: Customer backs four, ShipMethod four, cInvoice three and
// InvoiceItem three. Which pointer holds a record, not its type, tells what the record is.
std::shared_ptr<qb::Collection<qb::Customer>> QbCustomers;
std::shared_ptr<qb::Collection<qb::vendor>> QbVendors;
std::shared_ptr<qb::Collection<qb::Item>> QbItems;
std::shared_ptr<qb::Collection<qb::InvoiceItem>> QbItemGroupLines;
std::shared_ptr<qb::Collection<qb::cInvoice>> QbInvoices;
std::shared_ptr<qb::Collection<qb::InvoiceItem>> QbInvoiceLines;
std::shared_ptr<qb::Collection<qb::cInvoice>> QbBills;
std::shared_ptr<qb::Collection<qb::BillItem>> QbBillLines;
std::shared_ptr<qb::Collection<qb::cInvoice>> QbPurchaseOrders;
std::shared_ptr<qb::Collection<qb::InvoiceItem>> QbPurchaseOrderLines;
std::shared_ptr<qb::Collection<qb::ShipMethod>> QbShipMethods;
std::shared_ptr<qb::Collection<qb::ShipMethod>> QbCustomerMessages;
std::shared_ptr<qb::Collection<qb::Customer>> QbCustomerTypes;
std::shared_ptr<qb::Collection<qb::Customer>> QbJobTypes;
std::shared_ptr<qb::Collection<qb::Customer>> QbVendorTypes;
std::shared_ptr<qb::Collection<qb::Terms>> QbTerms;
std::shared_ptr<qb::Collection<qb::ShipMethod>> QbPaymentMethods;
std::shared_ptr<qb::Collection<qb::ShipMethod>> QbSalesTaxCodes;

// Dropping a pointer releases only this global reference. Records a caller still holds from item()
// stay alive, and RecordSink::add reports "has not been created" until that collection is made
// again.
void ReleaseQbCollections()
{
    QbCustomers = nullptr;
    QbVendors = nullptr;
    QbItems = nullptr;
    QbItemGroupLines = nullptr;
    QbInvoices = nullptr;
    QbInvoiceLines = nullptr;
    QbBills = nullptr;
    QbBillLines = nullptr;
    QbPurchaseOrders = nullptr;
    QbPurchaseOrderLines = nullptr;
    QbShipMethods = nullptr;
    QbCustomerMessages = nullptr;
    QbCustomerTypes = nullptr;
    QbJobTypes = nullptr;
    QbVendorTypes = nullptr;
    QbTerms = nullptr;
    QbPaymentMethods = nullptr;
    QbSalesTaxCodes = nullptr;
}

} // namespace modQuickBooks
