/*
 * Checks a request element against tables of child order and returns the first problem as text, or
 * "" when it fits. Each table entry lists an aggregate's children as ordered slots. shapeOf turns
 * an entry into a name-to-slot map and a set of repeatable names, and shapes() builds these maps
 * once, on first use. refusal accepts only known elements ending in "Rq", then elementRefusal
 * walks the tree depth first. Each child must be known, come in non-decreasing slot order, and
 * repeat only if starred. An element with no entry whose name ends in "Ref" takes ListID and
 * FullName; any other is a leaf, checked by its enumeration and by QbPeerLimits::outOfRange.
 */
#include "qbpeerschema.h"

#include "qbpeerlimits.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace tiz::test {

namespace qbpeerschema_detail {

    // One aggregate: its children as slots in order, separated by blanks.
    // Names joined by "|" share a slot (alternatives, or lines of two kinds
    // that may alternate); a trailing "*" lets an element repeat.
    struct ElementOrder
    {
        // The aggregate's tag name, the key shapes() stores its Shape under.
        QString element;
        QString children;
    };

    // The filters every list query shares, in their order.
    const QString kListQuery = QStringLiteral(
        "ListID* FullName* MaxReturned ActiveStatus FromModifiedDate ToModifiedDate "
        "NameFilter NameRangeFilter ");
    // Like the list query text above, this ends with a blank, so a query's own elements can be
    // appended straight after it. Every transaction query thus opens with repeatable TxnID and
    // RefNumber, then these filters in this order.
    const QString kTransactionQuery = QStringLiteral(
        "TxnID* RefNumber* RefNumberCaseSensitive* MaxReturned ModifiedDateRangeFilter "
        "TxnDateRangeFilter EntityFilter AccountFilter RefNumberFilter RefNumberRangeFilter "
        "CurrencyFilter ");
    // ListID and FullName may each repeat, and each WithChildren form takes one slot after them.
    const QString kWithChildren
        = QStringLiteral("ListID* FullName* ListIDWithChildren FullNameWithChildren");
    // The head and sales fields inventory parts and assemblies share.
    const QString kInventorySales = QStringLiteral(
        "Name BarCode IsActive ClassRef ParentRef ManufacturerPartNumber UnitOfMeasureSetRef "
        "IsTaxIncluded SalesTaxCodeRef SalesDesc SalesPrice IncomeAccountRef PurchaseDesc "
        "PurchaseCost PurchaseTaxCodeRef COGSAccountRef PrefVendorRef AssetAccountRef ");
    // Used whole, never extended, so it needs no trailing blank.
    const QString kAddress
        = QStringLiteral("Addr1 Addr2 Addr3 Addr4 Addr5 City State PostalCode Country Note");

