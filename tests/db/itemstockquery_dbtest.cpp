#include "db/views/itemstockquery.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "support/companygenerator.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

#include <QHash>
#include <vector>

using tiz::Value;
using tiz::db::Connection;
using tiz::test::TestDatabase;
using tiz::test::errorsOf;

namespace {

// One item's figures as the Stock view gives them.
struct StockFigures
{
    Value received;
    Value sold;
    Value onHand;
};

// A generated company of a tenth of the full size (10,000 items, 200,000
// invoice lines with work orders, transfers, cancelled and status-less
// documents), built once for the run's engine.
class ItemStockQuery : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        database = new TestDatabase;
        ASSERT_TRUE(database->isReady());
        tiz::bench::CompanyGenerator generator(database->connection(), tiz::bench::CompanySize::tenth());
        ASSERT_TRUE(generator.build()) << generator.lastError().toStdString();
    }

    static void TearDownTestSuite()
    {
        delete database;
        database = nullptr;
    }

    static Connection &connection() { return database->connection(); }

    // Every item's figures from the view, by key.
    static QHash<std::int64_t, StockFigures> viewFigures()
    {
        QHash<std::int64_t, StockFigures> figures;
        tiz::db::Statement query = connection().prepare(
            QStringLiteral("SELECT CustomerKey, Sum_ToDayReceiv, Sum_Quantity, On_Hand FROM Stock"));
        EXPECT_TRUE(query.exec()) << errorsOf(connection()).toStdString();
        while (query.next())
            figures.insert(query.value(0).toInteger(), { query.value(1), query.value(2), query.value(3) });
        EXPECT_FALSE(query.failed()) << errorsOf(connection()).toStdString();
        return figures;
    }

    // Both ways an item is looked up: the item editor by key, a document
    // line by full name.
    static void expectSameForEveryItem(const QString &column, const QString &keySelect)
    {
        const QHash<std::int64_t, StockFigures> view = viewFigures();
        ASSERT_EQ(view.size(), tiz::bench::CompanySize::tenth().items);
        std::vector<std::pair<std::int64_t, Value>> items;
        tiz::db::Statement keys = connection().prepare(keySelect);
        ASSERT_TRUE(keys.exec()) << errorsOf(connection()).toStdString();
        while (keys.next())
            items.emplace_back(keys.value(0).toInteger(), keys.value(1));
        ASSERT_EQ(items.size(), std::size_t(view.size()));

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
            EXPECT_EQ(perItem.value(1).isNull(), expected.received.isNull()) << "item " << key;
            EXPECT_EQ(perItem.value(1).toDouble(), expected.received.toDouble()) << "item " << key;
            EXPECT_EQ(perItem.value(2).isNull(), expected.sold.isNull()) << "item " << key;
            EXPECT_EQ(perItem.value(2).toDouble(), expected.sold.toDouble()) << "item " << key;
            EXPECT_EQ(perItem.value(3).toDouble(), expected.onHand.toDouble()) << "item " << key;
            EXPECT_FALSE(perItem.next()) << "more than one row for item " << key;
            withSales += expected.sold.isNull() ? 0 : 1;
            negative += expected.onHand.toDouble() < 0 ? 1 : 0;
        }
        // The company exercises both sides and both signs.
        EXPECT_GT(withSales, 0);
        EXPECT_GT(negative, 0);
        EXPECT_LT(negative, view.size());
    }

    static TestDatabase *database;
};

TestDatabase *ItemStockQuery::database = nullptr;

TEST_F(ItemStockQuery, GivesTheStockViewFiguresForEveryItemByKey)
{
    expectSameForEveryItem(QStringLiteral("ProductKey"), QStringLiteral("SELECT ProductKey, ProductKey FROM Product"));
}

TEST_F(ItemStockQuery, GivesTheStockViewFiguresForEveryItemByFullName)
{
    expectSameForEveryItem(QStringLiteral("FullName"), QStringLiteral("SELECT ProductKey, FullName FROM Product"));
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
