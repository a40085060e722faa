#pragma once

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

} // namespace tiz::core
