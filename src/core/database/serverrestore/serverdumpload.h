#pragma once

#include "core/database/serverrestore/dumprestoreplan.h"

#include <QString>

namespace tiz::db {
class Connection;
}

namespace Module1 {

class DumpDataBlocks;

// Makes a company database of a judged dump in an empty database: the
// program's own tables, the dump's rows of them sent by COPY … FROM STDIN
// into the program's columns (each row checked, CopyRows), each sequence
// set from the number read, then the program's indexes and views. Nothing
// of the dump's text reaches the server but its rows as data.
class ServerDumpLoad
{
public:
    ServerDumpLoad(const QString &dump, const DumpTableOfContents &contents, const DumpRestorePlan &plan);

    // False on a failure (*error says why); what was made is the caller's
    // to drop.
    bool into(tiz::db::Connection &database, QString *error);
    // Whether into() ended at a test's stop (RestoreStop), as if killed.
    bool stopped() const { return m_stopped; }

private:
    bool loadRows(tiz::db::Connection &database, QString *error);
    bool loadTable(tiz::db::Connection &database, DumpDataBlocks &blocks, const DumpRestorePlan::TableRows &rows,
                   QString *error);
    bool setSequences(tiz::db::Connection &database, QString *error);

    QString m_dump;
    const DumpTableOfContents &m_contents;
    const DumpRestorePlan &m_plan;
    bool m_stopped = false;
};

} // namespace Module1
