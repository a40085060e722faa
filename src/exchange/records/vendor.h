/*
 * Declares the 36-member text record used by QbVendors and filled by GetVendorObject. The list
 * below expands into the Member enum here and into the name table in vendor.cpp. This single
 * source keeps index-based access (record[vendor::Balance]) and name-based access
 * (value(u"Balance")) on the same slot. From a database row, GetVendorObject fills only thirteen
 * members from its column table, plus Balance from CurrBalance. Every other member, such as Email
 * or TermsRef_ListID, stays an empty text.
 */
#pragma once

#include "exchange/records/textrecord.h"

// The order sets each member's index: ListID is 0, CompanyName 29 and Balance 30, the last of them
// AccountNumber at 35. Inserting or moving an entry shifts every later index, and the 36 in the
// base class and in memberNames must change with the count.
#define QB_VENDOR_MEMBERS(X)                                                                       \
    X(ListID)                                                                                      \
    X(Salutation)                                                                                  \
    X(TimeCreated)                                                                                 \
    X(TimeModified)                                                                                \
    X(EditSequence)                                                                                \
    X(Name)                                                                                        \
    X(FullName)                                                                                    \
    X(IsActive)                                                                                    \
    X(MiddleName)                                                                                  \
    X(FirstName)                                                                                   \
    X(LastName)                                                                                    \
    X(BillAddress_Addr1)                                                                           \
    X(BillAddress_Addr2)                                                                           \
    X(BillAddress_Addr3)                                                                           \
    X(BillAddress_Addr4)                                                                           \
    X(BillAddress_City)                                                                            \
    X(BillAddress_State)                                                                           \
    X(BillAddress_Country)                                                                         \
    X(BillAddress_PostalCode)                                                                      \
    X(Phone)                                                                                       \
    X(AltPhone)                                                                                    \
    X(Email)                                                                                       \
    X(Fax)                                                                                         \
    X(Contact)                                                                                     \
    X(AltContact)                                                                                  \
    X(VendorTypeRef_ListID)                                                                        \
    X(VendorTypeRef_FullName)                                                                      \
    X(TermsRef_ListID)                                                                             \
    X(TermsRef_FullName)                                                                           \
    X(CompanyName)                                                                                 \
    X(Balance)                                                                                     \
    X(CreditLimit)                                                                                 \
    X(VendorTaxIdent)                                                                              \
    X(IsVendorEligibleFor1099)                                                                     \
    X(NameOnCheck)                                                                                 \
    X(AccountNumber)

namespace qb {

// A QuickBooks vendor; its address is held in the BillAddress_ members.
class vendor : public TextRecord<vendor, 36>
{
public:
    // Enumerators are plain ints, so they also fit MemberColumn::member in partyobjects.cpp.
    // TextRecord's operator[] does not check them against the range 0..35.
    enum Member : int { QB_VENDOR_MEMBERS(QB_MEMBER_ENUM) };
    // TextRecord's name lookups scan this table from the start and compare names case-sensitively.
    // A name that does not match exactly gives index -1: value then returns an empty text and
    // setValue returns false.
    static const std::array<const char *, 36> &memberNames();
};

} // namespace qb
