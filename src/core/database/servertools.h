#pragma once

#include "platform/db/connectionparameters.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace Module1 {

// pg_dump and pg_restore, run by the program with their arguments as a list
// (no shell) and the password in the environment, never on the command line.
class ServerTools
{
public:
    // Writes the database of `server` to `file` in the server's archive form.
    bool dump(const tiz::db::ConnectionParameters &server, const QString &file);
    // The schema alone, to compare a dump with.
    bool dumpSchema(const tiz::db::ConnectionParameters &server, const QString &file);
    // Restores the entries of `file` that `listFile` names into the (empty)
    // database of `server`, in one transaction: a failure leaves that
    // database without any of it.
    bool restore(const tiz::db::ConnectionParameters &server, const QString &file, const QString &listFile);
    // What pg_restore writes of `file` with `options` (its table of contents,
    // the text of its statements) without a connection to any server; no
    // value when it failed or wrote more than a dump's schema could hold.
    std::optional<QString> archiveText(const QString &file, const QStringList &options);
    // The options the restore runs with, which the text of a dump to judge
    // is read with too.
    static QStringList restoreOptions();

    // What the tool said on a failure.
    const QString &lastError() const { return m_lastError; }

private:
    bool run(const QString &tool, const QStringList &arguments,
        const tiz::db::ConnectionParameters &server);
    QString findTool(const QString &tool);

    QString m_lastError;
};

} // namespace Module1
