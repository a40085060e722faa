/*
 * Writes a group's components into ProductSet through the caller's connection. cycleRefusal is
 * meant to run first and refuse a list that would contain the group itself; write then replaces
 * the stored rows in place. Both report failure through their return value and leave the reason
 * with the connection. Neither begins nor ends a transaction.
 */
#include "masterdata/item/componentwriter.h"

#include "db/storednumber.h"

#include "platform/db/connection.h"
#include "platform/db/statement.h"

#include <QSet>

namespace tiz::masterdata {

namespace {

// Every item that holds the group, directly or through other groups. UNION
// stops at rows already seen, so a stored cycle cannot loop.
const QString kContainersSql = QStringLiteral(
    "WITH RECURSIVE Containers(ProductKey) AS ("
    "SELECT ProductGroup FROM ProductSet WHERE Component = ? "
    "UNION SELECT ProductSet.ProductGroup FROM ProductSet "
    "JOIN Containers ON ProductSet.Component = Containers.ProductKey) "
    "SELECT ProductKey FROM Containers");

// A component's quantity keeps its column's places.
Value componentQuantity(double quantity)
{
    return schema::StoredNumber::bound(QStringLiteral("ProductSet"), QStringLiteral("Quantity"), Value(quantity));
}

}  // namespace

ComponentWriter::ComponentWriter(db::Connection &connection) : m_connection(connection) {}

std::optional<QString> ComponentWriter::cycleRefusal(std::int32_t groupKey, const QList<ComponentLine> &lines,
                                                     const QList<QString> &names)
{
    // The group's own key is always forbidden, so a line naming the group is caught even when the
    // group has no stored containers.
    QSet<std::int32_t> forbidden{groupKey};
    // A key of 0 or below has no stored rows to be contained in, so the containers query is
    // skipped.
    if (groupKey > 0) {
        db::Statement query = m_connection.prepare(kContainersSql, db::Connection::StatementUse::Once);
        // A failed query returns nothing rather than the empty text, so the caller cannot mistake
        // a failure for a pass.
        if (!query.isValid() || !query.exec({Value(groupKey)}))
            return std::nullopt;
        while (query.next())
            forbidden.insert(std::int32_t(query.value(0).toInteger()));
        if (query.failed())
            return std::nullopt;
    }
    // Lines with component 0 or below name no item and are never refused, and a missing name reads
    // as empty. Example: group 7 is held by group 3. A line with component 3 gets the "already
    // contains" text, and a line with 7 gets the "own component" text.
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].component <= 0 || !forbidden.contains(lines[i].component))
            continue;
        const QString name = names.value(i);
        if (lines[i].component == groupKey)
            return QStringLiteral("An item cannot be its own component: remove \"%1\" from the components.")
                .arg(name);
        return QStringLiteral("\"%1\" already contains this item, so it cannot be one of its components.")
            .arg(name);
    }
    return QString();
}

// Stored rows are read in Pkey order, so line i overwrites the i-th stored row. With 3 stored rows
// and 5 lines, 3 rows are updated and 2 inserted. With 5 stored rows and 2 lines, 2 are updated
// and the last 3 deleted.
bool ComponentWriter::write(std::int32_t groupKey, const QList<ComponentLine> &lines)
{
    QList<std::int32_t> stored;
    {
        db::Statement query = m_connection.prepare(
            QStringLiteral("SELECT Pkey FROM ProductSet WHERE ProductGroup = ? ORDER BY Pkey"),
            db::Connection::StatementUse::Once);
        // Any failing statement returns at once, leaving earlier changes in place for the caller
        // to roll back.
        if (!query.isValid() || !query.exec({Value(groupKey)}))
            return false;
        while (query.next())
            stored << std::int32_t(query.value(0).toInteger());
        if (query.failed())
            return false;
    }
    const int overwritten = int(std::min<qsizetype>(stored.size(), lines.size()));
    if (overwritten > 0) {
        db::Statement update = m_connection.prepare(
            QStringLiteral("UPDATE ProductSet SET ProductGroup = ?, Component = ?, Quantity = ? WHERE Pkey = ?"));
        for (int i = 0; i < overwritten; ++i)
            if (!update.isValid()
                || !update.exec({Value(groupKey), Value(lines[i].component), componentQuantity(lines[i].quantity),
                                 Value(stored[i])}))
                return false;
    }
    if (lines.size() > overwritten) {
        db::Statement insert = m_connection.prepare(
            QStringLiteral("INSERT INTO ProductSet (ProductGroup, Component, Quantity) VALUES (?, ?, ?)"));
        for (int i = overwritten; i < lines.size(); ++i)
            if (!insert.isValid()
                || !insert.exec({Value(groupKey), Value(lines[i].component), componentQuantity(lines[i].quantity)}))
                return false;
    }
    if (stored.size() > overwritten) {
        db::Statement remove = m_connection.prepare(QStringLiteral("DELETE FROM ProductSet WHERE Pkey = ?"));
        for (int i = overwritten; i < stored.size(); ++i)
            if (!remove.isValid() || !remove.exec({Value(stored[i])}))
                return false;
    }
    return true;
}

}  // namespace tiz::masterdata
