#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace tiz::core {

// An item QuickBooks holds (it carries QuickBooks' ListID).
struct QuickBooksItem
{
    std::int64_t key = 0;
    QString code;      // as a line's code cell takes it: its code, else its name
    QString fullName;  // as QuickBooks names it
    QString description;
    QString listId;    // QuickBooks' own key of it
};

// A setting of the company's row naming the QuickBooks item (its ListID)
// that carries one kind of an invoice's header money, and the kind
// (Product.ProdType) of the items it may name.
struct HeaderMoneyItemSetting
{
    const char *column;
    int kind;
};
inline constexpr HeaderMoneyItemSetting kShippingItemSetting { "QbShippingItem", 5 };  // other charge items
inline constexpr HeaderMoneyItemSetting kDiscountItemSetting { "QbDiscountItem", 8 };  // discount items

// The active items QuickBooks holds of that kind (Product.ProdType), by
// key: QuickBooks refuses an inactive item on a line, so none is offered.
// nullopt: the read failed (the connection's errors tell why).
std::optional<QList<QuickBooksItem>> quickBooksItemsOfKind(db::Connection &connection, int kind);

// The active item of that kind whose ListID the company's row keeps in
// `companyColumn`: a list of it alone, or an empty list. nullopt: the read
// failed.
std::optional<QList<QuickBooksItem>> companyQuickBooksItem(db::Connection &connection, int kind,
                                                           const QString &companyColumn);

// QuickBooks' sales tax items of that rate: single items before groups whose
// components add up to it, each kind by key; the first is the one an invoice
// takes unless the user names another. nullopt: the read failed.
std::optional<QList<QuickBooksItem>> quickBooksTaxItemsOfRate(db::Connection &connection, double rate);

}  // namespace tiz::core
