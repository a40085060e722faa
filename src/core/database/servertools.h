#pragma once

#include "platform/db/connectionparameters.h"

#include <QString>
#include <QStringList>

namespace Module1 {

// pg_dump and pg_restore, run by the program with their arguments as a list
// (no shell) and the password in the environment, never on the command line.
class ServerTools
{
public:
    // Writes the database of `server` to `file` in the server's archive form.
    bool dump(const tiz::db::ConnectionParameters &server, const QString &file);
    // Restores `file` into the (empty) database of `server`, in one
    // transaction: a failure leaves that database without any of it.
    bool restore(const tiz::db::ConnectionParameters &server, const QString &file);

    // What the tool said on a failure.
    const QString &lastError() const { return m_lastError; }

private:
    bool run(const QString &tool, const QStringList &arguments,
        const tiz::db::ConnectionParameters &server);

    QString m_lastError;
};

} // namespace Module1
