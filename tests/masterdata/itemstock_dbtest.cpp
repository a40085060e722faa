#include "masterdata/item/itemcomponents.h"
#include "masterdata/item/produdet.h"

#include "db/databasebuilder.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/grid/gridview.h"
#include "support/scriptedresponder.h"
#include "support/testdatabase.h"
#include "support/viewfixture.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QMap>
#include <gtest/gtest.h>
#include <memory>

using tiz::Value;
using namespace tiz::masterdata;

namespace {

// The view fixture's company plus an item of our own that is not stocked but
// sold more than ever received, and the kit's components.
class ItemStockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(database.isReady());
        tiz::schema::DatabaseBuilder builder(db());
        ASSERT_TRUE(builder.build()) << builder.lastError().toStdString();
        ASSERT_TRUE(tiz::test::ViewFixture::insertInto(db()));
        const QList<tiz::test::FixtureTable> own = {
            {"Product", {"ProductKey", "ProductName", "FullName", "ProdType", "NonStock"}, {{60, "Gift", "Gift", 2, 1}}},
            {"InvoiceDetail",
             {"InvDetKey", "InvKey", "InvNomer", "ProductKey", "Quantity", "Warehouse", "Status"},
             {{60, 0, "I1", 60, 5.0, 1, 0}}},
            {"ProductSet", {"Pkey", "ProductGroup", "Component", "Quantity"}, {{60, 4, 1, 2.0}, {61, 4, 3, 1.0}}},
        };
        ASSERT_TRUE(tiz::test::ViewFixture::insertInto(db(), own));
        responder.setDefaultMessageAnswer(1);
    }
    tiz::db::Connection &db() { return database.connection(); }
    std::unique_ptr<ProduDet> open(int key)
    {
        auto editor = std::make_unique<ProduDet>(db());
        editor->pbRegim = QStringLiteral("Product");
        editor->pbNew = false;
        editor->pbInvKey = key;
        EXPECT_TRUE(editor->load()) << responder.lastPrompt().toStdString();
        return editor;
    }
    // Location name -> quantity, as the "On Hand" grid lists them.
    QMap<QString, double> locations(ProduDet &editor)
    {
        QMap<QString, double> result;
        tiz::db::Recordset *rows = editor.locationStock();
        if (!rows)
            return result;
        EXPECT_EQ(editor.DataGrid2->model()->rowCount(), rows->recordCount());
        for (int r = 0; r < rows->recordCount(); ++r)
            result.insert(rows->valueAt(r, 1).toText(), rows->valueAt(r, 2).toDouble());
        return result;
    }
    // The company's own location as a user sees it: the company's name, and
    // while it has none, "Our Company" (never the internal "_Company").
    QString company()
    {
        const QString name = db().scalar(QStringLiteral("SELECT WarehouseName FROM Warehouse WHERE PKey = 1")).toText();
        return name.isEmpty() ? QStringLiteral("Our Company") : name;
    }

    tiz::test::TestDatabase database;
    tiz::test::ScriptedResponder responder;
};

