#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <optional>

namespace tiz::db {

// What a table's writer learns about it: its columns (folded name to the
// catalogue's spelling) and whether the database gives its key.
struct TableMetadata
{
    QHash<QString, QString> columns;
    bool keyGenerated = false;
    QString keySequence;  // PostgreSQL: the sequence that gives the key
};

// Table metadata read once per session of a connection: on a server every
// look-up is a round trip. Forgotten when the session ends or the schema
// may have changed (a CREATE, ALTER or DROP on the connection).
class MetadataCache
{
public:
    // What was stored, or else what `known` answers (see setKnownSource).
    std::optional<TableMetadata> find(const QString &table, const QString &keyColumn) const;
    // Where metadata the session already holds comes from (a server's
    // schema names, read with its first reads): no round trip of its own.
    using KnownSource = std::function<std::optional<TableMetadata>(const QString &, const QString &)>;
    void setKnownSource(KnownSource known) { m_known = std::move(known); }
    void store(const QString &table, const QString &keyColumn, const TableMetadata &metadata);
    void clear() { m_tables.clear(); }
    // Clears the cache when `sql` may change the schema.
    void forgetIfSchemaChanges(const QString &sql);
    // Whether `sql` may change the schema (a CREATE, ALTER, DROP or RENAME).
    static bool changesSchema(const QString &sql);
    // The same, remembering the last texts that leave the schema alone: the
    // same statements are prepared again and again (a stock check at every
    // quantity typed), and a long one takes longer to read than to find.
    bool mayChangeSchema(const QString &sql);

private:
    static QString keyOf(const QString &table, const QString &keyColumn);
    QHash<QString, TableMetadata> m_tables;
    KnownSource m_known;
    QString m_schemaNeutral[16];
    std::size_t m_nextNeutral = 0;
};

}  // namespace tiz::db
