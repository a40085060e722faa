// Checks, in tests, that every committed SQLite transaction which changes a document's total,
// kind, status or stored balance, or a payment application of one, also ran the balance keeper's
// statement naming that document; the define comes before sqlite3.h so the preupdate API is
// declared. Hooks installed on each new connection feed one ConnectionWatch per connection, kept
// under one mutex. The preupdate hook marks documents as unkept, and the trace hook records the
// running statement, erases the keys a keeper statement names and follows savepoints. The commit
// hook reports what is still unkept, and the rollback hook forgets it. FixtureWrites scopes
// silence the watch on their own thread.
#define SQLITE_ENABLE_PREUPDATE_HOOK 1
#include "support/balancewatch.h"
#include "support/fixturewritesscope.h"

#include "support/keptdocuments.h"
#include "support/serverbalancewatch.h"

#include "platform/db/statements/statementwatch.h"

#include <QByteArray>
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace tiz::test {

namespace {

    // Count of open FixtureWrites scopes on this thread, so scopes may nest; while it is above
    // zero the preupdate hook ignores every change made on this thread.
    thread_local int tFixtureDepth = 0;
    // The watch's own reading connection is not watched.
    thread_local bool tOpeningReader = false;

    bool isDocumentTable(const char *table)
    {
        return tiz::test::isDocumentTable(QLatin1String(table));
    }

    bool isApplicationTable(const char *table)
    {
        return tiz::test::isApplicationTable(QLatin1String(table));
    }

    using DocumentId = std::pair<QString, sqlite3_int64>; // table, key

    // What one connection's open transaction changed and has not had kept.
    struct ConnectionWatch
    {
        // The statement stored is the latest one that marked the document, because a later marking
        // overwrites it.
        std::map<DocumentId, QString> unkept; // the statement that changed it
        // A stack of open savepoints, innermost last, each with a copy of unkept as it was when
        // the savepoint opened.
        std::vector<std::pair<QString, std::map<DocumentId, QString>>> savepoints;
        QString statement; // the statement running now
        bool keeperRunning = false; // the statement running now is the keeper's
    };

    // Guards gWatches and also gColumns, since columnsOf is only reached from the preupdate hook
    // while this lock is held.
    std::mutex gMutex;
    std::map<sqlite3 *, ConnectionWatch> gWatches;
    // Column positions by database file and table: name (lower case) -> index.
    std::map<std::pair<QByteArray, QByteArray>, QHash<QString, int>> gColumns;

    ConnectionWatch &watchOf(sqlite3 *db)
    {
        // operator[] creates an empty watch the first time a connection is seen.
        return gWatches[db];
    }

    // The table's columns as the file holds them, read through a connection
    // of the watch's own (the watched one may run no statement inside its
    // hooks); empty when they cannot be read.
    QHash<QString, int> columnsOf(sqlite3 *db, const char *table)
    {
        const char *file = sqlite3_db_filename(db, "main");
        // An in-memory or temporary database has no file name, so its columns cannot be read and
        // every lookup in the result gives -1.
        if (!file || !*file)
            return {};
        // The table name is lower-cased in the key, so differently cased names share one cache
        // entry.
        const auto key = std::make_pair(QByteArray(file), QByteArray(table).toLower());
        if (const auto known = gColumns.find(key); known != gColumns.end())
            return known->second;
        QHash<QString, int> columns;
        sqlite3 *reader = nullptr;
        // installOn runs for this open, because the auto extension applies to every connection;
        // the flag makes it leave the reader unhooked, so the reader's own statements are never
        // traced.
        tOpeningReader = true;
        const int opened = sqlite3_open_v2(file, &reader, SQLITE_OPEN_READONLY, nullptr);
        tOpeningReader = false;
        if (opened == SQLITE_OK) {
            sqlite3_stmt *info = nullptr;
            const QByteArray sql = "PRAGMA table_info(\"" + QByteArray(table) + "\")";
            if (sqlite3_prepare_v2(reader, sql.constData(), -1, &info, nullptr) == SQLITE_OK) {
                // In table_info rows, column 0 is the column's position, the same index the
                // preupdate calls expect, and column 1 is its name.
                while (sqlite3_step(info) == SQLITE_ROW)
                    columns.insert(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info, 1)))
                                       .toLower(),
                        sqlite3_column_int(info, 0));
            }
            // Runs even when prepare failed; finalizing a null statement does nothing.
            sqlite3_finalize(info);
        }
        // SQLite can hand back a handle even when opening fails, so the reader is closed either
        // way.
        sqlite3_close_v2(reader);
        // Only a successful read is cached, so a table that could not be read is tried again next
        // time.
        if (!columns.isEmpty())
            gColumns[key] = columns;
        return columns;
    }

    // Gives null for a column missing from the table (-1) or when SQLite refuses the read, such as
    // new values of a deleted row.
    sqlite3_value *preupdateValue(sqlite3 *db, bool newRow, int column)
    {
        sqlite3_value *value = nullptr;
        if (column < 0)
            return nullptr;
        const int rc = newRow ? sqlite3_preupdate_new(db, column, &value) : sqlite3_preupdate_old(db, column, &value);
        return rc == SQLITE_OK ? value : nullptr;
    }

    bool isZero(sqlite3_value *value)
    {
        // Non-numeric text converts to 0.0, so it also counts as zero.
        return !value || sqlite3_value_type(value) == SQLITE_NULL || sqlite3_value_double(value) == 0.0;
    }

    bool sameValue(sqlite3_value *a, sqlite3_value *b)
    {
        // NULL equals only NULL. When either side is text, the texts are compared, so the integer
        // 1 and the text "1" match; otherwise doubles are compared, so 1 and 1.0 match.
        const bool aNull = !a || sqlite3_value_type(a) == SQLITE_NULL;
        const bool bNull = !b || sqlite3_value_type(b) == SQLITE_NULL;
        if (aNull || bNull)
            return aNull == bNull;
        if (sqlite3_value_type(a) == SQLITE_TEXT || sqlite3_value_type(b) == SQLITE_TEXT)
            return QByteArray(reinterpret_cast<const char *>(sqlite3_value_text(a)))
                == QByteArray(reinterpret_cast<const char *>(sqlite3_value_text(b)));
        return sqlite3_value_double(a) == sqlite3_value_double(b);
    }

    double number(sqlite3_value *value)
    {
        return value && sqlite3_value_type(value) != SQLITE_NULL ? sqlite3_value_double(value) : 0.0;
    }

    bool keptKind(const char *table, sqlite3_value *kind)
    {
        return tiz::test::keptKind(QLatin1String(table), number(kind));
    }

    // A new document that nothing has paid yet stores its balance with its
    // row: a sales receipt (invoice kind 1) nothing, any other its total.
    bool owesWhatItsRowSays(sqlite3 *db, const char *table, const QHash<QString, int> &columns, sqlite3_value *stored)
    {
        // A new row with no stored balance never counts as stored correctly, so with a nonzero
        // total it is marked.
        if (!stored || sqlite3_value_type(stored) == SQLITE_NULL)
            return false;
        const double kind = number(preupdateValue(db, true, columns.value(QStringLiteral("txntype"), -1)));
        const double owed = owedWithNothingPaid(QLatin1String(table), kind,
            number(preupdateValue(db, true, columns.value(QStringLiteral("total"), -1))));
        // Compared to four decimal places: 12.34 and 12.3400001 both round to 123400 and match,
        // while 12.3401 gives 123401 and does not.
        return std::llround(owed * 10000) == std::llround(sqlite3_value_double(stored) * 10000);
    }

    void markUnkept(ConnectionWatch &watch, const QString &table, sqlite3_int64 key)
    {
        watch.unkept[{ table, key }] = watch.statement;
    }

    // A document row: a new one with a total, or a change of its total, kind or status.
    void documentChanged(sqlite3 *db, ConnectionWatch &watch, int op, const char *table, sqlite3_int64 oldKey,
        sqlite3_int64 newKey)
    {
        const QString name = QString::fromLatin1(table);
        if (op == SQLITE_DELETE) {
            // A deleted document has no balance left to keep, so any marking of it is dropped.
            watch.unkept.erase({ name, oldKey });
            return;
        }
        const QHash<QString, int> columns = columnsOf(db, table);
        const bool newRow = op == SQLITE_INSERT;
        // On an update the kind is read from the row as it was before the change.
        if (!keptKind(table, preupdateValue(db, newRow, columns.value(QStringLiteral("txntype"), -1))))
            return;
        const int total = columns.value(QStringLiteral("total"), -1);
        if (newRow) {
            sqlite3_value *stored = preupdateValue(db, true, columns.value(QStringLiteral("balancedue"), -1));
            // A new row with a zero or missing total is never marked.
            if (!isZero(preupdateValue(db, true, total)) && !owesWhatItsRowSays(db, table, columns, stored))
                markUnkept(watch, name, newKey);
            return;
        }
        // A balance stored by any statement but the keeper's is a second
        // keeper's, whatever value it writes.
        for (const char *column : { "total", "status", "txntype", "balancedue" }) {
            // Only the keeper's own writes of balancedue are exempt; a change of total, status or
            // kind is marked even while the keeper runs.
            if (watch.keeperRunning && qstrcmp(column, "balancedue") == 0)
                continue;
            const int index = columns.value(QLatin1String(column), -1);
            if (index >= 0 && !sameValue(preupdateValue(db, false, index), preupdateValue(db, true, index))) {
                markUnkept(watch, name, newKey);
                return;
            }
        }
    }

    // The document an application row names, and whether it pays anything.
    struct Named
    {
        // Stays null when the row names no document, and such a Named is skipped.
        const char *documents = nullptr;
        sqlite3_int64 key = 0;
    };

    Named namedBy(sqlite3 *db, const char *table, const QHash<QString, int> &columns, bool newRow)
    {
        sqlite3_value *word = preupdateValue(db, newRow, columns.value(QStringLiteral("payment"), -1));
        sqlite3_value *key = preupdateValue(db, newRow, columns.value(QStringLiteral("invkey"), -1));
        // A row without a payment word or document key names nothing.
        if (!word || !key || sqlite3_value_type(word) == SQLITE_NULL)
            return {};
        return { documentsOf(QLatin1String(table),
                     QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(word)))),
            sqlite3_value_int64(key) };
    }

    void applicationChanged(sqlite3 *db, ConnectionWatch &watch, int op, const char *table)
    {
        const QHash<QString, int> columns = columnsOf(db, table);
        const int paid = columns.value(QStringLiteral("paidamount"), -1);
        std::vector<Named> touched;
        if (op == SQLITE_INSERT || op == SQLITE_DELETE) {
            const bool newRow = op == SQLITE_INSERT;
            // An insert reads the new row and a delete the old; an application paying zero or NULL
            // changes no balance and is ignored.
            if (!isZero(preupdateValue(db, newRow, paid)))
                touched.push_back(namedBy(db, table, columns, newRow));
        } else {
            bool changed = false;
            // Checks every listed column, even after finding one changed.
            for (const char *column : { "payment", "invkey", "paidamount", "status" }) {
                const int index = columns.value(QLatin1String(column), -1);
                if (index >= 0 && !sameValue(preupdateValue(db, false, index), preupdateValue(db, true, index)))
                    changed = true;
            }
            if (changed)
                touched = { namedBy(db, table, columns, false), namedBy(db, table, columns, true) };
        }
        for (const Named &named : touched)
            if (named.documents && named.key > 0)
                markUnkept(watch, QLatin1String(named.documents), named.key);
    }

    void onPreupdate(void *, sqlite3 *db, int op, const char *database, const char *table, sqlite3_int64 oldKey,
        sqlite3_int64 newKey)
    {
        // Changes in attached databases, including temp, are not watched.
        if (tFixtureDepth > 0 || qstrcmp(database, "main") != 0)
            return;
        if (!isDocumentTable(table) && !isApplicationTable(table))
            return;
        // Locking only after the table filter means changes to unrelated tables never wait on the
        // mutex.
        const std::lock_guard<std::mutex> lock(gMutex);
        ConnectionWatch &watch = watchOf(db);
        if (isDocumentTable(table))
            documentChanged(db, watch, op, table, oldKey, newKey);
        else
            applicationChanged(db, watch, op, table);
    }

    // The keys a statement of the keeper names: those documents are kept.
    void keeperRan(ConnectionWatch &watch, const KeeperStatement &keeper, const QString &expanded)
    {
        // The keys are the text between the keeper's head and tail in the expanded SQL, where
        // bound values are already filled in; with "7, 12" between them, documents 7 and 12 are
        // erased, and pieces that are not integers are skipped.
        const qsizetype end = expanded.size() - keeper.tail.size();
        // Keys are erased when the keeper statement starts, before its own writes, and those
        // writes of balancedue are exempt in documentChanged.
        const QStringList keys = expanded.mid(keeper.head.size(), end - keeper.head.size()).split(QLatin1Char(','));
        for (const QString &key : keys) {
            bool number = false;
            const sqlite3_int64 value = key.trimmed().toLongLong(&number);
            if (number)
                watch.unkept.erase({ keeper.documents, value });
        }
    }

    void savepointStatement(ConnectionWatch &watch, const QString &sql)
    {
        // SAVEPOINT pushes a copy of unkept, ROLLBACK TO restores the copy, and RELEASE keeps what
        // changed since; names are matched from the innermost savepoint outward, ignoring case.
        static const QRegularExpression savepoint(
            QStringLiteral("^\\s*(SAVEPOINT|RELEASE(?:\\s+SAVEPOINT)?|ROLLBACK\\s+TO(?:\\s+SAVEPOINT)?)\\s+(\\w+)"),
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = savepoint.match(sql);
        if (!match.hasMatch())
            return;
        const QString verb = match.captured(1).toUpper();
        const QString name = match.captured(2);
        auto &levels = watch.savepoints;
        if (verb == QLatin1String("SAVEPOINT")) {
            levels.emplace_back(name, watch.unkept);
            return;
        }
        qsizetype at = qsizetype(levels.size()) - 1;
        while (at >= 0 && levels[size_t(at)].first.compare(name, Qt::CaseInsensitive) != 0)
            --at;
        // A name with no open savepoint leaves the stack unchanged.
        if (at < 0)
            return;
        if (verb.startsWith(QLatin1String("ROLLBACK"))) {
            watch.unkept = levels[size_t(at)].second;
            // ROLLBACK TO leaves the named savepoint open, so only the savepoints inside it are
            // dropped.
            levels.resize(size_t(at) + 1);
        } else {
            // RELEASE closes the named savepoint and every one inside it.
            levels.resize(size_t(at));
        }
    }

    // A statement of a file that has run (to its end, or reset before it):
    // the installed statement watch is told, so that a test may place
    // another clerk's step between two statements of a clerk's on a file
    // as on a server. Its values and its answer are not told.
    void tellRan(sqlite3_stmt *statement)
    {
        db::StatementWatch *watch = db::StatementWatch::installed();
        const char *text = sqlite3_sql(statement);
        if (!watch || !text)
            return;
        watch->ran(sqlite3_db_handle(statement), db::Engine::Sqlite, QString::fromUtf8(text), {}, true, -1);
    }

    int onTrace(unsigned type, void *, void *statement, void *text)
    {
        // The profile event comes when a statement has finished, and the statement event when it
        // starts.
        if (type == SQLITE_TRACE_PROFILE) {
            tellRan(static_cast<sqlite3_stmt *>(statement));
            return 0;
        }
        if (type != SQLITE_TRACE_STMT)
            return 0;
        const char *raw = static_cast<const char *>(text);
        // Statements of triggers come as "-- <trigger statement>".
        if (!raw || qstrncmp(raw, "--", 2) == 0)
            return 0;
        auto *stmt = static_cast<sqlite3_stmt *>(statement);
        const QString sql = QString::fromUtf8(raw);
        const std::lock_guard<std::mutex> lock(gMutex);
        ConnectionWatch &watch = watchOf(sqlite3_db_handle(stmt));
        watch.statement = sql;
        // Reset for every top-level statement, so only preupdates made while a keeper statement
        // runs are exempt.
        watch.keeperRunning = false;
        for (const KeeperStatement &keeper : keeperStatements(db::Engine::Sqlite)) {
            // Matched against the SQL as written, with placeholders, while the keys come from the
            // expanded text.
            if (sql.startsWith(keeper.head) && sql.endsWith(keeper.tail)) {
                watch.keeperRunning = true;
                // The expanded text may be null and must be released with sqlite3_free, which
                // accepts null.
                char *expanded = sqlite3_expanded_sql(stmt);
                if (expanded)
                    keeperRan(watch, keeper, QString::fromUtf8(expanded));
                sqlite3_free(expanded);
                // A keeper statement is never also treated as a savepoint statement.
                return 0;
            }
        }
        savepointStatement(watch, sql);
        return 0;
    }

    int onCommit(void *context)
    {
        auto *db = static_cast<sqlite3 *>(context);
        std::map<DocumentId, QString> unkept;
        {
            const std::lock_guard<std::mutex> lock(gMutex);
            ConnectionWatch &watch = watchOf(db);
            // Swapped out under the lock so the failures are reported after it is released.
            unkept.swap(watch.unkept);
            watch.savepoints.clear();
        }
        for (const auto &[document, statement] : unkept)
            ADD_FAILURE() << "A transaction committed a change of " << document.first.toStdString() << " "
                          << document.second
                          << " (its total, kind, status or a payment application of it) without the balance keeper "
                             "storing its balance; the change came from: "
                          << statement.left(300).toStdString();
        // Returning 0 lets the commit go ahead, since a nonzero return would turn it into a
        // rollback.
        return 0;
    }

    void onRollback(void *context)
    {
        const std::lock_guard<std::mutex> lock(gMutex);
        ConnectionWatch &watch = watchOf(static_cast<sqlite3 *>(context));
        // A rolled-back transaction leaves nothing to keep.
        watch.unkept.clear();
        watch.savepoints.clear();
    }

    // Run by SQLite for each connection opened after watchBalanceWriters; setting a hook replaces
    // any earlier hook of the same kind on that connection.
    int installOn(sqlite3 *db, const char **, const sqlite3_api_routines *)
    {
        if (tOpeningReader)
            return SQLITE_OK;
        sqlite3_preupdate_hook(db, onPreupdate, nullptr);
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, onTrace, nullptr);
        // The connection is passed as context because the commit and rollback callbacks are not
        // given it.
        sqlite3_commit_hook(db, onCommit, db);
        sqlite3_rollback_hook(db, onRollback, db);
        return SQLITE_OK;
    }

}  // namespace

void watchBalanceWriters()
{
    using EntryPoint = void (*)();
    // Applies only to connections opened after this call; SQLite ignores registering the same
    // entry point a second time.
    sqlite3_auto_extension(reinterpret_cast<EntryPoint>(installOn));
    // One watch for the process, installed as the statement watch that tellRan reports to.
    static ServerBalanceWatch serverWatch;
    db::StatementWatch::install(&serverWatch);
}

bool fixtureWritesActive()
{
    return tFixtureDepth > 0;
}

FixtureWrites::FixtureWrites()
{
    // Per thread, so one thread's fixture writes never silence another thread's.
    ++tFixtureDepth;
}

FixtureWrites::~FixtureWrites()
{
    --tFixtureDepth;
}

}  // namespace tiz::test
