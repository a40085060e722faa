#pragma once

#include "platform/db/engine.h"

#include <QString>
#include <optional>

namespace tiz::db {

// Where a connection goes: a database file or a database on a server.
struct ConnectionParameters
{
    Engine engine = Engine::Sqlite;
    QString filePath;          // database file
    bool createIfMissing = false;  // a missing file is an error unless set
    QString host;              // server
    int port = 5432;
    QString database;
    QString user;
    QString password;
    // Nothing can be written through the connection: a file is opened
    // read-only, a server session starts every transaction read-only (a
    // file of another company, read by an import, stays as it was).
    bool readOnly = false;
    // How long a statement on a file waits for a lock another connection
    // holds; below 0 the program's own limit (ConnectionLimits).
    int lockWaitMilliseconds = -1;

    static ConnectionParameters sqliteFile(const QString &path, bool createIfMissing = false);
    static ConnectionParameters postgres(const QString &host, int port, const QString &database,
                                         const QString &user, const QString &password);

    // Reads the connection strings the program builds: the Jet provider form
    // ("Data Source" is the file) and the sqloledb form ("Data Source" is
    // host[,port], "Initial Catalog" the database, "User ID", "Password").
    // No value when the string names neither provider; *problem says why.
    static std::optional<ConnectionParameters> fromConnectionString(const QString &text,
                                                                    QString *problem = nullptr);

    // The same server address with another database (the maintenance
    // database "postgres", or a database about to be created).
    ConnectionParameters withDatabase(const QString &name) const;
    // The same database, opened only to be read.
    ConnectionParameters forReadingOnly() const;

    // A connection string for these parameters, in the forms read above.
    QString toConnectionString() const;
};

}  // namespace tiz::db
