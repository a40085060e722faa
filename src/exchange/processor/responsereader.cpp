/*
 * Turns a qbXML response text into records in the module's shared collections. read() parses the
 * text, picks the table entry whose kinds include the query kind, replaces that entry's
 * collections with empty ones, and walks every response element of the entry's name. Each child of
 * a response with status 0 goes to readRecordElement, which dispatches by tag to a mapping-driven
 * list reader, readItem or a TransactionReader. Records enter through RecordSink::add, and the
 * first failure stops the read with its reason, leaving what was added so far in the new
 * collections.
 */
#include "exchange/processor/responsereader.h"

#include "exchange/modquickbooks.h"
#include "exchange/recordmappings.h"
#include "exchange/recordsink.h"
#include "exchange/transactionreader.h"

#include <QDomDocument>
#include <QDomNodeList>

using namespace modQuickBooks;

namespace qb {

namespace {

    // A new empty collection takes the shared pointer's place; anyone still holding the old
    // pointer keeps the old records.
    template<typename Record> void renew(std::shared_ptr<Collection<Record>> &collection)
    {
        collection = std::make_shared<Collection<Record>>();
    }

    // Ties the query kinds read as one response element to the collections that element fills;
    // kinds 6 and 8, for instance, both read InvoiceQueryRs into the invoice and invoice-line
    // collections.
    struct KindEntry
    {
        QList<int> kinds;
        const char *responseElement;
        void (*renewCollections)();
    };

    // Built once on first use; each kind appears in one entry at most.
    const QList<KindEntry> &kindTable()
    {
        static const QList<KindEntry> table {
            { { 0 }, "CustomerQueryRs", [] { renew(QbCustomers); } },
            { { 2 }, "VendorQueryRs", [] { renew(QbVendors); } },
            { { 4 }, "ItemQueryRs",
                [] {
                    renew(QbItems);
                    renew(QbItemGroupLines);
                } },
            { { 6, 8 }, "InvoiceQueryRs",
                [] {
                    renew(QbInvoices);
                    renew(QbInvoiceLines);
                } },
            { { 11 }, "ShipMethodQueryRs", [] { renew(QbShipMethods); } },
            { { 12 }, "CustomerMsgQueryRs", [] { renew(QbCustomerMessages); } },
            { { 13 }, "CustomerTypeQueryRs", [] { renew(QbCustomerTypes); } },
            { { 14 }, "JobTypeQueryRs", [] { renew(QbJobTypes); } },
            { { 15 }, "VendorTypeQueryRs", [] { renew(QbVendorTypes); } },
            { { 16 }, "TermsQueryRs", [] { renew(QbTerms); } },
            { { 17 }, "PaymentMethodQueryRs", [] { renew(QbPaymentMethods); } },
            { { 18 }, "SalesTaxCodeQueryRs", [] { renew(QbSalesTaxCodes); } },
            { { 19, 20 }, "BillQueryRs",
                [] {
                    renew(QbBills);
                    renew(QbBillLines);
                } },
            { { 21, 22 }, "PurchaseOrderQueryRs",
                [] {
                    renew(QbPurchaseOrders);
                    renew(QbPurchaseOrderLines);
                } },
        };
        return table;
    }

    // A list record: built by its mapping (after an optional preset member) and
    // added under its key member.
    template<typename Record>
    bool readListRecord(const QDomElement &element, const RecordMapping &mapping,
        std::shared_ptr<Collection<Record>> &collection, const char *collectionName, int keyMember,
        QString &failure, int presetMember = -1, const QString &presetText = {})
    {
        // The preset goes in first, then the mapping fills from the element; the record is added
        // under the text of keyMember, and RecordSink::add decides, through failure, whether it is
        // taken.
        auto record = std::make_shared<Record>();
        if (presetMember >= 0)
            (*record)[presetMember] = presetText;
        mapping.fill(*record, element);
        return RecordSink::add(collection, collectionName, (*record)[keyMember], record, failure);
    }

    // Each tag here goes to readItem, which records the tag itself as the item's type.
    const QStringList kItemElements {
        "ItemServiceRet",
        "ItemNonInventoryRet",
        "ItemOtherChargeRet",
        "ItemInventoryRet",
        "ItemInventoryAssemblyRet",
        "ItemSubtotalRet",
        "ItemDiscountRet",
        "ItemPaymentRet",
        "ItemSalesTaxRet",
        "ItemSalesTaxGroupRet",
        "ItemGroupRet",
    };

