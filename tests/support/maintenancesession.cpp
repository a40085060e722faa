#include "support/maintenancesession.h"

#include "platform/db/connection.h"
#include "support/testdatabase.h"

#include <QCoreApplication>
#include <QThread>
#include <memory>
#include <mutex>

namespace tiz::test {

namespace {

struct HeldSession
{
    std::mutex use;
    std::unique_ptr<db::Connection> connection;
    // Once the application ends, the session is closed for good: a
    // connection needs the application.
    bool ended = false;
};

HeldSession &held()
{
    static HeldSession session;
    return session;
}

void endHeldSession()
{
    HeldSession &session = held();
    const std::lock_guard<std::mutex> hold(session.use);
    session.connection.reset();
    session.ended = true;
}

bool runOnce(const db::ConnectionParameters &parameters, const QString &statement, QString *errors)
{
    db::Connection connection;
    if (!connection.open(parameters) || !connection.execute(statement)) {
        *errors = errorsOf(connection);
        return false;
    }
    return true;
}

}  // namespace

bool MaintenanceSession::execute(const db::ConnectionParameters &parameters, const QString &statement,
                                 QString *errors)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return runOnce(parameters, statement, errors);
    HeldSession &session = held();
    const std::lock_guard<std::mutex> hold(session.use);
    if (session.ended)
        return runOnce(parameters, statement, errors);
    if (!session.connection) {
        qAddPostRoutine(endHeldSession);
        session.connection = std::make_unique<db::Connection>();
    }
    db::Connection &connection = *session.connection;
    if (!connection.isOpen() && !connection.open(parameters)) {
        *errors = errorsOf(connection);
        return false;
    }
    if (connection.execute(statement))
        return true;
    // The server may have ended the session since (a test that ends the
    // server's sessions, a restart): the statement goes once more, on a
    // session that answers. A refusal is refused again, and said.
    if (!connection.isOpen() || !connection.execute(QStringLiteral("SELECT 1"))) {
        connection.close();
        if (!connection.open(parameters)) {
            *errors = errorsOf(connection);
            return false;
        }
    }
    if (connection.execute(statement))
        return true;
    *errors = errorsOf(connection);
    return false;
}

}  // namespace tiz::test
