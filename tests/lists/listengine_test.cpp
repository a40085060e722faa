// The modes' buttons and queries, the column rules, the list template and
// the sort of the list query.

#include "db/views/itemstockquery.h"
#include "lists/engine/columnrules.h"
#include "lists/engine/listfirstpage.h"
#include "lists/engine/listmode.h"
#include "lists/engine/listquery.h"
#include "lists/engine/liststate.h"
#include "lists/engine/listtemplate.h"
#include "support/temporaryappfolder.h"

#include <gtest/gtest.h>

using namespace tiz::lists;

// Tests the list engine without a database. They cover which buttons each ListMode shows, what
// masterDataColumn gives a field in a mode, how ListTemplate hides and names columns, and how
// ListQuery accepts or replaces a sort. They also cover when ListFirstPage builds a first-screen
// query of its own, and how ListState turns header clicks into a stored order. The table tests
// loop over their cases and tag each failure with the case that failed.
TEST(ListMode, ButtonsFollowTheMode)
{
    const struct
    {
        const char *regim;
        const char *button;
        bool shown;
    } cases[] = {
        { "Customer", "cmdStatement", true },
        { "Customer", "cmdPrint2", false },
        { "Product", "cmdPrint2", true },
        { "Product", "cmdStatement", false },
        { "Product", "cmbGroup", true },
        { "Warehouse", "cmdProduct", true },
        { "Warehouse", "cmdPrint", false },
        { "ShipVia", "cmdFilter", false },
        { "ShipVia", "cmdDelete", true },
        { "Vendor", "cmdHelp", true },
    };
    for (const auto &c : cases)
        EXPECT_EQ(findListMode(c.regim)->shows(c.button), c.shown) << c.regim << " " << c.button;
    EXPECT_EQ(findListMode("Nothing"), nullptr);
}

TEST(ColumnRules, LaterRulesOverrideEarlierOnes)
{
    // The first format goes to money fields such as BalanceDue, the second to ListPrice.
    const ColumnFormats formats { "###,##0.00", "###,##0.0000" };
    const struct
    {
        const char *field;
        const char *regim;
        const char *caption;
        int width;
        bool hidden;
        const char *format;
    } cases[] = {
        { "CustomerKey", "Customer", "Key", 200, true, "" },
        { "KeyCode", "Customer", "Type", 1400, false, "" },
        { "KeyCode", "Product", "Department", 1400, false, "" },
        { "CustomNomer", "Customer", "Customer #", 1100, false, "" },
        { "ProductName", "Product", "Description", 2000, false, "" },
        { "FullName", "Customer", "Customer", 1800, false, "" },
        { "FullName", "Warehouse", "Location", 7500, false, "" },
        { "CompanyName", "Vendor", "Company Name", 2000, false, "" },
        { "CompanyName", "Product", "Description", 2000, false, "" },
        { "BalanceDue", "Customer", "Balance", 1000, false, "###,##0.00" },
        { "ListPrice", "Product", "Vend.Price", 1000, false, "###,##0.0000" },
        { "On_Hand", "Product", "", 1000, false, "#0.####" },
        { "Sum_Paid", "Customer", "Sum buying", 1000, false, "###,##0.00" },
        { "Phone1", "Customer", "Phone", 1200, true, "" },
        { "Active", "ShipVia", "Active", 600, true, "" },
        { "Email", "Customer", "", 0, true, "" },
        { "Unmatched", "Customer", "", 0, false, "" },
    };
    for (const auto &c : cases) {
        const tiz::grid::GridColumn column = masterDataColumn(c.field, c.regim, formats);
        EXPECT_EQ(column.caption, QString::fromLatin1(c.caption)) << c.field << " " << c.regim;
        EXPECT_EQ(column.widthTwips, c.width) << c.field;
        EXPECT_EQ(column.hidden, c.hidden) << c.field;
        EXPECT_EQ(column.numberFormat, c.format) << c.field;
        // Every column comes back locked, whatever the field.
        EXPECT_TRUE(column.locked);
    }
}

TEST(ListTemplate, ShowsColumnsByRowAndCheckLines)
{
    // Writes + for a shown column and - for a hidden one, in column order.
    const auto shown = [](const std::vector<tiz::grid::GridColumn> &columns) {
        QString flags;
        for (const auto &c : columns)
            flags += c.hidden ? '-' : '+';
        return flags;
    };
    std::vector<tiz::grid::GridColumn> columns(10);
    // With no template, the first seven columns are shown; with an empty one (below), the first
    // six.
    ListTemplate::apply(columns, std::nullopt);
    EXPECT_EQ(shown(columns), "+++++++---");

    columns.assign(10, {});
    ListTemplate::apply(columns, QString());
    EXPECT_EQ(shown(columns), "++++++----");

    columns.assign(10, {});
    // Check number n lands on column n+1: 8 shows column 9 as Last, 0 shows column 1, and 2 hides
    // column 3. Column 0 stays shown and the rest hide; the short line and 20, beyond ten columns,
    // change nothing.
    ListTemplate::apply(columns,
        QStringLiteral("scrHead,check,8,1,Last\r\nscrHead,check,0,1\r\n"
                       "scrHead,check,2,0,Hidden\r\nshort,1\r\n"
                       "scrHead,check,20,1,Beyond"));
    EXPECT_EQ(shown(columns), "++-------+");
    EXPECT_EQ(columns[9].caption, "Last");
}

