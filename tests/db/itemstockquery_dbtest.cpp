/*
 * Compares the per-item stock statements that ModuleSQL builds with the Stock view, on the
 * generated company that GeneratedCompanyTest supplies through connection(). viewFigures reads
 * every Stock row into a hash by key. expectSameForEveryItem then runs the one-parameter per-item
 * statement once for each product, looked up by key or by full name, and checks each figure
 * against that hash. Further tests compare the StockPerItem statement with the view column for
 * column, and both with a hand-written query that groups every line once. The remaining tests
 * check the stock-check statement's flags and on-hand figure, and that an unknown item gives no
 * row and no failure.
 */
#include "db/views/itemstockquery.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "support/generatedcompanytest.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QStringList>
#include <vector>

using tiz::Value;
using tiz::db::Connection;
using tiz::test::TestDatabase;
using tiz::test::errorsOf;

namespace {

// One item's figures as the Stock view gives them.
struct StockFigures
{
    // Kept as Value rather than double, so the tests can tell a null figure (an item with no
    // lines) from a zero one.
    Value received;
    Value sold;
    Value onHand;
};

// The per-item stock figures against the Stock view on a generated company.
class ItemStockQuery : public tiz::test::GeneratedCompanyTest
{
protected:
    // Every item's figures from the view, by key.
    static QHash<std::int64_t, StockFigures> viewFigures()
    {
        // Keyed by the view's first column; a repeated key would replace the earlier row, which
        // the size check in expectSameForEveryItem would then catch.
        QHash<std::int64_t, StockFigures> figures;
        tiz::db::Statement query = connection().prepare(
            QStringLiteral("SELECT CustomerKey, Sum_ToDayReceiv, Sum_Quantity, On_Hand FROM Stock"));
        EXPECT_TRUE(query.exec()) << errorsOf(connection()).toStdString();
        while (query.next())
            figures.insert(query.value(0).toInteger(), { query.value(1), query.value(2), query.value(3) });
        // Tells a read that stopped on an error from one that ran out of rows.
        EXPECT_FALSE(query.failed()) << errorsOf(connection()).toStdString();
        return figures;
    }

