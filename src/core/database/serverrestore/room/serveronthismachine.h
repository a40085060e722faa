#pragma once

#include <QString>
#include <optional>
#include <sys/types.h>

namespace tiz::db {
class Connection;
}

namespace Module1 {

// Whether the server a session talks to runs on this machine, and under
// which account, learnt without reading anything the server keeps to its
// own account (its data folder, its postmaster.pid): from the two ends of
// the session itself. Over a local socket the kernel names the process at
// the other end, and the session's server process (as the server names it)
// must be that process's child here. Over TCP the server's end of this very
// session (the address and port the server says it serves it on, and those
// it says it serves it to, which must be the ends of one of this program's
// sockets) must be a socket of this machine's, and the account that owns it
// the account of the session's server process here. A tunnel or a forwarded port ends in another process, and a
// server of another machine or of a container has no such socket or
// process here.
class ServerOnThisMachine
{
public:
    // The account the server runs under; no value when it is not known to
    // be this machine's (*whyNot ends "The server's free room cannot be
    // known: …") or when the session's own statement failed (*error).
    static std::optional<uid_t> account(tiz::db::Connection &session, QString *whyNot, QString *error);
};

} // namespace Module1
