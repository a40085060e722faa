/*
 * A fixed table maps each bound text box of the sales header, by its index, to the record column
 * it shows; salesHeaderBoxes hands out the whole table, and headerBoxColumn looks up a single
 * index.
 */
#include "documents/frame/headerboxcolumns.h"

namespace tiz::documents {

namespace {

    // Indices run from 0 to 34, each once, in ascending order.
    const HeaderBoxColumn kBoxes[] = {
        { 0, "InvKey" }, { 1, "InvNomer" }, { 2, "Salesperson" }, { 3, "Date" }, { 4, "Terms" },
        { 5, "ShipTo1" }, { 6, "ShipTo2" }, { 7, "ShipTo3" }, { 8, "ShipTo4" }, { 9, "Notes" },
        { 10, "Customer" }, { 11, "DiscountProc" }, { 12, "Discount" }, { 13, "SubTotal" },
        { 14, "Shipping" }, { 15, "TaxRate" }, { 16, "Tax" }, { 17, "Total" }, { 18, "BalanceDue" },
        { 19, "Comments" }, { 20, "KeyCode" }, { 21, "Statement" }, { 22, "OrdNomer" }, { 23, "Tax2" },
        { 24, "TaxRate2" }, { 25, "BillAddress4" }, { 26, "BillAddress3" }, { 27, "BillAddress2" },
        { 28, "BillAddress1" }, { 29, "POrder" }, { 30, "BillAddress5" }, { 31, "ShipTo5" },
        { 32, "DateRequired" }, { 33, "DateShip" }, { 34, "FOB" },
    };

}  // namespace

std::span<const HeaderBoxColumn> salesHeaderBoxes()
{
    return kBoxes;
}

QString headerBoxColumn(int index)
{
    // The scan does not rely on the order; e.g. 22 gives "OrdNomer", while 35 or -1 gives an empty
    // string.
    for (const HeaderBoxColumn &box : kBoxes)
        if (box.index == index)
            return QString::fromLatin1(box.column);
    return {};
}

}  // namespace tiz::documents
