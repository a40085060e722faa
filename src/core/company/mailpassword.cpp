/*
 * Turns the mail password into its stored form and back. toStored scrambles it with the configured
 * cipher key and puts the marker in front; fromStored strips the marker and unscrambles. A value
 * without the marker passes through unchanged.
 */
#include "core/company/mailpassword.h"

#include "core/connection/connectionsecrets.h"
#include "core/settings/encryption.h"

namespace tiz::core {

namespace {
    // The scrambled text uses character codes 100 to 199 only, so no
    // scrambled value can start with this.
    const QString kMarker = QStringLiteral("scrambled:");
} // namespace

std::optional<QString> MailPassword::toStored(const QString &password)
{
    if (password.isEmpty())
        return QString();
    QString key = Module1::ConnectionSecrets::passwordCipherKey();
    const QString scrambled = Encryption::CipherText(password, key);
    // If the round trip does not give back the password, the scrambling lost a character, so no
    // stored form is offered.
    if (scrambled.isEmpty() || Encryption::DecipherText(scrambled, key) != password)
        return std::nullopt;
    const QString stored = kMarker + scrambled;
    if (stored.size() > kColumnSize)
        return std::nullopt;
    return stored;
}

QString MailPassword::fromStored(const QString &stored)
{
    if (!isScrambled(stored))
        return stored;
    QString key = Module1::ConnectionSecrets::passwordCipherKey();
    return Encryption::DecipherText(stored.mid(kMarker.size()), key);
}

bool MailPassword::isScrambled(const QString &stored)
{
    return stored.startsWith(kMarker);
}

} // namespace tiz::core
