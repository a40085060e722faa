#include "platform/db/connectionlimits.h"

namespace tiz::db {

namespace connectionlimits_detail {
ConnectionLimits &processLimits()
{
    static ConnectionLimits limits;
    return limits;
}
}  // namespace connectionlimits_detail

ConnectionLimits ConnectionLimits::current()
{
    return connectionlimits_detail::processLimits();
}

void ConnectionLimits::set(const ConnectionLimits &limits)
{
    connectionlimits_detail::processLimits() = limits;
}

}  // namespace tiz::db
