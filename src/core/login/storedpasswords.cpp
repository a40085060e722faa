/*
 * Converts clear login and mail passwords in Company and Users to their stored forms.
 * StoredPasswordReads lists three SELECTs, each returning a key then a value, and
 * SecureStoredPasswords reads them ahead. It then runs each query's rows through a converter and
 * keeps only the rows whose text changed. When nothing changed, no transaction is opened.
 * Otherwise one UPDATE per changed row runs inside a single transaction, which is committed only
 * after all three groups of writes succeed.
 */
#include "core/login/storedpasswords.h"

#include "core/company/mailpassword.h"
#include "core/login/passwordhash.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

#include <QList>
#include <utility>
#include <vector>

namespace tiz::core {

namespace {

    // One row to rewrite: the key as read from column 0 and the new text for column 1.
    struct Change
    {
        Value key;
        QString stored;
    };

    // The rows whose `column` still holds a clear value, with what it becomes.
    bool collect(db::Connection &connection, const QString &sql,
        QString (*convert)(const QString &), std::vector<Change> &changes)
    {
        db::Statement query = connection.prepare(sql, db::Connection::StatementUse::Once);
        // An invalid statement or a failed exec stops before any row is read, so the caller writes
        // nothing.
        if (!query.isValid() || !query.exec())
            return false;
        while (query.next()) {
            const Value value = query.value(1);
            // Null and empty both become an empty string, which both converters return unchanged,
            // so such rows never become a change.
            const QString text = value.isEmptyOrNull() ? QString() : value.toText();
            const QString stored = convert(text);
            // Rows already in stored form come back identical and are skipped, so a second run
            // finds nothing to write.
            if (stored != text)
                changes.push_back({ query.value(0), stored });
        }
        // A read error that ends the loop early counts as failure, even when some rows were
        // already collected.
        return !query.failed();
    }

    QString loginPassword(const QString &text)
    {
        // Blank or whitespace-only values stay as they are, and a value already in hash form is
        // not hashed again.
        if (text.trimmed().isEmpty() || PasswordHash::isHash(text))
            return text;
        // The hash covers the trimmed text, so a stored " abc " becomes the hash of "abc".
        return PasswordHash::make(text.trimmed());
    }

    QString mailPassword(const QString &text)
    {
        // Already scrambled text comes back unchanged, which keeps repeated runs from scrambling
        // twice.
        if (text.isEmpty() || MailPassword::isScrambled(text))
            return text;
        // A password the scrambling cannot keep is not stored in clear either.
        return MailPassword::toStored(text).value_or(QString());
    }

    bool write(db::Connection &connection, const QString &sql, const std::vector<Change> &changes)
    {
        // Stops at the first failed UPDATE. The new text binds to the SET placeholder and the key
        // to the WHERE placeholder, matching the statements passed in.
        for (const Change &change : changes)
            if (!connection.execute(sql, { Value(change.stored), change.key }))
                return false;
        return true;
    }

} // namespace

std::vector<db::BatchStep> StoredPasswordReads()
{
    // The caller takes the admin, mail and user queries as elements 0, 1 and 2. Each selects the
    // key first and the value second, as collect expects.
    return { { QStringLiteral("SELECT CompanyKey,AdminPwd FROM Company"), {} },
             { QStringLiteral("SELECT CompanyKey,Type FROM Company"), {} },
             { QStringLiteral("SELECT UserKey,UserPwd FROM Users"), {} } };
}

bool SecureStoredPasswords(db::Connection &connection)
{
    std::vector<Change> admin, mail, users;
    const std::vector<db::BatchStep> reads = StoredPasswordReads();
    const QString &adminSql = reads[0].sql, &mailSql = reads[1].sql, &usersSql = reads[2].sql;
    // One round trip to a server for the three (none when the open read them).
    connection.readAhead(reads);
    if (!collect(connection, adminSql, loginPassword, admin)
        || !collect(connection, mailSql, mailPassword, mail)
        || !collect(connection, usersSql, loginPassword, users))
        return false;
    // With no changes, no transaction is started at all.
    if (admin.empty() && mail.empty() && users.empty())
        return true;
    db::Transaction transaction(connection);
    if (!transaction.isActive())
        return false;
    // The three writes run in order and short-circuit, so commit is reached only when every UPDATE
    // succeeded.
    return write(connection, QStringLiteral("UPDATE Company SET AdminPwd=? WHERE CompanyKey=?"),
               admin)
        && write(connection, QStringLiteral("UPDATE Company SET Type=? WHERE CompanyKey=?"), mail)
        && write(connection, QStringLiteral("UPDATE Users SET UserPwd=? WHERE UserKey=?"), users)
        && transaction.commit();
}

} // namespace tiz::core