TEST(ListQuery, SortsByAKnownFieldAndFallsBackToTheKey)
{
    ListQuery query;
    query.select = "SELECT * FROM Stock";
    query.condition.add("KeyCode = ?", { tiz::Value("A") });
    const QStringList columns = { "CustomerKey", "FullName", "On_Hand" };
    // The field matches On_Hand regardless of case and keeps its own spelling, and Desc becomes
    // DESC.
    query.orderBy = "on_hand Desc";
    EXPECT_EQ(query.sql(columns), "SELECT * FROM Stock WHERE KeyCode = ? ORDER BY on_hand DESC");
    // A field not among the columns falls back to the first column, CustomerKey, as does extra
    // text after a name and an empty sort.
    query.orderBy = "Gone";
    EXPECT_EQ(query.sql(columns), "SELECT * FROM Stock WHERE KeyCode = ? ORDER BY CustomerKey");
    query.orderBy = "FullName; DROP TABLE Product";
    EXPECT_EQ(query.sql(columns), "SELECT * FROM Stock WHERE KeyCode = ? ORDER BY CustomerKey");
    query.orderBy.clear();
    EXPECT_EQ(query.sql(columns), "SELECT * FROM Stock WHERE KeyCode = ? ORDER BY CustomerKey");
}

// The item list reads its first screen through a query of its own, the
// stock figures computed for the items on it; not when the order or the
// criteria name a figure (every item's is needed first then). The other
// lists read it through their own query with a LIMIT.
TEST(ListFirstPage, ReadsTheFirstItemsAloneUnlessAFigureDecides)
{
    const QStringList columns = { "CustomerKey", "FullName", "On_Hand" };
    const struct
    {
        const char *regim;
        const char *orderBy;
        const char *condition;
        const char *tail; // nullptr: no query of its own
    } cases[] = {
        { "Product", "", "", " Stock ORDER BY CustomerKey LIMIT 200" },
        { "Product", "FullName", "", " Stock ORDER BY FullName LIMIT 200" },
        { "Product", "fullname Desc", "KeyCode = ?", " Stock WHERE KeyCode = ? ORDER BY fullname DESC LIMIT 200" },
        { "Product", "Gone", "", " Stock ORDER BY CustomerKey LIMIT 200" },
        { "Product", "On_Hand", "", nullptr },
        { "Product", "on_hand Desc", "", nullptr },
        { "Product", "FullName", "Sum_Quantity > ?", nullptr },
        { "Product", "", "(Allocated > 0)", nullptr },
        { "Customer", "", "", "" },
        { "Vendor", "FullName", "", "" },
        { "Customer", "Balance Desc", "FullName LIKE ?", "" },
    };
    // Both engines are checked, since the per-item stock SQL is built per engine.
    for (const tiz::db::Engine engine : { tiz::db::Engine::Sqlite, tiz::db::Engine::Postgres }) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.regim) + " / " + c.orderBy + " / " + c.condition);
            const ListMode *mode = findListMode(c.regim);
            ASSERT_NE(mode, nullptr);
            ListQuery query;
            query.select = mode->query();
            // Each condition gets one bound value.
            if (*c.condition)
                query.condition.add(c.condition, { tiz::Value(1) });
            query.orderBy = c.orderBy;
            // 200 is the first screen's row count, which appears as LIMIT 200.
            const QString page = ListFirstPage::query(*mode, query, columns, engine, 200);
            if (!c.tail) {
                EXPECT_TRUE(page.isEmpty()) << page.toStdString();
                continue;
            }
            // An empty tail means the mode's own sort-checked query with LIMIT 200 appended.
            if (!*c.tail) {
                EXPECT_EQ(page, query.sql(columns) + QLatin1String(" LIMIT 200"));
                continue;
            }
            EXPECT_EQ(page,
                QStringLiteral("SELECT * FROM (%1)").arg(ModuleSQL::StockPerItem(engine)) + QLatin1String(c.tail));
        }
    }
}

TEST(ListState, HeaderClicksTurnTheOrderRound)
{
    tiz::test::TemporaryAppFolder folder;
    ListState state(folder.settingsPath(), "ProductList");
    EXPECT_TRUE(state.orderBy().isEmpty());
    // The first click on a column sorts it ascending, and the second on the same column turns it
    // descending.
    ASSERT_TRUE(state.headClick(3, "On_Hand"));
    EXPECT_EQ(state.orderBy(), "On_Hand");
    ASSERT_TRUE(state.headClick(3, "On_Hand"));
    EXPECT_EQ(state.orderBy(), "On_Hand Desc");
    // Another column keeps the direction.
    ASSERT_TRUE(state.headClick(2, "FullName"));
    EXPECT_EQ(state.orderBy(), "FullName Desc");
    // The direction can also be set apart from a click.
    ASSERT_TRUE(state.setDescending(false));
    EXPECT_EQ(state.orderBy(), "FullName");
    ASSERT_TRUE(state.setDescending(true));
    EXPECT_TRUE(state.descending());
}
