#pragma once

#include "platform/db/connectionparameters.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace Module1 {

// pg_dump, run by the program with its arguments as a list (no shell) and
// the password in the environment, never on the command line. A restore
// reads the dump itself (DumpTableOfContents, DumpDataBlocks): no tool runs
// a dump's statements.
class ServerTools
{
public:
    // Asked a few times a second while the tool runs, with the bytes of
    // the file written so far, whether it goes on; false ends the tool.
    using GoOn = std::function<bool(qint64 written)>;

    // Writes the database of `server` to `file` in the server's archive form.
    bool dump(const tiz::db::ConnectionParameters &server, const QString &file, const GoOn &goOn = {});

    // What the tool said on a failure.
    const QString &lastError() const { return m_lastError; }
    // Whether the last run was ended by its GoOn.
    bool stopped() const { return m_stopped; }

private:
    bool run(const QString &tool, const QStringList &arguments,
        const tiz::db::ConnectionParameters &server, const QString &file, const GoOn &goOn);
    QString findTool(const QString &tool);

    QString m_lastError;
    bool m_stopped = false;
};

} // namespace Module1
