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

// Rewrites the ProductSet rows of a group or assembly: the stored rows are
// overwritten in their order, more lines append rows, fewer delete the rest
// (no lines deletes them all). The caller runs it inside its transaction.
class ComponentWriter
{
public:
    explicit ComponentWriter(db::Connection &connection);

    // Why these components would make the item part of itself (directly or
    // through another group); the empty text when they would not; nothing
    // when the check fails (reason in the connection's errors()).
    std::optional<QString> cycleRefusal(std::int32_t groupKey, const QList<ComponentLine> &lines,
                                        const QList<QString> &names);
    // False when a statement fails (reason in the connection's errors()).
    bool write(std::int32_t groupKey, const QList<ComponentLine> &lines);

private:
    db::Connection &m_connection;
};

}  // namespace tiz::masterdata
