#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace tiz::documents {

// An item QuickBooks holds (it carries QuickBooks' ListID).
struct QuickBooksItem
{
    std::int64_t key = 0;
    QString code;      // as a line's code cell takes it: its code, else its name
    QString fullName;  // as QuickBooks names it
    QString description;
};

// The items QuickBooks holds of that kind (Product.ProdType), by key: the
// first is the one an invoice takes unless the user names another. nullopt:
// the read failed (the connection's errors tell why).
std::optional<QList<QuickBooksItem>> quickBooksItemsOfKind(db::Connection &connection, int kind);

// QuickBooks' sales tax items of that rate: single items before groups whose
// components add up to it, each kind by key; the first is the one an invoice
// takes unless the user names another. nullopt: the read failed.
std::optional<QList<QuickBooksItem>> quickBooksTaxItemsOfRate(db::Connection &connection, double rate);

}  // namespace tiz::documents
