#pragma once

#include "platform/db/batchstep.h"

#include <vector>

namespace tiz::db {
class Connection;
}

namespace tiz::core {

// Brings a database whose passwords are still in clear text to the stored
// forms: administrator and user login passwords become hashes (of the
// trimmed text, as the login compares them) and the company's mail password
// is scrambled. All in one transaction; a database already converted is
// left as it is. False (reason in the connection's errors) when it failed;
// nothing is changed then.
bool SecureStoredPasswords(db::Connection &connection);
// The queries SecureStoredPasswords() starts with, for reading them ahead.
std::vector<db::BatchStep> StoredPasswordReads();

} // namespace tiz::core
