#pragma once

#include "core/database/serverrestore/dumprestoreplan.h"

#include <QString>
#include <functional>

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

    // Told what is restored and how far the dump is read (`read` of `size`
    // bytes) at each part of the rows and each step; answers false to stop
    // the restore there, which then fails saying so.
    using Progress = std::function<bool(const QString &step, qint64 read, qint64 size)>;
    void setProgress(Progress progress) { m_progress = std::move(progress); }
    // The rows of all tables together, in the backup's text, that a
    // company holds at most: a backup that holds more (a few kilobytes of
    // compressed rows can hold gigabytes) is refused as it reaches it.
    static qint64 largestRows();
    // Tests lower it; 0 puts the program's own back.
    static void setLargestRows(qint64 bytes);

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
    bool goesOn(const QString &step, const DumpDataBlocks &blocks, QString *problem);

    const DumpRestorePlan &m_plan;
    Progress m_progress;
    qint64 m_rowBytes = 0;
    bool m_stopped = false;
};

} // namespace Module1
