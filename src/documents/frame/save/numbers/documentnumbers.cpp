#include "documents/frame/save/numbers/documentnumbers.h"

#include "core/numbering/lastnumberraise.h"
#include "core/numbering/numberholds.h"
#include "documents/frame/documentkind.h"
#include "documents/frame/save/holds/heldrecords.h"
#include "platform/db/connection.h"
#include "platform/db/failuremessages.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"

#include <utility>

namespace tiz::documents {

NumberedTable numberedTableOf(const DocumentKind &kind)
{
    return { kind.headerTable, kind.keyColumn, kind.numberColumn, kind.lastNumColumn };
}

DocumentNumbers::DocumentNumbers(db::Connection &connection, const DocumentKind &kind)
    : DocumentNumbers(connection, numberedTableOf(kind))
{
}

DocumentNumbers::DocumentNumbers(db::Connection &connection, const NumberedTable &table)
    : m_connection(connection), m_table(table)
{
}

db::BatchStep DocumentNumbers::takenRead(const QString &number) const
{
    return { QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                 .arg(QLatin1String(m_table.keyColumn), QLatin1String(m_table.table),
                      QLatin1String(m_table.numberColumn)),
             { number } };
}

std::vector<db::BatchStep> DocumentNumbers::newNumberHold(const QString &number) const
{
    return numbering::NumberHolds::ofDocument(m_connection.engine(), QString::fromLatin1(m_table.table), number);
}

bool DocumentNumbers::lock(const QString &numberToCheck, std::vector<db::BatchStep> before)
{
    return lockSending(numberToCheck, before);
}

bool DocumentNumbers::lockSending(const QString &numberToCheck, std::vector<db::BatchStep> &before)
{
    if (m_connection.engine() == db::Engine::Sqlite)
        return m_connection.transactionDepth() > 0 && (before.empty() || m_connection.executeBatch(before));
    return toldAsNumbersInUse(holdOnServer(numberToCheck, before));
}

// The number's holds, which the save took as it wrote its header (a second
// take of a lock the transaction has costs no wait), and its check, in the
// round trip of the save's last writes. LastNum is not held: a save of
// another number never waits here.
bool DocumentNumbers::holdOnServer(const QString &numberToCheck, std::vector<db::BatchStep> &before)
{
    const size_t ownFrom = before.size();
    if (!numberToCheck.isNull()) {
        for (db::BatchStep &step : newNumberHold(numberToCheck))
            before.push_back(std::move(step));
        before.push_back(takenRead(numberToCheck));
    }
    return before.empty() || runBatch(before, ownFrom);
}

// Another clerk's save held the numbers past the lock-wait limit: the clerk
// is told so, not that some data was in use. When it was one of the save's
// own steps sent ahead of the lock that waited (an item's row another save
// holds), the clerk is told what that step holds instead, unless that step
// was itself the one that takes the numbers (a register recording the
// payment number it drew).
bool DocumentNumbers::toldAsNumbersInUse(bool done)
{
    if (!done && db::FailureMessages::isDataInUse(m_connection.errors())) {
        const tiz::ProviderError held = m_connection.errors().first();
        const bool numbers = m_heldBefore.isEmpty() || HeldRecords::takesTheNumbers(m_heldBefore);
        m_connection.setError(held.number, numbers
                                               ? db::FailureMessages::numbersInUse(held.description)
                                               : db::FailureMessages::heldInUse(HeldRecords::nounOf(m_heldBefore),
                                                                                held.description));
    }
    m_heldBefore.clear();
    return done;
}

// Runs the batch whose steps from `ownFrom` on are the number's; after a
// failure of an earlier step, that step is remembered for the message.
bool DocumentNumbers::runBatch(std::vector<db::BatchStep> &steps, size_t ownFrom)
{
    m_heldBefore.clear();
    for (db::BatchStep &step : steps)
        step.rowsAffected = 0;
    if (m_connection.executeBatch(steps))
        return true;
    // The engines count the step whose failure stopped the batch -1 rows.
    for (size_t i = 0; i < steps.size() && i < ownFrom; ++i)
        if (steps[i].rowsAffected < 0)
            m_heldBefore = steps[i].sql;
    return false;
}

// LastNum's row, locked for a record of it; while the table has no row,
// the records that find none wait for each other on a lock of their own:
// a lock of the table would have to be raised from the one their writes
// hold, and two records raising theirs at once deadlock. A row another
// record added meanwhile is locked as well.
bool DocumentNumbers::lockLastNumRow()
{
    if (m_connection.engine() == db::Engine::Sqlite)
        return m_connection.transactionDepth() > 0;
    const QString lockSql = QStringLiteral("SELECT PKey FROM LastNum FOR UPDATE");
    const std::optional<bool> locked = lockRow(lockSql);
    if (!locked)
        return false;
    if (*locked)
        return true;
    return m_connection.execute(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), { tiz::Value(NoRowLockKey) })
           && lockRow(lockSql).has_value();
}

// The number was read along with the first try to lock, before the lock was
// had: that read is used up here, so the caller's check reads it again.
bool DocumentNumbers::dropEarlyRead(const QString &number)
{
    if (m_connection.engine() == db::Engine::Sqlite)
        return true;
    const db::BatchStep read = takenRead(number);
    db::Statement early = m_connection.prepare(read.sql, db::Connection::StatementUse::Once);
    if (!early.isValid() || !early.exec(read.values))
        return false;
    while (early.next()) {
    }
    return !early.failed();
}

