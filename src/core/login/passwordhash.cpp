/*
 * Makes and checks password hashes stored as prefix$iterations$salt$key, with a base64 salt and a
 * base64 32-byte PBKDF2-SHA256 key. make() draws a 16-byte random salt and uses the current
 * iteration count. matches() parses the stored text and derives a key from the typed password
 * using that text's own salt and count. Stored text that does not parse as a hash is compared with
 * the typed text as plain bytes. The count for new hashes is shared state set through
 * setIterations().
 */
#include "core/login/passwordhash.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <array>

namespace tiz::core {

namespace {

    const QString kPrefix = QStringLiteral("pbkdf2-sha256");
    constexpr int kSaltBytes = 16;
    constexpr int kKeyBytes = 32;
    // A stored count above this is no hash of ours (and would stall the login).
    constexpr int kMaxIterations = 10'000'000;
    // Only new hashes use this count. A stored hash carries its own count, so changing this value
    // does not affect existing hashes.
    int gIterations = PasswordHash::kDefaultIterations;

    struct ParsedHash
    {
        int iterations = 0;
        QByteArray salt;
        QByteArray key;
    };

    bool parse(const QString &stored, ParsedHash &parsed)
    {
        const QStringList parts = stored.split(QLatin1Char('$'));
        // Base64 has no '$', so a hash of this form always splits into exactly four parts.
        if (parts.size() != 4 || parts[0] != kPrefix)
            return false;
        bool isNumber = false;
        parsed.iterations = parts[1].toInt(&isNumber);
        if (!isNumber || parsed.iterations < 1 || parsed.iterations > kMaxIterations)
            return false;
        const auto salt = QByteArray::fromBase64Encoding(
            parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        const auto key = QByteArray::fromBase64Encoding(
            parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        // A base64 error, an empty salt or a key of any length other than 32 bytes means the text
        // is no hash.
        if (!salt || !key || salt.decoded.isEmpty() || key.decoded.size() != kKeyBytes)
            return false;
        parsed.salt = salt.decoded;
        parsed.key = key.decoded;
        return true;
    }

    QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
    {
        return QPasswordDigestor::deriveKeyPbkdf2(
            QCryptographicHash::Sha256, password.toUtf8(), salt, iterations, kKeyBytes);
    }

    // Compares without leaving early, so the time taken tells nothing about
    // how much of the value matched.
    bool equalInConstantTime(const QByteArray &a, const QByteArray &b)
    {
        // A length difference alone marks the values unequal, but the loop still runs to the
        // longer length, padding the shorter value with zeros.
        unsigned char difference = a.size() == b.size() ? 0 : 1;
        const qsizetype length = std::max(a.size(), b.size());
        for (qsizetype i = 0; i < length; ++i) {
            const auto x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
            const auto y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
            difference |= static_cast<unsigned char>(x ^ y);
        }
        return difference == 0;
    }

} // namespace

QString PasswordHash::make(const QString &password)
{
    // The 16 salt bytes are drawn as four 32-bit words, because fillRange fills whole words.
    std::array<quint32, kSaltBytes / sizeof(quint32)> words {};
    QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
    const QByteArray salt(reinterpret_cast<const char *>(words.data()), kSaltBytes);
    const QByteArray key = derive(password, salt, gIterations);
    return kPrefix + QLatin1Char('$') + QString::number(gIterations) + QLatin1Char('$')
        + QString::fromLatin1(salt.toBase64()) + QLatin1Char('$')
        + QString::fromLatin1(key.toBase64());
}

bool PasswordHash::isHash(const QString &stored)
{
    ParsedHash parsed;
    return parse(stored, parsed);
}

bool PasswordHash::matches(const QString &stored, const QString &typed)
{
    ParsedHash parsed;
    if (parse(stored, parsed))
        return equalInConstantTime(derive(typed, parsed.salt, parsed.iterations), parsed.key);
    // For text that is no hash, both sides are compared byte for byte as UTF-8.
    return equalInConstantTime(stored.toUtf8(), typed.toUtf8());
}

int PasswordHash::iterations()
{
    return gIterations;
}

void PasswordHash::setIterations(int iterations)
{
    // Values below 1 become 1 and values above the maximum become the maximum, so make() never
    // writes a count that parse() would refuse.
    gIterations = std::clamp(iterations, 1, kMaxIterations);
}

} // namespace tiz::core
