#pragma once

#include "platform/db/connection.h"
#include "platform/db/connectionparameters.h"
#include "platform/db/value.h"

#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace tiz::test {

// A session of the server's balance watch on the database a program's
// session uses, straight to the server past any proxy a test counts or
// stalls the program's sessions with: what the watch reads adds nothing to
// what the program's sessions send. Its own statements are not watched. It
// lives for one reading only: a session left open would hold its database
// against a test's DROP DATABASE.
class ServerWatchSession
{
public:
    explicit ServerWatchSession(db::ConnectionParameters parameters);
    ~ServerWatchSession();
    ServerWatchSession(const ServerWatchSession &) = delete;
    ServerWatchSession &operator=(const ServerWatchSession &) = delete;

    // The rows `sql` answers; none when it failed, *problem saying why.
    std::optional<std::vector<std::vector<Value>>> rows(const QString &sql, const QList<Value> &values,
                                                        QString *problem = nullptr);

    // Whether this thread runs a statement of a watch's own session now.
    static bool running();

private:
    db::ConnectionParameters m_parameters;
    db::Connection m_connection;
};

}  // namespace tiz::test