    // Builds the list afresh on each call; shapes() calls it only once.
    QList<ElementOrder> elementOrders()
    {
        // In InvoiceAdd, the one slot InvoiceLineAdd*|InvoiceLineGroupAdd* lets an InvoiceLineAdd,
        // an InvoiceLineGroupAdd and another InvoiceLineAdd follow in turn, since equal slots keep
        // the order. An element listed as a child but without its own entry, such as Name or
        // TxnDate, is a leaf for elementRefusal, or a reference if its name ends in Ref. Each
        // query, add or modification that refusal accepts must have its entry here, as must every
        // aggregate inside one.
        return {
            { "HostQueryRq", "IncludeListMetaData IncludeRetElement*" },
            // List queries.
            { "CustomerQueryRq",
                kListQuery + "TotalBalanceFilter CurrencyFilter ClassFilter IncludeRetElement* OwnerID*" },
            { "VendorQueryRq",
                kListQuery + "TotalBalanceFilter CurrencyFilter ClassFilter IncludeRetElement* OwnerID*" },
            { "ItemQueryRq", kListQuery + "IncludeRetElement* OwnerID*" },
            { "ShipMethodQueryRq", kListQuery + "IncludeRetElement*" },
            { "CustomerMsgQueryRq", kListQuery + "IncludeRetElement*" },
            { "CustomerTypeQueryRq", kListQuery + "IncludeRetElement*" },
            { "JobTypeQueryRq", kListQuery + "IncludeRetElement*" },
            { "VendorTypeQueryRq", kListQuery + "IncludeRetElement*" },
            { "TermsQueryRq", kListQuery + "IncludeRetElement*" },
            { "PaymentMethodQueryRq", kListQuery + "PaymentMethodType IncludeRetElement*" },
            { "SalesTaxCodeQueryRq", kListQuery + "IncludeRetElement*" },
            // Transaction queries.
            { "InvoiceQueryRq",
                kTransactionQuery
                    + "PaidStatus IncludeLineItems IncludeLinkedTxns IncludeRetElement* OwnerID*" },
            { "BillQueryRq",
                kTransactionQuery
                    + "PaidStatus IncludeLineItems IncludeLinkedTxns IncludeRetElement* OwnerID*" },
            { "PurchaseOrderQueryRq",
                kTransactionQuery + "IncludeLineItems IncludeLinkedTxns IncludeRetElement* OwnerID*" },
            // The filters.
            { "NameFilter", "MatchCriterion Name" },
            { "NameRangeFilter", "FromName ToName" },
            { "TotalBalanceFilter", "Operator Amount" },
            { "CurrencyFilter", "ListID* FullName*" },
            { "ClassFilter", kWithChildren },
            { "EntityFilter", kWithChildren },
            { "AccountFilter", kWithChildren },
            { "ModifiedDateRangeFilter", "FromModifiedDate ToModifiedDate" },
            { "TxnDateRangeFilter", "FromTxnDate|DateMacro ToTxnDate" },
            { "RefNumberFilter", "MatchCriterion RefNumber" },
            { "RefNumberRangeFilter", "FromRefNumber ToRefNumber" },
            // Adds.
            { "CustomerAddRq", "CustomerAdd IncludeRetElement*" },
            { "CustomerAdd",
                "Name IsActive ClassRef ParentRef CompanyName Salutation FirstName MiddleName "
                "LastName JobTitle BillAddress ShipAddress ShipToAddress* PrintAs Phone Mobile "
                "Pager AltPhone Fax Email Cc Contact AltContact AdditionalContactRef* Contacts* "
                "CustomerTypeRef TermsRef SalesRepRef OpenBalance OpenBalanceDate SalesTaxCodeRef "
                "ItemSalesTaxRef SalesTaxCountry ResaleNumber AccountNumber CreditLimit "
                "PreferredPaymentMethodRef CreditCardInfo JobStatus JobStartDate "
                "JobProjectedEndDate JobEndDate JobDesc JobTypeRef Notes AdditionalNotes* "
                "PreferredDeliveryMethod PriceLevelRef ExternalGUID TaxRegistrationNumber "
                "CurrencyRef" },
            { "VendorAddRq", "VendorAdd IncludeRetElement*" },
            { "VendorAdd",
                "Name IsActive ClassRef IsTaxAgency CompanyName Salutation FirstName MiddleName "
                "LastName JobTitle VendorAddress ShipAddress Phone Mobile Pager AltPhone Fax Email "
                "Cc Contact AltContact AdditionalContactRef* Contacts* NameOnCheck AccountNumber "
                "Notes AdditionalNotes* VendorTypeRef TermsRef CreditLimit VendorTaxIdent "
                "IsVendorEligibleFor1099 OpenBalance OpenBalanceDate BillingRateRef ExternalGUID "
                "PrefillAccountRef* CurrencyRef" },
            { "InvoiceAddRq", "InvoiceAdd IncludeRetElement*" },
            { "InvoiceAdd",
                "CustomerRef ClassRef ARAccountRef TemplateRef TxnDate RefNumber BillAddress "
                "ShipAddress IsPending PONumber TermsRef DueDate SalesRepRef FOB ShipDate "
                "ShipMethodRef ItemSalesTaxRef Memo CustomerMsgRef IsToBePrinted IsToBeEmailed "
                "IsTaxIncluded CustomerSalesTaxCodeRef Other ExchangeRate ExternalGUID "
                "LinkToTxnID* SetCredit* InvoiceLineAdd*|InvoiceLineGroupAdd*" },
            { "InvoiceLineAdd",
                "ItemRef Desc Quantity UnitOfMeasure Rate|RatePercent|PriceLevelRef ClassRef "
                "Amount OptionForPriceRuleConflict InventorySiteRef InventorySiteLocationRef "
                "SerialNumber|LotNumber ServiceDate SalesTaxCodeRef OverrideItemAccountRef "
                "IsTaxable Other1 Other2 LinkToTxn DataExt*" },
            { "InvoiceModRq", "InvoiceMod IncludeRetElement*" },
            { "InvoiceMod",
                "TxnID EditSequence CustomerRef ClassRef ARAccountRef TemplateRef TxnDate RefNumber "
                "BillAddress ShipAddress IsPending PONumber TermsRef DueDate SalesRepRef FOB ShipDate "
                "ShipMethodRef ItemSalesTaxRef Memo CustomerMsgRef IsToBePrinted IsToBeEmailed "
                "IsTaxIncluded CustomerSalesTaxCodeRef Other ExchangeRate "
                "InvoiceLineMod*|InvoiceLineGroupMod*" },
            { "InvoiceLineMod",
                "TxnLineID ItemRef Desc Quantity UnitOfMeasure OverrideUOMSetRef "
                "Rate|RatePercent|PriceLevelRef ClassRef Amount OptionForPriceRuleConflict "
                "InventorySiteRef InventorySiteLocationRef SerialNumber|LotNumber ServiceDate "
                "SalesTaxCodeRef OverrideItemAccountRef Other1 Other2" },
            { "InvoiceLineGroupMod", "TxnLineID ItemGroupRef Quantity UnitOfMeasure OverrideUOMSetRef "
                "InvoiceLineMod*" },
            { "InvoiceLineGroupAdd",
                "ItemGroupRef Quantity UnitOfMeasure InventorySiteRef InventorySiteLocationRef DataExt*" },
            // The list adds of the export.
            { "PaymentMethodAddRq", "PaymentMethodAdd IncludeRetElement*" },
            { "PaymentMethodAdd", "Name IsActive PaymentMethodType" },
            { "CustomerTypeAddRq", "CustomerTypeAdd IncludeRetElement*" },
            { "CustomerTypeAdd", "Name IsActive ParentRef" },
            { "VendorTypeAddRq", "VendorTypeAdd IncludeRetElement*" },
            { "VendorTypeAdd", "Name IsActive ParentRef" },
            { "SalesTaxCodeAddRq", "SalesTaxCodeAdd IncludeRetElement*" },
            { "SalesTaxCodeAdd", "Name IsActive IsTaxable Desc ItemPurchaseTaxRef ItemSalesTaxRef" },
            { "ShipMethodAddRq", "ShipMethodAdd IncludeRetElement*" },
            { "ShipMethodAdd", "Name IsActive" },
            { "CustomerMsgAddRq", "CustomerMsgAdd IncludeRetElement*" },
            { "CustomerMsgAdd", "Name IsActive" },
            { "StandardTermsAddRq", "StandardTermsAdd IncludeRetElement*" },
            { "StandardTermsAdd", "Name IsActive StdDueDays StdDiscountDays DiscountPct" },
            { "DateDrivenTermsAddRq", "DateDrivenTermsAdd IncludeRetElement*" },
            { "DateDrivenTermsAdd",
                "Name IsActive DayOfMonthDue DueNextMonthDays DiscountDayOfMonth DiscountPct" },
            // The item adds and modifications of the export.
            { "ItemServiceAddRq", "ItemServiceAdd IncludeRetElement*" },
            { "ItemServiceAdd",
                "Name BarCode IsActive ClassRef ParentRef UnitOfMeasureSetRef IsTaxIncluded "
                "SalesTaxCodeRef SalesOrPurchase|SalesAndPurchase ExternalGUID" },
            { "ItemNonInventoryAddRq", "ItemNonInventoryAdd IncludeRetElement*" },
            { "ItemNonInventoryAdd",
                "Name BarCode IsActive ClassRef ParentRef ManufacturerPartNumber "
                "UnitOfMeasureSetRef IsTaxIncluded SalesTaxCodeRef SalesOrPurchase|SalesAndPurchase "
                "ExternalGUID" },
            { "ItemOtherChargeAddRq", "ItemOtherChargeAdd IncludeRetElement*" },
            { "ItemOtherChargeAdd",
                "Name BarCode IsActive ClassRef ParentRef IsTaxIncluded SalesTaxCodeRef "
                "SalesOrPurchase|SalesAndPurchase SpecialItemType ExternalGUID" },
            { "SalesOrPurchase", "Desc Price|PricePercent AccountRef" },
            { "SalesAndPurchase",
                "SalesDesc SalesPrice IncomeAccountRef PurchaseDesc PurchaseCost "
                "PurchaseTaxCodeRef ExpenseAccountRef PrefVendorRef" },
            { "ItemInventoryAddRq", "ItemInventoryAdd IncludeRetElement*" },
            { "ItemInventoryAdd", kInventorySales + "ReorderPoint Max QuantityOnHand TotalValue "
                                                    "InventoryDate ExternalGUID" },
            { "ItemInventoryAssemblyAddRq", "ItemInventoryAssemblyAdd IncludeRetElement*" },
            { "ItemInventoryAssemblyAdd",
                kInventorySales + "BuildPoint Max QuantityOnHand TotalValue InventoryDate "
                                  "ExternalGUID ItemInventoryAssemblyLine*" },
            { "ItemInventoryAssemblyLine", "ItemInventoryRef Quantity" },
            { "ItemSubtotalAddRq", "ItemSubtotalAdd IncludeRetElement*" },
            { "ItemSubtotalAdd", "Name BarCode IsActive ItemDesc SpecialItemType ExternalGUID" },
            { "ItemGroupAddRq", "ItemGroupAdd IncludeRetElement*" },
            { "ItemGroupAdd",
                "Name BarCode IsActive ItemDesc UnitOfMeasureSetRef IsPrintItemsInGroup "
                "SpecialItemType ExternalGUID ItemGroupLine*" },
            { "ItemGroupLine", "ItemRef Quantity UnitOfMeasure" },
            { "ItemDiscountAddRq", "ItemDiscountAdd IncludeRetElement*" },
            { "ItemDiscountAdd",
                "Name BarCode IsActive ClassRef ParentRef ItemDesc SalesTaxCodeRef "
                "DiscountRate|DiscountRatePercent AccountRef ExternalGUID" },
            { "ItemPaymentAddRq", "ItemPaymentAdd IncludeRetElement*" },
            { "ItemPaymentAdd",
                "Name BarCode IsActive ClassRef ItemDesc DepositToAccountRef PaymentMethodRef "
                "ExternalGUID" },
            { "ItemSalesTaxAddRq", "ItemSalesTaxAdd IncludeRetElement*" },
            { "ItemSalesTaxAdd",
                "Name BarCode IsActive ClassRef ItemDesc TaxRate TaxVendorRef "
                "SalesTaxReturnLineRef ExternalGUID" },
            { "ItemSalesTaxGroupAddRq", "ItemSalesTaxGroupAdd IncludeRetElement*" },
            { "ItemSalesTaxGroupAdd", "Name BarCode IsActive ItemDesc ItemSalesTaxRef* ExternalGUID" },
            { "ItemServiceModRq", "ItemServiceMod IncludeRetElement*" },
            { "ItemServiceMod",
                "ListID EditSequence Name BarCode IsActive ClassRef ParentRef UnitOfMeasureSetRef "
                "ForceUOMChange IsTaxIncluded SalesTaxCodeRef SalesOrPurchaseMod|SalesAndPurchaseMod "
                "ExternalGUID" },
            { "ItemNonInventoryModRq", "ItemNonInventoryMod IncludeRetElement*" },
            { "ItemNonInventoryMod",
                "ListID EditSequence Name BarCode IsActive ClassRef ParentRef "
                "ManufacturerPartNumber UnitOfMeasureSetRef ForceUOMChange IsTaxIncluded "
                "SalesTaxCodeRef SalesOrPurchaseMod|SalesAndPurchaseMod ExternalGUID" },
            { "SalesOrPurchaseMod", "Desc Price|PricePercent AccountRef ApplyAccountRefToExistingTxns" },
            { "SalesAndPurchaseMod",
                "SalesDesc SalesPrice IncomeAccountRef ApplyIncomeAccountRefToExistingTxns "
                "PurchaseDesc PurchaseCost PurchaseTaxCodeRef ExpenseAccountRef "
                "ApplyExpenseAccountRefToExistingTxns PrefVendorRef" },
            { "ItemInventoryModRq", "ItemInventoryMod IncludeRetElement*" },
            { "ItemInventoryMod",
                "ListID EditSequence Name BarCode IsActive ClassRef ParentRef "
                "ManufacturerPartNumber UnitOfMeasureSetRef ForceUOMChange IsTaxIncluded "
                "SalesTaxCodeRef SalesDesc SalesPrice IncomeAccountRef "
                "ApplyIncomeAccountRefToExistingTxns PurchaseDesc PurchaseCost PurchaseTaxCodeRef "
                "COGSAccountRef ApplyCOGSAccountRefToExistingTxns PrefVendorRef AssetAccountRef "
                "ReorderPoint Max ExternalGUID" },
            { "ItemFixedAssetModRq", "ItemFixedAssetMod IncludeRetElement*" },
            { "ItemFixedAssetMod",
                "ListID EditSequence Name BarCode IsActive ClassRef AcquiredAs PurchaseDesc "
                "PurchaseDate PurchaseCost VendorOrPayeeName AssetAccountRef FixedAssetSalesInfo "
                "AssetDesc Location PONumber SerialNumber WarrantyExpDate Notes AssetNumber "
                "CostBasis YearEndAccumulatedDepreciation YearEndBookValue ExternalGUID" },
            { "BillAddress", kAddress },
            { "ShipAddress", kAddress },
            { "VendorAddress", kAddress },
        };
    }

