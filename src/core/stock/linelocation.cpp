/*
 * Maps a chosen location to the one a line is stored at, putting the company's location where the
 * chosen key is 0.
 */
#include "core/stock/linelocation.h"

#include "core/values/fieldvalues.h"
#include "db/views/locationname.h"

namespace tiz::core {

tiz::Value LineLocation::stored(const tiz::Value &chosen)
{
    const double key = Module1::NumOrZero(Module1::FieldNum(chosen));
    return key == 0 ? tiz::Value(LocationName::kCompanyLocation) : chosen;
}

std::int32_t LineLocation::stored(std::int64_t chosen)
{
    return chosen == 0 ? LocationName::kCompanyLocation : std::int32_t(chosen);
}

}  // namespace tiz::core
