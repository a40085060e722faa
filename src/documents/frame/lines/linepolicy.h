#pragma once

#include <QString>

namespace tiz::documents {

// What differs in line entry from one document editor to the next. Each
// editor that enters items into a line grid is one row of data here; the
// line entry code reads the row and has no branch per editor.
struct LinePolicy
{
    const char *editorKind; // the picker's pbParent: "Invoice" ...
    const char *quantityColumn; // the line column the stock check reads
    const char *priceSource; // Product column that prices a new line
    const char *descriptionSource; // Product column that describes it
    const char *taxSource; // Product flag that makes it taxable
    bool checksStock; // warn when a line asks more than on hand
    bool asksGroupDelete; // overwriting/deleting a group asks first
    const char *numberColumn = "InvNomer"; // the line's document number
    const char *locationColumn = "Location"; // the location's name in the grid
    bool deletesBlock = true; // "&Delete" on a group line removes its block
    bool allLocations = false; // the location list offers every location, not the item's stock
    const char *unlistedTaxable = ""; // the tax flag of a code in no item row
    bool unlistedKeepsType = false; // such a line keeps its item type
    bool unlistedClearsDescription = false; // and loses its description
    const char *jobColumn = nullptr; // the customer or job a line is for (its name)
    // The picker: its mode and its pbParent (nullptr: editorKind); the
    // Product column a picked item is priced at (nullptr: priceSource) and
    // what stands before the codes of a picked group's components.
    const char *pickerRegim = "Product";
    const char *pickerParent = nullptr;
    const char *pickedPriceSource = nullptr;
    const char *pickedComponentPrefix = "";
    // The picker lists the items of the header's location (the line's when
    // the location combo is hidden) and does nothing without one; a pick
    // that takes nothing changes nothing.
    bool picksFromSourceLocation = false;
    bool doubleClickTogglesTax = false; // else the double-click opens the Yes/No list
    bool codeFirst = false; // tax, quantity, price and amount wait for an item code
    int codeLimit = 0; // characters of a typed code; 0: the column's size
    const char *codeTooLong = "Too large Product Code";
    bool descriptionLimited = true; // a description longer than its column is refused
    bool blankRowStops = false; // no new row starts right after a blank line
    bool closingLocksAll = true; // a closing line's tax and amount are locked too
    // Receiving: an item's cost goes into the line's cost column, and a new
    // item line is one received (receivedColumn 1) and none ordered.
    const char *costSource = nullptr; // Product column read as the item's cost
    const char *costColumn = nullptr; // the line column that takes it
    const char *receivedColumn = nullptr; // the line's received quantity
    // A typed code describes the line from these Product columns (nullptr:
    // the picker's); so do a group's components.
    const char *typedDescriptionSource = nullptr;
    const char *typedTaxSource = nullptr;
    // Blank-separated line columns that take only numbers (nullptr: the
    // quantity, the price and the amount).
    const char *numericColumns = nullptr;
    // A line of a fixed discount takes the quantity 1 only (the discount
    // given again is a line of its own), as QuickBooks bills a discount
    // line without a quantity: another is refused as typed and at the save.
    bool discountTakenOnce = false;
};

// The sales editors (invoice, sales receipt, estimate, sales order).
// The purchase order: purchase description, tax flag and price, no stock
// check, one-line delete, every location, the customer or job per line.
const LinePolicy &salesLinePolicy();
// The item receipt: purchase description, tax flag and cost from the picker,
// sales ones from a typed code, every location, the customer or job per line.
// The policy of an editor kind ("Invoice", "POrder" ...); the sales row for
// the sales kinds, nullptr for a kind that has none.
const LinePolicy *linePolicyFor(const QString &editorKind);

} // namespace tiz::documents
