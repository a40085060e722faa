/*
 * Runs a connection through a StallingProxy with a shorter wait for the server's answer. The
 * constructor keeps the current ConnectionLimits and sets the shorter wait; the destructor puts
 * the kept limits back. open() must come before connection() or proxy() return anything but null.
 */
#include "support/stalledclerk.h"

#include "platform/db/connection.h"
#include "platform/db/connectionparameters.h"
#include "support/stallingproxy.h"
#include "support/testdatabase.h"

namespace tiz::test {

StalledClerk::StalledClerk(int answerSeconds)
    : m_kept(db::ConnectionLimits::current())
{
    // Only the answer wait changes; the other limits stay as they were.
    db::ConnectionLimits limits = m_kept;
    limits.answerWaitSeconds = answerSeconds;
    db::ConnectionLimits::set(limits);
}

StalledClerk::~StalledClerk()
{
    // The connection goes before the proxy it talks through.
    m_connection.reset();
    m_proxy.reset();
    db::ConnectionLimits::set(m_kept);
}

::testing::AssertionResult StalledClerk::open(const db::ConnectionParameters &server)
{
    // The proxy forwards to this machine at the server's port, and `server.host` is not used.
    m_proxy = std::make_unique<StallingProxy>(QStringLiteral("127.0.0.1"), server.port);
    if (!m_proxy->isListening())
        return ::testing::AssertionFailure() << "the stalling proxy does not listen";
    db::ConnectionParameters through = server;
    through.host = QStringLiteral("127.0.0.1");
    through.port = m_proxy->port();
    m_connection = std::make_unique<db::Connection>();
    if (!m_connection->open(through))
        return ::testing::AssertionFailure() << errorsOf(*m_connection).toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace tiz::test
