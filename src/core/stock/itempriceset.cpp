#include "core/stock/itempriceset.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace tiz::core {

void ItemPriceSet::add(std::int64_t key, std::optional<double> price)
{
    // A number JSON cannot spell is no price.
    if (price && !std::isfinite(*price))
        price.reset();
    m_items.push_back({ key, price });
}

// A JSON array of [key, "price"] pairs on both engines: the price goes as
// text, cast to a double as a single bound price is, not read by the JSON
// reader as a number of its own.
QString ItemPriceSet::subquery(db::Engine engine)
{
    if (engine == db::Engine::Postgres)
        return QStringLiteral("SELECT CAST(e->>0 AS bigint) AS ProductKey, CAST(e->>1 AS double precision) AS List"
                              " FROM json_array_elements(CAST(? AS json)) e");
    return QStringLiteral("SELECT CAST(json_extract(value, '$[0]') AS INTEGER) AS ProductKey,"
                          " CAST(json_extract(value, '$[1]') AS double precision) AS List FROM json_each(?)");
}

tiz::Value ItemPriceSet::bound() const
{
    QStringList pairs;
    pairs.reserve(qsizetype(m_items.size()));
    for (const Item &item : m_items) {
        const QString price = item.price ? QLatin1Char('"')
                                               + QLocale::c().toString(*item.price, 'g', QLocale::FloatingPointShortest)
                                               + QLatin1Char('"')
                                         : QStringLiteral("null");
        pairs << QStringLiteral("[%1,%2]").arg(item.key).arg(price);
    }
    return tiz::Value(QLatin1Char('[') + pairs.join(QLatin1Char(',')) + QLatin1Char(']'));
}

}  // namespace tiz::core
