#include "support/serverbalancewatch.h"

#include "support/fixturewritesscope.h"
#include "support/keptdocuments.h"
#include "support/statementwrites.h"
#include "support/testenv.h"

#include "platform/db/connection.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>

namespace tiz::test {

namespace {

    using Marks = ServerBalanceWatch::Marks;

    const QStringList kDocumentColumns
        = { QStringLiteral("total"), QStringLiteral("status"), QStringLiteral("txntype"), QStringLiteral("balancedue") };
    const QStringList kApplicationColumns = { QStringLiteral("payment"), QStringLiteral("invkey"),
        QStringLiteral("paidamount"), QStringLiteral("status") };

    QString canonicalTable(const QString &table)
    {
        for (const KeptKind &kind : keptKinds()) {
            if (table.compare(QLatin1String(kind.documents), Qt::CaseInsensitive) == 0)
                return QLatin1String(kind.documents);
            if (table.compare(QLatin1String(kind.applications), Qt::CaseInsensitive) == 0)
                return QLatin1String(kind.applications);
        }
        return table;
    }

    QString applicationsOf(const QString &documents)
    {
        for (const KeptKind &kind : keptKinds())
            if (documents == QLatin1String(kind.documents))
                return QLatin1String(kind.applications);
        return {};
    }

    QString keyText(const std::optional<Value> &value)
    {
        if (!value || value->isEmptyOrNull())
            return {};
        bool number = false;
        const double key = value->toDouble(&number);
        return number ? QString::number(std::llround(key)) : value->toText();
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

    void kept(const KeeperStatement &keeper, const QList<Value> &values, Marks &unkept)
    {
        const QString applications = applicationsOf(keeper.documents);
        for (auto mark = unkept.begin(); mark != unkept.end();) {
            const bool table = mark->first.table == keeper.documents || mark->first.table == applications;
            bool key = mark->first.key.isEmpty();
            for (const Value &value : values)
                key = key || keyText(value) == mark->first.key;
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

    void documentWritten(const StatementWrite &write, const QString &table, const QString &sql, Marks &unkept)
    {
        const QString key = keyText(write.picks.value(keyColumnOf(table), Value()));
        switch (write.verb) {
        case StatementWrite::Verb::Delete:
            unkept.erase({ table, key });
            unkept.erase({ applicationsOf(table), key });
            return;
        case StatementWrite::Verb::Update:
            for (const QString &column : write.assigned)
                if (kDocumentColumns.contains(column)) {
                    unkept[{ table, key }] = sql;
                    return;
                }
            return;
        case StatementWrite::Verb::Insert:
            break;
        }
        if (!write.columns.contains(QStringLiteral("total")))
            return;
        if (!write.rowsKnown) {
            unkept[{ table, {} }] = sql;
            return;
        }
        // A new document stores with its row what it owes with nothing paid.
        for (int row = 0; row < write.rows.size(); ++row) {
            const std::optional<Value> total = givenIn(write, row, QStringLiteral("total"));
            const std::optional<Value> kind = givenIn(write, row, QStringLiteral("txntype"));
            const std::optional<Value> balance = givenIn(write, row, QStringLiteral("balancedue"));
            if (!total || !kind || !balance) {
                unkept[{ table, {} }] = sql;
                continue;
            }
            if (!keptKind(table, numberOf(kind)) || numberOf(total) == 0.0)
                continue;
            const double owed = owedWithNothingPaid(table, numberOf(kind), numberOf(total));
            if (balance->isEmptyOrNull() || std::llround(owed * 10000) != std::llround(numberOf(balance) * 10000))
                unkept[{ table, keyText(write.valueIn(row, keyColumnOf(table))) }] = sql;
        }
    }

    void applicationWritten(const StatementWrite &write, const QString &table, const QString &sql, Marks &unkept)
    {
        if (write.verb == StatementWrite::Verb::Update) {
            bool changes = false;
            for (const QString &column : write.assigned)
                changes = changes || kApplicationColumns.contains(column);
            if (changes)
                unkept[{ table, {} }] = sql;
            return;
        }
        if (write.verb == StatementWrite::Verb::Delete) {
            // Rows picked by their payment may pay nothing: what they paid
            // is in the rows, not the text. Picked by the document they
            // name, they are watched.
            if (write.picks.contains(QStringLiteral("invkey")))
                unkept[{ table, keyText(write.picks.value(QStringLiteral("invkey"))) }] = sql;
            return;
        }
        if (!write.rowsKnown) {
            unkept[{ table, {} }] = sql;
            return;
        }
        for (int row = 0; row < write.rows.size(); ++row) {
            const std::optional<Value> paid = givenIn(write, row, QStringLiteral("paidamount"));
            if (paid && numberOf(paid) == 0.0)
                continue; // pays nothing
            const std::optional<Value> word = givenIn(write, row, QStringLiteral("payment"));
            const char *documents = word ? documentsOf(table, word->toText()) : nullptr;
            if (word && !documents)
                continue; // names nothing that keeps a balance
            const std::optional<Value> key = givenIn(write, row, QStringLiteral("invkey"));
            unkept[{ documents ? QLatin1String(documents) : table, key ? keyText(key) : QString() }] = sql;
        }
    }

}  // namespace

void ServerBalanceWatch::read(const QString &sql, const QList<Value> &values, std::int64_t rowsChanged,
                              Marks &unkept)
{
    if (const KeeperStatement *keeper = keeperOf(sql)) {
        kept(*keeper, values, unkept);
        return;
    }
    const QList<std::vector<StatementWrite>> statements = statementWrites(sql, values);
    // A single write that found no row changed nothing.
    if (statements.size() == 1 && statements.front().size() == 1 && rowsChanged == 0)
        return;
    for (const std::vector<StatementWrite> &statement : statements)
        for (const StatementWrite &write : statement) {
            const QString table = canonicalTable(write.table);
            if (isDocumentTable(table))
                documentWritten(write, table, sql, unkept);
            else if (isApplicationTable(table))
                applicationWritten(write, table, sql, unkept);
        }
}

namespace {

    // Work orders, transfers and stock adjustments keep no balance: a
    // statement's text does not tell a document's kind, the committed row
    // does, read in a session of the watch's own.
    void dropKindsKeepingNoBalance(Marks &unkept, db::ConnectionParameters parameters)
    {
        // Straight to the server, past any proxy a test counts or stalls
        // the program's sessions with.
        const PostgresAddress server = postgresAddress();
        if (!server.host.isEmpty() && server.port != 0) {
            parameters.host = server.host;
            parameters.port = server.port;
            parameters.user = server.user;
            parameters.password = server.password;
        }
        db::Connection reader;
        for (auto mark = unkept.begin(); mark != unkept.end();) {
            const QString &table = mark->first.table;
            const bool kinds = table == QLatin1String("Invoice") || table == QLatin1String("Receiver");
            if (!kinds || mark->first.key.isEmpty()) {
                ++mark;
                continue;
            }
            if (!reader.isOpen() && !reader.open(parameters))
                return;
            const Value kind = reader.scalar(QStringLiteral("SELECT COALESCE(TxnType, 0) FROM %1 WHERE %2 = ?")
                                                 .arg(table, keyColumnOf(table)),
                { Value(mark->first.key.toLongLong()) });
            // A row gone was deleted after the change.
            mark = kind.isEmptyOrNull() || !keptKind(table, kind.toDouble()) ? unkept.erase(mark) : std::next(mark);
        }
    }

}  // namespace

void ServerBalanceWatch::report(Marks unkept, const db::ConnectionParameters &parameters)
{
    if (!unkept.empty())
        dropKindsKeepingNoBalance(unkept, parameters);
    for (const auto &[mark, statement] : unkept)
        ADD_FAILURE() << "A transaction on the server committed a change of " << mark.table.toStdString() << " "
                      << (mark.key.isEmpty() ? std::string("(the statement names no key)") : mark.key.toStdString())
                      << " (its total, kind, status or a payment application of it) without the balance keeper "
                         "storing its balance; the change came from: "
                      << statement.left(300).toStdString();
}

void ServerBalanceWatch::ran(const void *session, db::Engine engine, const QString &sql, const QList<Value> &values,
                             bool succeeded, std::int64_t rowsChanged)
{
    if (engine != db::Engine::Postgres || !succeeded || fixtureWritesActive())
        return;
    Marks outside;
    db::ConnectionParameters parameters;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        Session &state = m_sessions[session];
        // Outside a transaction the statement (a script: its statements)
        // commits by itself.
        read(sql, values, rowsChanged, state.depth > 0 ? state.unkept : outside);
        parameters = state.parameters;
    }
    report(std::move(outside), parameters);
}

void ServerBalanceWatch::begun(const void *session, db::Engine engine, int depth)
{
    if (engine != db::Engine::Postgres)
        return;
    const std::lock_guard<std::mutex> lock(m_mutex);
    Session &state = m_sessions[session];
    state.depth = depth;
    if (depth > 1)
        state.savepoints.push_back(state.unkept);
}

void ServerBalanceWatch::committed(const void *session, db::Engine engine, int depth)
{
    if (engine != db::Engine::Postgres)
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
    }
    report(std::move(unkept), parameters);
}

void ServerBalanceWatch::rolledBack(const void *session, db::Engine engine, int depth)
{
    if (engine != db::Engine::Postgres)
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
}

void ServerBalanceWatch::opened(const void *session, const db::ConnectionParameters &parameters)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_sessions[session] = Session { parameters, 0, {}, {} };
}

void ServerBalanceWatch::closed(const void *session)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_sessions.erase(session);
}

}  // namespace tiz::test