    // The values an enumerated element may take.
    const QHash<QString, QStringList> &enumerations()
    {
        // Looked up by leafRefusal only. A leaf not named here takes any text, apart from the
        // range check.
        static const QHash<QString, QStringList> values {
            { "ActiveStatus", { "ActiveOnly", "InactiveOnly", "All" } },
            { "MatchCriterion", { "StartsWith", "Contains", "EndsWith" } },
            { "PaidStatus", { "All", "PaidOnly", "NotPaidOnly" } },
        };
        return values;
    }

    struct Shape
    {
        // Each child name's position, counted from 0 over the blank-separated slots; names joined
        // by "|" share a number.
        QHash<QString, int> slot;
        // Names written with a trailing "*", stored without it.
        QSet<QString> repeatable;
    };

    // "Desc Price|PricePercent AccountRef" gives Desc 0, Price 1, PricePercent 1 and AccountRef 2,
    // none repeatable.
    Shape shapeOf(const QString &children)
    {
        Shape shape;
        // SkipEmptyParts keeps the trailing blanks of the shared query texts, and any double
        // blank, from making empty slots.
        const QStringList positions = children.split(u' ', Qt::SkipEmptyParts);
        for (int i = 0; i < positions.size(); ++i)
            for (QString name : positions[i].split(u'|')) {
                if (name.endsWith(u'*')) {
                    name.chop(1);
                    // "IncludeRetElement*" goes into both the map and the set as
                    // IncludeRetElement.
                    shape.repeatable.insert(name);
                }
                // QHash::insert replaces, so a name written in two slots keeps the later one.
                shape.slot.insert(name, i);
            }
        return shape;
    }

