#pragma once

#include "exchange/records/textrecord.h"

#define QB_CUSTOMER_MEMBERS(X)                                                                     \
    X(ListID)                                                                                      \
    X(FullName)                                                                                    \
    X(TimeCreated)                                                                                 \
    X(TimeModified)                                                                                \
    X(EditSequence)                                                                                \
    X(Name)                                                                                        \
    X(Notes)                                                                                       \
    X(IsActive)                                                                                    \
    X(Sublevel)                                                                                    \
    X(FirstName)                                                                                   \
    X(LastName)                                                                                    \
    X(BillAddress_Addr1)                                                                           \
    X(BillAddress_Addr2)                                                                           \
    X(BillAddress_Addr3)                                                                           \
    X(BillAddress_Addr4)                                                                           \
    X(ShipAddress_Addr1)                                                                           \
    X(ShipAddress_Addr2)                                                                           \
    X(ShipAddress_Addr3)                                                                           \
    X(ShipAddress_Addr4)                                                                           \
    X(BillAddress_City)                                                                            \
    X(BillAddress_State)                                                                           \
    X(BillAddress_PostalCode)                                                                      \
    X(BillAddress_Country)                                                                         \
    X(ShipAddress_City)                                                                            \
    X(ShipAddress_State)                                                                           \
    X(ShipAddress_PostalCode)                                                                      \
    X(ShipAddress_Country)                                                                         \
    X(Phone)                                                                                       \
    X(AltPhone)                                                                                    \
    X(Fax)                                                                                         \
    X(Email)                                                                                       \
    X(Contact)                                                                                     \
    X(AltContact)                                                                                  \
    X(CustomerTypeRef_ListID)                                                                      \
    X(CustomerTypeRef_FullName)                                                                    \
    X(TermsRef_ListID)                                                                             \
    X(TermsRef_FullName)                                                                           \
    X(CompanyName)                                                                                 \
    X(Balance)                                                                                     \
    X(TotalBalance)                                                                                \
    X(SalesTaxCodeRef_ListID)                                                                      \
    X(SalesTaxCodeRef_FullName)                                                                    \
    X(ItemSalesTaxRef_ListID)                                                                      \
    X(ItemSalesTaxRef_FullName)                                                                    \
    X(ParentRef_ListID)                                                                            \
    X(ParentRef_FullName)                                                                          \
    X(JobStatus)                                                                                   \
    X(JobDesc)                                                                                     \
    X(JobTypeRef_ListID)                                                                           \
    X(JobTypeRef_FullName)                                                                         \
    X(JobStartDate)                                                                                \
    X(JobProjectedEndDate)                                                                         \
    X(JobEndDate)                                                                                  \
    X(AccountNumber)                                                                               \
    X(CreditLimit)

namespace qb {

// A QuickBooks customer or job; also an entry of the customer-type, job-type and vendor-type lists.
class Customer : public TextRecord<Customer, 55>
{
public:
    enum Member : int { QB_CUSTOMER_MEMBERS(QB_MEMBER_ENUM) };
    static const std::array<const char *, 55> &memberNames();
};

} // namespace qb
