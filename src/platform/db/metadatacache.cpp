#include "platform/db/metadatacache.h"

#include <QRegularExpression>

namespace tiz::db {

QString MetadataCache::keyOf(const QString &table, const QString &keyColumn)
{
    return table.toLower() + QLatin1Char('.') + keyColumn.toLower();
}

std::optional<TableMetadata> MetadataCache::find(const QString &table, const QString &keyColumn) const
{
    const auto found = m_tables.constFind(keyOf(table, keyColumn));
    if (found == m_tables.constEnd())
        return std::nullopt;
    return *found;
}

void MetadataCache::store(const QString &table, const QString &keyColumn, const TableMetadata &metadata)
{
    m_tables.insert(keyOf(table, keyColumn), metadata);
}

bool MetadataCache::changesSchema(const QString &sql)
{
    static const QRegularExpression schemaWord(QStringLiteral("\\b(CREATE|ALTER|DROP|RENAME)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    return schemaWord.match(sql).hasMatch();
}

void MetadataCache::forgetIfSchemaChanges(const QString &sql)
{
    if (!m_tables.isEmpty() && changesSchema(sql))
        m_tables.clear();
}

}  // namespace tiz::db