    const QHash<QString, Shape> &shapes()
    {
        // Built on the first call by a function-local static and shared afterwards. A second entry
        // for the same element would replace the first.
        static const QHash<QString, Shape> table = [] {
            QHash<QString, Shape> built;
            for (const ElementOrder &order : elementOrders())
                built.insert(order.element, shapeOf(order.children));
            return built;
        }();
        return table;
    }

    // Every reference (CustomerRef, ParentRef, ...) names its entry the same way.
    const Shape &referenceShape()
    {
        // A reference may hold ListID, FullName, or both in that order, each once.
        static const Shape shape = shapeOf(QStringLiteral("ListID FullName"));
        return shape;
    }

    QString leafRefusal(const QDomElement &element)
    {
        // An element without an entry may hold no elements, so an unlisted aggregate is refused at
        // its first child.
        const QDomElement inner = element.firstChildElement();
        if (!inner.isNull())
            return QStringLiteral("%1 is unknown in %2.").arg(inner.tagName(), element.tagName());
        // The comparison takes the full text and is case-sensitive, so "all" or " All" is refused
        // for ActiveStatus.
        const auto allowed = enumerations().find(element.tagName());
        if (allowed != enumerations().end() && !allowed->contains(element.text()))
            return QStringLiteral("%1 does not take \"%2\".").arg(element.tagName(), element.text());
        // Last comes the numeric range; "" when QbPeerLimits finds nothing wrong.
        return QbPeerLimits::outOfRange(element);
    }

