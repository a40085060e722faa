#pragma once

namespace tiz::db {

// How long this program's connections wait on other sessions. Read when a
// connection opens; the same for every connection of the process.
struct ConnectionLimits
{
    // A statement waits this long for what another connection holds (the
    // file's write lock, a row another clerk is saving), then fails with a
    // message instead of waiting on.
    int lockWaitMilliseconds = 10000;
    // A server session that stays inside a transaction without a word for
    // this long (a frozen workstation, a lost network) is ended by the
    // server, so what it holds is freed for the others.
    int idleInTransactionSeconds = 120;
    // An interactive step waits this long for the server's answer to one
    // exchange; then the connection is given up and the user told that the
    // server does not answer. 0: no limit. Reports and lists wait on.
    int answerWaitSeconds = 30;

    // The lock wait a server session is given: the lock-wait limit, cut to
    // a third of the answer limit when that is shorter, so that a lock held
    // by another clerk is told (as a lock) before the answer limit runs out
    // even when one exchange meets a lock or two. Past the answer limit the
    // server itself is silent, whatever the statement waited on.
    int serverLockWaitMilliseconds() const;

    static ConnectionLimits current();
    // For the connections opened from now on.
    static void set(const ConnectionLimits &limits);
};

}  // namespace tiz::db
