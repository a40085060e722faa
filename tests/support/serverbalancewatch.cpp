#include "support/serverbalancewatch.h"

#include "support/fixturewritesscope.h"
#include "support/keptdocuments.h"
#include "support/pickeddocuments.h"
#include "support/serverwatchsession.h"
#include "support/statementwrites.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace tiz::test {

namespace {

    using Mark = ServerBalanceWatch::Mark;
    using Marks = ServerBalanceWatch::Marks;
    using Steps = std::vector<std::pair<Mark, QString>>;

    const QStringList kDocumentColumns
        = { QStringLiteral("total"), QStringLiteral("status"), QStringLiteral("txntype"), QStringLiteral("balancedue") };
    const QStringList kApplicationColumns = { QStringLiteral("payment"), QStringLiteral("invkey"),
        QStringLiteral("paidamount"), QStringLiteral("status") };

    QString applicationsOf(const QString &documents)
    {
        for (const KeptKind &kind : keptKinds())
            if (documents == QLatin1String(kind.documents))
                return QLatin1String(kind.applications);
        return {};
    }

    QString keyText(const std::optional<Value> &value)
    {
        return value ? documentKeyText(*value) : QString();
    }

    double numberOf(const std::optional<Value> &value)
    {
        return value && !value->isEmptyOrNull() ? value->toDouble() : 0.0;
    }

    // A value an insert gives; a column it leaves out takes its default,
    // which is no value (null) for every column the watch reads.
    std::optional<Value> givenIn(const StatementWrite &write, int row, const QString &column)
    {
        return write.columns.contains(column) ? write.valueIn(row, column) : std::optional<Value>(Value::null());
    }

    // The keeper's statement, with the documents whose balances it stores;
    // nullptr when `sql` is another.
    const KeeperStatement *keeperOf(const QString &sql)
    {
        static const QRegularExpression numbered(QStringLiteral("\\$\\d+"));
        QString text = sql;
        text.replace(numbered, QStringLiteral("?"));
        for (const KeeperStatement &keeper : keeperStatements(db::Engine::Postgres)) {
            if (!text.startsWith(keeper.head) || !text.endsWith(keeper.tail))
                continue;
            const QString keys = text.mid(keeper.head.size(), text.size() - keeper.head.size() - keeper.tail.size());
            static const QRegularExpression marks(QStringLiteral("^\\?(, \\?)*$"));
            if (marks.match(keys).hasMatch())
                return &keeper;
        }
        return nullptr;
    }

    // A new document's key the server drew as it stored the row: the key
    // is in the program's answer, not in the text.
    constexpr const char *kDrawnKey = "(a new row's key the server drew)";

    // The keeper stores the documents its values name: their marks go, a
    // mark naming no document stays. A new document whose key the server
    // drew is taken as stored by the keeper's next run for its table.
    void kept(const KeeperStatement &keeper, const QList<Value> &values, Marks &unkept)
    {
        const QString applications = applicationsOf(keeper.documents);
        for (auto mark = unkept.begin(); mark != unkept.end();) {
            const bool table = mark->first.table == keeper.documents || mark->first.table == applications;
            bool key = mark->first.key == QLatin1String(kDrawnKey);
            for (const Value &value : values)
                key = key || (!mark->first.key.isEmpty() && keyText(value) == mark->first.key);
            mark = table && key ? unkept.erase(mark) : std::next(mark);
        }
    }

    QString keyColumnOf(const QString &documents)
    {
        for (const KeeperStatement &keeper : keeperStatements(db::Engine::Postgres))
            if (keeper.documents == documents)
                return keeper.keyColumn.toLower();
        return {};
    }

