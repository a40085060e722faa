#pragma once

#include "exchange/recordmapping.h"

namespace qb {

// The element-to-member mappings of every record element QuickBooks answers
// with, built once.
class RecordMappings
{
public:
    static const RecordMapping &customer(); // "CustomerRet"
    static const RecordMapping &
    customerTypeList(); // "CustomerTypeRet", "JobTypeRet", "VendorTypeRet"
    static const RecordMapping &vendorRecord(); // "VendorRet"
    static const RecordMapping &item(); // the eleven item elements
    static const RecordMapping &itemComponent(); // "ItemGroupLine", "ItemInventoryAssemblyLine"
    static const RecordMapping &terms(); // "StandardTermsRet", "DateDrivenTermsRet"
    static const RecordMapping &listEntry(); // ship and payment methods, customer messages
    static const RecordMapping &salesTaxCode(); // "SalesTaxCodeRet"
    static const RecordMapping &invoiceHeader(); // "InvoiceRet"
    static const RecordMapping &billHeader(); // "BillRet"
    static const RecordMapping &purchaseOrderHeader(); // "PurchaseOrderRet"
};

} // namespace qb
