/*
 * Builds connection strings from the stored values. A kind of 0 or 1 gives a Jet OLE DB string for
 * a database file, and 2 gives a SQL Server OLE DB string. The company and sibling-edition
 * builders differ only in the file password they pass. Each value is escaped so it cannot end
 * early or add a setting, and build stores the parsed kind in gDbType.
 */
#include "core/connection/connectionstring.h"

#include "core/connection/connectionsecrets.h"
#include "core/settings/globals.h"

namespace Module1 {

namespace {

// A value between apostrophes: an apostrophe inside is doubled, so a password
// cannot end the value early.
QString quotedValue(const QString &value)
{
    // This only escapes: the caller writes the surrounding apostrophes, so ab'c becomes ab''c.
    QString text = value;
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return text;
}

// A value that stands bare: one that holds a semicolon (or would read as
// quoted) is put between quotation marks, so it cannot add a setting.
QString bareValue(const QString &value)
{
    // Quoting is applied only when needed, so ordinary paths and server names are written exactly
    // as given.
    const bool needsQuotes = value.contains(QLatin1Char(';')) || value.startsWith(QLatin1Char('"'))
                             || value.startsWith(QLatin1Char('\''));
    if (!needsQuotes)
        return value;
    QString text = value;
    // For example, a;b"c becomes "a;b""c".
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString fileConnectionString(const QString &path, const QString &databasePassword)
{
    // The path and database password are the only parts that vary; the user ID and the other Jet
    // settings are fixed.
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Password=;User ID=Admin;")
           + QStringLiteral("Data Source=") + bareValue(path) + QStringLiteral(";")
           + QStringLiteral("Mode=Share Deny None;Extended Properties='';")
           + QStringLiteral("Jet OLEDB:System database=;Jet OLEDB:Registry Path='';")
           + QStringLiteral("Jet OLEDB:Database Password=") + bareValue(databasePassword)
           + QStringLiteral(";Jet OLEDB:Engine Type=5;Jet OLEDB:Database Locking Mode=1;"
                            "Jet OLEDB:Global Partial Bulk Ops=2;"
                            "Jet OLEDB:Global Bulk Transactions=1;"
                            "Jet OLEDB:New Database Password='';"
                            "Jet OLEDB:Create System Database=False;"
                            "Jet OLEDB:Encrypt Database=False;"
                            "Jet OLEDB:Don't Copy Locale on Compact=False;"
                            "Jet OLEDB:Compact Without Replica Repair=False;"
                            "Jet OLEDB:SFP=False");
}

QString serverConnectionString(const QString &database, const QString &loginName,
                               const QString &password, const QString &server)
{
    // Login, password and catalog sit between apostrophes, so they use quotedValue. The server
    // stands bare after Data Source, so it uses bareValue.
    return QStringLiteral("Provider= '") + QStringLiteral("sqloledb.1") + QStringLiteral("' ")
           + QStringLiteral(";Persist Security Info=True;User ID= '") + quotedValue(loginName)
           + QStringLiteral("'") + QStringLiteral(";Password= '") + quotedValue(password)
           + QStringLiteral("'") + QStringLiteral(";Initial Catalog= '") + quotedValue(database)
           + QStringLiteral("'") + QStringLiteral(";Data Source=") + bareValue(server)
           + QStringLiteral(";Connect Timeout=0");
}

QString build(const QString &kind, const QString &database, const QString &loginName,
              const QString &password, const QString &server, const QString &databasePassword,
              bool *ok)
{
    bool isNumber = false;
    // The kind is trimmed text, so " 2 " reads as 2. Text that is not a number sets *ok to false
    // and returns an empty string before gDbType is touched.
    const int kindNumber = kind.trimmed().toInt(&isNumber);
    if (ok)
        *ok = isNumber;
    if (!isNumber)
        return {};
    // *ok only tells whether the kind was a number, so a kind of 3 is stored here and leaves *ok
    // true while the result is empty.
    gDbType = kindNumber;
    switch (kindNumber) {
    case 0:
    case 1:
        return fileConnectionString(database, databasePassword);
    case 2:
        return serverConnectionString(database, loginName, password, server);
    default:
        return {};
    }
}

}  // namespace

QString BuildConnectionString(const QString &kind, const QString &database,
                              const QString &loginName, const QString &password,
                              const QString &server, bool *ok)
{
    // Company databases get the configured database password for the file kinds.
    return build(kind, database, loginName, password, server,
                 ConnectionSecrets::databasePassword(), ok);
}

QString BuildSourceConnectionString(const QString &kind, const QString &database,
                                    const QString &loginName, const QString &password,
                                    const QString &server, bool *ok)
{
    // Same as BuildConnectionString, except that the file password is the sibling edition's.
    return build(kind, database, loginName, password, server,
                 ConnectionSecrets::sourceDatabasePassword(), ok);
}

}  // namespace Module1