    // A statement that makes, changes or drops a view, a rule or a
    // database: the views the watch knows may have changed.
    bool changesViews(const QString &sql)
    {
        static const QRegularExpression object(QStringLiteral("\\b(view|rule|database)\\b"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression verb(QStringLiteral("\\b(create|drop|alter)\\b"),
            QRegularExpression::CaseInsensitiveOption);
        return object.match(sql).hasMatch() && verb.match(sql).hasMatch();
    }

    // A write of one balance table, with what the watch needs to follow a
    // write that names no key to its rows.
    struct TableWrite
    {
        const StatementWrite &write;
        QString table; // as keptTableNamed() spells it
        QString sql;
        const db::ConnectionParameters &parameters;
        bool inTransaction;
        std::int64_t rowsChanged; // -1: unknown
    };

    // The documents the write's rows named, or the table alone when they
    // cannot be told. Outside a transaction the write has committed: no
    // keeper can follow it, and the rows are no longer as they were.
    void markPicked(const TableWrite &at, Steps &steps)
    {
        const std::optional<std::vector<PickedDocument>> documents = at.inTransaction
            ? pickedDocuments(at.write, at.table, at.parameters, at.rowsChanged)
            : std::nullopt;
        if (!documents) {
            steps.push_back({ { at.table, {} }, at.sql });
            return;
        }
        for (const PickedDocument &document : *documents)
            steps.push_back({ { document.documents, document.key }, at.sql });
    }

    void documentWritten(const TableWrite &at, Steps &steps)
    {
        const StatementWrite &write = at.write;
        const QString &table = at.table;
        const QString key = keyText(write.picks.value(keyColumnOf(table), Value()));
        switch (write.verb) {
        case StatementWrite::Verb::Delete:
            steps.push_back({ { table, key }, {} });
            steps.push_back({ { applicationsOf(table), key }, {} });
            return;
        case StatementWrite::Verb::Update:
            for (const QString &column : write.assigned)
                if (kDocumentColumns.contains(column)) {
                    if (key.isEmpty())
                        markPicked(at, steps);
                    else
                        steps.push_back({ { table, key }, at.sql });
                    return;
                }
            return;
        case StatementWrite::Verb::Insert:
        case StatementWrite::Verb::Merge:
            break;
        }
        if (!write.columns.contains(QStringLiteral("total")))
            return;
        if (!write.rowsKnown) {
            steps.push_back({ { table, {} }, at.sql });
            return;
        }
        // A new document stores with its row what it owes with nothing paid.
        for (int row = 0; row < write.rows.size(); ++row) {
            const std::optional<Value> total = givenIn(write, row, QStringLiteral("total"));
            const std::optional<Value> kind = givenIn(write, row, QStringLiteral("txntype"));
            const std::optional<Value> balance = givenIn(write, row, QStringLiteral("balancedue"));
            if (!total || !kind || !balance) {
                steps.push_back({ { table, {} }, at.sql });
                continue;
            }
            if (!keptKind(table, numberOf(kind)) || numberOf(total) == 0.0)
                continue;
            const double owed = owedWithNothingPaid(table, numberOf(kind), numberOf(total));
            if (balance->isEmptyOrNull() || std::llround(owed * 10000) != std::llround(numberOf(balance) * 10000)) {
                const QString given = keyText(write.valueIn(row, keyColumnOf(table)));
                steps.push_back({ { table, given.isEmpty() ? QString::fromLatin1(kDrawnKey) : given }, at.sql });
            }
        }
    }

    void applicationWritten(const TableWrite &at, Steps &steps)
    {
        const StatementWrite &write = at.write;
        if (write.verb == StatementWrite::Verb::Update) {
            bool changes = false;
            for (const QString &column : write.assigned)
                changes = changes || kApplicationColumns.contains(column);
            if (changes)
                markPicked(at, steps);
            return;
        }
        if (write.verb == StatementWrite::Verb::Delete) {
            if (at.inTransaction) {
                markPicked(at, steps);
                return;
            }
            // Committed alone, the rows are gone: picked by the document
            // they name, that document is named; picked otherwise (by their
            // payment), the documents they paid can no longer be told, and
            // the table is named.
            steps.push_back({ { at.table, write.picks.contains(QStringLiteral("invkey"))
                                              ? keyText(write.picks.value(QStringLiteral("invkey")))
                                              : QString() },
                              at.sql });
            return;
        }
        if (!write.rowsKnown) {
            steps.push_back({ { at.table, {} }, at.sql });
            return;
        }
        for (int row = 0; row < write.rows.size(); ++row) {
            const std::optional<Value> paid = givenIn(write, row, QStringLiteral("paidamount"));
            if (paid && numberOf(paid) == 0.0)
                continue; // pays nothing
            const std::optional<Value> word = givenIn(write, row, QStringLiteral("payment"));
            const char *documents = word ? documentsOf(at.table, word->toText()) : nullptr;
            if (word && !documents)
                continue; // names nothing that keeps a balance
            const std::optional<Value> key = givenIn(write, row, QStringLiteral("invkey"));
            steps.push_back({ { documents ? QLatin1String(documents) : at.table, key ? keyText(key) : QString() },
                at.sql });
        }
    }

    // The write as one of the table under the view it names: a column the
    // view names otherwise than the table may be any of the table's, the
    // balance among them.
    StatementWrite writtenThrough(const StatementWrite &write, const ServerViewTables::Written &view)
    {
        StatementWrite through = write;
        for (QString &column : through.assigned)
            if (!view.columns.contains(column))
                column = QStringLiteral("balancedue");
        for (const QString &column : through.columns)
            if (!view.columns.contains(column))
                through.rowsKnown = false;
        return through;
    }

    void balanceTableWritten(const TableWrite &at, Steps &steps)
    {
        // A merge's text tells neither its documents nor what it changes
        // of them: its table is named.
        if (at.write.verb == StatementWrite::Verb::Merge) {
            steps.push_back({ { at.table, {} }, at.sql });
            return;
        }
        if (isDocumentTable(at.table))
            documentWritten(at, steps);
        else
            applicationWritten(at, steps);
    }

}  // namespace

ServerBalanceWatch::Steps ServerBalanceWatch::written(const QString &sql, const QList<Value> &values,
                                                      std::int64_t rowsChanged,
                                                      const db::ConnectionParameters &parameters, bool inTransaction)
{
    Steps steps;
    const QList<std::vector<StatementWrite>> statements = statementWrites(sql, values);
    const bool single = statements.size() == 1 && statements.front().size() == 1;
    // A single write that found no row changed nothing.
    if (single && rowsChanged == 0)
        return steps;
    const std::int64_t changed = single ? rowsChanged : -1;
    for (const std::vector<StatementWrite> &statement : statements)
        for (const StatementWrite &write : statement) {
            const QString table = keptTableNamed(write.table);
            if (!table.isEmpty()) {
                balanceTableWritten({ write, table, sql, parameters, inTransaction, changed }, steps);
                continue;
            }
            const std::optional<ServerViewTables::Written> view = m_views.through(parameters, write.table);
            if (!view)
                continue;
            const StatementWrite through = writtenThrough(write, *view);
            for (const QString &under : view->tables)
                balanceTableWritten({ through, under, sql, parameters, inTransaction, changed }, steps);
        }
    return steps;
}

namespace {

    // Work orders, transfers and stock adjustments keep no balance: a
    // statement's text does not tell a document's kind, the committed row
    // does, read in a session of the watch's own.
    void dropKindsKeepingNoBalance(Marks &unkept, const db::ConnectionParameters &parameters)
    {
        ServerWatchSession reader(parameters);
        for (auto mark = unkept.begin(); mark != unkept.end();) {
            const QString &table = mark->first.table;
            const bool kinds = table == QLatin1String("Invoice") || table == QLatin1String("Receiver");
            if (!kinds || mark->first.key.isEmpty() || mark->first.key == QLatin1String(kDrawnKey)) {
                ++mark;
                continue;
            }
            const auto kind = reader.rows(QStringLiteral("SELECT COALESCE(TxnType, 0) FROM %1 WHERE %2 = ?")
                                              .arg(table, keyColumnOf(table)),
                { Value(mark->first.key.toLongLong()) });
            if (!kind)
                return;
            // A row gone was deleted after the change.
            mark = kind->empty() || !keptKind(table, kind->front().at(0).toDouble()) ? unkept.erase(mark)
                                                                                     : std::next(mark);
        }
    }

}  // namespace

void ServerBalanceWatch::report(Marks unkept, const db::ConnectionParameters &parameters)
{
    if (!unkept.empty())
        dropKindsKeepingNoBalance(unkept, parameters);
    for (const auto &[mark, statement] : unkept)
        ADD_FAILURE() << "A transaction on the server committed a change of " << mark.table.toStdString() << " "
                      << (mark.key.isEmpty() ? std::string("(neither the statement nor the rows it picked tell which)") : mark.key.toStdString())
                      << " (its total, kind, status or a payment application of it) without the balance keeper "
                         "storing its balance; the change came from: "
                      << statement.left(300).toStdString();
}

void ServerBalanceWatch::ran(const void *session, db::Engine engine, const QString &sql, const QList<Value> &values,
                             bool succeeded, std::int64_t rowsChanged)
{
    if (engine != db::Engine::Postgres || !succeeded || ServerWatchSession::running())
        return;
    // A test's own view is a view the program may write through.
    const bool viewsChanged = changesViews(sql);
    if (viewsChanged)
        m_views.forget();
    if (fixtureWritesActive())
        return;
    db::ConnectionParameters parameters;
    bool inTransaction = false;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const Session &state = m_sessions[session];
        parameters = state.parameters;
        inTransaction = state.depth > 0;
    }
    // Read without the lock: following a write to its rows runs statements
    // of the watch's own session, and other sessions go on meanwhile.
    const KeeperStatement *keeper = keeperOf(sql);
    const Steps steps = keeper ? Steps() : written(sql, values, rowsChanged, parameters, inTransaction);
    Marks outside;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        Session &state = m_sessions[session];
        state.viewsChanged = state.viewsChanged || viewsChanged;
        // Outside a transaction the statement (a script: its statements)
        // commits by itself.
        Marks &unkept = state.depth > 0 ? state.unkept : outside;
        if (keeper)
            kept(*keeper, values, unkept);
        for (const auto &[mark, statement] : steps) {
            if (statement.isEmpty())
                unkept.erase(mark);
            else
                unkept[mark] = statement;
        }
    }
    report(std::move(outside), parameters);
}

