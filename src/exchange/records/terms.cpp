/*
 * Builds Terms' name table once, from the list that also defines its enum.
 */
#include "exchange/records/terms.h"

namespace qb {

const std::array<const char *, 13> &Terms::memberNames()
{
    static const std::array<const char *, 13> names { QB_TERMS_MEMBERS(QB_MEMBER_NAME) };
    return names;
}

} // namespace qb
