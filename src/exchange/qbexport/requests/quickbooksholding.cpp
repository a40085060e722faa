#include "exchange/qbexport/requests/quickbooksholding.h"

namespace qb {

bool heldOrWillBeHeld(const InvoiceHolding &holding)
{
    return holding.carriesTxnId || holding.heldCustomerCode || holding.heldTaxItem;
}

} // namespace qb
