/*
 * Reads the [QuickBooks] section of a settings file into ConnectorSettings, falling back to
 * defaults for missing or invalid values. Reading may write back to the same file: a password in
 * clear is replaced by its scrambled form, and missing identifiers are created when the connector
 * is enabled. Every failed write is collected into one problem text, and serviceUrl builds the
 * address the Web Connector calls.
 */
#include "exchange/webconnector/connectorsettings.h"

#include "core/company/mailpassword.h"
#include "core/settings/modini.h"
#include "exchange/webconnector/servicehost.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

namespace qb::webconnector {

namespace connectorsettings_detail {

    QString section()
    {
        return QString::fromLatin1(ConnectorSettings::kSection);
    }

    QString readValue(const QString &iniPath, const char *key, const QString &fallback = {})
    {
        return modINI::GetProfileValue(iniPath, section(), QString::fromLatin1(key), fallback)
            .trimmed();
    }

    // The stored identifier, or a new one stored for next time.
    QString identifier(const QString &iniPath, const char *key, QStringList &problems)
    {
        const QString stored = readValue(iniPath, key);
        if (!stored.isEmpty())
            return stored;
        const QString made = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
        QString error;
        if (!modINI::PutProfileValue(iniPath, section(), QString::fromLatin1(key), made, &error))
            problems << error;
        return made;
    }

} // namespace connectorsettings_detail

QString ConnectorSettings::serviceUrl(quint16 listeningPort) const
{
    const QString name = ServiceHost::forSettings(*this);
    const QString host = name.contains(u':') ? u'[' + name + u']' : name;
    return QStringLiteral("%1://%2:%3/")
        .arg(usesTls() ? QStringLiteral("https") : QStringLiteral("http"), host)
        .arg(listeningPort);
}

ConnectorSettings ConnectorSettings::read(const QString &iniPath, QString *problem)
{
    using namespace connectorsettings_detail;
    ConnectorSettings settings;
    QStringList problems;
    settings.enabled
        = readValue(iniPath, "Processor", QStringLiteral("missing")).compare(u"webconnector", Qt::CaseInsensitive)
        == 0;
    settings.listenAddress = readValue(iniPath, "ListenAddress", settings.listenAddress);
    bool ok = false;
    // Text that does not parse, or a number above 65535, falls back to 8085; "0" is kept.
    const uint port = readValue(iniPath, "Port", QStringLiteral("8085")).toUInt(&ok);
    settings.port = ok && port <= 65535 ? quint16(port) : quint16(8085);
    const int timeout = readValue(iniPath, "TimeoutSeconds", QStringLiteral("300")).toInt(&ok);
    settings.timeoutSeconds = ok && timeout > 0 ? timeout : 300;
    settings.userName = readValue(iniPath, "UserName");
    settings.certificate = readValue(iniPath, "Certificate");
    settings.key = readValue(iniPath, "Key");

    // Read without trimming, unlike the other values, so spaces at the ends of a password are
    // kept.
    const QString storedPassword
        = modINI::GetProfileValue(iniPath, section(), QStringLiteral("Password"), {});
    settings.password = tiz::core::MailPassword::fromStored(storedPassword);
    if (!storedPassword.isEmpty() && !tiz::core::MailPassword::isScrambled(storedPassword)) {
        const std::optional<QString> scrambled = tiz::core::MailPassword::toStored(storedPassword);
        QString error;
        if (!scrambled)
            problems << QStringLiteral("The Web Connector password holds a character that cannot be stored.");
        else if (!modINI::PutProfileValue(iniPath, section(), QStringLiteral("Password"), *scrambled, &error))
            problems << error;
    }
    // Identifiers are created and stored only when the connector is enabled.
    if (settings.enabled) {
        settings.appId = identifier(iniPath, "AppID", problems);
        settings.ownerId = identifier(iniPath, "OwnerID", problems);
        settings.fileId = identifier(iniPath, "FileID", problems);
    }
    settings.qwcPath = QFileInfo(iniPath).absoluteDir().filePath(QString::fromLatin1(kQwcFileName));
    // The problems are joined with newlines; the text is empty when every write succeeded.
    if (problem)
        *problem = problems.join(u'\n');
    return settings;
}

ConnectorSettings ConnectorSettings::fromMainSettings(QString *problem)
{
    return read(modINI::MainSettingsPath(), problem);
}

} // namespace qb::webconnector
