#include "core/balances/namedrows.h"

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

}  // namespace

NamedRows::NamedRows(AppliedDocuments documents, std::optional<NamedParty> party)
    : m_documents(std::move(documents)), m_party(std::move(party))
{
    if (m_party && m_party->key <= 0)
        m_party.reset();
}

bool NamedRows::isEmpty() const
{
    return m_documents.isEmpty() && !m_party;
}

db::BatchStep NamedRows::lockStep(db::Engine engine) const
{
    QStringList parts;
    QList<Value> values;
    // Each part reads its own rows in a subquery of its own, so each takes
    // its own lock; the parts run in the order they are written.
    const auto addPart = [&](const QString &word, const QString &rows) {
        parts << QStringLiteral("SELECT '%1' AS NamedKind, n%2.* FROM (%3) n%2").arg(word).arg(parts.size()).arg(rows);
    };
    for (const auto &[kind, keys] : m_documents.inLockOrder()) {
        const QString rows = ModuleSQL::DocumentRowsLock(engine, kind, int(keys.size()));
        if (rows.isEmpty())
            continue;
        addPart(kind, rows);
        values << keys;
    }
    if (m_party) {
        // The party's table and key column are the program's own names.
        QString rows = QStringLiteral("SELECT %2 FROM %1 WHERE %2 = ?").arg(m_party->table, m_party->keyColumn);
        if (engine == db::Engine::Postgres)
            rows += QStringLiteral(" FOR KEY SHARE");
        addPart(partyWord(), rows);
        values << Value(static_cast<long long>(m_party->key));
    }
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
    while (rows.next()) {
        const QString word = rows.value(0).toText();
        if (word == partyWord())
            partyFound = true;
        else
            found.add(word, rows.value(1).toInteger());
    }
    if (rows.failed())
        return std::nullopt;
    for (const auto &[kind, keys] : m_documents.inLockOrder()) {
        if (ModuleSQL::DocumentRowsLock(connection.engine(), kind, 1).isEmpty())
            continue;
        for (const Value &key : keys)
            if (!found.contains(kind, key.toInteger()))
                missing.documents.add(kind, key.toInteger());
    }
    missing.party = m_party && !partyFound;
    return missing;
}

}  // namespace tiz::core
