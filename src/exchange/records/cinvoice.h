#pragma once

#include "exchange/records/textrecord.h"

#define QB_CINVOICE_MEMBERS(X)                                                                     \
    X(RefNumber)                                                                                   \
    X(PONumber)                                                                                    \
    X(TxnID)                                                                                       \
    X(TxnNumber)                                                                                   \
    X(TxnDate)                                                                                     \
    X(TimeCreated)                                                                                 \
    X(TimeModified)                                                                                \
    X(EditSequence)                                                                                \
    X(CustomerRef_ListID)                                                                          \
    X(CustomerRef_FullName)                                                                        \
    X(ShipMethodRef_ListID)                                                                        \
    X(ShipMethodRef_FullName)                                                                      \
    X(ARAccountRef_ListID)                                                                         \
    X(ARAccountRef_FullName)                                                                       \
    X(BillAddress_Addr1)                                                                           \
    X(BillAddress_Addr2)                                                                           \
    X(BillAddress_Addr3)                                                                           \
    X(BillAddress_Addr4)                                                                           \
    X(BillAddress_City)                                                                            \
    X(BillAddress_State)                                                                           \
    X(BillAddress_PostalCode)                                                                      \
    X(BillAddress_Country)                                                                         \
    X(IsPending)                                                                                   \
    X(IsFinanceCharge)                                                                             \
    X(TermsRef_ListID)                                                                             \
    X(TermsRef_FullName)                                                                           \
    X(DueDate)                                                                                     \
    X(ShipDate)                                                                                    \
    X(Subtotal)                                                                                    \
    X(ItemSalesTaxRef_ListID)                                                                      \
    X(ItemSalesTaxRef_FullName)                                                                    \
    X(SalesTaxPercentage)                                                                          \
    X(SalesTaxTotal)                                                                               \
    X(AppliedAmount)                                                                               \
    X(BalanceRemaining)                                                                            \
    X(IsPaid)                                                                                      \
    X(IsToBePrinted)                                                                               \
    X(CustomerSalesTaxCodeRef_ListID)                                                              \
    X(CustomerSalesTaxCodeRef_FullName)                                                            \
    X(CustomerMsgRef_ListID)                                                                       \
    X(CustomerMsgRef_FullName)                                                                     \
    X(ShipAddress_Addr1)                                                                           \
    X(ShipAddress_Addr2)                                                                           \
    X(ShipAddress_Addr3)                                                                           \
    X(ShipAddress_Addr4)                                                                           \
    X(ShipAddress_City)                                                                            \
    X(ShipAddress_State)                                                                           \
    X(ShipAddress_PostalCode)                                                                      \
    X(ShipAddress_Country)                                                                         \
    X(Invoice_Memo)                                                                                \
    X(FOB)

namespace qb {

// The header of a QuickBooks invoice, bill or purchase order (a vendor sits in the CustomerRef_
// members).
class cInvoice : public TextRecord<cInvoice, 51>
{
public:
    enum Member : int { QB_CINVOICE_MEMBERS(QB_MEMBER_ENUM) };
    static const std::array<const char *, 51> &memberNames();
};

} // namespace qb
