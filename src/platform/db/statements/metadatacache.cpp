#include "platform/db/statements/metadatacache.h"

#include <iterator>

namespace tiz::db {

namespace metadatacache_detail {

    // A letter, digit or underscore: what runs together into one word.
    inline bool isWordCharacter(char16_t c)
    {
        if (c < 0x80)
            return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
        return QChar(c).isLetterOrNumber();
    }

    // Longer texts (scripts, batches of rows) are not remembered.
    constexpr qsizetype kLongestRememberedText = 16 * 1024;

}  // namespace metadatacache_detail

QString MetadataCache::keyOf(const QString &table, const QString &keyColumn)
{
    return table.toLower() + QLatin1Char('.') + keyColumn.toLower();
}

std::optional<TableMetadata> MetadataCache::find(const QString &table, const QString &keyColumn) const
{
    const auto found = m_tables.constFind(keyOf(table, keyColumn));
    if (found != m_tables.constEnd())
        return *found;
    return m_known ? m_known(table, keyColumn) : std::nullopt;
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
        if (!isWordCharacter(text[at].unicode())) {
            ++at;
            continue;
        }
        const qsizetype start = at;
        while (at < size && isWordCharacter(text[at].unicode()))
            ++at;
        const QStringView word = text.sliced(start, at - start);
        for (const QLatin1StringView keyword : keywords)
            if (word.size() == keyword.size() && word.compare(keyword, Qt::CaseInsensitive) == 0)
                return true;
    }
    return false;
}

bool MetadataCache::mayChangeSchema(const QString &sql)
{
    for (const QString &known : m_schemaNeutral)
        if (known.size() == sql.size() && known == sql)
            return false;
    if (changesSchema(sql))
        return true;
    if (sql.size() <= metadatacache_detail::kLongestRememberedText) {
        m_schemaNeutral[m_nextNeutral] = sql;
        m_nextNeutral = (m_nextNeutral + 1) % std::size(m_schemaNeutral);
    }
    return false;
}

void MetadataCache::forgetIfSchemaChanges(const QString &sql)
{
    if (!m_tables.isEmpty() && mayChangeSchema(sql))
        m_tables.clear();
}

}  // namespace tiz::db