    TransactionReader<InvoiceItem>::Kind invoiceKind()
    {
        return { &RecordMappings::invoiceHeader(), &QbInvoices, "QbInvoices", &QbInvoiceLines,
            "QbInvoiceLines", { "InvoiceLineRet" }, { "InvoiceLineGroupRet" }, { "InvoiceLineRet" },
            "Rate", { "SalesTaxCodeRef" }, false };
    }

    // Bills differ from invoices in their line tags, in Cost for Rate, in CustomerRef and ClassRef
    // for SalesTaxCodeRef, and in the final flag.
    TransactionReader<BillItem>::Kind billKind()
    {
        return { &RecordMappings::billHeader(), &QbBills, "QbBills", &QbBillLines, "QbBillLines",
            { "ItemLineRet" }, { "ItemGroupLineRet" }, { "ItemLineRet" }, "Cost",
            { "CustomerRef", "ClassRef" }, true };
    }

    TransactionReader<InvoiceItem>::Kind purchaseOrderKind()
    {
        // QuickBooks sends purchase-order groups as PurchaseOrderLineGroupRet
        // holding PurchaseOrderLineRet components; the invoice names are read too.
        return { &RecordMappings::purchaseOrderHeader(), &QbPurchaseOrders, "QbPurchaseOrders",
            &QbPurchaseOrderLines, "QbPurchaseOrderLines", { "PurchaseOrderLineRet" },
            { "PurchaseOrderLineGroupRet", "InvoiceLineGroupRet" },
            { "PurchaseOrderLineRet", "InvoiceLineRet" }, "Rate", { "SalesTaxCodeRef" }, false };
    }

} // namespace

// kind is the query kind the response answers; it chooses the response element read and the
// collections renewed.
ReadOutcome ResponseReader::read(const QString &responseText, int kind)
{
    QDomDocument document;
    QString reason;
    // A text that is not XML fails with the parser's reason and touches no collection.
    if (!document.setContent(responseText, &reason))
        return { ReadOutcome::Result::NotLoaded, reason };

    const KindEntry *entry = nullptr;
    for (const KindEntry &candidate : kindTable())
        if (candidate.kinds.contains(kind))
            entry = &candidate;
    if (!entry)
        return { ReadOutcome::Result::ReadFailure,
            QStringLiteral("The query kind %1 cannot be read.").arg(kind) };

    const QDomNodeList responses
        = document.elementsByTagName(QLatin1String(entry->responseElement));
    // Renewed before any status is looked at, so an empty or failed answer leaves the kind's
    // collections empty rather than holding an earlier read.
    entry->renewCollections();
    // Each response element of the entry's name is read in document order; one with status 1 adds
    // nothing and the next is read.
    for (int i = 0; i < responses.size(); ++i) {
        const QDomElement response = responses.at(i).toElement();
        // statusMessage is optional in qbXML: without it the message is empty.
        for (const char *attribute : { "statusCode", "statusSeverity" })
            if (!response.hasAttribute(QLatin1String(attribute)))
                return { ReadOutcome::Result::ReadFailure,
                    QStringLiteral("%1 carries no %2.")
                        .arg(response.tagName(), QLatin1String(attribute)) };
        // Only statusCode decides; any code other than "0" and "1" stops the whole read with the
        // statusMessage of that response.
        const QString statusCode = response.attribute(QStringLiteral("statusCode"));
        // Status 1 means QuickBooks found nothing: an empty answer, not an error.
        if (statusCode == u"1")
            continue;
        if (statusCode != u"0")
            return { ReadOutcome::Result::StatusFailure,
                response.attribute(QStringLiteral("statusMessage")) };
        // Children that are not records pass through readRecordElement with true, so only a record
        // that cannot be read or added ends the loop.
        QString failure;
        for (QDomElement element = response.firstChildElement(); !element.isNull();
             element = element.nextSiblingElement())
            if (!readRecordElement(element, failure))
                return { ReadOutcome::Result::ReadFailure, failure };
    }
    return {};
}

// Dispatches on the tag: list records go through readListRecord with their mapping, collection and
// key member, items to readItem, transactions to a TransactionReader built for their kind.
bool ResponseReader::readRecordElement(const QDomElement &element, QString &failure)
{
    const QString name = element.tagName();
    if (name == u"CustomerRet")
        return readListRecord(element, RecordMappings::customer(), QbCustomers, "QbCustomers",
            Customer::FullName, failure);
    if (name == u"VendorRet")
        return readListRecord(element, RecordMappings::vendorRecord(), QbVendors, "QbVendors",
            vendor::ListID, failure);
    if (name == u"CustomerTypeRet")
        return readListRecord(element, RecordMappings::customerTypeList(), QbCustomerTypes,
            "QbCustomerTypes", Customer::ListID, failure);
    if (name == u"JobTypeRet")
        return readListRecord(element, RecordMappings::customerTypeList(), QbJobTypes, "QbJobTypes",
            Customer::ListID, failure);
    if (name == u"VendorTypeRet")
        return readListRecord(element, RecordMappings::customerTypeList(), QbVendorTypes,
            "QbVendorTypes", Customer::ListID, failure);
    // Both kinds of terms share QbTerms; TermsType records which tag the record came from,
    // "Standard" or "DateDriven".
    if (name == u"StandardTermsRet" || name == u"DateDrivenTermsRet")
        return readListRecord(element, RecordMappings::terms(), QbTerms, "QbTerms", Terms::ListID,
            failure, Terms::TermsType,
            name == u"StandardTermsRet" ? QStringLiteral("Standard")
                                        : QStringLiteral("DateDriven"));
    if (name == u"ShipMethodRet")
        return readListRecord(element, RecordMappings::listEntry(), QbShipMethods, "QbShipMethods",
            ShipMethod::ListID, failure);
    if (name == u"PaymentMethodRet")
        return readListRecord(element, RecordMappings::listEntry(), QbPaymentMethods,
            "QbPaymentMethods", ShipMethod::ListID, failure);
    if (name == u"CustomerMsgRet")
        return readListRecord(element, RecordMappings::listEntry(), QbCustomerMessages,
            "QbCustomerMessages", ShipMethod::ListID, failure);
    if (name == u"SalesTaxCodeRet")
        return readListRecord(element, RecordMappings::salesTaxCode(), QbSalesTaxCodes,
            "QbSalesTaxCodes", ShipMethod::ListID, failure);
    if (kItemElements.contains(name))
        return readItem(element, failure);
    if (name == u"InvoiceRet")
        return TransactionReader<InvoiceItem>(invoiceKind()).read(element, failure);
    if (name == u"BillRet")
        return TransactionReader<BillItem>(billKind()).read(element, failure);
    if (name == u"PurchaseOrderRet")
        return TransactionReader<InvoiceItem>(purchaseOrderKind()).read(element, failure);
    return true; // not a record element
}

// Builds an item from its children in document order: most go through the item mapping, the
// sales/purchase choice is set as "0" or "1", and component lines become rows of QbItemGroupLines
// under a generated line ID.
bool ResponseReader::readItem(const QDomElement &element, QString &failure)
{
    auto item = std::make_shared<Item>();
    (*item)[Item::ItemType] = element.tagName();
    const RecordMapping &mapping = RecordMappings::item();
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString name = child.tagName();
        // These two still fall through to mapping.apply below, since that else belongs to the
        // component test.
        if (name == u"SalesOrPurchase")
            (*item)[Item::SalesAndPurchase] = QStringLiteral("0");
        else if (name == u"SalesAndPurchase")
            (*item)[Item::SalesAndPurchase] = QStringLiteral("1");
        // A sales-tax group names its component tax items one by one.
        const bool taxComponent = name == u"ItemSalesTaxRef" && element.tagName() == u"ItemSalesTaxGroupRet";
        if (name == u"ItemGroupLine" || name == u"ItemInventoryAssemblyLine" || taxComponent) {
            // A component takes the item's ListID as it stands when the component is met, that is,
            // as set by the children before it.
            auto component = std::make_shared<InvoiceItem>();
            (*component)[InvoiceItem::InvoiceID] = (*item)[Item::ListID];
            // A tax group's component goes through no mapping: its ListID and FullName subelements
            // give the component's item ID and name.
            if (taxComponent) {
                (*component)[InvoiceItem::ItemID] = child.firstChildElement(QStringLiteral("ListID")).text();
                (*component)[InvoiceItem::ItemName] = child.firstChildElement(QStringLiteral("FullName")).text();
            } else {
                RecordMappings::itemComponent().fill(*component, child);
            }
            // Line IDs come from the reader's counter, so they differ across every item one reader
            // reads; a counter at 4 gives "ID5".
            ++m_componentCounter;
            (*component)[InvoiceItem::TxnLineID]
                = QStringLiteral("ID") + QString::number(m_componentCounter);
            // A component that cannot be added stops the item before the item itself is added.
            if (!RecordSink::add(QbItemGroupLines, "QbItemGroupLines",
                    (*component)[InvoiceItem::TxnLineID], component, failure))
                return false;
        } else {
            mapping.apply(*item, child);
        }
    }
    // The item is added last, under its ListID, only after every one of its components went in.
    return RecordSink::add(QbItems, "QbItems", (*item)[Item::ListID], item, failure);
}

} // namespace qb