TEST_F(ItemStockTest, OnHandFigureFollowsTheStockFlags)
{
    struct Case
    {
        int key;
        const char *text;
        bool red;
        const char *why;
    };
    const Case cases[] = {
        {1, "8", false, "received 15 + transfer in 3 - adjustment 1, sold, moved and built 9"},
        {2, "0", false, "non-stock: no figure"},
        {3, "4", false, "non-depleting: sales do not use it up"},
        {6, "-1", true, "more sold than received"},
        {60, "0", true, "non-stock, yet red when more sold than received"},
        {5, "0", false, "no documents at all"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        auto editor = open(c.key);
        EXPECT_EQ(editor->lblOnHand->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(editor->lblOnHand->styleSheet().contains(QStringLiteral("#ff0000")), c.red);
    }
}

TEST_F(ItemStockTest, OnHandGridListsEachLocationWithStock)
{
    auto widget = open(1);
    QAbstractItemModelTester tester(widget->DataGrid2->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_FALSE(widget->DataGrid2->isVisibleTo(widget.get()));
    widget->onLocationsClicked();
    EXPECT_TRUE(widget->DataGrid2->isVisibleTo(widget.get()));
    // The transfer moved 3 to North, which sold 1 through the sales receipt;
    // the per-location figures add up to the total figure.
    EXPECT_EQ(locations(*widget), (QMap<QString, double>{{company(), 6.0}, {QStringLiteral("North"), 2.0}}));
    widget->onLocationsClicked();
    EXPECT_FALSE(widget->DataGrid2->isVisibleTo(widget.get()));

    // The grid counts by the stock flags as the stock view does: the
    // non-stock service received 2 and sold 1, and only its sale counts;
    // the non-depleting ticket keeps the 4 it received; empty locations
    // are left out.
    auto install = open(2);
    install->onLocationsClicked();
    EXPECT_EQ(locations(*install), (QMap<QString, double>{{company(), -1.0}}));
    auto ticket = open(3);
    ticket->onLocationsClicked();
    EXPECT_EQ(locations(*ticket), (QMap<QString, double>{{company(), 4.0}}));
    EXPECT_EQ(ticket->lblOnHand->text(), QStringLiteral("4"));
    auto desk = open(5);
    desk->onLocationsClicked();
    EXPECT_TRUE(locations(*desk).isEmpty());
}

// A non-depleting item received 10 and sold 3 at North: the window's
// figure, its grid and the stock view all say 10.
TEST_F(ItemStockTest, ANonDepletingItemShowsOneFigureInTheWindowAndItsGrid)
{
    const QList<tiz::test::FixtureTable> pass = {
        {"Product", {"ProductKey", "ProductName", "FullName", "ProdType", "NonStock", "NonDepleting"},
         {{70, "Pass", "Pass", 2, 0, 1}}},
        {"ReceiverDetail", {"RecDetKey", "ReceiverNomer", "ProductKey", "ToDayReceiv", "Costs", "Warehouse", "Status"},
         {{70, "R1", 70, 10.0, 1.0, 100, 0}}},
        {"InvoiceDetail", {"InvDetKey", "InvKey", "InvNomer", "ProductKey", "Quantity", "Warehouse", "Status"},
         {{70, 0, "I1", 70, 3.0, 100, 0}}},
    };
    ASSERT_TRUE(tiz::test::ViewFixture::insertInto(db(), pass));
    auto editor = open(70);
    editor->onLocationsClicked();
    EXPECT_EQ(editor->lblOnHand->text(), QStringLiteral("10"));
    EXPECT_EQ(locations(*editor), (QMap<QString, double>{{QStringLiteral("North"), 10.0}}));
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT On_Hand FROM Stock WHERE CustomerKey = 70")).toDouble(), 10.0);
}

TEST_F(ItemStockTest, NewItemHasNoLocationGrid)
{
    auto editor = std::make_unique<ProduDet>(db());
    editor->pbRegim = QStringLiteral("Product");
    ASSERT_TRUE(editor->load());
    editor->onLocationsClicked();
    EXPECT_EQ(editor->locationStock(), nullptr);
    EXPECT_FALSE(editor->DataGrid2->isVisibleTo(editor.get()));
}

TEST_F(ItemStockTest, ComponentGridModelPassesTheModelTester)
{
    auto kit = std::make_unique<ProduDet>(db());
    kit->pbRegim = QStringLiteral("Product");
    kit->pbNew = false;
    kit->pbInvKey = 4;
    QAbstractItemModelTester tester(kit->DataGrid1->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(kit->load());
    tiz::db::Recordset &rows = kit->components()->rows();
    ASSERT_EQ(rows.recordCount(), 2);
    // The grid offers a line for a new component below the stored ones.
    EXPECT_EQ(kit->DataGrid1->model()->rowCount(), 3);
    rows.setCurrentRow(0);
    rows.setValue("Quantity", Value(5));
    rows.setCurrentRow(1);
    rows.deleteCurrent();
    EXPECT_EQ(kit->DataGrid1->model()->rowCount(), 2);
}

}  // namespace
