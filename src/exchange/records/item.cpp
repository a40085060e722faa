/*
 * Builds Item's name table once, from the list that also defines its enum.
 */
#include "exchange/records/item.h"

namespace qb {

const std::array<const char *, 28> &Item::memberNames()
{
    static const std::array<const char *, 28> names { QB_ITEM_MEMBERS(QB_MEMBER_NAME) };
    return names;
}

} // namespace qb