    QString elementRefusal(const QDomElement &element)
    {
        const QString name = element.tagName();
        const auto found = shapes().find(name);
        // Lookup order: the tables first, then the Ref rule for unlisted names ending in Ref, then
        // the leaf checks. A CustomerRef holding Name is refused as "Name is unknown in
        // CustomerRef."
        const Shape *shape = found != shapes().end() ? &*found : nullptr;
        if (!shape && name.endsWith(QStringLiteral("Ref")))
            shape = &referenceShape();
        if (!shape)
            return leafRefusal(element);
        // Starts below every slot, so any known first child is in order.
        int lastSlot = -1;
        QString lastName;
        for (QDomElement child = element.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            const QString childName = child.tagName();
            const auto slot = shape->slot.find(childName);
            if (slot == shape->slot.end())
                return QStringLiteral("%1 is unknown in %2.").arg(childName, name);
            // Equal slots pass, so alternatives and the repeats of a starred name may follow each
            // other. In SalesOrPurchase, "Desc AccountRef Price" gives slots 0, 2, 1 and is
            // refused at Price: "Price comes after AccountRef in SalesOrPurchase."
            if (*slot < lastSlot)
                return QStringLiteral("%1 comes after %2 in %3.").arg(childName, lastName, name);
            // Catches only an immediate repeat. "Name IsActive Name" fails the order test above
            // instead, as slot 0 follows slot 1.
            if (childName == lastName && !shape->repeatable.contains(childName))
                return QStringLiteral("%1 appears twice in %2.").arg(childName, name);
            // Each child is checked fully before its next sibling, so the report is the first
            // problem in document order and nothing after it is looked at.
            const QString inner = elementRefusal(child);
            if (!inner.isEmpty())
                return inner;
            lastSlot = *slot;
            lastName = childName;
        }
        return {};
    }

} // namespace qbpeerschema_detail

QString QbPeerSchema::refusal(const QDomElement &request)
{
    using namespace qbpeerschema_detail;
    // Both tests are needed: a known aggregate such as InvoiceAdd has a shape but is refused as a
    // request.
    if (!request.tagName().endsWith(QStringLiteral("Rq")) || !shapes().contains(request.tagName()))
        return QStringLiteral("%1 is not a known request.").arg(request.tagName());
    // The message names the first refused element; "" when the whole tree fits.
    return elementRefusal(request);
}

} // namespace tiz::test
