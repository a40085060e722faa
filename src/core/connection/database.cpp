/*
 * Defines the process-wide company and source connections, null while closed, and the helpers that
 * close the company connection, list provider errors and write the starting lookup rows through
 * it.
 */
#include "core/connection/database.h"

#include "core/windows/dialogs/messages.h"
#include "db/defaults/defaultrows.h"
#include "db/defaults/defaultrowwriter.h"

namespace Module1 {

std::unique_ptr<tiz::db::Connection> gConnection;
QString gPrevConnectionString;
std::unique_ptr<tiz::db::Connection> gSourceConnection;
QString gSourceConnectionString;

void CloseConnection()
{
    if (gConnection)
        gConnection->close();
    gConnection.reset();
}

void ShowAdoErrors()
{
    // With no connection an empty error list is passed, so a closed connection is never
    // dereferenced.
    ShowErrorList(gConnection ? gConnection->errors() : tiz::ProviderErrors());
}

void ShowConnectionErrors(const tiz::db::Connection &connection)
{
    ShowErrorList(connection.errors());
}

bool AddDefaultLookups()
{
    if (!gConnection)
        return false;
    tiz::schema::DefaultRowWriter writer(*gConnection);
    if (writer.write(tiz::schema::DefaultRows::lookups()))
        return true;
    // The writer's own reason is added only when the engine reported nothing, so the caller finds
    // a reason in gConnection's error list either way.
    if (gConnection->errors().isEmpty())
        gConnection->setError(0, writer.lastError());
    return false;
}

} // namespace Module1
