/*
 * Holds the fixed tables the import from a previous database works from: the nine lists it copies,
 * each with the column whose text names its rows, and the columns of those lists that hold another
 * row's key. Both are constant arrays of static storage, so the spans the two accessors return
 * stay valid for the whole program, never change, and are walked in array order.
 */
#include "exchange/previousdb/masterlists.h"

namespace tiz::previousdb {

namespace {

// Most lists are named by FullName; Comments, ShipMethod and Template are named by Comments,
// ShippingMethod and TemplateName instead.
constexpr MasterList kMasterLists[] = {
    { "CustomerType", "FullName" },
    { "VendorType", "FullName" },
    { "Customer", "FullName" },
    { "Vendor", "FullName" },
    { "Product", "FullName" },
    { "Warehouse", "FullName" },
    { "Comments", "Comments" },
    { "ShipMethod", "ShippingMethod" },
    { "Template", "TemplateName" },
};

// Each row reads: table.column holds referencedTable.referencedKey, carried over as
// referencedName. A Parent row points into its own table, e.g. Customer.Parent at
// Customer.CustomerKey by FullName.
constexpr ReferenceColumn kReferenceColumns[] = {
    { "CustomerType", "Parent", "CustomerType", "PKey", "FullName" },
    { "VendorType", "Parent", "VendorType", "PKey", "FullName" },
    { "Customer", "CustomerType", "CustomerType", "PKey", "FullName" },
    { "Customer", "Terms", "PaymentTerms", "PKey", "PaymentTerm" },
    { "Customer", "SalesTaxCode", "SalesTaxCode", "PKey", "TaxCode" },
    { "Customer", "ItemSalesTax", "Product", "ProductKey", "FullName" },
    { "Customer", "JobStatus", "JobStatus", "PKey", "JobStatus" },
    { "Customer", "JobType", "JobType", "PKey", "FullName" },
    { "Customer", "Parent", "Customer", "CustomerKey", "FullName" },
    { "Customer", "TemplateKey", "Template", "PKey", "TemplateName" },
    { "Customer", "UserKey", "Users", "UserKey", "UserName" },
    { "Vendor", "CustomerType", "VendorType", "PKey", "FullName" },
    { "Vendor", "Terms", "PaymentTerms", "PKey", "PaymentTerm" },
    { "Vendor", "SalesTaxCode", "SalesTaxCode", "PKey", "TaxCode" },
    { "Vendor", "ItemSalesTax", "Product", "ProductKey", "FullName" },
    { "Vendor", "JobStatus", "JobStatus", "PKey", "JobStatus" },
    { "Vendor", "JobType", "JobType", "PKey", "FullName" },
    { "Vendor", "Parent", "Vendor", "VendorKey", "FullName" },
    { "Vendor", "TemplateKey", "Template", "PKey", "TemplateName" },
    { "Vendor", "UserKey", "Users", "UserKey", "UserName" },
    { "Product", "Parent", "Product", "ProductKey", "FullName" },
    { "Product", "PrefVendorKey", "Vendor", "VendorKey", "FullName" },
    { "Product", "TaxCode", "SalesTaxCode", "PKey", "TaxCode" },
    { "Product", "TaxAgency", "Vendor", "VendorKey", "FullName" },
    { "Product", "PaymentMethod", "PaymentMethod", "PKey", "PaymentMethod" },
    { "Product", "TemplateKey", "Template", "PKey", "TemplateName" },
    { "Product", "UserKey", "Users", "UserKey", "UserName" },
    { "Warehouse", "Parent", "Warehouse", "PKey", "FullName" },
};

} // namespace

std::span<const MasterList> masterLists()
{
    // The array converts to a span over all its elements, so its size is the list count.
    return kMasterLists;
}

std::span<const ReferenceColumn> referenceColumns()
{
    return kReferenceColumns;
}

} // namespace tiz::previousdb
