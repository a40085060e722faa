/*
 * Runs a list of statements in libpq pipeline mode. collect sends them all behind one sync,
 * flushes without blocking and reads one result per statement. run then hands each result to its
 * statement. One AnswerWait covers the whole exchange, and a CommitInFlight is held when any
 * statement is a COMMIT. finish reads up to the sync and leaves pipeline mode, so the session can
 * take single queries again.
 */
#include "platform/db/postgres/postgrespipeline_p.h"

#include "platform/db/postgres/postgresdriver_p.h"
#include "platform/db/postgres/postgresstatement_p.h"

#include <algorithm>
#include <libpq-fe.h>
#include <optional>
#include <poll.h>

namespace tiz::db {

bool PostgresPipeline::run(const std::vector<PostgresStatement *> &statements)
{
    std::vector<PGresult *> results = collect(statements);
    // A vector of the wrong size means the exchange itself broke; collect has already recorded the
    // error.
    if (results.size() != statements.size())
        return false;
    bool ok = true;
    for (size_t i = 0; i < statements.size(); ++i) {
        // Once a statement has failed, the results after it are only freed, because run owns them.
        if (!ok) {
            PQclear(results[i]);
            continue;
        }
        ok = statements[i]->adopt(results[i]);
    }
    return ok;
}

// Sent without blocking, reading what the server answers meanwhile, so a
// long pipeline cannot stall with both sides waiting to write.
bool PostgresPipeline::flushAll()
{
    PGconn *handle = m_driver.handle();
    for (;;) {
        const int pending = PQflush(handle);
        if (pending == 0)
            return true;
        if (pending < 0)
            return false;
        // Waits until the socket can be written or read. Reading the server's answers empties its
        // send buffer, so our pending output can drain.
        pollfd socket{PQsocket(handle), short(POLLIN | POLLOUT), 0};
        if (poll(&socket, 1, -1) < 0)
            return false;
        if ((socket.revents & POLLIN) && PQconsumeInput(handle) == 0)
            return false;
    }
}

std::vector<PGresult *> PostgresPipeline::collect(const std::vector<PostgresStatement *> &statements)
{
    const PostgresDriver::AnswerWait wait(m_driver);
    std::optional<PostgresDriver::CommitInFlight> inFlight;
    if (std::any_of(statements.begin(), statements.end(),
                    [](const PostgresStatement *statement) { return statement->isCommit(); }))
        inFlight.emplace(m_driver);
    PGconn *handle = m_driver.handle();
    std::vector<PGresult *> results;
    // Without a handle, or when pipeline mode cannot be entered, nothing is sent and the empty
    // vector tells run that the exchange broke.
    if (!handle || PQenterPipelineMode(handle) != 1) {
        m_driver.checkResult(nullptr);
        return results;
    }
    PQsetnonblocking(handle, 1);
    size_t sent = 0;
    // Sending stops at the first send that fails; only the statements already sent are read back.
    while (sent < statements.size() && statements[sent]->send())
        ++sent;
    const bool synced = PQpipelineSync(handle) == 1 && flushAll();
    // Nonblocking is set only for sending, so the PQgetResult calls below wait for each answer.
    PQsetnonblocking(handle, 0);
    if (!synced) {
        m_driver.checkResult(nullptr);
        finish();
        return results;
    }
    results.assign(statements.size(), nullptr);
    // Statements not sent, or not answered, keep a null result. With 2 of 3 sent, the results are
    // {r0, r1, null}.
    for (size_t i = 0; i < sent; ++i) {
        results[i] = PQgetResult(handle);
        if (!results[i])
            break;
        // Each statement's results end with a null.
        while (PGresult *more = PQgetResult(handle))
            PQclear(more);
    }
    finish();
    return results;
}

// Reads up to the sync and leaves pipeline mode.
void PostgresPipeline::finish()
{
    PGconn *handle = m_driver.handle();
    // The counter bounds the loop in case the status never reaches off.
    for (int guard = 0; guard < 1000000 && PQpipelineStatus(handle) != PQ_PIPELINE_OFF; ++guard) {
        PGresult *result = PQgetResult(handle);
        const bool sync = result && PQresultStatus(result) == PGRES_PIPELINE_SYNC;
        const bool broken = !result && PQstatus(handle) != CONNECTION_OK;
        PQclear(result);
        if (sync || broken) {
            PQexitPipelineMode(handle);
            if (broken)
                return;
        } else if (!result) {
            // Between results of skipped statements; exiting fails until the sync.
            if (PQexitPipelineMode(handle) == 1)
                return;
        }
    }
}

}  // namespace tiz::db
