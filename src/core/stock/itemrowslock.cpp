#include "core/stock/itemrowslock.h"

#include "core/stock/itemkeyset.h"

namespace tiz::core {

namespace {

    std::vector<db::BatchStep> held(db::Engine engine, const ItemKeySet &keys, const QString &alsoItems,
                                    const QList<tiz::Value> &alsoValues, const char *strength)
    {
        if (engine != db::Engine::Postgres || (keys.isEmpty() && alsoItems.isEmpty()))
            return {};
        QString items = ItemKeySet::subquery(engine);
        QList<tiz::Value> values { keys.bound(engine) };
        if (!alsoItems.isEmpty()) {
            items += QStringLiteral(" UNION ") + alsoItems;
            values += alsoValues;
        }
        return { { QStringLiteral("SELECT ProductKey FROM Product WHERE ProductKey IN (%1) ORDER BY ProductKey"
                                  " FOR %2")
                       .arg(items, QLatin1String(strength)),
                   values } };
    }

}  // namespace

// FOR NO KEY UPDATE: the rows are held against another writer of them,
// while lines that refer to the item by its key can still be written.
std::vector<db::BatchStep> ItemRowsLock::of(db::Engine engine, const ItemKeySet &keys, const QString &alsoItems,
                                            const QList<tiz::Value> &alsoValues)
{
    return held(engine, keys, alsoItems, alsoValues, "NO KEY UPDATE");
}

// FOR SHARE conflicts with FOR NO KEY UPDATE (and an item row's UPDATE),
// not with itself.
std::vector<db::BatchStep> ItemRowsLock::ofSale(db::Engine engine, const ItemKeySet &keys)
{
    return held(engine, keys, {}, {}, "SHARE");
}

}  // namespace tiz::core
