#pragma once

#include <vector>

namespace tiz::sibling {

// Which of the source-key lookups translates a column.
enum class KeyLookup { None, Customer, Vendor, Product, SOrder, POrder, Invoice, Receiver };

// How one destination column of a copied row gets its value.
enum class ColumnRule {
    Copied,          // the source column of the same name, unchanged (Null included)
    FromColumn,      // the source column `source`, unchanged
    Translated,      // the source key in `source` through the lookup
    Terms,           // the payment terms named by `source`, added when new
    PaymentMethod,   // the payment method named by `source`, added when new
    GeneratedNumber, // the source number `source`, a blank and the company name, cut to size
    SameAs,          // the value just written to the destination column `source`
    Constant,        // the number `constant`
    SourceKey,       // the source row's own key (`source`)
    Now,             // the date and time of the copy
    OrderKey,        // an invoice's sales order: `source` as a whole number, translated
    ApplicationKey,  // a payment application's document, by its kind in column Payment
    OrderLineKey,    // a sales-order line key through the order lines copied in this run
    WholeNumber,     // the source column of the same name as a whole number; Null and blank count 0
};

struct ColumnMap
{
    const char *destination;
    ColumnRule rule;
    const char *source = nullptr;
    KeyLookup lookup = KeyLookup::None;
    int constant = 0;
};

// A payment application kind and the document table its key names.
struct ApplicationKind
{
    const char *kind;
    KeyLookup lookup;
};

struct TableMap
{
    const char *table;      // the same name in the source and here
    const char *sourceKey;  // the source rows' own key, for messages
    std::vector<ColumnMap> columns = {};
    bool trimNumber = false;              // customers: the number is trimmed first
    const char *returnedKey = nullptr;    // sales-order lines: their new key is kept
    std::vector<ApplicationKind> applicationKinds = {};
};

// The sixteen copies in the order they run (the company row first, which
// has a rule of its own and no map: see companyColumns()).
const std::vector<TableMap> &siblingTableMaps();

// The company columns copied, in order.
const std::vector<const char *> &companyColumns();

} // namespace tiz::sibling
