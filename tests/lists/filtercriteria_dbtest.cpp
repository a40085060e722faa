// The criteria of the lists select the rows they name on both engines:
// apostrophes, decimal commas, open ranges, dates with two-digit years.

#include "lists/engine/listmode.h"
#include "lists/filter/filtercriteria.h"
#include "listsdatabase.h"

using namespace tiz;
using namespace tiz::lists;

namespace {

// Fixture seeding customers, products and invoices whose values sit on the edges the criteria must
// handle.
class FilterCriteriaDb : public tiz::test::ListsDatabaseTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first so the schema exists before the inserts.
        ListsDatabaseTest::SetUp();
        // The company names carry an apostrophe, an ampersand and a non-ASCII letter. Dalton has
        // no group.
        const struct
        {
            const char *name;
            const char *company;
            const char *group;
        } customers[] = {
            { "Adams", "O'Brien & Sons", "Retail" },
            { "Baker", "Baker's Dozen", "Wholesale" },
            { "Carter", "Carter Ltd", "Retail" },
            { "Dalton", "Café Nord", "" },
        };
        // The list shows a customer's type as its group.
        run("INSERT INTO CustomerType (FullName) VALUES ('Retail')");
        // Two customer types, referred to by name from the customer inserts.
        run("INSERT INTO CustomerType (FullName) VALUES ('Wholesale')");
        // The subquery finds the type by name. For Dalton's empty group no type matches, so MAX
        // gives NULL and the customer has no type.
        for (const auto &c : customers)
            run("INSERT INTO Customer (CustomNomer, FullName, CompanyName, CustomerType) VALUES "
                "(?, ?, ?, "
                "(SELECT MAX(PKey) FROM CustomerType WHERE FullName = ?))",
                { Value(c.name), Value(c.name), Value(QString::fromUtf8(c.company)),
                    Value(c.group) });
        // With prices 9, 12.5 and 100, a text comparison would order "100" before "12,5", unlike a
        // numeric one.
        const struct
        {
            const char *code;
            double price;
        } items[] = { { "A-1", 9.0 }, { "B-2", 12.5 }, { "C-3", 100.0 } };
        // ProductName, FullName and code all hold the code, so rows are told apart by it.
        for (const auto &i : items)
            run("INSERT INTO Product (ProductName, FullName, ProductCode, SalesPrice, ProdType) "
                "VALUES (?, ?, ?, ?, 2)",
                { Value(i.code), Value(i.code), Value(i.code), Value(i.price) });
        // The dates sit on either side of March's first and last days: 2 Mar, 3 Mar, 31 Mar and 1
        // Apr.
        const struct
        {
            const char *number;
            QDate date;
        } invoices[] = { { "100", QDate(2024, 3, 2) }, { "101", QDate(2024, 3, 3) },
            { "102", QDate(2024, 3, 31) }, { "103", QDate(2024, 4, 1) } };
        for (const auto &i : invoices)
            run("INSERT INTO Invoice (InvNomer, TxnType, Date, Customer) VALUES (?, 0, ?, 0)",
                { Value(i.number), Value(i.date) });
    }

    // The first column of the rows of `select` that meet the list's criteria.
    QStringList rows(
        const QString &select, const QString &listName, FilterValues values, const QString &order)
    {
        const SqlCondition condition = FilterCriteria::build(listName, values, db().dialect());
        // An empty condition leaves the select without a WHERE. Otherwise the condition's text is
        // appended and its values are bound in order.
        const QString sql = condition.isEmpty() ? select : select + " WHERE " + condition.text;
        return column(sql + " ORDER BY " + order, condition.values);
    }
};

} // namespace

