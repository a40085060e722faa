#include "exchange/records/customer.h"

namespace qb {

const std::array<const char *, 55> &Customer::memberNames()
{
    static const std::array<const char *, 55> names { QB_CUSTOMER_MEMBERS(QB_MEMBER_NAME) };
    return names;
}

} // namespace qb
