#include "core/database/serverrestore/dump/serverdumpload.h"

#include "core/database/serverrestore/copyrows.h"
#include "core/database/serverrestore/dump/dumpdatablocks.h"
#include "core/database/serverrestore/dump/keyroom.h"
#include "core/database/serverrestore/indexandviewbuild.h"
#include "core/database/serverrestore/restorebound.h"
#include "core/database/serverrestore/restorestop.h"
#include "db/databasebuilder.h"
#include "db/schema.h"
#include "db/tabledef.h"
#include "platform/db/connection.h"
#include "platform/db/failuremessages.h"
#include "platform/db/transaction.h"

#include <QSet>

namespace Module1 {

namespace {

    // A shop's ten years (100,000 items with their pictures, 2,000,000
    // invoice lines) take a few gigabytes in a backup's text.
    constexpr qint64 kLargestRows = qint64(64) * 1024 * 1024 * 1024;

    qint64 &largestRowsSetting()
    {
        static qint64 bytes = kLargestRows;
        return bytes;
    }

    const QString kStopped = QStringLiteral("The restore was stopped: the company is as it was.");

    QString failureOf(const QString &what, const tiz::db::Connection &database)
    {
        return what + QStringLiteral(": ") + tiz::errorDescriptions(database.errors());
    }

} // namespace

ServerDumpLoad::ServerDumpLoad(const QString &dump, const DumpTableOfContents &contents, const DumpRestorePlan &plan)
    : m_dump(dump)
    , m_contents(contents)
    , m_plan(plan)
{
}

qint64 ServerDumpLoad::largestRows()
{
    return largestRowsSetting();
}

void ServerDumpLoad::setLargestRows(qint64 bytes)
{
    largestRowsSetting() = bytes > 0 ? bytes : kLargestRows;
}

bool ServerDumpLoad::goesOn(const QString &step, QString *problem)
{
    if (!m_progress || m_progress(step, 1, 1))
        return true;
    *problem = kStopped;
    return false;
}

bool ServerDumpLoad::goesOn(const QString &step, const DumpDataBlocks &blocks, QString *problem)
{
    if (!m_progress || m_progress(step, blocks.position(), blocks.fileSize()))
        return true;
    *problem = kStopped;
    return false;
}

bool ServerDumpLoad::into(tiz::db::Connection &database, QString *error)
{
    const tiz::db::Connection::UnlimitedWait wait(database);
    tiz::schema::DatabaseBuilder builder(database);
    if (!goesOn(QStringLiteral("Making the tables of the company."), error))
        return false;
    if (!builder.createTablesWithoutIndexes()) {
        *error = QStringLiteral("The program's tables could not be made: ") + builder.lastError();
        return false;
    }
    {
        tiz::db::Transaction transaction(database);
        if (!transaction.isActive()) {
            *error = failureOf(QStringLiteral("The restore could not start"), database);
            return false;
        }
        if (!loadRows(database, error) || !goesOn(QStringLiteral("Setting the numbering of the company."), error)
            || !setSequences(database, error))
            return false;
        if (!transaction.commit()) {
            *error = failureOf(QStringLiteral("The restored rows could not be stored"), database);
            return false;
        }
    }
    if (RestoreStop::at(RestoreStop::Step::RowsLoaded)) {
        // As a killed program: nothing more is sent.
        m_stopped = true;
        database.close();
        return false;
    }
    IndexAndViewBuild build(database, m_progress);
    m_build = &build;
    const IndexAndViewBuild::Outcome outcome = build.run(error);
    m_build = nullptr;
    switch (outcome) {
    case IndexAndViewBuild::Outcome::Made:
        return true;
    case IndexAndViewBuild::Outcome::Stopped:
        *error = kStopped;
        return false;
    case IndexAndViewBuild::Outcome::Failed:
        break;
    }
    return false;
}

void ServerDumpLoad::stop()
{
    if (m_build)
        m_build->stop();
}

QString ServerDumpLoad::stoppedText()
{
    return kStopped;
}

// The server's own words for a write its disk had no room for (a table's
// file that could not grow, any write the system refused for space).
bool ServerDumpLoad::isServerDiskFull(const QString &failure)
{
    return failure.contains(QLatin1String("could not extend file"), Qt::CaseInsensitive)
           || failure.contains(QLatin1String("No space left on device"), Qt::CaseInsensitive);
}

// The rows sent say nothing of what the disk took: the server reads the
// rest of a copy it has refused, and the program learns of its refusal only
// at the copy's end. What the server measures of the restore's database is
// what filled the disk.
QString ServerDumpLoad::serverDiskFullText(std::optional<qint64> takenBytes, const QString &company)
{
    const QString taken = takenBytes
        ? QStringLiteral(" When the disk filled, what the restore had made there took %1 MB, so the restore needs "
                         "more than that free on the server's disk, besides room for the company's indexes.")
              .arg(RestoreBound::megabytes(*takenBytes))
        : QString();
    return QStringLiteral("The server's disk is full: the restore needed more room on it than was free.%1 The company "
                          "%2 is as it was.")
        .arg(taken, company);
}

bool ServerDumpLoad::isServerGone(const tiz::db::Connection &database)
{
    return tiz::db::FailureMessages::isConnectionLost(database.errors());
}

// The server's own words on a broken connection say nothing of why it
// went: a server whose disk fills stops, or restarts itself, cutting every
// session, and the restore cannot tell which it was.
QString ServerDumpLoad::serverGoneText(qint64 rowBytes, const QString &company)
{
    return QStringLiteral("The server stopped while the restore made the company, after %1 MB of the backup's rows "
                          "had been sent to it, as a server does when its disk is full: it may not start again until "
                          "room is freed on its disk. The company %2 is as it was.")
        .arg(RestoreBound::megabytes(rowBytes))
        .arg(company);
}

bool ServerDumpLoad::loadRows(tiz::db::Connection &database, QString *error)
{
    m_bound = RestoreBound::rows(m_fileSize > 0 ? m_fileSize : largestRowsSetting(), largestRowsSetting());
    DumpDataBlocks blocks(m_dump, m_contents);
    QSet<int> loaded;
    while (const std::optional<int> id = blocks.nextBlock(error)) {
        const DumpRestorePlan::TableRows *rows = m_plan.rows(*id);
        if (!rows || loaded.contains(*id)) {
            *error = QStringLiteral("The backup holds rows that are no table's of the program (entry %1).").arg(*id);
            return false;
        }
        loaded.insert(*id);
        if (!loadTable(database, blocks, *rows, error))
            return false;
    }
    if (!error->isEmpty())
        return false;
    for (int id : m_plan.rowEntries()) {
        if (!loaded.contains(id)) {
            *error = QStringLiteral("The rows of the table %1 are missing from the backup.")
                         .arg(m_plan.rows(id)->table->name());
            return false;
        }
    }
    return true;
}

namespace {

