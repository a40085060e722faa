#pragma once

#include <QString>
#include <chrono>

struct pg_conn;

namespace tiz::db {

// Waits for a session being opened on the server (PQconnectStart*, or
// PQresetStart for a session opened again) for at most a time of the
// program's choosing. libpq's own time-out starts anew for each address a
// host name has, and a server that accepts the connection but never answers
// (a frozen process) would keep the clerk waiting that long for each.
class PostgresConnect
{
public:
    enum class Outcome {
        Connected,
        Silent,          // no answer within the wait
        PasswordRefused, // the server asked for the password and refused it
        Failed           // refused or broken otherwise (see the engine's words)
    };

    // How long opening a session waits for the server: no longer than an
    // interactive step waits for an answer, and never without end.
    static std::chrono::seconds wait();

    // Drives the opening of `connection` to its end or until `limit` has
    // passed. `reset`: it was started by PQresetStart.
    static Outcome finish(pg_conn *connection, bool reset, std::chrono::milliseconds limit);

    // The engine's words on a failed opening, on one line.
    static QString engineText(const pg_conn *connection);
};

} // namespace tiz::db
