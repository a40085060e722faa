#pragma once

#include "platform/db/batchstep.h"

#include <cstdint>

namespace tiz::db {

class Connection;

// Work whose COMMIT got no answer (FailureMessages::isOutcomeUnknown): once
// the server answers again it tells whether the work was stored, so that a
// save is neither stored twice nor reported stored when it is not.
class UnansweredCommit
{
public:
    enum class Outcome { Stored, NotStored, Unknown };

    // `probe` returns a row exactly when the work is stored (a document's
    // key, with the stamp the save wrote where it rewrote a stored one).
    // `session`: Connection::unansweredSession() right after the failure.
    UnansweredCommit(std::int64_t session, BatchStep probe);

    // Unknown while the server does not answer, and while the session that
    // sent the COMMIT is still there (a frozen server process may yet
    // commit): that session is then asked to end, and a later check tells.
    Outcome check(Connection &connection) const;

private:
    std::int64_t m_session;
    BatchStep m_probe;
};

}  // namespace tiz::db
