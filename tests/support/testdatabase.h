#pragma once

#include "platform/db/connection.h"
#include "platform/db/connectionparameters.h"
#include "platform/db/engine.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace tiz::test {

// A fresh, empty database on the engine of this test run: a new SQLite file
// in a temporary folder, or a new database (unique name, with the citext
// extension) on the private PostgreSQL server. Dropped at the end.
class TestDatabase
{
public:
    TestDatabase();
    // On the given engine whatever this run's engine is (tests that compare
    // the engines open one of each).
    explicit TestDatabase(db::Engine engine);
    // A copy of `prepared` (none: a fresh, empty database), a database of
    // this run's engine that nobody holds open (closeForCopies): its file
    // copied, or on the server a database made with it as the template,
    // which costs a fraction of building its tables again.
    explicit TestDatabase(const TestDatabase *prepared);
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    bool isReady() const { return m_ready; }
    db::Connection &connection() { return m_connection; }
    const db::ConnectionParameters &parameters() const { return m_parameters; }
    // The connection string the program would build for this database.
    QString connectionString() const;
    // A second, independent connection to the same database.
    std::unique_ptr<db::Connection> openAnother() const;
    // The server's maintenance database (PostgreSQL runs only).
    db::ConnectionParameters maintenanceParameters() const;
    // Closes the connection, so that the database can be copied.
    void closeForCopies() { m_connection.close(); }
    // Where a test may put files of its own.
    QString folder() const { return m_folder.path(); }

private:
    void openFresh(db::Engine engine);
    void openCopy(const TestDatabase &prepared);
    // Creates a database of a fresh name on the server, a copy of
    // `templateName` where one is named; answers its name, none when it
    // failed (and said why).
    QString createOnServer(const QString &templateName);

    QTemporaryDir m_folder;
    db::ConnectionParameters m_parameters;
    db::Connection m_connection;
    QString m_createdDatabase;  // to drop (server)
    bool m_ready = false;
};

// The connection's errors, one a line, for a failing test's message.
QString errorsOf(const db::Connection &connection);

}  // namespace tiz::test
