/*
 * Declares the sixteen-member text record that the collections use for item group lines, invoice
 * lines and purchase order lines. The X-macro list below is expanded twice: with QB_MEMBER_ENUM
 * into the Member enum here, and with QB_MEMBER_NAME into the name table in invoiceitem.cpp.
 * Because of this, enum value i and table entry i always name the same member. TextRecord then
 * reaches both through the Derived parameter, by index or by name.
 */
#pragma once

#include "exchange/records/textrecord.h"

// Position is meaning: each entry's place is its enum value and its slot in the record's value
// array. Inserting an entry shifts every later index, and the 16 in the base class and in
// memberNames must change with the count.
#define QB_INVOICEITEM_MEMBERS(X)                                                                  \
    X(TxnLineID)                                                                                   \
    X(InvoiceID)                                                                                   \
    X(ItemID)                                                                                      \
    X(ItemName)                                                                                    \
    X(ItemType)                                                                                    \
    X(Desc)                                                                                        \
    X(Rate)                                                                                        \
    X(Amount)                                                                                      \
    X(Quantity)                                                                                    \
    X(SalesTaxCodeRef_ListID)                                                                      \
    X(SalesTaxCodeRef_FullName)                                                                    \
    X(IsPrintItemsInGroup)                                                                         \
    X(ClassRef_ListID)                                                                             \
    X(ClassRef_FullName)                                                                           \
    X(VendorRef_ListID)                                                                            \
    X(VendorRef_FullName)

namespace qb {

// A line of an invoice or purchase order, or a component of a group or assembly item.
class InvoiceItem : public TextRecord<InvoiceItem, 16>
{
public:
    // Runs from TxnLineID = 0 to VendorRef_FullName = 15, the indexes that TextRecord's operator[]
    // expects.
    enum Member : int { QB_INVOICEITEM_MEMBERS(QB_MEMBER_ENUM) };
    // TextRecord calls this as Derived::memberNames() for memberName, memberIndex, value and
    // setValue; the table is a function-local static, built on first call.
    static const std::array<const char *, 16> &memberNames();
};

} // namespace qb
