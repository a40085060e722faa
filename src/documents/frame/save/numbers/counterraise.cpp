#include "documents/frame/save/numbers/counterraise.h"

#include "core/numbering/lastnumberraise.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcNumbering, "izeziv.numbering")

namespace tiz::documents {

namespace {

    // The commit of the raise's own transaction waits for no disk.
    db::BatchStep noDiskWait()
    {
        return { QStringLiteral("SELECT set_config('synchronous_commit', 'off', true)"), {} };
    }

    // The raise as a query that answers how many rows it raised, so that its
    // answer comes back with the commit's like the reads that follow it.
    db::BatchStep raiseOf(const db::Connection &connection, const NumberedTable &table, const QString &number)
    {
        const db::BatchStep update = numbering::LastNumberRaise::update(
            connection.dialect(), QString::fromLatin1(table.lastNumColumn), number,
            { QString::fromLatin1(table.table), QString::fromLatin1(table.numberColumn) });
        return { QStringLiteral("WITH raised AS (%1 RETURNING 1) SELECT COUNT(*) FROM raised").arg(update.sql),
                 update.values };
    }

}  // namespace

CounterRaise::CounterRaise(db::Connection &connection, const NumberedTable &table, const QString &number)
    : m_connection(&connection), m_table(table), m_number(number)
{
}

CounterRaise CounterRaise::afterCommitOf(db::Connection &connection, const NumberedTable &table,
                                         const QString &number)
{
    if (connection.engine() != db::Engine::Postgres || !table.lastNumColumn)
        return {};
    return CounterRaise(connection, table, number);
}

std::vector<db::BatchStep> CounterRaise::withCommit() const
{
    if (!m_connection)
        return {};
    // After the COMMIT the steps of the exchange run in a transaction of
    // their own until its end, which the setting holds for.
    return { noDiskWait(), raiseOf(*m_connection, m_table, m_number) };
}

bool CounterRaise::afterCommit()
{
    if (!m_connection)
        return true;
    db::Connection &connection = *m_connection;
    connection.forgetRead(noDiskWait());
    const tiz::ProviderErrors before = connection.errors();
    const bool raised = raisedNow();
    if (!raised) {
        logFailure();
        connection.clearErrors();
        for (const tiz::ProviderError &error : before)
            connection.setError(error.number, error.description);
    }
    m_connection = nullptr;
    return raised;
}

bool CounterRaise::raisedNow()
{
    db::Connection &connection = *m_connection;
    const db::BatchStep raise = raiseOf(connection, m_table, m_number);
    std::int64_t rows = -1;
    {
        db::Statement answer = connection.prepare(raise.sql, db::Connection::StatementUse::Once);
        if (!answer.isValid() || !answer.exec(raise.values))
            return false;
        if (answer.next())
            rows = answer.value(0).toInteger();
        while (answer.next()) {
        }
        if (answer.failed() || rows < 0)
            return false;
    }
    if (rows > 0)
        return true;
    // LastNum has no row: it is added, once, under the lock of the saves
    // that find none.
    db::Transaction transaction(connection);
    return transaction.isActive() && DocumentNumbers(connection, m_table).record(m_number) && transaction.commit();
}

void CounterRaise::logFailure() const
{
    const tiz::ProviderErrors &errors = m_connection->errors();
    qCWarning(lcNumbering).noquote() << QStringLiteral("%1 %2 is stored, but LastNum.%3 could not be raised to it: %4")
                                            .arg(QString::fromLatin1(m_table.table), m_number.trimmed(),
                                                 QString::fromLatin1(m_table.lastNumColumn),
                                                 errors.isEmpty() ? QStringLiteral("no reason given")
                                                                  : errors.last().description);
}

}  // namespace tiz::documents
