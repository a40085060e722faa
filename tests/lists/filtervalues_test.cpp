// Reading typed amounts and stored dates, and the criteria of each list
// built as text with bound values.

#include "lists/filter/filtercriteria.h"
#include "lists/filter/filtervalues.h"
#include "platform/db/dialect.h"
#include "support/temporaryappfolder.h"

#include <gtest/gtest.h>

using tiz::Value;
using tiz::lists::FilterCriteria;
using tiz::lists::FilterValues;

// Either a point or a comma can be the decimal separator, with the other taken as grouping.
// "1,234.50" and "1.234,50" both give 1234.5, and a repeated comma in "1,234,567" is grouping.
// Spaces are dropped, so "1 0" gives 10. An apostrophe, an empty text or a lone point gives no
// amount.
TEST(FilterCriteria, AmountsAreReadWithAPointOrADecimalComma)
{
    const struct
    {
        const char *text;
        std::optional<double> amount;
    } cases[] = {
        { "12.5", 12.5 },
        { "12,5", 12.5 },
        { " 100 ", 100.0 },
        { "1,234.50", 1234.5 },
        { "1.234,50", 1234.5 },
        { "1,234,567", 1234567.0 },
        { "-3,25", -3.25 },
        { "", std::nullopt },
        { "abc", std::nullopt },
        { "12'5", std::nullopt },
        { "1 0", 10.0 },
        { ".", std::nullopt },
    };
    for (const auto &c : cases)
        EXPECT_EQ(FilterCriteria::readAmount(QString::fromUtf8(c.text)), c.amount) << c.text;
}

// Dates are read month first, with "/" or "." between the parts. The two-digit years 24 and 99
// become 2024 and 1999. The ISO form is read too. Month 13 and an empty text give an invalid date.
TEST(FilterCriteria, StoredDatesReadTwoAndFourDigitYears)
{
    EXPECT_EQ(FilterCriteria::readStoredDate("03/03/24"), QDate(2024, 3, 3));
    EXPECT_EQ(FilterCriteria::readStoredDate("12.31.99"), QDate(1999, 12, 31));
    EXPECT_EQ(FilterCriteria::readStoredDate("03/03/1924"), QDate(1924, 3, 3));
    EXPECT_EQ(FilterCriteria::readStoredDate("2024-03-03"), QDate(2024, 3, 3));
    EXPECT_FALSE(FilterCriteria::readStoredDate("13/45/24").isValid());
    EXPECT_FALSE(FilterCriteria::readStoredDate("").isValid());
}

TEST(FilterCriteria, EveryRowAddsItsBoundFragmentInOrder)
{
    const auto &dialect = tiz::db::Dialect::forEngine(tiz::db::Engine::Sqlite);
    FilterValues v;
    v.chkDate = 1;
    v.txtDateFrom = "03/03/24";
    v.chkName = 1;
    v.cmbName = "=";
    v.txtName = "O'Brien";
    v.chkStatus = 1;
    v.cmbStatus = 2;
    v.statusName = "Paid";
    // The fragments are joined by AND in Date, Name, Status order, with one bound value per
    // placeholder in that order. The apostrophe lives only in the bound value, and the status is
    // bound by its name, not its index.
    const auto condition = FilterCriteria::build("InvoiceList", v, dialect);
    EXPECT_EQ(condition.text,
        "Date >= ? AND " + dialect.equalsIgnoringCase("FullName", "?") + " AND StatusName = ?");
    EXPECT_EQ(condition.values,
        (QList<Value> { Value(QDate(2024, 3, 3)), Value("O'Brien"), Value("Paid") }));
}

TEST(FilterCriteria, RowsWithoutAUsableValueAddNothing)
{
    const auto &dialect = tiz::db::Dialect::forEngine(tiz::db::Engine::Sqlite);
    FilterValues v;
    // Each checked row lacks something usable: an operator, text, an offered operator, a date row
    // on this list, or a chosen status. Together they give an empty condition.
    v.chkTotal = 1; // no operator
    v.txtTotal = "5";
    v.chkName = 1; // no text
    v.cmbName = "Like";
    v.chkBalance = 1;
    v.cmbBalance = ">="; // not an operator the dialog offers
    v.txtBalance = "5";
    v.chkDate = 1; // a master-data list has no dates
    v.txtDateFrom = "03/03/24";
    v.chkStatus = 1; // no status chosen
    EXPECT_TRUE(FilterCriteria::build("CustomerList", v, dialect).isEmpty());
}

TEST(FilterCriteria, AnOpenNumberRangeHasNoUpperBound)
{
    const auto &dialect = tiz::db::Dialect::forEngine(tiz::db::Engine::Sqlite);
    FilterValues v;
    v.chkNumber = 1;
    v.txtNumberFrom = "100";
    // Whitespace only counts as no upper end, giving ">=" with one value. The number is bound as
    // text, "100".
    v.txtNumber = "  ";
    const auto condition = FilterCriteria::build("InvoiceList", v, dialect);
    EXPECT_EQ(condition.text, "InvNomer >= ?");
    EXPECT_EQ(condition.values, (QList<Value> { Value("100") }));
    v.txtNumber = "200";
    // With both ends given, the range becomes BETWEEN with two values.
    EXPECT_EQ(FilterCriteria::build("InvoiceList", v, dialect).text, "InvNomer BETWEEN ? AND ?");
}

TEST(FilterValues, AFirstReadGivesTheDefaultsAndAWriteReadsBack)
{
    tiz::test::TemporaryAppFolder folder;
    // Before any write, a read gives the defaults: unchecked rows, status -1 and empty texts.
    const FilterValues empty = FilterValues::read(folder.settingsPath(), "CustomerList");
    EXPECT_EQ(empty.chkName, 0);
    EXPECT_EQ(empty.cmbStatus, -1);
    EXPECT_TRUE(empty.txtName.isEmpty());

    FilterValues v;
    v.chkName = 1;
    v.cmbName = "Like";
    v.txtName = "Smith's";
    v.chkBalance = 1;
    v.cmbBalance = "<>";
    v.txtBalance = "12,5";
    v.cmbStatus = 3;
    v.txtDateFrom = "03/03/24";
    // Texts are written verbatim, the apostrophe and decimal comma included. A row never checked,
    // like Date, reads back as 0.
    ASSERT_TRUE(v.write(folder.settingsPath(), "CustomerList"));
    const FilterValues back = FilterValues::read(folder.settingsPath(), "CustomerList");
    EXPECT_EQ(back.chkName, 1);
    EXPECT_EQ(back.cmbName, "Like");
    EXPECT_EQ(back.txtName, "Smith's");
    EXPECT_EQ(back.chkBalance, 1);
    EXPECT_EQ(back.cmbBalance, "<>");
    EXPECT_EQ(back.txtBalance, "12,5");
    EXPECT_EQ(back.cmbStatus, 3);
    EXPECT_EQ(back.txtDateFrom, "03/03/24");
    EXPECT_EQ(back.chkDate, 0);
}
