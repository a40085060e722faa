// The per-location figures of the sales lines' drop-downs must add up to the
// item's total on hand as the stock views compute it, on a company whose
// documents cover every status, flag, transfer and work order.
#include "core/values/stocklists.h"

#include "db/databasebuilder.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"
#include "platform/grid/recordsetmodel.h"
#include "support/testdatabase.h"
#include "support/viewfixture.h"

#include <gtest/gtest.h>

namespace {

TEST(StockListsAgainstViews, PerLocationSumsEqualStockOnHand)
{
    tiz::test::TestDatabase database;
    ASSERT_TRUE(database.isReady());
    tiz::db::Connection &db = database.connection();
    tiz::schema::DatabaseBuilder builder(db);
    ASSERT_TRUE(builder.build()) << builder.lastError().toStdString();
    ASSERT_TRUE(tiz::test::ViewFixture::insertInto(db));

    QList<std::int32_t> items;
    tiz::db::Statement query = db.prepare(QStringLiteral(
        "SELECT ProductKey FROM Product WHERE NonStock = 0 AND NonDepleting = 0 ORDER BY ProductKey"));
    ASSERT_TRUE(query.exec());
    while (query.next())
        items << std::int32_t(query.value(0).toInteger());
    ASSERT_GE(items.size(), 3);

    for (std::int32_t item : items) {
        SCOPED_TRACE(item);
        tiz::grid::RecordsetModel model;
        tiz::db::Recordset rows;
        ASSERT_TRUE(Module1::FillOnHandGrid(db, model, rows, item));
        double perLocation = 0;
        for (int row = 0; row < rows.recordCount(); ++row)
            perLocation += rows.valueAt(row, 2).toDouble();
        const double total =
            db.scalar(QStringLiteral("SELECT On_Hand FROM Stock WHERE CustomerKey = ?"), {item}).toDouble();
        EXPECT_DOUBLE_EQ(perLocation, total);
        model.setRecordset(nullptr);
    }
}

}  // namespace
