#include "core/stock/itemrowslock.h"

#include "core/stock/itemkeyset.h"

namespace tiz::core {

// FOR NO KEY UPDATE: the rows are held against another writer of them,
// while lines that refer to the item by its key can still be written.
std::vector<db::BatchStep> ItemRowsLock::of(db::Engine engine, const ItemKeySet &keys, const QString &alsoItems,
                                            const QList<tiz::Value> &alsoValues)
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
                              " FOR NO KEY UPDATE")
                   .arg(items),
               values } };
}

}  // namespace tiz::core
