#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

namespace qb {

// An ordered list of shared records with a unique text key each. Keys compare
// without regard to case, as QuickBooks' own names do. Records are shared:
// a record fetched from a collection outlives it while a caller holds it.
template<typename Record> class Collection
{
public:
    using Pointer = std::shared_ptr<Record>;

    // False, and nothing added, when the key is already present.
    bool add(const QString &key, Pointer record)
    {
        const QString folded = key.toCaseFolded();
        if (m_positions.contains(folded))
            return false;
        m_positions.insert(folded, m_records.size());
        m_records.append(std::move(record));
        m_keys.append(key);
        return true;
    }

    int count() const { return int(m_records.size()); }
    bool isEmpty() const { return m_records.isEmpty(); }
    bool contains(const QString &key) const { return m_positions.contains(key.toCaseFolded()); }
    // 1-based, in the order of adding; null outside 1..count().
    Pointer item(int position) const
    {
        return position >= 1 && position <= count() ? m_records[position - 1] : Pointer();
    }
    // Null when no record has the key.
    Pointer item(const QString &key) const
    {
        const auto found = m_positions.constFind(key.toCaseFolded());
        return found == m_positions.cend() ? Pointer() : m_records[*found];
    }
    // The key of the record at a 1-based position.
    QString key(int position) const { return m_keys.value(position - 1); }

    auto begin() const { return m_records.cbegin(); }
    auto end() const { return m_records.cend(); }

private:
    QList<Pointer> m_records;
    QStringList m_keys;
    QHash<QString, qsizetype> m_positions;
};

} // namespace qb
