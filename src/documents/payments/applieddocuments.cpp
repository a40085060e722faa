/*
 * Gathers the distinct positive document keys that application rows name, grouped by their
 * lower-cased Payment word. It merges such groups and turns each kind's keys into one
 * balance-update statement, with the keys as its values. Because the keys sit in sets, a document
 * named by several rows is updated only once.
 */
#include "documents/payments/applieddocuments.h"

#include "db/views/documentpaidquery.h"
#include "platform/db/recordset.h"

#include <QList>

namespace tiz::documents {

AppliedDocuments AppliedDocuments::of(const db::Recordset &applications)
{
    AppliedDocuments named;
    const int word = applications.fieldIndex(QStringLiteral("Payment"));
    const int key = applications.fieldIndex(QStringLiteral("InvKey"));
    // A rowset that lacks either column names no documents, so the result is empty.
    if (word < 0 || key < 0)
        return named;
    for (int row = 0; row < applications.recordCount(); ++row) {
        const Value &document = applications.valueRefAt(row, key);
        const QString kind = applications.valueRefAt(row, word).toText().trimmed().toLower();
        // A row that names no document yet changes no balance.
        if (kind.isEmpty() || document.isEmptyOrNull() || document.toInteger() <= 0)
            continue;
        named.m_keys[kind].insert(document.toInteger());
    }
    return named;
}

void AppliedDocuments::add(const AppliedDocuments &other)
{
    for (const auto &[kind, keys] : other.m_keys)
        m_keys[kind].insert(keys.begin(), keys.end());
}

std::vector<db::BatchStep> AppliedDocuments::balanceUpdates(db::Engine engine) const
{
    std::vector<db::BatchStep> steps;
    for (const auto &[kind, keys] : m_keys) {
        // The key count goes with the keys, which are bound below in the set's ascending order.
        const QString sql = ModuleSQL::StoredBalanceUpdate(engine, kind, int(keys.size()));
        if (sql.isEmpty())
            continue;  // a word no document kind carries: no stored balance
        QList<Value> values;
        for (const std::int64_t key : keys)
            values << Value(static_cast<long long>(key));
        steps.push_back({ sql, values });
    }
    return steps;
}

}  // namespace tiz::documents
