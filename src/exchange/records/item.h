/*
 * Declares the 28-member text record that the collections use for QbItems, the one record type for
 * every item kind. As in the other record headers, the X-macro list is the single source for both
 * the Member enum and the name table in item.cpp. This keeps record[Item::Price] and
 * value(u"Price") pointing at the same slot. Members that a given kind does not carry stay as
 * empty texts, since TextRecord default-constructs every value.
 */
#pragma once

#include "exchange/records/textrecord.h"

// The entry order fixes the indexes: ListID is 0, Price 13 and DepositToAccountRef_FullName 27.
// Adding or moving an entry renumbers everything after it, so the 28 in the base class and in
// memberNames must follow the count.
#define QB_ITEM_MEMBERS(X)                                                                         \
    X(ListID)                                                                                      \
    X(TimeCreated)                                                                                 \
    X(TimeModified)                                                                                \
    X(EditSequence)                                                                                \
    X(ItemType)                                                                                    \
    X(Name)                                                                                        \
    X(FullName)                                                                                    \
    X(IsActive)                                                                                    \
    X(Sublevel)                                                                                    \
    X(ParentRef_ListID)                                                                            \
    X(ParentRef_FullName)                                                                          \
    X(SalesTaxCodeRef_ListID)                                                                      \
    X(SalesTaxCodeRef_FullName)                                                                    \
    X(Price)                                                                                       \
    X(Desc)                                                                                        \
    X(SalesAndPurchase)                                                                            \
    X(SalesPrice)                                                                                  \
    X(SalesDesc)                                                                                   \
    X(PurchaseDesc)                                                                                \
    X(PurchaseCost)                                                                                \
    X(AverageCost)                                                                                 \
    X(PrefVendorID)                                                                                \
    X(PrefVendor)                                                                                  \
    X(IsPrintItemsInGroup)                                                                         \
    X(PaymentMethodRef_ListID)                                                                     \
    X(PaymentMethodRef_FullName)                                                                   \
    X(DepositToAccountRef_ListID)                                                                  \
    X(DepositToAccountRef_FullName)

namespace qb {

// A QuickBooks item of any kind; ItemType names the kind's element ("ItemInventoryRet" ...).
class Item : public TextRecord<Item, 28>
{
public:
    // These are the plain ints that TextRecord's operator[] takes; an index outside 0..27 is not
    // checked there.
    enum Member : int { QB_ITEM_MEMBERS(QB_MEMBER_ENUM) };
    // Name lookups by TextRecord compare against these names exactly and case-sensitively, so
    // value(u"price") finds nothing and returns an empty text.
    static const std::array<const char *, 28> &memberNames();
};

} // namespace qb
