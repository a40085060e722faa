#pragma once

#include "core/login/userrights.h"

#include <QString>
#include <cstdint>

namespace tiz::db {
class Connection;
}

namespace tiz::core {

// The outcome of one login attempt.
struct LoginResult
{
    enum class Kind { Administrator, User, UnknownUser, WrongPassword, Failed };
    Kind kind = Kind::Failed;
    std::int32_t userKey = 0;  // a user's UserKey
    UserRightValues rights;    // a user's rights
};

// Checks a typed login against the administrator of the company row (name
// without regard to letter case, password exactly as typed) and otherwise
// against the users of `users` (name as the database compares text, without
// regard to case; passwords without leading and trailing blanks). Stored
// passwords are hashes; `adminPassword` is the stored AdminPwd. Failed: the
// users could not be read (reason in the connection's errors).
LoginResult CheckLogin(db::Connection &users, const QString &adminName,
    const QString &adminPassword, const QString &typedName, const QString &typedPassword);

} // namespace tiz::core
