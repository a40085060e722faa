/*
 * Tests ViewRecreator on a database with built tables and no views, since the builder gets an
 * empty list of view texts. SetUp then creates Places from an older text without FullName, so
 * every test starts with one stale view and one missing one. The recreator takes the view texts
 * and a list of names to remake. It returns whether all of them succeeded and keeps one failure
 * message per view it could not make.
 */
#include "db/databasebuilder.h"
#include "db/upgrade/viewrecreator.h"
#include "platform/db/connection.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

using namespace tiz::schema;

namespace {

// PlaceNames reads FullName from Places, so it only works once Places has been replaced by this
// text.
const QList<ModuleSQL::ViewText> kViews = {
    {QStringLiteral("Places"), QStringLiteral("CREATE VIEW Places AS SELECT PKey, FullName FROM Warehouse")},
    {QStringLiteral("PlaceNames"), QStringLiteral("CREATE VIEW PlaceNames AS SELECT FullName AS Name FROM Places")},
};

class ViewRecreatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(database.isReady());
        DatabaseBuilder builder(db(), {});
        ASSERT_TRUE(builder.build()) << builder.lastError().toStdString();
        // An old text of the second view.
        ASSERT_TRUE(db().execute(QStringLiteral("CREATE VIEW Places AS SELECT PKey FROM Warehouse")));
    }
    tiz::db::Connection &db() { return database.connection(); }
    tiz::test::TestDatabase database;
};

}  // namespace

TEST_F(ViewRecreatorTest, ReplacesOldAndMissingViewsAndCanRunAgain)
{
    for (int run = 0; run < 2; ++run) {
        ViewRecreator recreator(db(), kViews);
        ASSERT_TRUE(recreator.recreate({QStringLiteral("PlaceNames"), QStringLiteral("Places")}))
            << recreator.failures().join(QLatin1Char('\n')).toStdString();
        // Name reaches PlaceNames from Warehouse.FullName through Places, and the built database
        // holds a warehouse named _Company.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT Name FROM PlaceNames")).toText(), QStringLiteral("_Company"));
    }
}

TEST_F(ViewRecreatorTest, AFailureIsReportedAndKeepsTheOldViews)
{
    QList<ModuleSQL::ViewText> broken = kViews;
    // Breaking only PlaceNames is enough to leave Places at its old text as well, as the checks
    // below show.
    broken[1].sql = QStringLiteral("CREATE VIEW PlaceNames AS SELECT Nothing FROM Places");
    ViewRecreator recreator(db(), broken);
    EXPECT_FALSE(recreator.recreate({QStringLiteral("Places"), QStringLiteral("PlaceNames")}));
    ASSERT_EQ(recreator.failures().size(), 1);
    EXPECT_TRUE(recreator.failures().first().startsWith(QStringLiteral("PlaceNames: ")));
    // The old Places is still there, without FullName.
    EXPECT_FALSE(db().execute(QStringLiteral("SELECT FullName FROM Places")));
    EXPECT_TRUE(db().execute(QStringLiteral("SELECT PKey FROM Places")));
}

TEST_F(ViewRecreatorTest, AViewWithoutTextIsAFailure)
{
    ViewRecreator recreator(db(), kViews);
    EXPECT_FALSE(recreator.recreate({QStringLiteral("Unknown")}));
    EXPECT_EQ(recreator.failures().size(), 1);
}
