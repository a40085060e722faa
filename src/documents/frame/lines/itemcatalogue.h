#pragma once

#include "documents/frame/lines/lineitem.h"

#include <QList>
#include <optional>

namespace tiz::db {
class Connection;
class Statement;
} // namespace tiz::db

namespace tiz::documents {

struct LinePolicy;

// The item-list lookups of line entry, with every typed text bound. A
// failed query raises std::runtime_error with the provider's description;
// "no such item" is an empty result.
class ItemCatalogue
{
public:
    ItemCatalogue(db::Connection &connection, const LinePolicy &policy)
        : m_connection(connection)
        , m_policy(policy)
    {
    }

    // By bar code (ProductCode) or by item name; the first item found.
    // `withStock`: its on-hand quantity is read along (one round trip to a
    // server for both).
    std::optional<LineItem> byCodeOrName(const QString &text, bool withStock = false) const;
    std::optional<LineItem> byKey(std::int32_t key) const;
    // A group's components in the order of their ProductSet rows.
    QList<LineItem> components(std::int32_t groupKey) const;

    struct ItemStock
    {
        bool nonStock = false;
        bool nonDepleting = false;
        double onHand = 0;
    };
    // The stock flags and on-hand quantity (as the stock view gives it) of
    // the item with this full name, in one statement; none when no item has it.
    std::optional<ItemStock> stock(const QString &fullName) const;
    // The item's on-hand quantity from the stock view; none when it has no row.
    std::optional<double> onHand(const QString &fullName) const;

private:
    QString onHandSql() const;
    QString onHandByCodeOrNameSql() const;
    static QString byCodeOrNameCondition(const QString &product);
    // `typed`: described as a typed code is (the policy's typed sources).
    QString itemColumns(bool typed = false) const;
    LineItem read(const db::Statement &row) const;
    db::Statement run(const QString &sql, const QList<tiz::Value> &values) const;
    [[noreturn]] void raise() const;

    db::Connection &m_connection;
    const LinePolicy &m_policy;
};

} // namespace tiz::documents
