#pragma once

#include "core/quickbooks/quickbooksitems.h"

#include <QList>
#include <QString>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace tiz::documents {

// The QuickBooks items an invoice's header money goes to QuickBooks as:
// chosen once by the user among the active items QuickBooks holds of the
// kind, and kept in the company's row, so that every computer bills the
// shipping and the header discount as the same item (and its account in
// QuickBooks) without asking again.
class QuickBooksHeaderItems
{
public:
    enum class Money
    {
        Shipping,
        Discount,
    };

    // The item kept for `money` while QuickBooks still holds it active: a
    // list of it alone, or an empty list (never chosen, or the item was
    // made inactive or is gone). nullopt: the read failed (the connection's
    // errors tell why).
    static std::optional<QList<core::QuickBooksItem>> kept(db::Connection &connection, Money money);
    // The item for `money`: the one kept, else the one the user chooses now
    // among QuickBooks' active items of the kind, each shown by its name and
    // description, which is then kept for the company. nullopt when none is
    // taken: the user cancelled, QuickBooks holds none, or a read or write
    // failed (the reason shown).
    static std::optional<core::QuickBooksItem> take(db::Connection &connection, Money money);

private:
    static std::optional<core::QuickBooksItem> askUser(const QList<core::QuickBooksItem> &items, Money money);
    static bool keep(db::Connection &connection, Money money, const core::QuickBooksItem &item);
};

}  // namespace tiz::documents
