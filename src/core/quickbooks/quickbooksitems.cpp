/*
 * Reads QuickBooks items from the Product table for lines and header money. One shared reader runs
 * a query and turns each row into a QuickBooksItem. The three public functions differ only in
 * their filters, and all of them keep only items that carry a ListID and have HoldSales = 0,
 * ordered by key. Each returns nullopt when the statement cannot be prepared, fails to run or
 * fails while stepping.
 */
#include "core/quickbooks/quickbooksitems.h"

#include "core/values/fieldvalues.h"
#include "db/storednumber.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

namespace tiz::core {

namespace {

    // Rows of key, code, name, full name, description and ListID.
    std::optional<QList<QuickBooksItem>> itemsRead(db::Connection &connection, const QString &query,
                                                   const QList<tiz::Value> &values)
    {
        db::Statement rows = connection.prepare(query);
        if (!rows.isValid() || !rows.exec(values))
            return std::nullopt;
        QList<QuickBooksItem> items;
        while (rows.next()) {
            QuickBooksItem item;
            item.key = std::int64_t(Module1::NumOrZero(rows.value(0)));
            item.code = Module1::FieldText(rows.value(1)).toText().trimmed();
            // A blank or spaces-only code falls back to the name, which is taken untrimmed.
            if (item.code.isEmpty())
                item.code = Module1::FieldText(rows.value(2)).toText();
            item.fullName = Module1::FieldText(rows.value(3)).toText();
            item.description = Module1::FieldText(rows.value(4)).toText();
            item.listId = Module1::FieldText(rows.value(5)).toText();
            items.append(item);
        }
        // The loop above ends when next() returns false, whether at the last row or on an error,
        // so the failure is told apart here.
        if (rows.failed())
            return std::nullopt;
        return items;
    }

}  // namespace

std::optional<QList<QuickBooksItem>> quickBooksItemsOfKind(db::Connection &connection, int kind)
{
    return itemsRead(connection,
                     QStringLiteral("SELECT ProductKey, ProductCode, ProductName, FullName, InvDescription, ListID"
                                    " FROM Product WHERE ProdType = ? AND ListID <> '' AND HoldSales = 0"
                                    " ORDER BY ProductKey"),
                     { tiz::Value(kind) });
}

// The column name is spliced into the SQL text, not bound, so it must be a column of Company.
// Without any company row, the comparison with NULL matches nothing and the list is empty.
std::optional<QList<QuickBooksItem>> companyQuickBooksItem(db::Connection &connection, int kind,
                                                           const QString &companyColumn)
{
    // The company's first row is the one its settings are read from.
    return itemsRead(connection,
                     QStringLiteral("SELECT ProductKey, ProductCode, ProductName, FullName, InvDescription, ListID"
                                    " FROM Product WHERE ProdType = ? AND ListID <> '' AND HoldSales = 0"
                                    " AND ListID = (SELECT %1 FROM Company WHERE CompanyKey ="
                                    " (SELECT MIN(CompanyKey) FROM Company))"
                                    " ORDER BY ProductKey")
                         .arg(companyColumn),
                     { tiz::Value(kind) });
}

std::optional<QList<QuickBooksItem>> quickBooksTaxItemsOfRate(db::Connection &connection, double rate)
{
    // The rate is compared at the places an item's rate is stored with
    // (8.12345 %): a number bound as it is would be taken to money's four.
    const tiz::Value bound = schema::StoredNumber::bound(QStringLiteral("Product"), QStringLiteral("SalesPrice"),
                                                         tiz::Value(rate));
    // Part 1 keeps single tax items (ProdType 10) whose own rate matches within 1e-7. Part 2 keeps
    // groups (ProdType 11) whose components' rates sum to it. For example, rate 8.25 takes an 8.25
    // item first, then a group of 6.25 and 2. A group without components sums to NULL and is never
    // taken. The one bound rate fills both placeholders.
    return itemsRead(
        connection,
        QStringLiteral(
            // An item made inactive is offered and taken nowhere, as every
            // other list of QuickBooks' items leaves it out.
            "SELECT ProductKey, ProductCode, ProductName, FullName, InvDescription, ListID FROM ("
            "SELECT 1 AS Part, ProductKey, ProductCode, ProductName, FullName, InvDescription, ListID FROM Product"
            " WHERE ProdType = 10 AND ListID <> '' AND HoldSales = 0 AND ABS(SalesPrice - ?) < 0.0000001"
            " UNION ALL SELECT 2, g.ProductKey, g.ProductCode, g.ProductName, g.FullName, g.InvDescription, g.ListID"
            " FROM Product g WHERE g.ProdType = 11 AND g.ListID <> '' AND g.HoldSales = 0"
            " AND ABS((SELECT SUM(p.SalesPrice) FROM ProductSet s INNER JOIN Product p"
            " ON p.ProductKey = s.Component WHERE s.ProductGroup = g.ProductKey) - ?) < 0.0000001) AS held"
            " ORDER BY Part, ProductKey"),
        { bound, bound });
}

}  // namespace tiz::core
