/*
 * Builds and converts the settings of a connection to a database file or to a server. The
 * factories fill a value that starts from the header's defaults. fromConnectionString reads a
 * provider-style string into such a value, and toConnectionString writes one back in the same two
 * forms. withDatabase and forReadingOnly return changed copies and leave the original as it was. A
 * Jet provider string becomes a file connection and an sqloledb string a server connection.
 */
#include "platform/db/connectionparameters.h"

#include "platform/db/statements/connectionstring.h"

namespace tiz::db {

ConnectionParameters ConnectionParameters::sqliteFile(const QString &path, bool createIfMissing)
{
    ConnectionParameters parameters;
    parameters.engine = Engine::Sqlite;
    parameters.filePath = path;
    parameters.createIfMissing = createIfMissing;
    return parameters;
}

ConnectionParameters ConnectionParameters::postgres(const QString &host, int port,
                                                    const QString &database, const QString &user,
                                                    const QString &password)
{
    ConnectionParameters parameters;
    parameters.engine = Engine::Postgres;
    parameters.host = host;
    parameters.port = port;
    parameters.database = database;
    parameters.user = user;
    parameters.password = password;
    return parameters;
}

std::optional<ConnectionParameters> ConnectionParameters::fromConnectionString(const QString &text,
                                                                               QString *problem)
{
    const ConnectionString pieces(text);
    const QString provider = pieces.value(QStringLiteral("Provider")).trimmed().toLower();
    // The provider is trimmed and lowercased before a prefix test, so " Microsoft.Jet.OLEDB.4.0"
    // matches, whatever version follows the name.
    if (provider.startsWith(QLatin1String("microsoft.jet.oledb"))) {
        const QString file = pieces.value(QStringLiteral("Data Source"));
        if (file.isEmpty()) {
            if (problem)
                *problem = QStringLiteral("The connection string names no database file.");
            return std::nullopt;
        }
        // createIfMissing keeps its default of false here, so the file named in the string has to
        // exist already.
        return sqliteFile(file);
    }
    if (provider.startsWith(QLatin1String("sqloledb"))) {
        ConnectionParameters parameters;
        parameters.engine = Engine::Postgres;
        QString server = pieces.value(QStringLiteral("Data Source"));
        // The last comma splits host from port: "db,5433" gives host "db" and port 5433.
        qsizetype comma = server.lastIndexOf(QLatin1Char(','));
        // "host:port" is typed as often as "host,port"; an address with
        // several colons (IPv6) has no port this way.
        if (comma < 0 && server.count(QLatin1Char(':')) == 1)
            comma = server.indexOf(QLatin1Char(':'));
        // With no comma or single colon, the port keeps the struct's default of 5432.
        if (comma >= 0) {
            bool ok = false;
            const int port = server.mid(comma + 1).trimmed().toInt(&ok);
            // "db,abc" fails toInt and "db,70000" is above 65535; either one gives no value, and
            // the problem text quotes the whole server text.
            if (!ok || port <= 0 || port > 65535) {
                if (problem)
                    *problem = QStringLiteral("The server address has an invalid port: %1").arg(server);
                return std::nullopt;
            }
            parameters.port = port;
            server = server.left(comma).trimmed();
        }
        // The host may be empty when Data Source is missing; no problem is reported for that.
        parameters.host = server;
        parameters.database = pieces.value(QStringLiteral("Initial Catalog"));
        parameters.user = pieces.value(QStringLiteral("User ID"));
        parameters.password = pieces.value(QStringLiteral("Password"));
        return parameters;
    }
    // Empty or whitespace-only text gets its own message; any other text without a known provider
    // gets the general one.
    if (problem)
        *problem = text.trimmed().isEmpty()
                       ? QStringLiteral("The connection string is empty.")
                       : QStringLiteral("The connection string names no known provider.");
    return std::nullopt;
}

ConnectionParameters ConnectionParameters::withDatabase(const QString &name) const
{
    ConnectionParameters copy = *this;
    copy.database = name;
    return copy;
}

ConnectionParameters ConnectionParameters::forReadingOnly() const
{
    ConnectionParameters copy = *this;
    copy.readOnly = true;
    // createIfMissing is cleared so that a read-only open never makes a new file.
    copy.createIfMissing = false;
    return copy;
}

namespace {
// Wraps a value in apostrophes and doubles any apostrophe inside it, so O'Brien becomes
// 'O''Brien'.
QString quoted(const QString &value)
{
    QString doubled = value;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}
}  // namespace

// Joined piece by piece: QString::arg would read a "%1" typed into a name or
// password as a place for the next value.
QString ConnectionParameters::toConnectionString() const
{
    if (engine == Engine::Sqlite)
        return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + quoted(filePath);
    // The host and port are written unquoted as host,port, which fromConnectionString splits at
    // the last comma. readOnly and lockWaitMilliseconds are not part of the string.
    return QStringLiteral("Provider=sqloledb.1;User ID=") + quoted(user) + QStringLiteral(";Password=")
           + quoted(password) + QStringLiteral(";Initial Catalog=") + quoted(database)
           + QStringLiteral(";Data Source=") + host + QLatin1Char(',') + QString::number(port);
}

}  // namespace tiz::db
