#include "db/databasebuilder.h"
#include "db/views/documentpaidquery.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "support/testdatabase.h"
#include "support/viewfixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using tiz::Value;
using tiz::db::Connection;
using tiz::test::TestDatabase;
using tiz::test::errorsOf;

namespace {

// The fixture's documents (every kind, status and application status), built
// once for the run's engine.
class DocumentPaidQuery : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        database = new TestDatabase;
        ASSERT_TRUE(database->isReady());
        tiz::schema::DatabaseBuilder builder(database->connection());
        ASSERT_TRUE(builder.build()) << builder.lastError().toStdString();
        ASSERT_TRUE(tiz::test::ViewFixture::insertInto(database->connection()))
            << errorsOf(database->connection()).toStdString();
    }

    static void TearDownTestSuite()
    {
        delete database;
        database = nullptr;
    }

    static Connection &connection() { return database->connection(); }

    // The one Paid a query gives for the document, nullopt for no row.
    static std::optional<Value> paidOf(const QString &sql, std::int64_t key)
    {
        tiz::db::Statement query = connection().prepare(sql);
        EXPECT_TRUE(query.isValid() && query.exec({ Value(static_cast<long long>(key)) }))
            << sql.toStdString() << ": " << errorsOf(connection()).toStdString();
        if (!query.next()) {
            EXPECT_FALSE(query.failed()) << errorsOf(connection()).toStdString();
            return std::nullopt;
        }
        const Value paid = query.value(0);
        EXPECT_FALSE(query.next()) << sql.toStdString() << " gave more than one row for " << key;
        return paid;
    }

    static TestDatabase *database;
};

TestDatabase *DocumentPaidQuery::database = nullptr;

struct BalanceView
{
    const char *view;
    const char *keysOfDocuments; // every header of the view's table, and one key of none
};

const BalanceView balanceViews[] = {
    { "InvPay", "SELECT InvKey FROM Invoice UNION SELECT 999999" },
    { "OrderSale", "SELECT InvKey FROM SOrder UNION SELECT 999999" },
    { "POrderPay", "SELECT POrdKey FROM POrder UNION SELECT 999999" },
    { "ReceivPay", "SELECT ReceiverKey FROM Receiver UNION SELECT 999999" },
};

// For every document of the fixture (paid, part paid, unpaid, of another
// kind or a status the view leaves out, applications of other statuses and
// other document kinds): the row and the Paid figure the view gives.
TEST_F(DocumentPaidQuery, GivesTheBalanceViewsPaidForEveryDocument)
{
    for (const BalanceView &balance : balanceViews) {
        const QString own = ModuleSQL::DocumentPaidQuery(connection().engine(), QLatin1String(balance.view));
        ASSERT_FALSE(own.isEmpty()) << balance.view;
        const QString fromView = QStringLiteral("SELECT Paid FROM %1 WHERE InvKey = ?").arg(QLatin1String(balance.view));
        std::vector<std::int64_t> keys;
        tiz::db::Statement documents = connection().prepare(QLatin1String(balance.keysOfDocuments));
        ASSERT_TRUE(documents.exec()) << errorsOf(connection()).toStdString();
        while (documents.next())
            keys.push_back(documents.value(0).toInteger());
        int withRow = 0, paid = 0;
        for (const std::int64_t key : keys) {
            const std::optional<Value> expected = paidOf(fromView, key);
            const std::optional<Value> actual = paidOf(own, key);
            ASSERT_EQ(actual.has_value(), expected.has_value()) << balance.view << " document " << key;
            if (!expected)
                continue;
            ++withRow;
            EXPECT_EQ(actual->isNull(), expected->isNull()) << balance.view << " document " << key;
            EXPECT_DOUBLE_EQ(actual->toDouble(), expected->toDouble()) << balance.view << " document " << key;
            paid += expected->isNull() ? 0 : 1;
        }
        // The fixture has documents with and without a view row and a payment.
        EXPECT_GT(withRow, 0) << balance.view;
        EXPECT_GT(paid, 0) << balance.view;
        EXPECT_LT(withRow, int(keys.size())) << balance.view;
    }
}

TEST_F(DocumentPaidQuery, HasNoQueryForAnotherView)
{
    EXPECT_TRUE(ModuleSQL::DocumentPaidQuery(connection().engine(), QStringLiteral("Stock")).isEmpty());
}

} // namespace
