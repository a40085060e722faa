#pragma once

#include "platform/db/connectionparameters.h"
#include "platform/db/engine.h"
#include "platform/db/value.h"

#include <QList>
#include <QString>
#include <cstdint>

namespace tiz::db {

// Sees what the program's connections run, in the order they run it: a
// server's statements with their values, and every connection's
// transaction levels. The program installs none; the tests install one to
// watch what the program writes on a server, where no hook of the
// database's own tells them (a database file has its own hooks).
// `session` tells one session apart from another while it is open.
class StatementWatch
{
public:
    virtual ~StatementWatch() = default;

    // A statement (or a script of several, without values) the session
    // ran; its marks are the server's ($1, $2, …) or '?'. `rowsChanged`:
    // the rows a write changed (of a script, its last write), -1 unknown.
    virtual void ran(const void *session, Engine engine, const QString &sql, const QList<Value> &values,
                     bool succeeded, std::int64_t rowsChanged) = 0;
    // A transaction level began; `depth` is the new level (1: the
    // transaction, more: a savepoint in it).
    virtual void begun(const void *session, Engine engine, int depth) = 0;
    // The level `depth` was committed (1: the whole transaction) or
    // released into the one outside it.
    virtual void committed(const void *session, Engine engine, int depth) = 0;
    // The level `depth` was taken back, whatever the engine then answered.
    virtual void rolledBack(const void *session, Engine engine, int depth) = 0;
    // A step that waits until what another connection holds is let go
    // found it held and goes on waiting (a server shows its waiting
    // sessions in its own views; a file's engine tells nothing of it).
    virtual void waitedOnLock(Engine /*engine*/) {}
    // A session was opened with `parameters` (a watch may open one of its
    // own with them to read what was committed).
    virtual void opened(const void *session, const ConnectionParameters &parameters) = 0;
    // The session ends: what it had not committed is gone.
    virtual void closed(const void *session) = 0;

    // The one watch, or nullptr (the program's own runs).
    static StatementWatch *installed();
    // Installs `watch` (nullptr: none); the caller keeps it alive.
    static void install(StatementWatch *watch);
};

}  // namespace tiz::db
