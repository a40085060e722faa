#pragma once

// Names a server company in the main settings as the login window stores
// it (DatabaseSQL, Server with its port, UserID and the scrambled
// Password): the server database commands read their login from there.
#include "core/connection/connectionsecrets.h"
#include "core/settings/encryption.h"
#include "core/settings/modini.h"
#include "platform/db/connectionparameters.h"

namespace tiz::test {

// False when the settings file cannot be written.
inline bool putServerLogin(const db::ConnectionParameters &p)
{
    QString key = Module1::ConnectionSecrets::passwordCipherKey();
    return modINI::PutProfileValues(modINI::MainSettingsPath(), QStringLiteral("InventoryMain"),
        { { QStringLiteral("DatabaseSQL"), p.database },
            { QStringLiteral("Server"), p.host + QLatin1Char(',') + QString::number(p.port) },
            { QStringLiteral("UserID"), p.user },
            { QStringLiteral("Password"), Encryption::CipherText(p.password, key) } });
}

}  // namespace tiz::test
