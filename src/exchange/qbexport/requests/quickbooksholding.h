#pragma once

namespace qb {

// What an invoice carries of QuickBooks.
struct InvoiceHolding
{
    bool carriesTxnId = false;      // QuickBooks added it and gave its TxnID
    bool heldCustomerCode = false;  // its customer's sales-tax code is one QuickBooks holds
    bool heldTaxItem = false;       // its tax item is one QuickBooks holds
};

// Whether QuickBooks holds an invoice or will hold it, the one rule the
// invoice editor, the register and the export follow: it carries QuickBooks'
// TxnID, or its customer's code or its tax item is one QuickBooks holds. A
// customer QuickBooks does not hold yet gives his new invoices the code
// QuickBooks will hold him by (heldCodeOfTaxability), so that they count from
// the first; in a company that never exchanged codes or items nothing counts.
bool heldOrWillBeHeld(const InvoiceHolding &holding);

} // namespace qb
