#include "platform/db/metadatacache.h"

namespace tiz::db {

namespace metadatacache_detail {

    // A letter, digit or underscore: what runs together into one word.
    bool isWordCharacter(QChar c)
    {
        return c == QLatin1Char('_') || c.isLetterOrNumber();
    }

}  // namespace metadatacache_detail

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
    // Read word by word: every statement prepared passes here, so the text
    // is walked once and only words of a keyword's length are compared. A
    // keyword inside a quoted text counts too (the cache is only forgotten).
    using metadatacache_detail::isWordCharacter;
    static const QLatin1StringView keywords[] = { QLatin1StringView("CREATE"), QLatin1StringView("ALTER"),
                                                  QLatin1StringView("DROP"), QLatin1StringView("RENAME") };
    const QStringView text(sql);
    const qsizetype size = text.size();
    qsizetype at = 0;
    while (at < size) {
        if (!isWordCharacter(text[at])) {
            ++at;
            continue;
        }
        const qsizetype start = at;
        while (at < size && isWordCharacter(text[at]))
            ++at;
        const QStringView word = text.sliced(start, at - start);
        for (const QLatin1StringView keyword : keywords)
            if (word.size() == keyword.size() && word.compare(keyword, Qt::CaseInsensitive) == 0)
                return true;
    }
    return false;
}

void MetadataCache::forgetIfSchemaChanges(const QString &sql)
{
    if (!m_tables.isEmpty() && changesSchema(sql))
        m_tables.clear();
}

}  // namespace tiz::db
