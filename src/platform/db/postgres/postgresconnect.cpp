#include "platform/db/postgres/postgresconnect_p.h"

#include "platform/db/connectionlimits.h"
#include "platform/db/failuremessages.h"

#include <algorithm>
#include <cerrno>
#include <libpq-fe.h>
#include <poll.h>

namespace tiz::db {

namespace postgresconnect_detail {

    // What the server says when it refuses the password; its SQLSTATE
    // (28P01) does not reach a client whose connection failed.
    bool refusedPassword(const pg_conn *connection)
    {
        return PQconnectionUsedPassword(connection) == 1
               && QString::fromUtf8(PQerrorMessage(connection)).contains(QLatin1String("authentication failed"));
    }

} // namespace postgresconnect_detail

std::chrono::seconds PostgresConnect::wait()
{
    constexpr int kLongestSeconds = 15;
    const int answerSeconds = ConnectionLimits::current().answerWaitSeconds;
    return std::chrono::seconds(answerSeconds > 0 ? std::min(kLongestSeconds, answerSeconds) : kLongestSeconds);
}

PostgresConnect::Outcome PostgresConnect::finish(pg_conn *connection, bool reset, std::chrono::milliseconds limit)
{
    if (!connection || PQstatus(connection) == CONNECTION_BAD)
        return Outcome::Failed;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // As libpq asks: the first step waits until the socket can be written.
    PostgresPollingStatusType status = PGRES_POLLING_WRITING;
    while (true) {
        if (status == PGRES_POLLING_OK)
            return Outcome::Connected;
        if (status == PGRES_POLLING_FAILED)
            return postgresconnect_detail::refusedPassword(connection) ? Outcome::PasswordRefused : Outcome::Failed;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return Outcome::Silent;
        // The socket may change from one step to the next (another address).
        pollfd watched { PQsocket(connection), short(status == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0 };
        const int ready = ::poll(&watched, 1, int(left.count()));
        if (ready == 0)
            return Outcome::Silent;
        if (ready < 0 && errno != EINTR)
            return Outcome::Failed;
        if (ready > 0)
            status = reset ? PQresetPoll(connection) : PQconnectPoll(connection);
    }
}

QString PostgresConnect::engineText(const pg_conn *connection)
{
    return connection ? FailureMessages::oneLine(QString::fromUtf8(PQerrorMessage(connection)))
                      : QStringLiteral("Out of memory");
}

} // namespace tiz::db
