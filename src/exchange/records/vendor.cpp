/*
 * Builds vendor's name table once, from the list that also defines its enum.
 */
#include "exchange/records/vendor.h"

namespace qb {

const std::array<const char *, 36> &vendor::memberNames()
{
    static const std::array<const char *, 36> names { QB_VENDOR_MEMBERS(QB_MEMBER_NAME) };
    return names;
}

} // namespace qb
