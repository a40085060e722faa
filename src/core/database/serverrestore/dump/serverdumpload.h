#pragma once

#include "core/database/serverrestore/dump/dumprestoreplan.h"
#include "core/database/serverrestore/restorebound.h"

#include <QString>
#include <functional>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace Module1 {

class DumpDataBlocks;
class IndexAndViewBuild;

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

    // The size of the dump's file: its rows, packed in it, are bounded by
    // what it could honestly hold (RestoreBound).
    void setFileSize(qint64 bytes) { m_fileSize = bytes; }

    // False on a failure (*error says why); what was made is the caller's
    // to drop.
    bool into(tiz::db::Connection &database, QString *error);
    // The window's Stop, chosen while into() serves its events: a statement
    // the server is running for the restore is cancelled.
    void stop();
    // What a restore stopped by the user says.
    static QString stoppedText();
    // Whether into() ended at a test's stop (RestoreStop), as if killed.
    bool stopped() const { return m_stopped; }
    // The bytes of rows sent to the server so far.
    qint64 rowBytes() const { return m_rowBytes; }
    // Whether a failure's text is the server's disk full, and what the
    // user is told then: `takenBytes`, what the restore had made of
    // `company` on the disk when it filled, as the server measures it (no
    // value when it cannot say).
    static bool isServerDiskFull(const QString &failure);
    static QString serverDiskFullText(std::optional<qint64> takenBytes, const QString &company);
    // Whether into() failed because the server went away (its connection
    // broke: the server stopped or restarted, as one whose disk fills
    // does), and what the user is told then, after `rowBytes` of rows of
    // `company` were sent.
    static bool isServerGone(const tiz::db::Connection &database);
    static QString serverGoneText(qint64 rowBytes, const QString &company);

private:
    bool loadRows(tiz::db::Connection &database, QString *error);
    bool loadTable(tiz::db::Connection &database, DumpDataBlocks &blocks, const DumpRestorePlan::TableRows &rows,
                   QString *error);
    bool setSequences(tiz::db::Connection &database, QString *error);

    QString m_dump;
    const DumpTableOfContents &m_contents;
    bool goesOn(const QString &step, const DumpDataBlocks &blocks, QString *problem);
    bool goesOn(const QString &step, QString *problem);

    const DumpRestorePlan &m_plan;
    Progress m_progress;
    qint64 m_rowBytes = 0;
    qint64 m_fileSize = 0;
    RestoreBound m_bound;
    bool m_stopped = false;
    IndexAndViewBuild *m_build = nullptr;
};

} // namespace Module1
