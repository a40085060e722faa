#pragma once

#include <QByteArray>

struct pg_conn;

namespace tiz::db {

// The server sessions a connection leaves when it breaks. Behind a link
// that dropped, or after the program stopped waiting for a silent server,
// such a session may still stand on the server, never told that the
// program left it: its unfinished transaction keeps what it took (a
// document's number, the rows it locked) until the server's idle limit
// ends it, and the clerk's next save waits on his own earlier try as on
// another clerk. Every session of one connection carries a name of its own
// (the program's name and a mark drawn once for the connection), so that
// the connection opened again can end the sessions it left, and no other.
class PostgresLeftSessions
{
public:
    PostgresLeftSessions();

    // The sessions' application name.
    const QByteArray &applicationName() const { return m_name; }

    // Ends, from `connection` (the connection opened again), every other
    // session of the same name on the server. False when the exchange
    // failed or the server refused (see the connection's status); none
    // left is no failure.
    bool end(pg_conn *connection) const;

private:
    QByteArray m_name;
};

}  // namespace tiz::db
