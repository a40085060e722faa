/*
 * Reads rows for the balance watch through a connection of its own. The constructor points it at
 * the main server's address, unless the port is one of the small servers'. rows() opens the
 * connection on its first call, and then runs one statement and gathers all its rows. A per-thread
 * count marks the time this session works, and running() lets the watch pass over its own
 * statements.
 */
#include "support/serverwatchsession.h"

#include "support/testdatabase.h"
#include "support/testenv.h"

#include "platform/db/statement.h"

#include <QtGlobal>

#include <utility>

namespace tiz::test {

namespace {

    // A count rather than a flag, so Running objects on one thread can overlap; kept per thread,
    // so other threads' statements are still watched.
    thread_local int tRunning = 0;

    // Counts this thread's statements of the watch's session as its own
    // for as long as it lives.
    class Running
    {
    public:
        Running() { ++tRunning; }
        ~Running() { --tRunning; }
        Running(const Running &) = delete;
        Running &operator=(const Running &) = delete;
    };

}  // namespace

ServerWatchSession::ServerWatchSession(db::ConnectionParameters parameters) : m_parameters(std::move(parameters))
{
    // A test reaches the main server straight or through one of its
    // proxies; the small servers (the full-disk restores) only straight.
    const PostgresAddress server = postgresAddress();
    bool smallServer = false;
    for (const char *portVariable : { "TIZ_PG_SMALL_PORT", "TIZ_PG_ONEDISK_PORT" }) {
        const int smallServerPort = qEnvironmentVariableIntValue(portVariable);
        // An unset variable reads as 0 and never matches.
        smallServer = smallServer || (smallServerPort != 0 && m_parameters.port == smallServerPort);
    }
    // Otherwise the parameters stay as given.
    if (!smallServer && !server.host.isEmpty() && server.port != 0) {
        m_parameters.host = server.host;
        m_parameters.port = server.port;
        m_parameters.user = server.user;
        m_parameters.password = server.password;
    }
}

ServerWatchSession::~ServerWatchSession()
{
    // The close is counted as well, so what the connection reports as it closes is taken as the
    // watch's own.
    const Running running;
    m_connection.close();
}

std::optional<std::vector<std::vector<Value>>> ServerWatchSession::rows(const QString &sql, const QList<Value> &values,
                                                                        QString *problem)
{
    const Running running;
    // Opened on the first call only; later calls reuse the connection.
    if (!m_connection.isOpen() && !m_connection.open(m_parameters)) {
        if (problem)
            *problem = errorsOf(m_connection);
        return std::nullopt;
    }
    db::Statement statement = m_connection.prepare(sql, db::Connection::StatementUse::Once);
    if (!statement.isValid() || !statement.exec(values)) {
        if (problem)
            *problem = errorsOf(m_connection);
        // Errors are cleared, so a later call starts clean on the same open connection.
        m_connection.clearErrors();
        return std::nullopt;
    }
    std::vector<std::vector<Value>> answer;
    while (statement.next()) {
        std::vector<Value> row;
        statement.readRow(row);
        answer.push_back(std::move(row));
    }
    // A failure while reading rows answers none, not the rows read so far.
    if (statement.failed()) {
        if (problem)
            *problem = errorsOf(m_connection);
        m_connection.clearErrors();
        return std::nullopt;
    }
    statement.finish();
    return answer;
}

bool ServerWatchSession::running()
{
    return tRunning > 0;
}

}  // namespace tiz::test
