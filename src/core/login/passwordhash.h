#pragma once

#include <QString>

namespace tiz::core {

// Login passwords are stored as salted PBKDF2 (SHA-256) hashes, as the text
// "pbkdf2-sha256$<iterations>$<salt>$<key>" (salt and key in base64), so the
// stored column never holds the password and the iteration count can grow
// without making older hashes unreadable.
class PasswordHash
{
public:
    // A new hash of `password` with a fresh random salt.
    static QString make(const QString &password);
    // True when `stored` is a hash of this form (not a clear password).
    static bool isHash(const QString &stored);
    // Whether `typed` is the password `stored` stands for. A stored hash is
    // compared through the hash; a stored clear password (a database not
    // converted yet) exactly. Both compare in constant time.
    static bool matches(const QString &stored, const QString &typed);

    // The iteration count of new hashes (tests lower it to run fast).
    static int iterations();
    static void setIterations(int iterations);
    static constexpr int kDefaultIterations = 100000;
};

} // namespace tiz::core
