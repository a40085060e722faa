#include "exchange/recordmappings.h"

#include "exchange/records/cinvoice.h"
#include "exchange/records/customer.h"
#include "exchange/records/invoiceitem.h"
#include "exchange/records/item.h"
#include "exchange/records/shipmethod.h"
#include "exchange/records/terms.h"
#include "exchange/records/vendor.h"

namespace qb {

namespace {

    const QStringList kListBasics { "ListID", "TimeCreated", "TimeModified", "EditSequence", "Name",
        "IsActive" };

    // Every member of a record except those named.
    template<typename Record> QStringList allBut(const QStringList &kept)
    {
        QStringList excluded;
        for (const QString &name : Record::memberNameList())
            if (!kept.contains(name))
                excluded.append(name);
        return excluded;
    }

} // namespace

const RecordMapping &RecordMappings::customer()
{
    static const RecordMapping mapping
        = RecordMapping::byMemberNames(Customer::memberNameList(), { "TotalBalance" });
    return mapping;
}

const RecordMapping &RecordMappings::customerTypeList()
{
    static const RecordMapping mapping = RecordMapping::byMemberNames(Customer::memberNameList(),
        allBut<Customer>(
            kListBasics + QStringList { "FullName", "ParentRef_ListID", "ParentRef_FullName" }));
    return mapping;
}

const RecordMapping &RecordMappings::vendorRecord()
{
    static const RecordMapping mapping = RecordMapping::byMemberNames(vendor::memberNameList(),
        { "Salutation", "NameOnCheck" }, { { "BillAddress", "VendorAddress" } });
    return mapping;
}

const RecordMapping &RecordMappings::item()
{
    // Several kinds' elements land in one member.
    static const RecordMapping mapping {
        { "ListID", Item::ListID },
        { "TimeCreated", Item::TimeCreated },
        { "TimeModified", Item::TimeModified },
        { "EditSequence", Item::EditSequence },
        { "Name", Item::Name },
        { "FullName", Item::FullName },
        { "IsActive", Item::IsActive },
        { "Sublevel", Item::Sublevel },
        { "ParentRef/ListID", Item::ParentRef_ListID },
        { "ParentRef/FullName", Item::ParentRef_FullName },
        { "SalesTaxCodeRef/ListID", Item::SalesTaxCodeRef_ListID },
        { "SalesTaxCodeRef/FullName", Item::SalesTaxCodeRef_FullName },
        { "SalesOrPurchase/Price", Item::Price },
        { "DiscountRate", Item::Price },
        { "SalesOrPurchase/Desc", Item::Desc },
        { "SalesPrice", Item::SalesPrice },
        { "SalesAndPurchase/SalesPrice", Item::SalesPrice },
        { "TaxRate", Item::SalesPrice },
        { "DiscountRatePercent", Item::SalesPrice },
        { "SalesDesc", Item::SalesDesc },
        { "SalesAndPurchase/SalesDesc", Item::SalesDesc },
        { "ItemDesc", Item::SalesDesc },
        { "PurchaseDesc", Item::PurchaseDesc },
        { "SalesAndPurchase/PurchaseDesc", Item::PurchaseDesc },
        { "PurchaseCost", Item::PurchaseCost },
        { "SalesAndPurchase/PurchaseCost", Item::PurchaseCost },
        { "AverageCost", Item::AverageCost },
        { "PrefVendorRef/ListID", Item::PrefVendorID },
        { "SalesAndPurchase/PrefVendorRef/ListID", Item::PrefVendorID },
        { "PrefVendorRef/FullName", Item::PrefVendor },
        { "SalesAndPurchase/PrefVendorRef/FullName", Item::PrefVendor },
        { "IsPrintItemsInGroup", Item::IsPrintItemsInGroup },
        { "PaymentMethodRef/ListID", Item::PaymentMethodRef_ListID },
        { "PaymentMethodRef/FullName", Item::PaymentMethodRef_FullName },
        { "DepositToAccountRef/ListID", Item::DepositToAccountRef_ListID },
        { "DepositToAccountRef/FullName", Item::DepositToAccountRef_FullName },
    };
    return mapping;
}

const RecordMapping &RecordMappings::itemComponent()
{
    // A component keeps the whole full name of its item.
    static const RecordMapping mapping {
        { "Rate", InvoiceItem::Rate },
        { "Quantity", InvoiceItem::Quantity },
        { "ItemRef/ListID", InvoiceItem::ItemID },
        { "ItemRef/FullName", InvoiceItem::ItemName },
        { "ItemInventoryRef/ListID", InvoiceItem::ItemID },
        { "ItemInventoryRef/FullName", InvoiceItem::ItemName },
    };
    return mapping;
}

const RecordMapping &RecordMappings::terms()
{
    static const RecordMapping mapping
        = RecordMapping::byMemberNames(Terms::memberNameList(), { "TermsType" });
    return mapping;
}

const RecordMapping &RecordMappings::listEntry()
{
    static const RecordMapping mapping
        = RecordMapping::byMemberNames(ShipMethod::memberNameList(), { "IsTaxable" });
    return mapping;
}

const RecordMapping &RecordMappings::salesTaxCode()
{
    static const RecordMapping mapping = RecordMapping::byMemberNames(ShipMethod::memberNameList());
    return mapping;
}

const RecordMapping &RecordMappings::invoiceHeader()
{
    static const RecordMapping mapping = RecordMapping::byMemberNames(
        cInvoice::memberNameList(), {}, { { "Invoice_Memo", "Memo" } });
    return mapping;
}

const RecordMapping &RecordMappings::billHeader()
{
    static const RecordMapping mapping = [] {
        QStringList excluded { "PONumber", "IsFinanceCharge", "ShipDate", "Subtotal",
            "SalesTaxPercentage", "SalesTaxTotal", "BalanceRemaining", "IsToBePrinted", "FOB" };
        for (const QString &name : cInvoice::memberNameList())
            for (const char *prefix : { "ShipMethodRef_", "BillAddress_", "ShipAddress_",
                     "ItemSalesTaxRef_", "CustomerSalesTaxCodeRef_", "CustomerMsgRef_" })
                if (name.startsWith(QLatin1String(prefix)))
                    excluded.append(name);
        return RecordMapping::byMemberNames(cInvoice::memberNameList(), excluded,
            { { "CustomerRef", "VendorRef" }, { "ARAccountRef", "APAccountRef" },
                { "AppliedAmount", "AmountDue" }, { "Invoice_Memo", "Memo" } });
    }();
    return mapping;
}

const RecordMapping &RecordMappings::purchaseOrderHeader()
{
    static const RecordMapping mapping
        = RecordMapping::byMemberNames(cInvoice::memberNameList(), { "PONumber" },
            { { "CustomerRef", "VendorRef" }, { "BillAddress", "VendorAddress" },
                { "ShipDate", "ExpectedDate" }, { "AppliedAmount", "TotalAmount" },
                { "Invoice_Memo", "Memo" } });
    return mapping;
}

} // namespace qb
