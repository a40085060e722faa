#pragma once

#include <QList>
#include <QString>
#include <cstdint>

namespace tiz::core {

// Assigns the stock still on hand to the vendors it was bought from: each
// sale uses up receipts of its own vendor first (oldest first), then any
// receipts, oldest first.
class VendorStockAllocation
{
public:
    struct Receipt
    {
        std::int32_t vendor = 0;  // 0: no vendor (transfers, assemblies)
        double quantity = 0;
    };
    struct Sale
    {
        std::int32_t vendor = 0;
        double quantity = 0;
    };
    struct VendorStock
    {
        QString name;
        std::int32_t vendor = 0;
        double quantity = 0;
    };

    // `receipts` oldest first.
    explicit VendorStockAllocation(QList<Receipt> receipts) : m_receipts(std::move(receipts)) {}

    void sell(const Sale &sale);
    const QList<Receipt> &remaining() const { return m_receipts; }
    // What is left per vendor, in the order of `vendors` (name and key; a
    // spare slot without name takes receipts without vendor); only vendors
    // with something left.
    QList<VendorStock> perVendor(const QList<VendorStock> &vendors) const;

private:
    // Takes from receipts (of `vendor` only, unless `anyVendor`); returns
    // what is still to take.
    double take(double quantity, std::int32_t vendor, bool anyVendor);

    QList<Receipt> m_receipts;
};

}  // namespace tiz::core