    // The most of the rows sent to the server at once: a fraction of a
    // second's work, so that Stop is answered within a long row.
    constexpr qsizetype kSendPiece = 1024 * 1024;

} // namespace

bool ServerDumpLoad::loadTable(tiz::db::Connection &database, DumpDataBlocks &blocks,
                               const DumpRestorePlan::TableRows &rows, QString *error)
{
    const QString table = rows.table->name();
    CopyRows check(table, int(rows.columns.size()));
    QString ownProblem;
    const QString step = QStringLiteral("Restoring the rows of the table %1.").arg(table);
    if (!goesOn(step, blocks, error))
        return false;
    // A long row goes to the server a piece at a time, and Stop is asked
    // between its pieces, whether it is still being read or being sent.
    QByteArray unsent;
    qsizetype unsentAt = 0;
    const auto sendPiece = [&](QByteArray *piece, QString *problem) {
        if (!goesOn(step, blocks, &ownProblem)) {
            *problem = ownProblem;
            return false;
        }
        *piece = unsent.mid(unsentAt, kSendPiece);
        unsentAt += piece->size();
        if (unsentAt >= unsent.size()) {
            unsent.clear();
            unsentAt = 0;
        }
        return true;
    };
    const auto next = [&](QByteArray *piece, QString *problem) {
        if (!unsent.isEmpty())
            return sendPiece(piece, problem);
        for (;;) {
            const std::optional<QByteArray> read = blocks.piece(&ownProblem);
            const std::optional<QByteArray> sent
                = !read ? std::nullopt : read->isEmpty() ? QByteArray() : check.take(*read, &ownProblem);
            if (!sent) {
                *problem = ownProblem;
                return false;
            }
            if (read->isEmpty()) {
                ownProblem = check.finish();
                *problem = ownProblem;
                piece->clear();
                return ownProblem.isEmpty();
            }
            if (!sent->isEmpty()) {
                m_rowBytes += sent->size();
                if (m_rowBytes > m_bound.bytes) {
                    ownProblem = QStringLiteral("The rows of the backup reach the table %1 with more than %2 MB%3.")
                                     .arg(table)
                                     .arg(RestoreBound::megabytes(m_bound.bytes))
                                     .arg(m_bound.why);
                    *problem = ownProblem;
                    return false;
                }
                unsent = *sent;
                return sendPiece(piece, problem);
            }
            // A row longer than a piece of the backup is still being read.
            if (!goesOn(step, blocks, &ownProblem)) {
                *problem = ownProblem;
                return false;
            }
        }
    };
    const QString copy = QStringLiteral("COPY %1 (%2) FROM STDIN").arg(table, rows.columns.join(QStringLiteral(", ")));
    if (!database.copyIn(copy, next)) {
        *error = !ownProblem.isEmpty()
            ? ownProblem
            : failureOf(QStringLiteral("The rows of the table %1 in the backup could not be loaded").arg(table), database);
        return false;
    }
    // The server's reading of the rows is the one that counts: any other
    // count than the check's is rows it read otherwise.
    if (database.rowsAffected() != check.rows()) {
        *error = QStringLiteral("The server read %1 rows of the table %2 where the backup holds %3.")
                     .arg(database.rowsAffected())
                     .arg(table)
                     .arg(check.rows());
        return false;
    }
    return true;
}

// Each key's numbering goes on after the highest key loaded, whatever
// number below it the backup gave it: the next new row would take a key
// that is there. Keys or a number that leave no room for new rows are
// refused: the company could not take them.
bool ServerDumpLoad::setSequences(tiz::db::Connection &database, QString *error)
{
    for (const tiz::schema::TableDef &table : tiz::schema::Schema::instance().tables()) {
        if (!table.hasIdentityKey())
            continue;
        const QString name = table.name();
        const std::optional<qint64> highest = KeyRoom::highestKey(database, table, error);
        if (!highest)
            return false;
        const qint64 highestKey = *highest;
        const std::optional<qint64> nextKey = KeyRoom::nextKeyOf(m_plan, table);
        *error = KeyRoom::refusal(name, highestKey, nextKey);
        if (!error->isEmpty())
            return false;
        const DumpRestorePlan::SequenceNumber *read = m_plan.sequence(&table);
        qint64 value = read ? read->value : 0;
        bool called = read && read->called;
        if (!nextKey || value < 1 || *nextKey <= highestKey) {
            if (highestKey == 0)
                continue; // numbered from the first key, as made
            value = highestKey;
            called = true;
        }
        if (!database.execute(QStringLiteral("SELECT setval(pg_get_serial_sequence(CAST(? AS text), CAST(? AS text)), "
                                             "CAST(? AS bigint), CAST(? AS integer) <> 0)"),
                              { tiz::Value(name.toLower()), tiz::Value(table.keyColumn().toLower()),
                                tiz::Value(value), tiz::Value(called ? 1 : 0) })) {
            *error = failureOf(QStringLiteral("The numbering of the table %1 could not be set").arg(name), database);
            return false;
        }
    }
    return true;
}

} // namespace Module1
