#pragma once

#include "platform/db/connectionlimits.h"

#include <gtest/gtest.h>
#include <memory>

namespace tiz::db {
class Connection;
struct ConnectionParameters;
} // namespace tiz::db

namespace tiz::test {

class StallingProxy;

// A clerk whose connection reaches the test server through a StallingProxy,
// with a short limit on waiting for the server's answer while the clerk
// exists; the program's own limit comes back when it goes.
class StalledClerk
{
public:
    explicit StalledClerk(int answerSeconds = 2);
    ~StalledClerk();
    StalledClerk(const StalledClerk &) = delete;
    StalledClerk &operator=(const StalledClerk &) = delete;

    // Puts the proxy in front of `server` and opens the clerk's connection
    // through it.
    ::testing::AssertionResult open(const db::ConnectionParameters &server);

    db::Connection *connection() const { return m_connection.get(); }
    StallingProxy *proxy() const { return m_proxy.get(); }

private:
    db::ConnectionLimits m_kept;
    std::unique_ptr<StallingProxy> m_proxy;
    std::unique_ptr<db::Connection> m_connection;
};

} // namespace tiz::test
