#pragma once

#include "platform/db/connectionparameters.h"

#include <QString>
#include <optional>

namespace Module1 {

// The server login kept in section InventoryMain by the server login dialog.
struct ServerLogin
{
    QString database;
    QString user;
    QString password; // deciphered
    QString server;   // host[,port]

    // The address of this server with another database (the maintenance
    // database, or one about to be made). No value when the settings do not
    // make a server address; *problem says why.
    std::optional<tiz::db::ConnectionParameters> parameters(
        const QString &database, QString *problem = nullptr) const;
};

// Section InventoryMain of the main settings file as the database commands
// read and write it, and the places of their files.
class DatabaseSettings
{
public:
    static QString value(const QString &key, const QString &defaultValue = {});
    // False with the reason in *error when the settings file cannot be written.
    static bool put(const QString &key, const QString &value, QString *error = nullptr);
    // A path stored between apostrophes, as the commands keep it.
    static bool putPath(const QString &key, const QString &path, QString *error = nullptr);

    // The login of the server database; `defaultDatabase` when none is named.
    static ServerLogin serverLogin(const QString &defaultDatabase);

    // The work folder of the backups (the application folder's TMP).
    static QString workFolder();
    // The name of the maintenance database of the server.
    static QString maintenanceDatabase();
    // How long a step waits for the server's answer before the user is told
    // that the server does not answer (ServerAnswerSeconds, 30 by default),
    // for the connections opened from now on.
    static int serverAnswerSeconds();
    static void applyServerAnswerLimit();
};

} // namespace Module1
