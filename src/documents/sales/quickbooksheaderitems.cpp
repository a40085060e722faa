#include "documents/sales/quickbooksheaderitems.h"

#include "core/values/discountitem.h"
#include "core/values/fieldvalues.h"
#include "core/windows/dialogs/messages.h"
#include "documents/sales/quickbooksitemchoice.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"

namespace tiz::documents {

namespace {

    // What each kind of header money is held as and said to be.
    struct MoneyRow
    {
        const char *column;     // in the company's row
        int kind;               // Product.ProdType of its items
        const char *what;       // as the question names it
        const char *items;      // the items' kind, plural
        const char *printedAs;  // the line's description
    };

    const MoneyRow &rowOf(QuickBooksHeaderItems::Money money)
    {
        static_assert(core::kDiscountItemSetting.kind == DiscountItem::kItemKind);
        static const MoneyRow rows[] = {
            { core::kShippingItemSetting.column, core::kShippingItemSetting.kind, "shipping", "other charge items",
              "\"Shipping\"" },
            { core::kDiscountItemSetting.column, core::kDiscountItemSetting.kind, "discount", "discount items",
              "\"Discount\" with its percent" },
        };
        return rows[money == QuickBooksHeaderItems::Money::Shipping ? 0 : 1];
    }

    QString listedItems(const QList<core::QuickBooksItem> &items)
    {
        QStringList lines;
        for (qsizetype i = 0; i < items.size(); ++i) {
            const core::QuickBooksItem &item = items[i];
            lines << (item.description.trimmed().isEmpty()
                          ? QStringLiteral("%1  %2").arg(i + 1).arg(item.fullName)
                          : QStringLiteral("%1  %2: %3").arg(i + 1).arg(item.fullName, item.description.trimmed()));
        }
        return lines.join(u'\n');
    }

    // The company's first row is the one its settings are read from.
    const QString kCompanyRow = QStringLiteral("(SELECT MIN(CompanyKey) FROM Company)");

}  // namespace

std::optional<QList<core::QuickBooksItem>> QuickBooksHeaderItems::kept(db::Connection &connection, Money money)
{
    const MoneyRow &row = rowOf(money);
    return core::companyQuickBooksItem(connection, row.kind, QLatin1String(row.column));
}

std::optional<core::QuickBooksItem> QuickBooksHeaderItems::take(db::Connection &connection, Money money)
{
    const std::optional<QList<core::QuickBooksItem>> stored = kept(connection, money);
    if (!stored) {
        Module1::ShowErrorList(connection.errors());
        return std::nullopt;
    }
    if (!stored->isEmpty())
        return stored->front();
    const MoneyRow &row = rowOf(money);
    const std::optional<QList<core::QuickBooksItem>> items = core::quickBooksItemsOfKind(connection, row.kind);
    if (!items) {
        Module1::ShowErrorList(connection.errors());
        return std::nullopt;
    }
    if (items->isEmpty()) {
        ui::msgBox(QStringLiteral("This invoice is exchanged with QuickBooks, which bills %1 as a line of one of "
                                  "its %2, and QuickBooks holds no active one. Add one in QuickBooks and import the "
                                  "items, or clear the %1.")
                       .arg(QLatin1String(row.what), QLatin1String(row.items)),
            ui::vbOKOnly | ui::vbExclamation);
        return std::nullopt;
    }
    const std::optional<core::QuickBooksItem> chosen = askUser(*items, money);
    if (!chosen)
        return std::nullopt;
    if (!keep(connection, money, *chosen)) {
        Module1::ShowErrorList(connection.errors());
        return std::nullopt;
    }
    return chosen;
}

std::optional<core::QuickBooksItem> QuickBooksHeaderItems::askUser(const QList<core::QuickBooksItem> &items, Money money)
{
    const MoneyRow &row = rowOf(money);
    // Asked even of one item: the line posts to that item's account in
    // QuickBooks, which only the user knows to be the right one.
    const QString answer
        = ui::inputBox(QStringLiteral("QuickBooks bills an invoice's %1 as a line of one of its %2. Which of them "
                                      "carries the %1 of this company's invoices?\n\n%3\n\nType its number. The "
                                      "choice is kept for the company, on every computer (Our Company changes it); "
                                      "the line prints as %4.")
                           .arg(QLatin1String(row.what), QLatin1String(row.items), listedItems(items),
                                QLatin1String(row.printedAs)),
                       QStringLiteral("QuickBooks item for %1").arg(QLatin1String(row.what)), QString())
              .trimmed();
    const std::optional<int> chosen = listedNumberAnswered(answer, items.size());
    if (!chosen)
        return std::nullopt;
    return items[*chosen];
}

bool QuickBooksHeaderItems::keep(db::Connection &connection, Money money, const core::QuickBooksItem &item)
{
    const QString column = QLatin1String(rowOf(money).column);
    if (!connection.execute(QStringLiteral("UPDATE Company SET %1 = ? WHERE CompanyKey = %2").arg(column, kCompanyRow),
                            { tiz::Value(item.listId) }))
        return false;
    if (connection.rowsAffected() > 0)
        return true;
    // A database whose first open has not added the company's row yet gets
    // it as that open adds it, so that the choice is kept all the same.
    return connection.execute(QStringLiteral("INSERT INTO Company (CompanyNomer, %1) VALUES (?, ?)").arg(column),
                              { tiz::Value(QStringLiteral("01")), tiz::Value(item.listId) });
}

}  // namespace tiz::documents
