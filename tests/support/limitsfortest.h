#pragma once

// Connection limits a test shortens or lifts (a product constant's test
// copy), for the connections opened while it lives; the shipped ones are
// put back when it goes.
#include "platform/db/connectionlimits.h"

#include <functional>

namespace tiz::test {

class LimitsForTest
{
public:
    explicit LimitsForTest(const std::function<void(db::ConnectionLimits &)> &change)
        : m_shipped(db::ConnectionLimits::current())
    {
        db::ConnectionLimits limits = m_shipped;
        change(limits);
        db::ConnectionLimits::set(limits);
    }
    ~LimitsForTest() { db::ConnectionLimits::set(m_shipped); }
    LimitsForTest(const LimitsForTest &) = delete;
    LimitsForTest &operator=(const LimitsForTest &) = delete;

private:
    const db::ConnectionLimits m_shipped;
};

}  // namespace tiz::test
