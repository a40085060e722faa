#pragma once

#include "platform/db/batchstep.h"
#include "platform/db/engine.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tiz::numbering {

// The server's transaction locks that keep two writers from storing one
// document number. Each numbered table has a key: a save of one document
// takes it in share, then the lock of its number alone; a writer of many
// numbers in one transaction (an import) takes the key alone instead of a
// lock a number, which would fill the server's lock table. Every writer
// takes them in one order: the table's key, then the number, then the
// items it writes, then LastNum; several tables by their names. None on a
// file, whose write transaction lets one writer in at a time.
class NumberHolds
{
public:
    // A single document's: the table's key in share, then its number as
    // compared without its padding. Two numbers that hash alike only wait
    // for each other.
    static std::vector<tiz::db::BatchStep> ofDocument(tiz::db::Engine engine, const QString &table,
                                                      const QString &number);
    // The lock of a single document's number taken only when no other
    // session holds it, for a writer past its other locks: the query
    // answers whether it was taken, and never waits.
    static tiz::db::BatchStep ofNumberIfFree(const QString &table, const QString &number);
    // A writer of many documents': the keys of `tables`, alone.
    static std::vector<tiz::db::BatchStep> ofTables(tiz::db::Engine engine, QStringList tables);
};

}  // namespace tiz::numbering
