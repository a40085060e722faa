#pragma once

#include <QtGlobal>

namespace qb::webconnector {

// The body bytes that the requests the service holds at once may have
// together: from the moment a request announces its length until it has
// been answered, its body, and what reading it makes of it, stay in memory.
// Small requests (every call but the one carrying QuickBooks' answer) are
// always let in, so the Web Connector's own calls never wait for room;
// their number is held down by the cap on connections. Used on the
// service's thread only.
class RequestBudget
{
public:
    explicit RequestBudget(qint64 limit)
        : m_limit(limit)
    {
    }

    // Bodies up to this size are always let in and not counted.
    static constexpr qint64 kAlwaysLetIn = 64 * 1024;

    // Counts a body of that length in; false, counting nothing, when it
    // does not fit beside those already in.
    bool take(qint64 bytes);
    // A body taken in has been answered (or its connection closed).
    void giveBack(qint64 bytes);
    qint64 held() const { return m_held; }
    qint64 limit() const { return m_limit; }

private:
    qint64 m_limit;
    qint64 m_held = 0;
};

} // namespace qb::webconnector
