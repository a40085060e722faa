/*
 * Reads each key or password from section InventoryMain of the main settings file, passing a
 * built-in value as the default.
 */
#include "core/connection/connectionsecrets.h"

#include "core/settings/modini.h"

namespace Module1 {

namespace {

// Every lookup goes through here, so all three share the one file and section.
QString setting(const QString &key, const QString &builtIn)
{
    return modINI::GetProfileValue(modINI::MainSettingsPath(), QStringLiteral("InventoryMain"), key,
                                   builtIn);
}

}  // namespace

QString ConnectionSecrets::passwordCipherKey()
{
    return setting(QStringLiteral("PasswordKey"), QStringLiteral("417362"));
}

QString ConnectionSecrets::databasePassword()
{
    return setting(QStringLiteral("DatabasePassword"), QStringLiteral("qamlet7316"));
}

QString ConnectionSecrets::sourceDatabasePassword()
{
    return setting(QStringLiteral("SourceDatabasePassword"), QStringLiteral("wod41"));
}

}  // namespace Module1
