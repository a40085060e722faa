/*
 * Runs one statement that locks every row a save names, and so shows that each one is still there:
 * its applied documents, the list rows of its lines and header, its party and, when asked, the
 * company row with the amount decimals. lockStep() writes that statement as a UNION ALL of parts,
 * each tagged by a word in its first column. lock() runs it and sorts the rows back by word to see
 * what did not return. allThere() turns that into an error on the connection, and a change of
 * decimals is reported first through amountDecimalsStand().
 */
#include "core/balances/namedrows.h"

#include "core/connection/companysettings.h"
#include "db/views/documentpaidquery.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

#include <QStringList>

namespace tiz::core {

namespace {

    // The word the statement's first column gives for the party's row; no
    // kind of document carries it.
    const QString &partyWord()
    {
        static const QString word = QStringLiteral("party");
        return word;
    }

    // The word for the company's amount decimals.
    const QString &decimalsWord()
    {
        static const QString word = QStringLiteral("decimals");
        return word;
    }

    // The word for the rows of list `table`; no kind of document begins so.
    QString recordWord(const QString &table)
    {
        return QStringLiteral("list:") + table;
    }

}  // namespace

// Keys of zero or below name no row, so a party with such a key is dropped. upper_bound(0) erases
// every record key up to and including 0, so {-3, 0, 7, 9} keeps {7, 9}. A list left with no key
// is not kept, so lockStep() never writes an empty IN ().
NamedRows::NamedRows(AppliedDocuments documents, std::optional<NamedParty> party, std::vector<NamedRecords> records)
    : m_documents(std::move(documents)), m_party(std::move(party))
{
    if (m_party && m_party->key <= 0)
        m_party.reset();
    for (NamedRecords &named : records) {
        named.keys.erase(named.keys.begin(), named.keys.upper_bound(0));
        if (!named.keys.empty())
            m_records.push_back(std::move(named));
    }
}

// True only when nothing is named and no decimals are checked; allThere() and sendAhead() then
// send nothing.
bool NamedRows::isEmpty() const
{
    return m_documents.isEmpty() && !m_party && m_records.empty() && !m_amountDecimals;
}

db::BatchStep NamedRows::lockStep(db::Engine engine) const
{
    QStringList parts;
    QList<Value> values;
    // Each part reads its own rows in a subquery of its own, so each takes
    // its own lock; the parts run in the order they are written.
    const auto addPart = [&](const QString &word, const QString &rows) {
        // The alias takes the part's index (n0, n1, ...) so each derived table has a name of its
        // own. Each caller appends its part's values right after adding it, so `values` stays in
        // the statement's placeholder order.
        parts << QStringLiteral("SELECT '%1' AS NamedKind, n%2.* FROM (%3) n%2").arg(word).arg(parts.size()).arg(rows);
    };
    for (const auto &[kind, keys] : m_documents.inLockOrder()) {
        // A kind for which DocumentRowsLock() gives no text is left out here, and lock() skips it
        // the same way, so its keys are never counted missing.
        const QString rows = ModuleSQL::DocumentRowsLock(engine, kind, int(keys.size()));
        if (rows.isEmpty())
            continue;
        addPart(kind, rows);
        values << keys;
    }
    for (const NamedRecords &named : m_records) {
        // The table and key column are the program's own names; the keys
        // ascend, so two saves take shared rows in one order.
        QString rows = QStringLiteral("SELECT %2 FROM %1 WHERE %2 IN (%3)")
                           .arg(named.table, named.keyColumn,
                                QStringList(qsizetype(named.keys.size()), QStringLiteral("?")).join(QLatin1Char(',')));
        // FOR KEY SHARE makes a delete of the row wait but lets updates that keep the key go on.
        // Other engines get a plain read.
        if (engine == db::Engine::Postgres)
            rows += QStringLiteral(" ORDER BY %1 FOR KEY SHARE").arg(named.keyColumn);
        addPart(recordWord(named.table), rows);
        for (const std::int64_t key : named.keys)
            values << Value(static_cast<long long>(key));
    }
    if (m_party) {
        // The party's table and key column are the program's own names.
        QString rows = QStringLiteral("SELECT %2 FROM %1 WHERE %2 = ?").arg(m_party->table, m_party->keyColumn);
        if (engine == db::Engine::Postgres)
            rows += QStringLiteral(" FOR KEY SHARE");
        addPart(partyWord(), rows);
        values << Value(static_cast<long long>(m_party->key));
    }
    if (m_amountDecimals) {
        // Shared: the company's save takes the row for update before it
        // counts the amounts stored at more places than it would take.
        QString rows = QStringLiteral("SELECT DataProvider FROM Company ORDER BY CompanyKey LIMIT 1");
        if (engine == db::Engine::Postgres)
            rows += QStringLiteral(" FOR SHARE");
        addPart(decimalsWord(), rows);
    }
    // An empty step, which lock() takes as nothing missing.
    if (parts.isEmpty())
        return {};
    return { parts.join(QStringLiteral(" UNION ALL ")), values };
}

std::optional<NamedRows::Missing> NamedRows::lock(db::Connection &connection) const
{
    Missing missing;
    const db::BatchStep step = lockStep(connection.engine());
    if (step.sql.isEmpty())
        return missing;
    db::Statement rows = connection.prepare(step.sql, db::Connection::StatementUse::Once);
    if (!rows.isValid() || !rows.exec(step.values))
        return std::nullopt;
    AppliedDocuments found;
    bool partyFound = false;
    std::map<QString, std::set<std::int64_t>> recordsFound;
    // Column 1 holds the key read, or the company's value for the decimals part. List parts are
    // told apart by the "list:" prefix that recordWord(QString()) gives.
    while (rows.next()) {
        const QString word = rows.value(0).toText();
        if (word == partyWord())
            partyFound = true;
        else if (word == decimalsWord()) {
            const Value &decimals = rows.value(1);
            // Flagged only when decimals were asked for and the column reads as a number. For
            // example, if the save was taken at 2 and 3 is read, amountDecimals becomes 3. With no
            // company row nothing is flagged.
            if (m_amountDecimals && decimals.isNumber() && decimals.toInteger() != *m_amountDecimals)
                missing.amountDecimals = int(decimals.toInteger());
        }
        else if (word.startsWith(recordWord(QString())))
            recordsFound[word].insert(rows.value(1).toInteger());
        else
            found.add(word, rows.value(1).toInteger());
    }
    // Checked after the loop because next() also stops on an error. Without this check, a failed
    // read would pass as rows missing.
    if (rows.failed())
        return std::nullopt;
    for (const auto &[kind, keys] : m_documents.inLockOrder()) {
        // A count of 1 only asks whether the kind has lock text at all, which matches the skip in
        // lockStep().
        if (ModuleSQL::DocumentRowsLock(connection.engine(), kind, 1).isEmpty())
            continue;
        for (const Value &key : keys)
            if (!found.contains(kind, key.toInteger()))
                missing.documents.add(kind, key.toInteger());
    }
    for (const NamedRecords &named : m_records) {
        // operator[] gives an empty set for a table none of whose rows came back, so all of that
        // table's keys count as missing.
        const std::set<std::int64_t> &there = recordsFound[recordWord(named.table)];
        for (const std::int64_t key : named.keys)
            if (!there.count(key))
                missing.records[named.table].insert(key);
    }
    missing.party = m_party && !partyFound;
    return missing;
}

void NamedRows::sendAhead(std::vector<db::BatchStep> &batch, db::Engine engine) const
{
    if (engine != db::Engine::Postgres || isEmpty())
        return;
    batch.insert(batch.begin(), lockStep(engine));
}

bool NamedRows::amountDecimalsStand(db::Connection &connection, const Missing &missing)
{
    if (!missing.amountDecimals)
        return true;
    // The new decimals are taken before the error is set. For example, if the save was taken at 2
    // and 3 is read, the message names 2 then 3, and amounts are taken at 3 from then on.
    const int was = Module1::gAmountDecimals;
    const int now = *missing.amountDecimals;
    Module1::TakeAmountDecimals(now);
    connection.setError(0, QStringLiteral("Nothing was saved: the company's amount decimals were changed from %1 to %2 "
                                          "on another workstation. Amounts are now taken at %2 decimal places: look "
                                          "them over, then save again.")
                               .arg(was)
                               .arg(now));
    return false;
}

bool NamedRows::allThere(db::Connection &connection, const std::function<QString(const Missing &)> &refusal) const
{
    if (isEmpty())
        return true;
    const std::optional<Missing> missing = lock(connection);
    if (!missing)
        return false;
    if (missing->isEmpty())
        return true;
    // A change of decimals replaces the `refusal` text, whatever else is missing.
    if (!amountDecimalsStand(connection, *missing))
        return false;
    connection.setError(0, refusal(*missing));
    return false;
}

}  // namespace tiz::core
