#include "core/database/databasesettings.h"

#include "core/connection/connectionsecrets.h"
#include "core/connection/connectionstring.h"
#include "core/settings/encryption.h"
#include "core/settings/globals.h"
#include "core/settings/modini.h"
#include "platform/app/applicationfolder.h"
#include "platform/db/connectionlimits.h"

namespace Module1 {

namespace {
const QString kDatabaseSection = QStringLiteral("InventoryMain");
}

std::optional<tiz::db::ConnectionParameters> ServerLogin::parameters(
    const QString &name, QString *problem) const
{
    // Building the string sets the kind in use; these commands only borrow
    // the server's address.
    const std::int32_t kindInUse = gDbType;
    const QString text = BuildConnectionString(QStringLiteral("2"), name, user, password, server);
    gDbType = kindInUse;
    return tiz::db::ConnectionParameters::fromConnectionString(text, problem);
}

QString DatabaseSettings::value(const QString &key, const QString &defaultValue)
{
    return modINI::GetProfileValue(modINI::MainSettingsPath(), kDatabaseSection, key, defaultValue);
}

bool DatabaseSettings::put(const QString &key, const QString &value, QString *error)
{
    return modINI::PutProfileValue(modINI::MainSettingsPath(), kDatabaseSection, key, value, error);
}

bool DatabaseSettings::putPath(const QString &key, const QString &path, QString *error)
{
    return put(key, QLatin1Char('\'') + path + QLatin1Char('\''), error);
}

ServerLogin DatabaseSettings::serverLogin(const QString &defaultDatabase)
{
    ServerLogin login;
    login.database = value(QStringLiteral("DatabaseSQL"), defaultDatabase).trimmed();
    const QString stored = value(QStringLiteral("Password"));
    if (!stored.isEmpty()) {
        QString key = ConnectionSecrets::passwordCipherKey();
        login.password = Encryption::DecipherText(stored, key);
    }
    login.user = value(QStringLiteral("UserID"), QStringLiteral("sa"));
    login.server = value(QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
    return login;
}

QString DatabaseSettings::workFolder()
{
    return tiz::ApplicationFolder::filePath(QStringLiteral("TMP"));
}

QString DatabaseSettings::maintenanceDatabase()
{
    return value(QStringLiteral("MaintenanceDatabase"), QStringLiteral("postgres"));
}

int DatabaseSettings::serverAnswerSeconds()
{
    constexpr int kDefaultSeconds = 30;
    bool isNumber = false;
    const int seconds = value(QStringLiteral("ServerAnswerSeconds"), QString::number(kDefaultSeconds))
                            .trimmed()
                            .toInt(&isNumber);
    // A wait shorter than a few seconds would cut off ordinary slow steps.
    return isNumber && seconds >= 5 ? seconds : kDefaultSeconds;
}

void DatabaseSettings::applyServerAnswerLimit()
{
    tiz::db::ConnectionLimits limits = tiz::db::ConnectionLimits::current();
    limits.answerWaitSeconds = serverAnswerSeconds();
    tiz::db::ConnectionLimits::set(limits);
}

} // namespace Module1