// Whether the LastNum row is there, locked; nullopt after a failure.
std::optional<bool> DocumentNumbers::lockRow(const QString &lockSql)
{
    db::Statement rows = m_connection.prepare(lockSql, db::Connection::StatementUse::Once);
    if (!rows.isValid() || !rows.exec())
        return std::nullopt;
    bool found = false;
    while (rows.next())
        found = true;
    if (rows.failed())
        return std::nullopt;
    return found;
}

std::optional<bool> DocumentNumbers::takenByOther(const QString &number, std::int64_t ownKey,
                                                  std::vector<db::BatchStep> alsoRead)
{
    const db::BatchStep read = takenRead(number);
    if (!alsoRead.empty()) {
        alsoRead.insert(alsoRead.begin(), read);
        m_connection.readAhead(alsoRead);
    }
    db::Statement rows = m_connection.prepare(read.sql, db::Connection::StatementUse::Once);
    if (!rows.isValid() || !rows.exec(read.values))
        return std::nullopt;
    bool taken = false;
    while (rows.next())
        if (ownKey <= 0 || rows.value(0).toInteger() != ownKey)
            taken = true;
    if (rows.failed())
        return std::nullopt;
    return taken;
}

DocumentNumbers::Claim DocumentNumbers::claim(const QString &number, std::int64_t ownKey, bool recordLast,
                                              std::vector<db::BatchStep> before)
{
    return claimAfter(number, ownKey, recordLast, before);
}

DocumentNumbers::Claim DocumentNumbers::claimAfter(const QString &number, std::int64_t ownKey, bool recordLast,
                                                   std::vector<db::BatchStep> &before)
{
    // The number check is read in the round trip that takes the lock. On
    // a server the counter rises after the commit (CounterRaise): held to
    // the end of the save, its row would let one save be stored at a time.
    const bool records = recordLast && m_connection.engine() == db::Engine::Sqlite;
    if (!(records ? recordSending(number, before) : lockSending(number, before)))
        return Claim::Failed;
    const std::optional<bool> taken = takenByOther(number, ownKey);
    if (!taken)
        return Claim::Failed;
    return *taken ? Claim::Taken : Claim::Free;
}

DocumentNumbers::Claim DocumentNumbers::writeNewHeader(db::Recordset &header, const QString &keyColumn,
                                                       QString &number, const DrawNext &drawNext)
{
    if (!writeHeaderLooking(header, number))
        return Claim::Failed;
    // A file runs the look again after the write: the row itself is left out.
    const std::int64_t ownKey = header.value(keyColumn).toInteger();
    for (;;) {
        const std::optional<bool> taken = takenByOther(number, ownKey);
        if (!taken)
            return Claim::Failed;
        if (!*taken)
            return Claim::Free;
        const std::optional<QString> next = drawNext(number);
        if (!next)
            return Claim::Taken;
        if (!header.setValue(QString::fromLatin1(m_table.numberColumn), *next) || !writeHeaderLooking(header, *next))
            return Claim::Failed;
        number = *next;
    }
}

// The row's write with the number's hold and look ahead of it, in one
// exchange. Held past the lock-wait limit, the numbers are named.
bool DocumentNumbers::writeHeaderLooking(db::Recordset &header, const QString &number)
{
    std::vector<db::BatchStep> ahead = newNumberHold(number);
    const bool held = !ahead.empty();
    ahead.push_back(takenRead(number));
    const bool written = header.update(std::move(ahead));
    if (!held)
        return written;
    m_heldBefore.clear();
    return toldAsNumbersInUse(written);
}

// An update of the row, which also locks it; the row is added (under the
// table's lock) when the table has none.
bool DocumentNumbers::record(const QString &number, std::vector<db::BatchStep> before)
{
    return recordSending(number, before);
}

bool DocumentNumbers::recordSending(const QString &number, std::vector<db::BatchStep> &before)
{
    if (!m_table.lastNumColumn)
        return lockSending(number, before);
    if (m_connection.engine() == db::Engine::Sqlite)
        return recordLast(number, before);
    return toldAsNumbersInUse(recordLast(number, before));
}

bool DocumentNumbers::recordLast(const QString &number, std::vector<db::BatchStep> &before)
{
    const QString column = QString::fromLatin1(m_table.lastNumColumn);
    const size_t update = before.size();
    std::vector<db::BatchStep> &steps = before;
    // The record only rises: a number saved below it (a window opened
    // before others saved) leaves it as it is.
    steps.push_back(numbering::LastNumberRaise::update(
        m_connection.dialect(), column, number,
        { QString::fromLatin1(m_table.table), QString::fromLatin1(m_table.numberColumn) }));
    steps.push_back(takenRead(number));
    if (!runBatch(steps, update))
        return false;
    if (steps[update].rowsAffected > 0)
        return true;
    // No row yet. Another clerk's save may be adding it: once the lock is
    // ours, that row is there to update, and a row is added only when the
    // table is still empty, so LastNum keeps one row.
    if (!lockLastNumRow() || !dropEarlyRead(number)
        || !m_connection.execute(steps[update].sql, steps[update].values))
        return false;
    if (m_connection.rowsAffected() > 0)
        return true;
    return m_connection.execute(QStringLiteral("INSERT INTO LastNum (%1) VALUES (?)").arg(column), { number });
}

}  // namespace tiz::documents
