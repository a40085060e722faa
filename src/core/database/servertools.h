#pragma once

#include "platform/db/connectionparameters.h"

#include <QString>
#include <QStringList>

namespace Module1 {

// pg_dump, run by the program with its arguments as a list (no shell) and
// the password in the environment, never on the command line. A restore
// reads the dump itself (DumpTableOfContents, DumpDataBlocks): no tool runs
// a dump's statements.
class ServerTools
{
public:
    // Writes the database of `server` to `file` in the server's archive form.
    bool dump(const tiz::db::ConnectionParameters &server, const QString &file);

    // What the tool said on a failure.
    const QString &lastError() const { return m_lastError; }

private:
    bool run(const QString &tool, const QStringList &arguments,
        const tiz::db::ConnectionParameters &server);
    QString findTool(const QString &tool);

    QString m_lastError;
};

} // namespace Module1
