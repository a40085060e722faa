/*
 * Loads a backup's rows into a server database in an order that must hold. First come the
 * program's tables without indexes. Then all rows through COPY, and the sequences' numbers, go in
 * inside one transaction. After the commit, the indexes and views are made. loadRows walks the
 * dump's data blocks, checks each one against the DumpRestorePlan and hands it to loadTable, which
 * streams it through CopyRows into COPY. Each step returns false with *error set, and the first
 * failure ends the load.
 */
#include "core/database/serverrestore/serverdumpload.h"

#include "core/database/serverrestore/copyrows.h"
#include "core/database/serverrestore/dumpdatablocks.h"
#include "db/databasebuilder.h"
#include "db/tabledef.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"

#include <QSet>

namespace Module1 {

namespace {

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

bool ServerDumpLoad::into(tiz::db::Connection &database, QString *error)
{
    // Held for the whole load, so the long COPYs and index builds run under the connection's
    // UnlimitedWait.
    const tiz::db::Connection::UnlimitedWait wait(database);
    tiz::schema::DatabaseBuilder builder(database);
    // Tables are made without indexes so that the rows are loaded before any index exists; the
    // indexes are made after the commit.
    if (!builder.createTablesWithoutIndexes()) {
        *error = QStringLiteral("The program's tables could not be made: ") + builder.lastError();
        return false;
    }
    {
        // The braces end the transaction object after its commit and before the indexes are made.
        tiz::db::Transaction transaction(database);
        if (!transaction.isActive()) {
            *error = failureOf(QStringLiteral("The restore could not start"), database);
            return false;
        }
        if (!loadRows(database, error) || !setSequences(database, error))
            return false;
        if (!transaction.commit()) {
            *error = failureOf(QStringLiteral("The restored rows could not be stored"), database);
            return false;
        }
    }
    if (!builder.createIndexes() || !builder.createViews()) {
        *error = QStringLiteral("The program's indexes and views could not be made: ") + builder.lastError();
        return false;
    }
    return true;
}

bool ServerDumpLoad::loadRows(tiz::db::Connection &database, QString *error)
{
    DumpDataBlocks blocks(m_dump, m_contents);
    QSet<int> loaded;
    while (const std::optional<int> id = blocks.nextBlock(error)) {
        const DumpRestorePlan::TableRows *rows = m_plan.rows(*id);
        // A block with no plan entry, or a second block for the same entry, refuses the whole
        // load.
        if (!rows || loaded.contains(*id)) {
            *error = QStringLiteral("The backup holds rows that are no table's of the program (entry %1).").arg(*id);
            return false;
        }
        loaded.insert(*id);
        if (!loadTable(database, blocks, *rows, error))
            return false;
    }
    // A non-empty *error here means nextBlock failed rather than reaching the end.
    if (!error->isEmpty())
        return false;
    // Every entry the plan expects rows for must have had its block; a missing one is named by its
    // table.
    for (int id : m_plan.rowEntries()) {
        if (!loaded.contains(id)) {
            *error = QStringLiteral("The rows of the table %1 are missing from the backup.")
                         .arg(m_plan.rows(id)->table->name());
            return false;
        }
    }
    return true;
}

bool ServerDumpLoad::loadTable(tiz::db::Connection &database, DumpDataBlocks &blocks,
                               const DumpRestorePlan::TableRows &rows, QString *error)
{
    const QString table = rows.table->name();
    CopyRows check(table, int(rows.columns.size()));
    QString ownProblem;
    // Called by copyIn for each piece to send. It keeps reading until CopyRows gives something to
    // send, or the block ends.
    const auto next = [&](QByteArray *piece, QString *problem) {
        for (;;) {
            // ownProblem is captured by reference, so after copyIn fails, a problem found in the
            // backup can be told apart from a server error.
            const std::optional<QByteArray> read = blocks.piece(&ownProblem);
            if (!read) {
                *problem = ownProblem;
                return false;
            }
            if (read->isEmpty()) {
                // At the end of the block, check.finish decides whether the rows ended whole. An
                // empty piece comes with true when they did, and with false and the problem when
                // they did not.
                ownProblem = check.finish();
                *problem = ownProblem;
                piece->clear();
                return ownProblem.isEmpty();
            }
            const std::optional<QByteArray> whole = check.take(*read, &ownProblem);
            if (!whole) {
                *problem = ownProblem;
                return false;
            }
            // An empty result from take has nothing to send yet, so another piece is read.
            if (!whole->isEmpty()) {
                *piece = *whole;
                return true;
            }
        }
    };
    // The columns are named as the plan lists them, so the backup's field order need not match the
    // table's.
    const QString copy = QStringLiteral("COPY %1 (%2) FROM STDIN").arg(table, rows.columns.join(QStringLiteral(", ")));
    if (database.copyIn(copy, next))
        return true;
    *error = !ownProblem.isEmpty()
        ? ownProblem
        : failureOf(QStringLiteral("The rows of the table %1 in the backup could not be loaded").arg(table), database);
    return false;
}

bool ServerDumpLoad::setSequences(tiz::db::Connection &database, QString *error)
{
    for (const DumpRestorePlan::SequenceNumber &sequence : m_plan.sequences()) {
        const QString table = sequence.table->name();
        // The table and key names are lowered to match the names the server folds unquoted
        // identifiers to. With is_called false, the next nextval returns the value itself; with
        // true, it returns the number after it.
        if (!database.execute(QStringLiteral("SELECT setval(pg_get_serial_sequence(CAST(? AS text), CAST(? AS text)), "
                                             "CAST(? AS bigint), CAST(? AS integer) <> 0)"),
                              { tiz::Value(table.toLower()), tiz::Value(sequence.table->keyColumn().toLower()),
                                tiz::Value(qint64(sequence.value)), tiz::Value(sequence.called ? 1 : 0) })) {
            *error = failureOf(QStringLiteral("The numbering of the table %1 could not be set").arg(table), database);
            return false;
        }
    }
    return true;
}

} // namespace Module1
