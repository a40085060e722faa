// Every mode's query runs on both engines, brings the key first and the
// record's name second, and the template row is read by its mode.

#include "lists/engine/listmode.h"
#include "lists/engine/listquery.h"
#include "lists/engine/listtemplate.h"
#include "listsdatabase.h"

using namespace tiz;
using namespace tiz::lists;
using ListModes = tiz::test::ListsDatabaseTest;

// Database tests of the list modes. Every registered mode's query must return the key as
// CustomerKey first and the record's name second, and the tax code list must show its flags as Yes
// or No. ListTemplate::read must find the template row under the mode's form name. ListQuery::sql
// must check the sort against the select's real columns and fail when the select cannot run.
TEST_F(ListModes, EveryQueryBringsTheKeyAndTheName)
{
    const struct
    {
        const char *regim;
        const char *name; // the second column
    } cases[] = {
        { "Customer", "FullName" },
        { "Vendor", "FullName" },
        { "Product", "FullName" },
        { "Warehouse", "FullName" },
        { "PaymentTerms", "PaymentTerm" },
        { "Comments", "Comments" },
        { "CustomerType", "FullName" },
        { "JobType", "FullName" },
        { "CustomerTax", "TaxCode" },
        { "ShipVia", "ShippingMethod" },
        { "PaymentMethod", "PaymentMethod" },
        { "VendorType", "FullName" },
    };
    // The table must cover every registered mode, so a mode added without a case fails here.
    ASSERT_EQ(std::size(cases), size_t(listModeNames().size()));
    for (const auto &c : cases) {
        const ListMode *mode = findListMode(c.regim);
        ASSERT_NE(mode, nullptr) << c.regim;
        QStringList columns;
        // columnsOf asks the database for the query's column names.
        ASSERT_TRUE(ListQuery::columnsOf(db(), mode->query(), columns))
            << c.regim << ": " << db().errors().value(0).description.toStdString();
        ASSERT_GE(columns.size(), 2) << c.regim;
        // Names are compared in lower case, so the case the engine reports does not matter.
        EXPECT_EQ(columns[0].toLower(), "customerkey") << c.regim;
        EXPECT_EQ(columns[1].toLower(), QString::fromLatin1(c.name).toLower()) << c.regim;
    }
}

TEST_F(ListModes, LookupListsShowActiveAndTaxableAsYesOrNo)
{
    // The table is emptied, so only the two codes below are listed.
    run("DELETE FROM SalesTaxCode");
    run("INSERT INTO SalesTaxCode (TaxCode, Description, Taxable, InActive) VALUES (?, ?, ?, ?)",
        { Value("TX"), Value("Taxed"), Value(1), Value(0) });
    run("INSERT INTO SalesTaxCode (TaxCode, Description, Taxable, InActive) VALUES (?, ?, ?, ?)",
        { Value("NT"), Value("Free"), Value(0), Value(1) });
    // The key and code columns are replaced by a concatenation, so each row reads
    // "code:description".
    EXPECT_EQ(
        column(findListMode("CustomerTax")
                   ->query()
                   .replace("SELECT PKey AS CustomerKey, TaxCode,", "SELECT TaxCode || ':' ||")
            + " ORDER BY TaxCode"),
        (QStringList { "NT:Free", "TX:Taxed" }));
    const QStringList flags = column("SELECT Taxable || Active FROM ("
        + findListMode("CustomerTax")->query() + ") t ORDER BY TaxCode");
    // TX (Taxable 1, InActive 0) gives YesYes and NT (0, 1) gives NoNo, so Active reads the
    // inverse of InActive.
    EXPECT_EQ(flags, (QStringList { "NoNo", "YesYes" }));
}

TEST_F(ListModes, TheTemplateRowIsFoundByItsMode)
{
    std::optional<QString> text;
    // This first read succeeds whether or not the seeded data holds a row.
    ASSERT_TRUE(ListTemplate::read(db(), "Customer", text));
    const bool hadRow = text.has_value();
    // The Customer mode's template lives under the form name CustomerList.
    run("DELETE FROM Template WHERE FormName = ?", { Value("CustomerList") });
    ASSERT_TRUE(ListTemplate::read(db(), "Customer", text));
    // No row still counts as success, with no text.
    EXPECT_FALSE(text.has_value());
    run("INSERT INTO Template (FormName, TemplateName, TemplateScreen) VALUES (?, ?, ?)",
        { Value("CustomerList"), Value("Default"), Value("scrHead,check,1,1,Name") });
    ASSERT_TRUE(ListTemplate::read(db(), "Customer", text));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "scrHead,check,1,1,Name");
    (void)hadRow;
}

TEST_F(ListModes, QueryChecksItsSortAgainstTheSelectAndReportsAFailedSelect)
{
    ListQuery query;
    query.select = findListMode("Customer")->query();
    query.orderBy = "FullName Desc";
    QString text = "unchanged";
    // The sort is checked against the columns the select really returns.
    ASSERT_TRUE(query.sql(db(), text)) << db().errors().value(0).description.toStdString();
    EXPECT_TRUE(text.endsWith(" ORDER BY FullName DESC")) << text.toStdString();
    query.orderBy = "NoSuchColumn";
    ASSERT_TRUE(query.sql(db(), text));
    EXPECT_TRUE(text.endsWith(" ORDER BY CustomerKey")) << text.toStdString();

    // A select that cannot run is a failure, not a query without its sort.
    query.select = "SELECT CustomerKey FROM NoSuchTable";
    text = "unchanged";
    // Errors are cleared so the check below sees only this failure.
    db().clearErrors();
    EXPECT_FALSE(query.sql(db(), text));
    // On failure the text is left as it was and an error is recorded.
    EXPECT_EQ(text, "unchanged");
    EXPECT_FALSE(db().errors().isEmpty());
}
