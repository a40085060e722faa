/*
 * Decides one login. A name equal to the administrator's, ignoring case, is checked here against
 * the stored admin password. Any other name is looked up in Users, and its password is checked as
 * a hash or as trimmed clear text. On success, the user's key and every rights column are read
 * from that row.
 */
#include "core/login/logincheck.h"

#include "core/login/passwordhash.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

namespace tiz::core {

namespace {

    // A user's stored password: a hash, or the clear text of a database that
    // was not converted, which compares without its blanks.
    bool userPasswordMatches(const Value &stored, const QString &typed)
    {
        // A null or empty stored value becomes an empty string. That is no hash, so it is compared
        // as clear text.
        const QString text = stored.isEmptyOrNull() ? QString() : stored.toText();
        return PasswordHash::matches(
            PasswordHash::isHash(text) ? text : text.trimmed(), typed.trimmed());
    }

} // namespace

LoginResult CheckLogin(db::Connection &users, const QString &adminName,
    const QString &adminPassword, const QString &typedName, const QString &typedPassword)
{
    LoginResult result;
    // A typed name equal to the administrator's takes this branch even when Users holds a row with
    // the same name.
    if (typedName.toUpper() == adminName.toUpper()) {
        result.kind = PasswordHash::matches(adminPassword, typedPassword)
            ? LoginResult::Kind::Administrator
            : LoginResult::Kind::WrongPassword;
        return result;
    }
    db::Statement query = users.prepare(
        QStringLiteral("SELECT * FROM Users WHERE UserName=? ORDER BY UserKey"),
        db::Connection::StatementUse::Once);
    // A failure to prepare or run the query leaves the kind as Failed.
    if (!query.isValid() || !query.exec({ Value(typedName) }))
        return result;
    // With duplicate names, ORDER BY UserKey makes the row with the lowest key decide.
    if (!query.next()) {
        // No row and no failure means the name is unknown; a failed fetch stays Failed.
        if (!query.failed())
            result.kind = LoginResult::Kind::UnknownUser;
        return result;
    }
    if (!userPasswordMatches(query.value(QStringLiteral("UserPwd")), typedPassword)) {
        result.kind = LoginResult::Kind::WrongPassword;
        return result;
    }
    result.kind = LoginResult::Kind::User;
    result.userKey = std::int32_t(query.value(QStringLiteral("UserKey")).toInteger());
    for (const QString &column : UserRights::allColumns())
        result.rights.insert(column, query.value(column).toBool());
    return result;
}

} // namespace tiz::core
