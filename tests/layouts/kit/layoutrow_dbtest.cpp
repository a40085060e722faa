// Rows a layout reads from one statement: values by label in any letter
// case, each row its own values even where the rows share their labels.

#include "layouts/kit/layoutrow.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "support/companydatabasetest.h"

#include <gtest/gtest.h>
#include <vector>

using namespace tiz;
using namespace tiz::layouts;

namespace {

// The base supplies the company database together with db() and run().
class LayoutRowTest : public test::CompanyDatabaseTest
{
protected:
    // Reads customers in CustomNomer order, with FullName aliased to Name and BillingAddress1 to
    // Notes. One Labels object is shared by every row of the reading.
    std::vector<LayoutRow> readCustomers()
    {
        db::Statement rows = db().prepare(
            QStringLiteral("SELECT CompanyName, FullName AS Name, BillingAddress1 AS Notes FROM Customer ORDER BY CustomNomer"));
        // On failure this streams the first database error.
        EXPECT_TRUE(rows.exec({})) << db().errors().value(0).description.toStdString();
        std::vector<LayoutRow> read;
        LayoutRow::Labels labels;
        while (rows.next())
            read.push_back(LayoutRow::fromStatement(rows, labels));
        // After the loop, a statement that has not failed tells the end of the rows apart from an
        // error.
        EXPECT_FALSE(rows.failed());
        return read;
    }
};

TEST_F(LayoutRowTest, RowsOfOneReadingKeepTheirOwnValues)
{
    run("INSERT INTO Customer (CustomNomer, FullName, CompanyName, BillingAddress1) VALUES ('C1', 'Ann', 'A Co', NULL)");
    run("INSERT INTO Customer (CustomNomer, FullName, CompanyName, BillingAddress1) VALUES ('C2', 'Bob', 'B Co', 'kept')");
    std::vector<LayoutRow> rows = readCustomers();
    ASSERT_EQ(rows.size(), 2u);

    // Labels match in any letter case, as "NAME" and "companyname" show.
    EXPECT_EQ(rows[0].value(QStringLiteral("NAME")).toText(), QStringLiteral("Ann"));
    EXPECT_EQ(rows[1].value(QStringLiteral("companyname")).toText(), QStringLiteral("B Co"));
    EXPECT_TRUE(rows[0].value(QStringLiteral("Notes")).isNull());
    // A value is found only under its alias, not under the column's own name.
    EXPECT_TRUE(rows[0].value(QStringLiteral("FullName")).isNull()) << "read under its label only";

    // A label one row gets is not the others'; a value set on one row
    // (in another letter case) leaves the others' as read.
    rows[0].set(QStringLiteral("Paid"), Value(12.5));
    rows[1].set(QStringLiteral("name"), Value(QStringLiteral("Bea")));
    // The copy is taken before Notes changes, so the later set on rows[1] leaves it as read.
    const LayoutRow copy = rows[1];
    rows[1].set(QStringLiteral("NOTES"), Value(QStringLiteral("changed")));

    EXPECT_EQ(rows[0].value(QStringLiteral("paid")).toDouble(), 12.5);
    EXPECT_TRUE(rows[1].value(QStringLiteral("Paid")).isNull());
    EXPECT_EQ(rows[0].value(QStringLiteral("Name")).toText(), QStringLiteral("Ann"));
    EXPECT_EQ(rows[1].value(QStringLiteral("Name")).toText(), QStringLiteral("Bea"));
    EXPECT_EQ(rows[1].value(QStringLiteral("Notes")).toText(), QStringLiteral("changed"));
    EXPECT_EQ(copy.value(QStringLiteral("Notes")).toText(), QStringLiteral("kept"));
    // A fresh reading sees none of the values set on earlier rows.
    EXPECT_TRUE(readCustomers()[0].value(QStringLiteral("Paid")).isNull());
}

// For duplicate labels that differ only in case, the later value wins. Absent labels, and a row
// built empty, give null.
TEST_F(LayoutRowTest, ARowWithoutAReadingHasOnlyWhatWasSet)
{
    LayoutRow row{{QStringLiteral("Total"), Value(5.0)}, {QStringLiteral("TOTAL"), Value(7.0)}};
    EXPECT_EQ(row.value(QStringLiteral("total")).toDouble(), 7.0) << "the later value of one label counts";
    EXPECT_TRUE(row.value(QStringLiteral("Paid")).isNull());
    EXPECT_TRUE(LayoutRow().value(QStringLiteral("Total")).isNull());
}

}  // namespace
