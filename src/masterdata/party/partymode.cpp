/*
 * Looks up the customer or vendor settings in a fixed table by name, ignoring letter case.
 */
#include "masterdata/party/partymode.h"

namespace tiz::masterdata {

namespace {

// These are the only two rows, so every other regim, the empty one included, gives nullptr.
const PartyMode kModes[] = {
    {"Customer", "Customer", "CustomerKey", "CustomNomer", "frmCustomerType", "Customer", 0, 0},
    {"Vendor", "Vendor", "VendorKey", "VendorNomer", "frmVendorType", "Vendor", 0x0080C0FF, 1006},
};

}  // namespace

const PartyMode *findPartyMode(const QString &regim)
{
    for (const PartyMode &mode : kModes)
        if (regim.compare(QLatin1String(mode.regim), Qt::CaseInsensitive) == 0)
            return &mode;
    return nullptr;
}

}  // namespace tiz::masterdata
