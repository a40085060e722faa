/*
 * Allocates sales against receipts in list order. sell() calls take() for the sale's own vendor,
 * then for any vendor with what is left. perVendor() sums the receipts still holding stock into
 * the caller's vendor slots.
 */
#include "core/values/vendorstockallocation.h"

namespace tiz::core {

double VendorStockAllocation::take(double quantity, std::int32_t vendor, bool anyVendor)
{
    for (Receipt &receipt : m_receipts) {
        if (quantity == 0)
            break;
        // Receipts already used up are skipped.
        if ((!anyVendor && receipt.vendor != vendor) || receipt.quantity == 0)
            continue;
        if (receipt.quantity >= quantity) {
            receipt.quantity -= quantity;
            quantity = 0;
        } else {
            quantity -= receipt.quantity;
            receipt.quantity = 0;
        }
    }
    return quantity;
}

void VendorStockAllocation::sell(const Sale &sale)
{
    double quantity = sale.quantity;
    // A sale with vendor 0 skips the own-vendor pass. Anything still left after all receipts are
    // used is dropped.
    if (quantity != 0 && sale.vendor != 0)
        quantity = take(quantity, sale.vendor, false);
    if (quantity != 0)
        take(quantity, 0, true);
}

QList<VendorStockAllocation::VendorStock> VendorStockAllocation::perVendor(const QList<VendorStock> &vendors) const
{
    QList<VendorStock> tally = vendors;
    for (VendorStock &slot : tally)
        slot.quantity = 0;
    // The spare slot has vendor 0, so it takes receipts without a vendor that no listed slot
    // matched. Receipts of vendors missing from `vendors` are not counted.
    tally.append(VendorStock{});
    for (const Receipt &receipt : m_receipts) {
        if (receipt.quantity == 0)
            continue;
        for (VendorStock &slot : tally) {
            // Only the first slot with a matching vendor key receives the quantity.
            if (slot.vendor == receipt.vendor) {
                slot.quantity += receipt.quantity;
                break;
            }
        }
    }
    QList<VendorStock> result;
    for (const VendorStock &slot : tally) {
        if (slot.quantity != 0)
            result << slot;
    }
    return result;
}

}  // namespace tiz::core
