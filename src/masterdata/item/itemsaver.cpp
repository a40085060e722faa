/*
 * Saves an item and everything tied to it within one database transaction. The Product row goes
 * first, then the key is read from it. Sub-item full names are rewritten when an existing item's
 * code changed, then the picture is stored, then the components if a list was given. Any failing
 * step returns before commit().
 */
#include "masterdata/item/itemsaver.h"

#include "masterdata/item/componentwriter.h"
#include "masterdata/item/itempicture.h"
#include "masterdata/item/itemrecord.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

namespace tiz::masterdata {

ItemSaver::ItemSaver(db::Connection &connection) : m_connection(connection) {}

bool ItemSaver::save(ItemRecord &item, ItemPicture &picture, const std::optional<QList<ComponentLine>> &components)
{
    m_failure.clear();
    m_connection.clearErrors();
    db::Recordset &rows = item.rows();
    const int codeColumn = rows.fieldIndex(QStringLiteral("ProductName"));
    // The code as it was read from the table. A new item has no earlier code and no sub-items to
    // rename.
    const QString previousCode = item.isNew() ? QString() : rows.originalValue(codeColumn).toText();
    db::Transaction transaction(m_connection);
    // The row is sent before the key is read, and every later step needs that key.
    if (!transaction.isActive() || !rows.update() || !rows.updateBatch())
        return false;
    m_key = std::int32_t(rows.value(QStringLiteral("ProductKey")).toInteger());
    const QString code = rows.value(codeColumn).toText();
    // Example: changing the code "BOLT" to "SCREW" turns a child named "M6" into the full name
    // "SCREW:M6".
    if (!item.isNew() && code != previousCode && !renameSubItems(m_key, code))
        return false;
    if (!picture.store(m_key))
        return false;
    if (components && !ComponentWriter(m_connection).write(m_key, *components))
        return false;
    return transaction.commit();
}

bool ItemSaver::renameSubItems(std::int32_t parentKey, const QString &parentCode)
{
    // The children are collected first; the block closes the SELECT before any UPDATE runs.
    QList<QPair<std::int32_t, QString>> children;
    {
        db::Statement query = m_connection.prepare(
            QStringLiteral("SELECT ProductKey, ProductName FROM Product WHERE Parent = ? AND Sublevel > 0"),
            db::Connection::StatementUse::Once);
        if (!query.isValid() || !query.exec({Value(parentKey)}))
            return false;
        while (query.next())
            children << qMakePair(std::int32_t(query.value(0).toInteger()), query.value(1).toText());
        if (query.failed())
            return false;
    }
    if (children.isEmpty())
        return true;
    // Prepared once and run for each child, in the order the SELECT returned them.
    db::Statement update = m_connection.prepare(QStringLiteral("UPDATE Product SET FullName = ? WHERE ProductKey = ?"));
    for (const auto &[key, name] : children)
        if (!update.isValid() || !update.exec({Value(parentCode + QLatin1Char(':') + name), Value(key)}))
            return false;
    return true;
}

}  // namespace tiz::masterdata
