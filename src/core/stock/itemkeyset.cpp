/*
 * Turns a list of item keys into one sorted set of positive keys, each once, and hands it to SQL
 * as a single bound text value. subquery gives the engine's SQL with one '?' mark, and bound gives
 * the matching text: a brace array for Postgres, a JSON array otherwise.
 */
#include "core/stock/itemkeyset.h"

#include <QStringList>

#include <algorithm>

namespace tiz::core {

ItemKeySet::ItemKeySet(const std::vector<std::int64_t> &keys)
{
    m_keys.reserve(keys.size());
    for (const std::int64_t key : keys)
        if (key > 0)
            m_keys.push_back(key);
    // std::unique drops only adjacent repeats, so the sort must come first: {5,0,3,5} becomes
    // {3,5}.
    std::sort(m_keys.begin(), m_keys.end());
    m_keys.erase(std::unique(m_keys.begin(), m_keys.end()), m_keys.end());
}

// The server takes an array literal, the file a JSON array.
QString ItemKeySet::subquery(db::Engine engine)
{
    if (engine == db::Engine::Postgres)
        return QStringLiteral("SELECT unnest(CAST(? AS bigint[]))");
    return QStringLiteral("SELECT CAST(value AS INTEGER) FROM json_each(?)");
}

tiz::Value ItemKeySet::bound(db::Engine engine) const
{
    QStringList texts;
    texts.reserve(qsizetype(m_keys.size()));
    for (const std::int64_t key : m_keys)
        texts << QString::number(key);
    const QString list = texts.join(QLatin1Char(','));
    return tiz::Value(engine == db::Engine::Postgres ? QLatin1Char('{') + list + QLatin1Char('}')
                                                     : QLatin1Char('[') + list + QLatin1Char(']'));
}

}  // namespace tiz::core
