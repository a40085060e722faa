/*
 * Builds InvoiceItem's table of member names once, from the same list that defines its enum.
 */
#include "exchange/records/invoiceitem.h"

namespace qb {

const std::array<const char *, 16> &InvoiceItem::memberNames()
{
    static const std::array<const char *, 16> names { QB_INVOICEITEM_MEMBERS(QB_MEMBER_NAME) };
    return names;
}

} // namespace qb
