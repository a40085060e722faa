/*
 * Gives each connection an application name with a random 64-bit mark, and lets a reopened
 * connection terminate every other server session that still carries that name.
 */
#include "platform/db/postgres/postgresleftsessions_p.h"

#include <QRandomGenerator>
#include <libpq-fe.h>

namespace tiz::db {

PostgresLeftSessions::PostgresLeftSessions()
{
    // 64 bits drawn: no two connections of any program share a mark.
    const quint64 mark = QRandomGenerator::system()->generate64();
    // The mark is written in hex and padded to 16 digits, so every name has the same length: a
    // mark of 0xabc ends the name in 0000000000000abc.
    m_name = "Tarvel Rivirized Izeziv " + QByteArray::number(mark, 16).rightJustified(16, '0');
}

bool PostgresLeftSessions::end(pg_conn *connection) const
{
    if (!connection)
        return true;
    const char *values[] = { m_name.constData() };
    PGresult *result = PQexecParams(connection,
                                    "SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                                    " WHERE application_name = $1 AND pid <> pg_backend_pid()",
                                    1, nullptr, values, nullptr, nullptr, 0);
    const bool done = result && PQresultStatus(result) == PGRES_TUPLES_OK;
    PQclear(result);
    return done;
}

}  // namespace tiz::db
