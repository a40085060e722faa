#include "platform/db/statements/selectlist.h"

#include <gtest/gtest.h>

using tiz::db::SelectList;

namespace {

// The labels a select list gives its columns (the alias, or the expression
// where there is none) and whether item i is column i.
struct SelectListCase
{
    const char *sql;
    QStringList labels;
    bool positional;
};

QStringList labelsOf(const SelectList &select)
{
    QStringList labels;
    for (const SelectList::Item &item : select.items())
        labels << (item.alias.isEmpty() ? item.expression : item.alias);
    return labels;
}

TEST(SelectList, ReadsTheTopLevelItems)
{
    const SelectListCase cases[] = {
        { "SELECT Warehouse.FullName AS Source, WarehouseN.FullName As Destination FROM Invoice",
            { "Source", "Destination" }, true },
        // A literal's comma and AS are no item boundary or alias.
        { "SELECT 'a, b AS Fake' AS Shown, Hold FROM Customer", { "Shown", "Hold" }, true },
        // Subqueries and casts keep their own AS.
        { "SELECT (SELECT MAX(x) AS Inner FROM u) AS Outer, CAST(y AS REAL) AS Amount FROM t "
          "LEFT JOIN (SELECT k, SUM(v) AS Paid FROM w GROUP BY k) AS p ON p.k = t.k",
            { "Outer", "Amount" }, true },
        { "select distinct FullName from Vendor", { "FullName" }, true },
        { "SELECT x AS \"Odd \"\"Name\"\"\" FROM t", { "Odd \"Name\"" }, true },
        { "SELECT 1 AS One", { "One" }, true },
        { "CREATE VIEW v AS SELECT t.*, x + 1 AS Extra FROM t", { "t.*", "Extra" }, false },
        { "SELECT * FROM t", { "*" }, false },
    };
    for (const SelectListCase &c : cases) {
        const SelectList select(QString::fromLatin1(c.sql));
        EXPECT_EQ(labelsOf(select).join(QLatin1Char('|')).toStdString(),
            c.labels.join(QLatin1Char('|')).toStdString())
            << c.sql;
        EXPECT_EQ(select.isPositional(), c.positional) << c.sql;
    }
}

TEST(SelectList, FindsAnAliasByItsFoldedForm)
{
    const SelectList select(QStringLiteral("SELECT t.*, Inactive AS Active FROM t"));
    EXPECT_EQ(select.aliasFor(QStringLiteral("active")), QStringLiteral("Active"));
    EXPECT_TRUE(select.aliasFor(QStringLiteral("inactive")).isEmpty());
}

} // namespace