void ServerBalanceWatch::begun(const void *session, db::Engine engine, int depth)
{
    if (engine != db::Engine::Postgres || ServerWatchSession::running())
        return;
    const std::lock_guard<std::mutex> lock(m_mutex);
    Session &state = m_sessions[session];
    state.depth = depth;
    if (depth > 1)
        state.savepoints.push_back(state.unkept);
}

void ServerBalanceWatch::committed(const void *session, db::Engine engine, int depth)
{
    if (engine != db::Engine::Postgres || ServerWatchSession::running())
        return;
    Marks unkept;
    db::ConnectionParameters parameters;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        Session &state = m_sessions[session];
        state.depth = depth - 1;
        if (depth > 1) {
            if (!state.savepoints.empty())
                state.savepoints.pop_back();
            return;
        }
        unkept.swap(state.unkept);
        state.savepoints.clear();
        parameters = state.parameters;
        // Views made in the transaction are seen by the watch's own
        // session from now on.
        if (std::exchange(state.viewsChanged, false))
            m_views.forget();
    }
    report(std::move(unkept), parameters);
}

void ServerBalanceWatch::rolledBack(const void *session, db::Engine engine, int depth)
{
    if (engine != db::Engine::Postgres || ServerWatchSession::running())
        return;
    const std::lock_guard<std::mutex> lock(m_mutex);
    Session &state = m_sessions[session];
    state.depth = depth - 1;
    if (depth > 1 && !state.savepoints.empty()) {
        state.unkept = state.savepoints.back();
        state.savepoints.pop_back();
        return;
    }
    state.unkept.clear();
    state.savepoints.clear();
    state.viewsChanged = false;
}

void ServerBalanceWatch::opened(const void *session, const db::ConnectionParameters &parameters)
{
    if (ServerWatchSession::running())
        return;
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_sessions[session] = Session { parameters, 0, {}, {}, false };
}

void ServerBalanceWatch::closed(const void *session)
{
    if (ServerWatchSession::running())
        return;
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_sessions.erase(session);
}

}  // namespace tiz::test