TEST_F(FilterCriteriaDb, CustomerCriteriaSelectTheirRows)
{
    // The list's query has its "SELECT *" replaced so that only FullName comes back. If the text
    // does not contain "SELECT *", the query is left as it is.
    const QString select = findListMode("Customer")->query().replace("SELECT *", "SELECT FullName");
    const struct
    {
        const char *what;
        FilterValues values;
        QStringList expected;
    } cases[] = {
        { "equal name with an apostrophe",
            [] {
                FilterValues v;
                v.chkName = 1;
                v.cmbName = "=";
                // The lower-case company text still matches Adams's "O'Brien & Sons", so equality
                // ignores case and the Name row compares the company.
                v.txtName = "o'brien & sons";
                return v;
            }(),
            { "Adams" } },
        { "like with an apostrophe",
            [] {
                FilterValues v;
                v.chkName = 1;
                v.cmbName = "Like";
                // Like matches a part of the text: only "Baker's Dozen" contains "'s".
                v.txtName = "'s";
                return v;
            }(),
            { "Baker" } },
        { "non-ASCII like",
            [] {
                FilterValues v;
                v.chkName = 1;
                v.cmbName = "Like";
                v.txtName = "Café";
                return v;
            }(),
            { "Dalton" } },
        { "name range",
            [] {
                FilterValues v;
                v.chkNumber = 1;
                v.txtNumberFrom = "B";
                // The upper end is inclusive and "Czz" sorts after "Carter", so Baker and Carter
                // fall in range.
                v.txtNumber = "Czz";
                return v;
            }(),
            { "Baker", "Carter" } },
        { "open name range",
            [] {
                FilterValues v;
                v.chkNumber = 1;
                // With no upper end, every name from "C" on matches, including Dalton.
                v.txtNumberFrom = "C";
                return v;
            }(),
            { "Carter", "Dalton" } },
        { "group",
            [] {
                FilterValues v;
                v.chkGroup = 1;
                v.cmbGroup = "=";
                // "retail" matches the Retail type regardless of case. Dalton, with no type, is
                // left out.
                v.txtGroup = "retail";
                return v;
            }(),
            { "Adams", "Carter" } },
        { "group and name joined",
            [] {
                FilterValues v;
                v.chkGroup = 1;
                v.cmbGroup = "=";
                v.txtGroup = "Retail";
                v.chkName = 1;
                v.cmbName = "Like";
                // Two checked rows are ANDed, leaving the Retail customer whose company contains
                // "Ltd".
                v.txtName = "Ltd";
                return v;
            }(),
            { "Carter" } },
        { "unchecked rows",
            [] {
                FilterValues v;
                // chkName is left at 0, so the operator and text add no criterion and all four
                // rows return.
                v.cmbName = "=";
                v.txtName = "x";
                return v;
            }(),
            { "Adams", "Baker", "Carter", "Dalton" } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(rows(select, "CustomerList", c.values, "FullName"), c.expected) << c.what;
}

TEST_F(FilterCriteriaDb, PricesCompareAsNumbers)
{
    const QString select = findListMode("Product")->query().replace("SELECT *", "SELECT FullName");
    const struct
    {
        const char *op;
        const char *amount;
        QStringList expected;
    } cases[] = {
        { ">", "12,5", { "C-3" } }, // text would put "100" before "12,5"
        { ">", "9.5", { "B-2", "C-3" } }, { "<", "1.000,00", { "A-1", "B-2", "C-3" } },
        { "<>", "12.50", { "A-1", "C-3" } },
        { "=", "abc", { "A-1", "B-2", "C-3" } }, // no amount: no criterion
    };
    for (const auto &c : cases) {
        FilterValues v;
        v.chkBalance = 1;
        v.cmbBalance = c.op;
        v.txtBalance = c.amount;
        EXPECT_EQ(rows(select, "ProductList", v, "FullName"), c.expected) << c.op << c.amount;
    }
}

TEST_F(FilterCriteriaDb, DatesIncludeBothEndsAndReadTwoDigitYears)
{
    const QString select = "SELECT InvNomer FROM Invoice";
    const struct
    {
        const char *from;
        const char *to;
        QStringList expected;
    } cases[] = {
        { "03/03/24", "", { "101", "102", "103" } },
        { "03/03/24", "03/31/24", { "101", "102" } },
        { "", "03/02/2024", { "100" } },
        { "", "", { "100", "101", "102", "103" } },
        { "not a date", "03/03/24", { "100", "101" } },
    };
    for (const auto &c : cases) {
        FilterValues v;
        v.chkDate = 1;
        v.txtDateFrom = c.from;
        v.txtDateTo = c.to;
        EXPECT_EQ(rows(select, "InvoiceList", v, "InvNomer"), c.expected) << c.from << " " << c.to;
    }
}
