#include "exchange/records/cinvoice.h"

namespace qb {

const std::array<const char *, 51> &cInvoice::memberNames()
{
    static const std::array<const char *, 51> names { QB_CINVOICE_MEMBERS(QB_MEMBER_NAME) };
    return names;
}

} // namespace qb
