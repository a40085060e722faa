/*
 * Builds ShipMethod's name table once, from the list that also defines its enum.
 */
#include "exchange/records/shipmethod.h"

namespace qb {

const std::array<const char *, 7> &ShipMethod::memberNames()
{
    static const std::array<const char *, 7> names { QB_SHIPMETHOD_MEMBERS(QB_MEMBER_NAME) };
    return names;
}

} // namespace qb
