#pragma once

#include "masterdata/item/componentline.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace tiz::masterdata {

class ItemPicture;
class ItemRecord;

// Writes an item with its picture and its components in one transaction:
// all of it is stored, or the stored item stays as it was. Renaming an item
// renames its sub-items' full names with it.
class ItemSaver
{
public:
    explicit ItemSaver(db::Connection &connection);

    // `components`: the new component list of a group or assembly; nothing
    // leaves the stored components alone. False after a failure: the reason
    // is in failure() or the connection's errors(), and the rowsets still
    // hold the changes to send once more.
    bool save(ItemRecord &item, ItemPicture &picture, const std::optional<QList<ComponentLine>> &components);
    std::int32_t savedKey() const { return m_key; }
    QString failure() const { return m_failure; }

private:
    bool renameSubItems(std::int32_t parentKey, const QString &parentCode);

    db::Connection &m_connection;
    std::int32_t m_key = 0;
    QString m_failure;
};

}  // namespace tiz::masterdata
