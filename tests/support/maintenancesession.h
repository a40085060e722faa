#pragma once

#include "platform/db/connectionparameters.h"

#include <QString>

namespace tiz::test {

// Runs the statements that make and drop the test databases on the server's
// maintenance database through one session the test program holds open:
// starting a session costs the server several times what such a statement
// does, and every test database takes two of them. A session the server
// ended is opened again; a statement from another thread than the
// application's, or after the application began to end, gets a session of
// its own as before.
class MaintenanceSession
{
public:
    // False with the server's reasons, one a line, in `errors`.
    static bool execute(const db::ConnectionParameters &parameters, const QString &statement, QString *errors);
};

}  // namespace tiz::test
