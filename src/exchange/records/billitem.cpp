#include "exchange/records/billitem.h"

namespace qb {

const std::array<const char *, 14> &BillItem::memberNames()
{
    static const std::array<const char *, 14> names { QB_BILLITEM_MEMBERS(QB_MEMBER_NAME) };
    return names;
}

} // namespace qb
