#pragma once

#include "exchange/records/textrecord.h"

#define QB_BILLITEM_MEMBERS(X)                                                                     \
    X(TxnLineID)                                                                                   \
    X(BillID)                                                                                      \
    X(ItemID)                                                                                      \
    X(ItemName)                                                                                    \
    X(ItemType)                                                                                    \
    X(Desc)                                                                                        \
    X(Rate)                                                                                        \
    X(Amount)                                                                                      \
    X(Quantity)                                                                                    \
    X(CustomerRef_ListID)                                                                          \
    X(CustomerRef_FullName)                                                                        \
    X(IsPrintItemsInGroup)                                                                         \
    X(ClassRef_ListID)                                                                             \
    X(ClassRef_FullName)

namespace qb {

// A line of a QuickBooks bill.
class BillItem : public TextRecord<BillItem, 14>
{
public:
    enum Member : int { QB_BILLITEM_MEMBERS(QB_MEMBER_ENUM) };
    static const std::array<const char *, 14> &memberNames();
};

} // namespace qb
