#pragma once

#include "platform/db/connection.h"
#include "platform/db/connectionparameters.h"

#include <QString>
#include <optional>

namespace Module1 {

// The databases of a server, through a connection of its own to the
// server's maintenance database: existence, creation, removal and renaming.
// Names are checked as plain identifiers and always quoted, so a name from
// the settings file cannot change the statement.
class ServerDatabases
{
public:
    // A name the commands accept: letters, digits and '_', not starting with
    // a digit, at most 63 characters.
    static bool isValidName(const QString &name);
    // The message for a name that is not valid.
    static QString invalidNameMessage(const QString &name);

    // Opens the maintenance database of the server of `server`.
    bool open(const tiz::db::ConnectionParameters &server, const QString &maintenanceDatabase);
    void close() { m_connection.close(); }
    tiz::db::Connection &connection() { return m_connection; }

    // No value when the catalogue could not be read.
    std::optional<bool> exists(const QString &name);
    // The room the database takes on the server's disk, in bytes; no value
    // when the server cannot say.
    std::optional<qint64> sizeOnDisk(const QString &name);
    // Whether sessions of clients other than this connection stay in the
    // database (a clerk, a tool, a restore loading it): the server refuses
    // to drop a database in use only after waiting seconds for them to
    // leave. A session that has just ended shows a moment longer, while its
    // server process ends: one seen is asked about again for a moment
    // before it counts. False when the server cannot say (a drop then hears
    // the server's own word).
    bool heldByOthers(const QString &name);
    bool create(const QString &name);
    // A database holding only what the server itself makes (its template0):
    // nothing an administrator added to the usual template comes along.
    bool createBare(const QString &name);
    bool drop(const QString &name);
    bool rename(const QString &from, const QString &to);

    // The server's message of the latest failure.
    QString lastError() const;

private:
    bool run(const QString &sqlBeforeName, const QString &name, const QString &sqlAfter = {});

    tiz::db::Connection m_connection;
    QString m_ownError;
};

} // namespace Module1
