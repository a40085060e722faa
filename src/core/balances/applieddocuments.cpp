/*
 * Collects, by lower-cased Payment word, the keys of the documents a transaction's applications
 * touch, and turns them into lock and balance statements in one fixed kind order. of() reads the
 * names from an application recordset and add() merges keys. lockRows() hands the set to
 * NamedRows, which locks the rows and reports the ones that are gone. balanceUpdates() asks
 * ModuleSQL for each kind's lock and update statements.
 */
#include "core/balances/applieddocuments.h"

#include "core/balances/namedrows.h"

#include "db/views/documentpaidquery.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"

#include <QList>
#include <QStringList>

namespace tiz::core {

namespace {

    // The kinds in the order their rows are locked: a document before the
    // order it was made from, as a document's own save (which holds its
    // row from its first write) reaches its order's.
    const char *const kLockOrder[] = { "invoice", "receive", "order", "porder" };

    // Binds each key as a long long value, in the set's ascending order.
    QList<Value> keyValues(const std::set<std::int64_t> &keys)
    {
        QList<Value> values;
        for (const std::int64_t key : keys)
            values << Value(static_cast<long long>(key));
        return values;
    }

}  // namespace

AppliedDocuments AppliedDocuments::of(const db::Recordset &applications)
{
    AppliedDocuments named;
    const int word = applications.fieldIndex(QStringLiteral("Payment"));
    const int key = applications.fieldIndex(QStringLiteral("InvKey"));
    // A recordset without the Payment or InvKey column names nothing, so the result stays empty.
    if (word < 0 || key < 0)
        return named;
    for (int row = 0; row < applications.recordCount(); ++row) {
        const Value &document = applications.valueRefAt(row, key);
        // Rows with an empty or null InvKey are skipped here. add() then drops the other rows that
        // name no document.
        if (!document.isEmptyOrNull())
            named.add(applications.valueRefAt(row, word).toText(), document.toInteger());
    }
    return named;
}

void AppliedDocuments::add(const QString &kind, std::int64_t key)
{
    // The word is trimmed and lower-cased, so ' Invoice' and 'invoice' share one entry. contains()
    // normalizes the same way before it looks up.
    const QString word = kind.trimmed().toLower();
    // A row that names no document yet changes no balance.
    if (word.isEmpty() || key <= 0)
        return;
    // The set drops duplicates: a document named by several applications is stored once.
    m_keys[word].insert(key);
}

void AppliedDocuments::add(const AppliedDocuments &other)
{
    for (const auto &[kind, keys] : other.m_keys)
        m_keys[kind].insert(keys.begin(), keys.end());
}

bool AppliedDocuments::contains(const QString &kind, std::int64_t key) const
{
    const auto named = m_keys.find(kind.trimmed().toLower());
    return named != m_keys.end() && named->second.count(key) > 0;
}

bool AppliedDocuments::lockRows(db::Connection &connection, AppliedDocuments &missing) const
{
    // Only the documents are passed, with nullopt as the second argument. An empty result means a
    // read failed.
    const std::optional<NamedRows::Missing> gone = NamedRows(*this, std::nullopt).lock(connection);
    if (!gone)
        return false;
    // The gone documents are merged into `missing`, so any keys already there stay.
    missing.add(gone->documents);
    return true;
}

std::vector<std::pair<QString, QList<Value>>> AppliedDocuments::inLockOrder() const
{
    std::vector<std::pair<QString, QList<Value>>> ordered;
    // Walks kLockOrder, so keys stored under any other word are left out of the result.
    for (const char *kind : kLockOrder) {
        const auto named = m_keys.find(QLatin1String(kind));
        if (named != m_keys.end())
            ordered.emplace_back(named->first, keyValues(named->second));
    }
    return ordered;
}

std::vector<db::BatchStep> AppliedDocuments::balanceUpdates(db::Engine engine) const
{
    std::vector<db::BatchStep> locks;
    std::vector<db::BatchStep> updates;
    for (const char *kind : kLockOrder) {
        const auto named = m_keys.find(QLatin1String(kind));
        if (named == m_keys.end())
            continue;
        // Both statements are built for this many keys, which are bound below in the set's order.
        const int count = int(named->second.size());
        const QString update = ModuleSQL::StoredBalanceUpdate(engine, named->first, count);
        if (update.isEmpty())
            continue;
        const QList<Value> keys = keyValues(named->second);
        const QString lock = ModuleSQL::StoredBalanceLock(engine, named->first, count);
        // An engine that gives no lock statement still gets the update.
        if (!lock.isEmpty())
            locks.push_back({ lock, keys });
        updates.push_back({ update, keys });
    }
    // A word no document kind carries has no stored balance.
    locks.insert(locks.end(), updates.begin(), updates.end());
    // All locks come before all updates, so every row is held before any balance is summed. For
    // example, invoices and orders give: lock invoice, lock order, update invoice, update order.
    return locks;
}

}  // namespace tiz::core
