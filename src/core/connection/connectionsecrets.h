#pragma once

#include <QString>

namespace Module1 {

// The keys and database passwords the program needs, kept in section
// InventoryMain of the main settings file so that an installation can change
// them; each falls back to the value the program has always used.
class ConnectionSecrets
{
public:
    // The key that scrambles the server password in the settings file.
    static QString passwordCipherKey();
    // The password of the company database files.
    static QString databasePassword();
    // The password of the database files of the sibling edition.
    static QString sourceDatabasePassword();
};

}  // namespace Module1
