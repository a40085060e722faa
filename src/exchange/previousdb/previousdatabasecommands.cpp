/*
 * Imports a previous database's lists into the open one, from a file the user picks or from a
 * server whose address the settings keep. The file path refuses the database in use, compared as
 * files. The server path shows the login dialog in its "Old" mode first, then builds PostgreSQL
 * parameters from section InventoryOld and splits a port off the address. Both end in
 * ImportMasterData, the file path passing "1" and the server path "2" as its third argument, and
 * tell their problems in message boxes, giving false.
 */
#include "exchange/previousdb/previousdatabasecommands.h"

#include "core/connection/connectionsecrets.h"
#include "core/settings/encryption.h"
#include "core/settings/modini.h"
#include "core/windows/dialogs/frmloginsql.h"
#include "exchange/previousdb/masterdataimport.h"
#include "platform/app/applicationfolder.h"
#include "platform/db/connectionparameters.h"
#include "platform/ui/dialogs.h"

#include <QFileInfo>

namespace tiz::previousdb {

namespace previousdatabasecommands_detail {

// Reads one key of section InventoryMain of the main settings file; defaultValue comes back when
// the key is absent.
QString mainSetting(const QString &key, const QString &defaultValue = {})
{
    return modINI::GetProfileValue(
        modINI::MainSettingsPath(), QStringLiteral("InventoryMain"), key, defaultValue);
}

// Same as mainSetting, but for section InventoryOld, where the previous server database is
// described.
QString oldSetting(const QString &key, const QString &defaultValue = {})
{
    return modINI::GetProfileValue(
        modINI::MainSettingsPath(), QStringLiteral("InventoryOld"), key, defaultValue);
}

// Strips surrounding spaces, then one pair of enclosing apostrophes: "'a.idb'" gives "a.idb",
// while a lone "'" stays as it is, because both ends must be apostrophes and at least two
// characters present.
QString withoutApostrophes(QString path)
{
    path = path.trimmed();
    if (path.size() >= 2 && path.startsWith(QLatin1Char('\'')) && path.endsWith(QLatin1Char('\'')))
        path = path.mid(1, path.size() - 2);
    return path;
}

} // namespace previousdatabasecommands_detail

using previousdatabasecommands_detail::mainSetting;
using previousdatabasecommands_detail::oldSetting;

bool IsCurrentDatabaseFile(const QString &chosen)
{
    const QString current
        = previousdatabasecommands_detail::withoutApostrophes(mainSetting(QStringLiteral("Database")));
    // No current database named means no chosen file can be it.
    if (current.isEmpty())
        return false;
    const QString currentFile = QFileInfo(current).canonicalFilePath();
    const QString chosenFile = QFileInfo(chosen).canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist, so such a pair is compared by
    // absolute paths instead, without resolving links.
    if (currentFile.isEmpty() || chosenFile.isEmpty())
        return QFileInfo(current).absoluteFilePath() == QFileInfo(chosen).absoluteFilePath();
    return currentFile == chosenFile;
}

bool LoadFromDatabaseFile(db::Connection &destination)
{
    const QString chosen = tiz::ui::openFileName(
        QStringLiteral("Load Customers,Vendors and Items from old database"),
        QStringLiteral("Database Files (*.idb)"), tiz::ApplicationFolder::path());
    // An empty name means the dialog was cancelled.
    if (chosen.isEmpty())
        return false;
    if (!QFileInfo(chosen).isFile()) {
        tiz::ui::msgBox(QStringLiteral("File not found"), tiz::ui::vbOKOnly);
        return false;
    }
    if (IsCurrentDatabaseFile(chosen)) {
        tiz::ui::msgBox(
            QStringLiteral("You can not load data from the current database file. Select other file"),
            tiz::ui::vbOKOnly);
        return false;
    }
    return ImportMasterData(destination, db::ConnectionParameters::sqliteFile(chosen), QStringLiteral("1"));
}

std::optional<db::ConnectionParameters> PreviousServerParameters(QString *problem)
{
    QString key = Module1::ConnectionSecrets::passwordCipherKey();
    const QString stored = oldSetting(QStringLiteral("Password"));
    // The password is kept enciphered; an empty stored value stays empty without deciphering.
    const QString password = stored.isEmpty() ? QString() : Encryption::DecipherText(stored, key);
    const QString user = oldSetting(QStringLiteral("UserID"), QStringLiteral("sa"));
    QString host = oldSetting(QStringLiteral("Server"), QStringLiteral("127.0.0.1")).trimmed();
    const QString database = oldSetting(QStringLiteral("DatabaseSQL"), QStringLiteral("inventory"));
    int port = 5432;
    // The port follows the last comma, as in "host,5433"; lacking a comma, an address with exactly
    // one colon, as in "host:5433", splits there, while more colons leave the address whole on
    // port 5432.
    qsizetype separator = host.lastIndexOf(QLatin1Char(','));
    if (separator < 0 && host.count(QLatin1Char(':')) == 1)
        separator = host.indexOf(QLatin1Char(':'));
    if (separator >= 0) {
        bool ok = false;
        port = host.mid(separator + 1).trimmed().toInt(&ok);
        // "host,abc" fails the number check and "host,70000" the range check; either gives no
        // value and the reason.
        if (!ok || port <= 0 || port > 65535) {
            *problem = QStringLiteral("The server address has an invalid port: %1").arg(host);
            return std::nullopt;
        }
        host = host.left(separator).trimmed();
    }
    return db::ConnectionParameters::postgres(host, port, database, user, password);
}

bool LoadFromServerDatabase(db::Connection &destination)
{
    // Only once the dialog is accepted are the InventoryOld settings read; a cancel returns false
    // at once.
    if (!frmLoginSQL::Ask({}, QStringLiteral("Old")))
        return false;
    QString problem;
    const std::optional<db::ConnectionParameters> source = PreviousServerParameters(&problem);
    if (!source) {
        tiz::ui::msgBox(problem, tiz::ui::vbOKOnly);
        return false;
    }
    return ImportMasterData(destination, *source, QStringLiteral("2"));
}

} // namespace tiz::previousdb
