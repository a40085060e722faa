/*
 * Holds every list mode's delete rule in one static table and looks a rule up by its mode name. A
 * rule gives the usage checks whose found rows refuse the delete, the dependant tables cleared
 * with the record, and for Warehouse the one key never deleted (LocationName::kCompanyLocation).
 * Each query gets the record's key at each '?', so "TaxCode = ? OR TaxCode2 = ?" binds it twice.
 * ProductSet appears both ways: a product that is another item's Component refuses the delete,
 * while rows whose ProductGroup is the product go with it. findDeleteRule hands out pointers into
 * the table, which lives for the whole run.
 */
#include "db/views/locationname.h"
#include "lists/engine/listmode.h"
#include "lists/records/usagecheck.h"

namespace tiz::lists {

namespace {

    using E = UsageCheck::Entry;

    // Every table that refers to a record of the kind, documents first in the
    // order the user is told about them; then the references the old checks
    // missed (jobs, components, preferred vendors, tax items, terms of
    // parties), so that a delete never leaves rows pointing nowhere.
    const QList<DeleteRule> &rules()
    {
        // The table is a function-local static, so it is built on the first call and later calls
        // reuse it. Within a rule the checks keep their list order, and the first one that finds
        // rows gives the refusal, so documents are reported before jobs, components or types. The
        // 'm'/'t' queries left-join ReceiverDetail to Invoice: a made row ('m') matches the
        // invoice whose OrdKey is its RecDetKey with TxnType 2, and an arriving row ('t') matches
        // the one whose InvKey is its Transfer with TxnType 3. COALESCE lists that invoice's
        // number, or the bare 'm' or 't' when none matches.
        static const QList<DeleteRule> all = {
            { "Customer",
                {
                    { "SELECT InvNomer, Date FROM Invoice WHERE Customer = ? ORDER BY InvKey",
                        "You can not delete this Customer. You should at first delete Invoices:",
                        E::Dated, " Invoice # " },
                    { "SELECT InvNomer, Date FROM SOrder WHERE Customer = ? ORDER BY InvKey",
                        "You can not delete this Customer. You should at first delete Sale Orders:",
                        E::Dated, " Sale Order # " },
                    { "SELECT InvNomer, Date FROM Estimate WHERE Customer = ? ORDER BY InvKey",
                        "You can not delete this Customer. You should at first delete Estimates:",
                        E::Dated, " Estimate # " },
                    { "SELECT PaymentNomer, Date FROM Payment WHERE Customer = ? ORDER BY "
                      "PaymentKey",
                        "You can not delete this Customer. You should at first delete Payments:",
                        E::Dated, " Payment # " },
                    { "SELECT FullName FROM Customer WHERE Parent = ? ORDER BY CustomerKey",
                        "You can not delete this Customer. You should at first delete its Jobs:",
                        E::Named, nullptr },
                    { "SELECT POrdNomer FROM POrderDetail WHERE Customer = ? ORDER BY POrdDetKey",
                        "You can not delete this Customer. It is named in such Purchase Orders: ",
                        E::Numbered, nullptr },
                    { "SELECT ReceiverNomer, Date FROM Receiver WHERE TxnType = 4 AND TermsKey = ? "
                      "ORDER BY ReceiverKey",
                        "You can not delete this Customer. You should at first delete Adjustments:",
                        E::Dated, " Adjustment # " },
                    // The customer or job a receipt's line (or an
                    // adjustment's) is for; a work order's made row and a
                    // transfer's arriving rows are told by their orders.
                    { "SELECT ReceiverNomer FROM ReceiverDetail WHERE Customer = ? AND "
                      "COALESCE(ReceiverNomer, '') NOT IN ('m', 't') ORDER BY RecDetKey",
                        "You can not delete this Customer. It is named in such Receiving Lists: ",
                        E::Numbered, nullptr },
                    { "SELECT COALESCE(Invoice.InvNomer, ReceiverDetail.ReceiverNomer) FROM "
                      "ReceiverDetail LEFT JOIN Invoice ON (ReceiverDetail.ReceiverNomer = 'm' AND "
                      "Invoice.OrdKey = ReceiverDetail.RecDetKey AND Invoice.TxnType = 2) OR "
                      "(ReceiverDetail.ReceiverNomer = 't' AND Invoice.InvKey = ReceiverDetail.Transfer "
                      "AND Invoice.TxnType = 3) WHERE ReceiverDetail.Customer = ? AND "
                      "ReceiverDetail.ReceiverNomer IN ('m', 't') ORDER BY ReceiverDetail.RecDetKey",
                        "You can not delete this Customer. It is named in such Work Orders and "
                        "Transfers: ",
                        E::Numbered, nullptr },
                },
                {} },
            { "Vendor",
                {
                    { "SELECT POrdNomer, Date FROM POrder WHERE Vendor = ? ORDER BY POrdKey",
                        "You can not delete this Vendor. You should at first delete Purchase "
                        "Orders:",
                        E::Dated, " POrder # " },
                    { "SELECT ReceiverNomer, Date FROM Receiver WHERE Vendor = ? AND TxnType <> 4 "
                      "ORDER BY ReceiverKey",
                        "You can not delete this Vendor. You should at first delete Receiving "
                        "Lists:",
                        E::Dated, " Receiving List # " },
                    { "SELECT PaymentNomer, Date FROM PaymentVen WHERE Customer = ? ORDER BY "
                      "PaymentKey",
                        "You can not delete this Vendor. You should at first delete Vendor "
                        "Payments:",
                        E::Dated, " Payment # " },
                    { "SELECT FullName FROM Vendor WHERE Parent = ? ORDER BY VendorKey",
                        "You can not delete this Vendor. You should at first delete its Jobs:",
                        E::Named, nullptr },
                    { "SELECT FullName FROM Product WHERE PrefVendorKey = ? OR TaxAgency = ? "
                      "ORDER BY ProductKey",
                        "You can not delete this Vendor. It is the preferred vendor or tax agency "
                        "of such "
                        "Items: ",
                        E::Named, nullptr },
                    { "SELECT InvNomer FROM InvoiceDetail WHERE VendorK = ? ORDER BY InvDetKey",
                        "You can not delete this Vendor. It is named in such Invoices: ",
                        E::Numbered, nullptr },
                    { "SELECT InvNomer FROM OrderDetail WHERE VendorK = ? ORDER BY InvDetKey",
                        "You can not delete this Vendor. It is named in such Sale Orders: ",
                        E::Numbered, nullptr },
                    { "SELECT InvNomer FROM EstimateDetail WHERE VendorK = ? ORDER BY InvDetKey",
                        "You can not delete this Vendor. It is named in such Estimates: ",
                        E::Numbered, nullptr },
                },
                {} },
            { "Product",
                {
                    { "SELECT InvNomer FROM InvoiceDetail WHERE ProductKey = ? ORDER BY InvDetKey",
                        "You can not delete this Product. This product is used in such Invoices: ",
                        E::Numbered, nullptr },
                    { "SELECT InvNomer FROM OrderDetail WHERE ProductKey = ? ORDER BY InvDetKey",
                        "You can not delete this Product. This product is used in such Sale "
                        "Orders: ",
                        E::Numbered, nullptr },
                    { "SELECT InvNomer FROM EstimateDetail WHERE ProductKey = ? ORDER BY InvDetKey",
                        "You can not delete this Product. This product is used in such Estimates: ",
                        E::Numbered, nullptr },
                    { "SELECT POrdNomer FROM POrderDetail WHERE ProductKey = ? ORDER BY POrdDetKey",
                        "You can not delete this Product. This product is used in such Purchase "
                        "Orders: ",
                        E::Numbered, nullptr },
                    // A work order's row of what it made ("m") and a
                    // transfer's rows at its destination ("t") are told by
                    // their documents, not as receiving lists.
                    { "SELECT ReceiverNomer FROM ReceiverDetail WHERE ProductKey = ? AND "
                      "COALESCE(ReceiverNomer, '') NOT IN ('m', 't') ORDER BY RecDetKey",
                        "You can not delete this Product. This product is used in such Receiving "
                        "Lists: ",
                        E::Numbered, nullptr },
                    // A made row no work order names still refuses the
                    // delete, rather than be left naming no item.
                    { "SELECT COALESCE(Invoice.InvNomer, ReceiverDetail.ReceiverNomer) FROM "
                      "ReceiverDetail LEFT JOIN Invoice ON Invoice.OrdKey = ReceiverDetail.RecDetKey "
                      "AND Invoice.TxnType = 2 WHERE ReceiverDetail.ProductKey = ? AND "
                      "ReceiverDetail.ReceiverNomer = 'm' ORDER BY ReceiverDetail.RecDetKey",
                        "You can not delete this Product. This product is made by such Work Orders: ",
                        E::Numbered, nullptr },
                    { "SELECT Product.FullName FROM ProductSet JOIN Product ON Product.ProductKey "
                      "= "
                      "ProductSet.ProductGroup WHERE ProductSet.Component = ? ORDER BY "
                      "ProductSet.Pkey",
                        "You can not delete this Product. This product is a component of such "
                        "Items: ",
                        E::Named, nullptr },
                    { "SELECT InvNomer FROM Invoice WHERE TaxCode = ? OR TaxCode2 = ? ORDER BY "
                      "InvKey",
                        "You can not delete this Product. This tax item is used in such Invoices: ",
                        E::Numbered, nullptr },
                    { "SELECT InvNomer FROM SOrder WHERE TaxCode = ? OR TaxCode2 = ? ORDER BY InvKey",
                        "You can not delete this Product. This tax item is used in such Sale Orders: ",
                        E::Numbered, nullptr },
                    { "SELECT InvNomer FROM Estimate WHERE TaxCode = ? OR TaxCode2 = ? ORDER BY InvKey",
                        "You can not delete this Product. This tax item is used in such Estimates: ",
                        E::Numbered, nullptr },
                    { "SELECT POrdNomer FROM POrder WHERE TaxCode = ? OR TaxCode2 = ? ORDER BY POrdKey",
                        "You can not delete this Product. This tax item is used in such Purchase "
                        "Orders: ",
                        E::Numbered, nullptr },
                    { "SELECT FullName FROM Customer WHERE ItemSalesTax = ? ORDER BY CustomerKey",
                        "You can not delete this Product. This tax item is used by such "
                        "Customers: ",
                        E::Named, nullptr },
                },
                { { "ImageP", "ProductKey" }, { "ProductSet", "ProductGroup" } } },
            { "Warehouse",
                {
                    { "SELECT InvNomer FROM InvoiceDetail WHERE Warehouse = ? ORDER BY InvDetKey",
                        "You can not delete this Location. You should at first delete Invoices:",
                        E::Line, " Invoice # " },
                    { "SELECT InvNomer FROM OrderDetail WHERE Warehouse = ? ORDER BY InvDetKey",
                        "You can not delete this Location. You should at first delete Sale Orders:",
                        E::Line, " Sale Order # " },
                    { "SELECT InvNomer FROM EstimateDetail WHERE Warehouse = ? ORDER BY InvDetKey",
                        "You can not delete this Location. You should at first delete Estimates:",
                        E::Line, " Estimate # " },
                    { "SELECT ReceiverNomer FROM ReceiverDetail WHERE Warehouse = ? ORDER BY "
                      "RecDetKey",
                        "You can not delete this Location. You should at first delete Item "
                        "Receipts:",
                        E::Line, " Item Receipt # " },
                    { "SELECT POrdNomer FROM POrderDetail WHERE Warehouse = ? ORDER BY POrdDetKey",
                        "You can not delete this Location. You should at first delete Purchase "
                        "Orders:",
                        E::Line, " Purchase Order # " },
                    { "SELECT InvNomer FROM Invoice WHERE Warehouse = ? OR (TxnType IN (2, 3) AND "
                      "TermPkey = ?) ORDER BY InvKey",
                        "You can not delete this Location. You should at first delete Work Orders "
                        "and "
                        "Transfers:",
                        E::Line, " Document # " },
                    // Headers whose lines may name no location of their own.
                    { "SELECT InvNomer FROM SOrder WHERE Warehouse = ? ORDER BY InvKey",
                        "You can not delete this Location. You should at first delete Sale Orders:",
                        E::Line, " Sale Order # " },
                    { "SELECT InvNomer FROM Estimate WHERE Warehouse = ? ORDER BY InvKey",
                        "You can not delete this Location. You should at first delete Estimates:",
                        E::Line, " Estimate # " },
                    { "SELECT ReceiverNomer FROM Receiver WHERE Warehouse = ? AND TxnType <> 4 ORDER BY "
                      "ReceiverKey",
                        "You can not delete this Location. You should at first delete Item "
                        "Receipts:",
                        E::Line, " Item Receipt # " },
                    { "SELECT ReceiverNomer FROM Receiver WHERE Warehouse = ? AND TxnType = 4 ORDER BY "
                      "ReceiverKey",
                        "You can not delete this Location. You should at first delete Adjustments:",
                        E::Line, " Adjustment # " },
                    { "SELECT POrdNomer FROM POrder WHERE Warehouse = ? ORDER BY POrdKey",
                        "You can not delete this Location. You should at first delete Purchase "
                        "Orders:",
                        E::Line, " Purchase Order # " },
                    { "SELECT FullName FROM Warehouse WHERE Parent = ? ORDER BY PKey",
                        "You can not delete this Location. It has such Sublocations: ", E::Named,
                        nullptr },
                },
                {},
                // Every line stored with no location of its own stands there.
                LocationName::kCompanyLocation,
                "You can not delete this Location. It is the company's own location, where every line "
                "without a location of its own stands." },
            { "PaymentTerms",
                {
                    { "SELECT InvNomer FROM Invoice WHERE TxnType = 0 AND TermPkey = ? ORDER BY "
                      "InvKey",
                        "You can not delete this term. This term is used in such Invoices: ",
                        E::Numbered, nullptr },
                    { "SELECT InvNomer FROM SOrder WHERE TermPkey = ? ORDER BY InvKey",
                        "You can not delete this term. This term is used in such Sale Orders: ",
                        E::Numbered, nullptr },
                    { "SELECT InvNomer FROM Estimate WHERE TermPkey = ? ORDER BY InvKey",
                        "You can not delete this term. This term is used in such Estimates: ",
                        E::Numbered, nullptr },
                    { "SELECT POrdNomer FROM POrder WHERE TermPkey = ? ORDER BY POrdKey",
                        "You can not delete this term. This term is used in such Purchase Orders: ",
                        E::Numbered, nullptr },
                    { "SELECT ReceiverNomer FROM Receiver WHERE TxnType <> 4 AND TermsKey = ? "
                      "ORDER BY ReceiverKey",
                        "You can not delete this term. This term is used in such Receiving Lists: ",
                        E::Numbered, nullptr },
                    { "SELECT FullName FROM Customer WHERE Terms = ? ORDER BY CustomerKey",
                        "You can not delete this term. This term is used in such Customers: ",
                        E::Named, nullptr },
                    { "SELECT FullName FROM Vendor WHERE Terms = ? ORDER BY VendorKey",
                        "You can not delete this term. This term is used in such Vendors: ",
                        E::Named, nullptr },
                },
                {} },
            { "Comments", {}, {} },
            { "CustomerType",
                { { "SELECT FullName FROM Customer WHERE CustomerType = ? ORDER BY CustomerKey",
                      "You can not delete this type. This type is used in such Customers: ",
                      E::Named, nullptr },
                    { "SELECT FullName FROM CustomerType WHERE Parent = ? ORDER BY PKey",
                        "You can not delete this type. It has such Subtypes: ", E::Named,
                        nullptr } },
                {} },
            { "JobType",
                { { "SELECT FullName FROM Customer WHERE JobType = ? ORDER BY CustomerKey",
                      "You can not delete this job type. This job type is used in such Customers: ",
                      E::Named, nullptr },
                    { "SELECT FullName FROM JobType WHERE Parent = ? ORDER BY PKey",
                        "You can not delete this job type. It has such Subtypes: ", E::Named,
                        nullptr } },
                {} },
            { "VendorType",
                { { "SELECT FullName FROM Vendor WHERE CustomerType = ? ORDER BY VendorKey",
                      "You can not delete this type. This type is used in such Vendors: ", E::Named,
                      nullptr },
                    { "SELECT FullName FROM VendorType WHERE Parent = ? ORDER BY PKey",
                        "You can not delete this type. It has such Subtypes: ", E::Named,
                        nullptr } },
                {} },
            // A document keeps the code its customer gave it when it was
            // chosen: a save holds only a code it names anew.
            { "CustomerTax",
                { { "SELECT FullName FROM Customer WHERE SalesTaxCode = ? ORDER BY CustomerKey",
                      "You can not delete this tax code. This tax code is used in such Customers: ",
                      E::Named, nullptr },
                    { "SELECT InvNomer FROM Invoice WHERE TaxCodeCust = ? ORDER BY InvKey",
                        "You can not delete this tax code. This tax code is used in such Invoices: ",
                        E::Numbered, nullptr },
                    { "SELECT InvNomer FROM SOrder WHERE TaxCodeCust = ? ORDER BY InvKey",
                        "You can not delete this tax code. This tax code is used in such Sale Orders: ",
                        E::Numbered, nullptr },
                    { "SELECT InvNomer FROM Estimate WHERE TaxCodeCust = ? ORDER BY InvKey",
                        "You can not delete this tax code. This tax code is used in such Estimates: ",
                        E::Numbered, nullptr },
                    // An item's code goes onto every line it is sold on.
                    { "SELECT FullName FROM Product WHERE TaxCode = ? ORDER BY ProductKey",
                        "You can not delete this tax code. This tax code is used in such Items: ",
                        E::Named, nullptr } },
                {} },
            { "ShipVia",
                { { "SELECT InvNomer FROM Invoice WHERE ShipMethod = ? ORDER BY InvKey",
                      "You can not delete this shipping method. This method is used in such "
                      "Invoices: ",
                      E::Numbered, nullptr },
                    { "SELECT InvNomer FROM SOrder WHERE ShipMethod = ? ORDER BY InvKey",
                        "You can not delete this shipping method. This method is used in such Sale "
                        "Orders: ",
                        E::Numbered, nullptr },
                    { "SELECT InvNomer FROM Estimate WHERE ShipMethod = ? ORDER BY InvKey",
                        "You can not delete this shipping method. This method is used in such "
                        "Estimates: ",
                        E::Numbered, nullptr },
                    { "SELECT POrdNomer FROM POrder WHERE ShipMethod = ? ORDER BY POrdKey",
                        "You can not delete this shipping method. This method is used in such "
                        "Purchase "
                        "Orders: ",
                        E::Numbered, nullptr } },
                {} },
            { "PaymentMethod",
                { { "SELECT FullName FROM Product WHERE PaymentMethod = ? ORDER BY ProductKey",
                      "You can not delete this Payment method. This method is used in the next "
                      "Payment Items: ",
                      E::Numbered, nullptr },
                    { "SELECT PaymentNomer FROM Payment WHERE PaymentMethod = ? ORDER BY "
                      "PaymentKey",
                        "You can not delete this Payment method. This method is used in such "
                        "Payments: ",
                        E::Numbered, nullptr },
                    { "SELECT PaymentNomer FROM PaymentVen WHERE PaymentMethod = ? ORDER BY "
                      "PaymentKey",
                        "You can not delete this Payment method. This method is used in such "
                        "Vendor "
                        "Payments: ",
                        E::Numbered, nullptr },
                    { "SELECT InvNomer FROM Invoice WHERE TxnType = 1 AND TermPkey = ? ORDER BY "
                      "InvKey",
                        "You can not delete this Payment method. This method is used in such Sales "
                        "Receipts: ",
                        E::Numbered, nullptr } },
                {} },
        };
        // The list is returned by reference and never changed after it is built, so DeleteRule
        // pointers taken from it stay valid until static destruction at program exit.
        return all;
    }

} // namespace

// A linear search over the twelve rules. Their mode names are all distinct, so at most one rule
// can match. Callers must handle nullptr before they read checks, dependants or keptKey.
const DeleteRule *findDeleteRule(const QString &regim)
{
    // The loop binds each rule by const reference into the static list, so &rule points at the
    // stored rule, not at a temporary copy.
    for (const DeleteRule &rule : rules()) {
        // rule.regim is a plain C string compared as Latin-1, exactly and case-sensitively:
        // "customer" or "Customer " matches no rule.
        if (regim == QLatin1String(rule.regim))
            return &rule;
    }
    // An unknown mode has no rule, so there are no checks, dependants or kept key to consult.
    return nullptr;
}

} // namespace tiz::lists