    // Both ways an item is looked up: the item editor by key, a document
    // line by full name.
    static void expectSameForEveryItem(const QString &column, const QString &keySelect)
    {
        const QHash<std::int64_t, StockFigures> view = viewFigures();
        // The view must give exactly one row for each item of the tenth-size company.
        ASSERT_EQ(view.size(), tiz::bench::CompanySize::tenth().items);
        // Pairs of item key and lookup value; by key the two are the same column, by full name the
        // second is FullName.
        std::vector<std::pair<std::int64_t, Value>> items;
        tiz::db::Statement keys = connection().prepare(keySelect);
        ASSERT_TRUE(keys.exec()) << errorsOf(connection()).toStdString();
        while (keys.next())
            items.emplace_back(keys.value(0).toInteger(), keys.value(1));
        // Every item must be found by the key select as well, so the loop below visits each one.
        ASSERT_EQ(items.size(), std::size_t(view.size()));

        // column picks which product column the statement's single parameter is matched against;
        // the statement is prepared once and run for each item.
        tiz::db::Statement perItem
            = connection().prepare(ModuleSQL::ItemStockQuery(connection().engine(), column));
        ASSERT_TRUE(perItem.isValid()) << errorsOf(connection()).toStdString();
        int withSales = 0;
        int negative = 0;
        for (const auto &[key, lookup] : items) {
            ASSERT_TRUE(perItem.exec({ lookup })) << errorsOf(connection()).toStdString();
            ASSERT_TRUE(perItem.next()) << "no row for item " << key;
            const StockFigures &expected = view.value(key);
            EXPECT_EQ(perItem.value(0).toInteger(), key);
            // Both whether a figure is null and its value must agree with the view; On_Hand below
            // is compared by value only.
            EXPECT_EQ(perItem.value(1).isNull(), expected.received.isNull()) << "item " << key;
            EXPECT_EQ(perItem.value(1).toDouble(), expected.received.toDouble()) << "item " << key;
            EXPECT_EQ(perItem.value(2).isNull(), expected.sold.isNull()) << "item " << key;
            EXPECT_EQ(perItem.value(2).toDouble(), expected.sold.toDouble()) << "item " << key;
            EXPECT_EQ(perItem.value(3).toDouble(), expected.onHand.toDouble()) << "item " << key;
            // The lookup must give exactly one row.
            EXPECT_FALSE(perItem.next()) << "more than one row for item " << key;
            // Tallies make the comparison meaningful: at least one item must have sales, and
            // negative stock must be present without covering every item.
            withSales += expected.sold.isNull() ? 0 : 1;
            negative += expected.onHand.toDouble() < 0 ? 1 : 0;
        }
        // The company exercises both sides and both signs.
        EXPECT_GT(withSales, 0);
        EXPECT_GT(negative, 0);
        EXPECT_LT(negative, view.size());
    }

};

TEST_F(ItemStockQuery, GivesTheStockViewFiguresForEveryItemByKey)
{
    // ProductKey is selected twice so the lookup value is the key itself.
    expectSameForEveryItem(QStringLiteral("ProductKey"), QStringLiteral("SELECT ProductKey, ProductKey FROM Product"));
}

TEST_F(ItemStockQuery, GivesTheStockViewFiguresForEveryItemByFullName)
{
    expectSameForEveryItem(QStringLiteral("FullName"), QStringLiteral("SELECT ProductKey, FullName FROM Product"));
}

// Every column of every row as text (numbers as numbers), by item key.
QHash<std::int64_t, QStringList> itemStockRowsByKey(Connection &connection, const QString &sql)
{
    // Numbers are written with 15 significant digits, so the same figure gives the same text on
    // both sides (3.0 gives "3", 2.5 gives "2.5"); null becomes "<null>" so that it differs from
    // empty text.
    QHash<std::int64_t, QStringList> rows;
    tiz::db::Statement query = connection.prepare(sql);
    EXPECT_TRUE(query.exec()) << errorsOf(connection).toStdString();
    while (query.next()) {
        QStringList values;
        for (int column = 0; column < query.columnCount(); ++column) {
            const Value value = query.value(column);
            values << (value.isNull() ? QStringLiteral("<null>")
                          : value.isNumber() ? QString::number(value.toDouble(), 'g', 15)
                                             : value.toText());
        }
        // The first column is the item key; a later row with the same key replaces an earlier one.
        rows.insert(query.value(0).toInteger(), values);
    }
    EXPECT_FALSE(query.failed()) << errorsOf(connection).toStdString();
    return rows;
}

// The item list's first screen reads the Stock view's rows item by item: for
// every item of the company they are the view's, column for column, and the
// figures are those of every line grouped once (the view's shape differs by
// engine, so both are checked against the grouped sums).
TEST_F(ItemStockQuery, TheRowsReadItemByItemAreTheStockViewsForEveryItem)
{
    const QHash<std::int64_t, QStringList> view = itemStockRowsByKey(connection(), QStringLiteral("SELECT * FROM Stock"));
    // The per-item statement is wrapped as a derived table named Stock, and its rows must equal
    // the view's text for text, column order included.
    const QHash<std::int64_t, QStringList> perItem = itemStockRowsByKey(connection(),
        QStringLiteral("SELECT * FROM (%1) Stock").arg(ModuleSQL::StockPerItem(connection().engine())));
    ASSERT_EQ(view.size(), tiz::bench::CompanySize::tenth().items);
    ASSERT_EQ(perItem.size(), view.size());
    for (auto row = view.cbegin(); row != view.cend(); ++row)
        EXPECT_EQ(perItem.value(row.key()), row.value()) << "item " << row.key();

    // Received, sold, paid, sale and still promised, every line grouped once.
    const QHash<std::int64_t, QStringList> grouped = itemStockRowsByKey(connection(), QStringLiteral(
        "SELECT p.ProductKey, CASE WHEN p.NonStock = 0 THEN COALESCE(r.Quantity, 0) ELSE 0 END - "
        "CASE WHEN p.NonDepleting = 0 THEN COALESCE(s.Quantity, 0) ELSE 0 END, r.Quantity, s.Quantity, r.Paid, "
        "s.Sale, a.Quantity FROM Product p "
        "LEFT JOIN (SELECT ProductKey, SUM(ToDayReceiv) AS Quantity, SUM(ToDayReceiv * Costs) AS Paid "
        "FROM ReceiverDetail WHERE (Status < 2 OR Status IS NULL) AND Transfer = 0 GROUP BY ProductKey) r "
        "ON r.ProductKey = p.ProductKey "
        "LEFT JOIN (SELECT ProductKey, SUM(Quantity) AS Quantity, SUM(Quantity * UnitPrice) AS Sale "
        "FROM InvoiceDetail WHERE (Status < 2 OR Status IS NULL) AND (InvKey >= 0 OR InvNomer IN "
        "(SELECT InvNomer FROM Invoice WHERE TxnType = 2)) GROUP BY ProductKey) s ON s.ProductKey = p.ProductKey "
        "LEFT JOIN (SELECT o.ProductKey, SUM(CASE WHEN COALESCE(o.Quantity, 0) - COALESCE(c.Quantity, 0) < 0 "
        "THEN 0 ELSE COALESCE(o.Quantity, 0) - COALESCE(c.Quantity, 0) END) AS Quantity FROM OrderDetail o "
        "LEFT JOIN (SELECT OrdDetKey, SUM(Quantity) AS Quantity FROM InvoiceDetail "
        "WHERE Status < 2 OR Status IS NULL GROUP BY OrdDetKey) c ON c.OrdDetKey = o.InvDetKey "
        "WHERE o.Status < 2 OR o.Status IS NULL GROUP BY o.ProductKey) a ON a.ProductKey = p.ProductKey"));
    ASSERT_EQ(grouped.size(), view.size());
    // Names the view columns that grouped columns 1 to 6 hold; figure i is compared with grouped
    // column i + 1.
    const QStringList figures = { "On_Hand", "Sum_ToDayReceiv", "Sum_Quantity", "Sum_Paid", "Sum_Sale", "Allocated" };
    // Returns no rows but gives the view's column layout, so columnIndex finds each figure
    // wherever the engine's view puts it.
    tiz::db::Statement names = connection().prepare(QStringLiteral("SELECT * FROM Stock WHERE 1 = 0"));
    ASSERT_TRUE(names.exec());
    int promised = 0;
    for (auto row = grouped.cbegin(); row != grouped.cend(); ++row) {
        const QStringList &ours = view.value(row.key());
        for (int figure = 0; figure < figures.size(); ++figure)
            EXPECT_EQ(ours.value(names.columnIndex(figures.at(figure))), row.value().at(figure + 1))
                << "item " << row.key() << " " << figures.at(figure).toStdString();
        // Column 6 is the allocated quantity; at least one item must have some still promised.
        promised += row.value().at(6) != QStringLiteral("<null>") ? 1 : 0;
    }
    EXPECT_GT(promised, 0);
}

// A line's stock check reads the item's flags and on-hand figure in one
// statement: for every item, the view's On_Hand and the item's own flags
// (the company has non-stock and non-depleting items among them).
TEST_F(ItemStockQuery, TheStockCheckGivesTheViewsOnHandAndTheItemsFlagsForEveryItem)
{
    const QHash<std::int64_t, StockFigures> view = viewFigures();
    tiz::db::Statement items = connection().prepare(
        QStringLiteral("SELECT ProductKey, FullName, NonStock, NonDepleting FROM Product"));
    ASSERT_TRUE(items.exec()) << errorsOf(connection()).toStdString();
    // Looked up by full name; its columns are NonStock, NonDepleting and on hand, in that order.
    tiz::db::Statement check
        = connection().prepare(ModuleSQL::ItemOnHandQuery(connection().engine(), QStringLiteral("FullName")));
    ASSERT_TRUE(check.isValid()) << errorsOf(connection()).toStdString();
    int checked = 0, nonStock = 0, nonDepleting = 0;
    while (items.next()) {
        const std::int64_t key = items.value(0).toInteger();
        ASSERT_TRUE(check.exec({ items.value(1) })) << errorsOf(connection()).toStdString();
        ASSERT_TRUE(check.next()) << "no row for item " << key;
        EXPECT_EQ(check.value(0).toInteger(), items.value(2).toInteger()) << "item " << key;
        EXPECT_EQ(check.value(1).toInteger(), items.value(3).toInteger()) << "item " << key;
        EXPECT_EQ(check.value(2).toDouble(), view.value(key).onHand.toDouble()) << "item " << key;
        EXPECT_FALSE(check.next()) << "more than one row for item " << key;
        ++checked;
        nonStock += items.value(2).toInteger() != 0 ? 1 : 0;
        nonDepleting += items.value(3).toInteger() != 0 ? 1 : 0;
    }
    EXPECT_FALSE(items.failed()) << errorsOf(connection()).toStdString();
    EXPECT_EQ(checked, view.size());
    // The company must hold both kinds of flagged item, or the flag comparisons would only ever
    // see zeros.
    EXPECT_GT(nonStock, 0);
    EXPECT_GT(nonDepleting, 0);
    // An unknown name gives an empty result, not a failure.
    ASSERT_TRUE(check.exec({ Value(QStringLiteral("No such item")) }));
    EXPECT_FALSE(check.next());
    EXPECT_FALSE(check.failed());
}

TEST_F(ItemStockQuery, GivesNoRowForAnUnknownItem)
{
    tiz::db::Statement perItem
        = connection().prepare(ModuleSQL::ItemStockQuery(connection().engine(), QStringLiteral("FullName")));
    ASSERT_TRUE(perItem.exec({ Value(QStringLiteral("No such item")) })) << errorsOf(connection()).toStdString();
    EXPECT_FALSE(perItem.next());
    EXPECT_FALSE(perItem.failed());
}

} // namespace
