// The wizard's reports read through their statements on the fixture company:
// every catalogue column exists in its source, and each row condition picks
// the rows its operator names, with typed values bound.
#include "db/databasebuilder.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/statement.h"
#include "reports/wizard/reportcatalogue.h"
#include "reports/wizard/reportquery.h"
#include "support/localescope.h"
#include "support/qstringprinter.h"
#include "support/testdatabase.h"
#include "support/viewfixture.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::reports;
using tiz::test::TestDatabase;

namespace {

// Suite fixture for the report wizard's statements. The database, its schema and the changed rows
// are built once in SetUpTestSuite and shared by every test in the suite.
class ReportQueries : public ::testing::Test
{
protected:
    // Runs once before the first test. It opens the test database, builds the schema, inserts the
    // view fixture's rows, moves three invoices onto consecutive days and renames customer 1. An
    // ASSERT that fails here returns from this function at once, so the steps after it do not run.
    static void SetUpTestSuite()
    {
        // Allocated and held in a static pointer so that it outlives each test; TearDownTestSuite
        // deletes it.
        database = new TestDatabase;
        ASSERT_TRUE(database->isReady());
        schema::DatabaseBuilder builder(database->connection());
        ASSERT_TRUE(builder.build()) << builder.lastError().toStdString();
        ASSERT_TRUE(test::ViewFixture::insertInto(database->connection()))
            << test::errorsOf(database->connection()).toStdString();
        // Three invoice dates apart, for the date operators.
        const QList<std::pair<const char *, QDate>> dates = {
            {"I1", QDate(2004, 3, 4)}, {"I2", QDate(2004, 3, 5)}, {"sr000001", QDate(2004, 3, 6)}};
        // Date and invoice number are bound as values. The first two entries give I1 the 4th and
        // I2 the 5th, so "3/5/04" in the cases below falls on I2.
        for (const auto &[number, day] : dates)
            ASSERT_TRUE(db().execute("UPDATE Invoice SET Date = ? WHERE InvNomer = ?", {Value(day), Value(number)}));
        // The fixture's own date for the rest lies after these.
        ASSERT_LT(QDate(2004, 3, 6), db().scalar("SELECT MIN(Date) FROM Invoice WHERE InvNomer = 'I3'").toDateTime().date());
        // A customer name with an apostrophe.
        ASSERT_TRUE(db().execute("UPDATE Customer SET FullName = ? WHERE CustomerKey = 1", {Value("O'Hara")}))
            << test::errorsOf(db()).toStdString();
    }
    // Resets the pointer after deleting it, so a later SetUpTestSuite starts from nullptr, as the
    // static definition does.
    static void TearDownTestSuite()
    {
        delete database;
        database = nullptr;
    }
    // Valid only between SetUpTestSuite and TearDownTestSuite, since it dereferences the shared
    // pointer.
    static db::Connection &db() { return database->connection(); }

    // The distinct values of `column` in the rows the statement gives,
    // joined in reading order; "failed: ..." when it fails.
    static QString read(const BoundStatement &statement, const QString &column)
    {
        // Errors come back as text rather than aborting, so an EXPECT_EQ on the result prints the
        // database error and the SQL in its failure message.
        db::Statement query = db().prepare(statement.sql);
        if (!query.isValid() || !query.exec(statement.values))
            return "failed: " + test::errorsOf(db()) + " in " + statement.sql;
        QStringList seen;
        while (query.next()) {
            const QString value = query.value(column).toText();
            // Keeps only the first occurrence and its position. An invoice read on three detail
            // rows, such as I1 I1 I2, gives "I1 I2".
            if (!seen.contains(value))
                seen << value;
        }
        // Checked after the loop, so a read that stops part way is reported as a failure instead
        // of as a shorter list.
        if (query.failed())
            return "failed: " + test::errorsOf(db());
        return seen.join(' ');
    }

    // Counts every row, duplicates included, and returns -1 on any failure. Two statements that
    // give the same rowCount therefore agree on rows, not only on distinct values.
    static int rowCount(const BoundStatement &statement)
    {
        db::Statement query = db().prepare(statement.sql);
        if (!query.isValid() || !query.exec(statement.values))
            return -1;
        int rows = 0;
        while (query.next())
            ++rows;
        return query.failed() ? -1 : rows;
    }

    // Dereferences the catalogue lookup without a check, so the catalogue must hold an entry named
    // "Shipping Report".
    static ReportEntry shipping() { return *ReportCatalogue::entry("Shipping Report"); }
    // Returns the index of the first field whose caption matches. When none matches, it records a
    // non-fatal failure and returns 0, so the test goes on using field 0.
    static int fieldOf(const ReportEntry &entry, const QString &caption)
    {
        for (int i = 0; i < entry.fields.size(); ++i) {
            if (entry.fields[i].caption == caption)
                return i;
        }
        ADD_FAILURE() << "no field " << caption.toStdString();
        return 0;
    }

    static TestDatabase *database;
};

TestDatabase *ReportQueries::database = nullptr;

TEST_F(ReportQueries, EveryCatalogueColumnResolvesInItsSource)
{
    // Each report in the catalogue gets one row per field from index 1 on, each with the "All"
    // operator. The statements then list every column without filtering any row.
    for (const QString &name : ReportCatalogue::names()) {
        const ReportEntry entry = *ReportCatalogue::entry(name);
        QList<WizardRow> rows;
        for (int i = 1; i < entry.fields.size(); ++i)
            rows << WizardRow{i, "All", "", "", true, false, i == 1, false};
        // The CSV statement must give one caption per wizard row, field 0 excluded, and must
        // prepare and run on the fixture.
        const CsvStatement csv = ReportQuery(db().dialect(), entry, rows).csvStatement(0);
        // ASSERT ends the whole test at the first report whose caption count differs; the reports
        // after it are not checked.
        ASSERT_EQ(csv.captions.size(), entry.fields.size() - 1) << name.toStdString();
        db::Statement query = db().prepare(csv.sql);
        EXPECT_TRUE(query.isValid() && query.exec(csv.values) && !query.failed())
            << (name + ": " + test::errorsOf(db()) + " in " + csv.sql).toStdString();
        // The print statement reads every column by name.
        const ReportStatement report = ReportQuery(db().dialect(), entry, rows).reportStatement(0);
        db::Statement all = db().prepare(report.sql);
        ASSERT_TRUE(all.isValid() && all.exec(report.values)) << (name + ": " + test::errorsOf(db())).toStdString();
        // columnIndex is 0 or more only when the result set has a column of that name. Each
        // field's column must therefore come out of the report statement under its own name.
        for (int i = 1; i < entry.fields.size(); ++i)
            EXPECT_GE(all.columnIndex(entry.fields[i].column), 0) << (name + " " + entry.fields[i].column).toStdString();
    }
}

// One row condition on the Shipping Report, with the invoice numbers it must select and the filter
// line the report must print for it.
struct ConditionCase
{
    const char *caption;
    const char *op;
    const char *first;
    const char *second;
    const char *invoices;     // the invoice numbers the report gives, sorted
    const char *filterEntry;  // the printed filter line
};

// Worked cases. Amount > 25 keeps I1 I2 I4. "abc" as an amount prints as 0 and matches nothing.
// From with no upper amount prints "Between 5 And 0" and matches nothing. Date From with an empty
// end reaches 01/01/2161, and with an empty start begins at 01/01/1961. Invoice No From with both
// ends empty spans ' ' to 'Z'. An unparsable date and "All" add no filter line. "i2" with =
// matches I2. The quoted customer text is bound as one value and matches no name.
const ConditionCase conditionCases[] = {
    {"Invoice No", "=", "i2", "", "I2", "Invoice No = 'i2'; "},
    {"Invoice No", "Like", "sr", "", "sr000001", "Invoice No Like sr; "},
    {"Invoice No", "From", "I1", "I3", "I1 I2 I3", "Invoice No Between 'I1' And 'I3'; "},
    {"Invoice No", "From", "", "", "I1 I2 I3 I4 sr000001", "Invoice No Between ' ' And 'Z'; "},
    {"Invoice No", "All", "I1", "I2", "I1 I2 I3 I4 sr000001", ""},
    {"Customer", "=", "O'Hara", "", "I1 I2 I3 I4 sr000001", "Customer = 'O'Hara'; "},
    {"Customer", "Like", "'", "", "I1 I2 I3 I4 sr000001", "Customer Like '; "},
    {"Customer", "=", "x' OR 1=1 OR 'x", "", "", "Customer = 'x' OR 1=1 OR 'x'; "},
    {"Amount", ">", "25", "", "I1 I2 I4", "Amount > 25; "},
    {"Amount", "<>", "50", "", "I1 I3 I4 sr000001", "Amount <> 50; "},
    {"Amount", "<", "abc", "", "", "Amount < 0; "},
    {"Amount", "From", "5", "", "", "Amount Between 5 And 0; "},
    {"Amount", "From", "30", "40", "I1", "Amount Between 30 And 40; "},
    {"Date", "=", "3/5/04", "", "I2", "Date = 03/05/04; "},
    {"Date", ">", "03/05/2004", "", "I3 I4 sr000001", "Date > 03/05/04; "},
    {"Date", "<", "3/5/04", "", "I1", "Date < 03/05/04; "},
    {"Date", "<>", "3/5/04", "", "I1 I3 I4 sr000001", "Date <> 03/05/04; "},
    {"Date", "=", "not a date", "", "I1 I2 I3 I4 sr000001", ""},
    {"Date", "From", "3/5/04", "", "I2 I3 I4 sr000001", "Date Between 03/05/04 And 01/01/2161; "},
    {"Date", "From", "", "3/5/04", "I1 I2", "Date Between 01/01/1961 And 03/05/04; "},
};

TEST_F(ReportQueries, EachOperatorPicksItsRowsInBothLocales)
{
    // The same expected invoices and filter lines hold in both the C and en_US locales. Both
    // "3/5/04" and "03/05/2004" must read as 5 March 2004 in each locale.
    for (const char *localeName : {"C", "en_US"}) {
        test::LocaleScope locale{QLocale(QString::fromLatin1(localeName))};
        for (const ConditionCase &c : conditionCases) {
            const ReportEntry entry = shipping();
            // The first row keeps Invoice No in the statement unfiltered, so read can pick
            // InvNomer. The second row carries the case's condition.
            const QList<WizardRow> rows = {
                WizardRow{fieldOf(entry, "Invoice No"), "All", "", "", true, false, true, false},
                WizardRow{fieldOf(entry, c.caption), c.op, c.first, c.second, true, false, false, false},
            };
            const ReportStatement statement = ReportQuery(db().dialect(), entry, rows).reportStatement(0);
            // The expected lists are sorted and read keeps reading order, so the statement itself
            // must return the invoices in this order.
            EXPECT_EQ(read(statement, "InvNomer"), QString::fromLatin1(c.invoices))
                << localeName << " " << c.caption << " " << c.op << " " << c.first;
            EXPECT_EQ(statement.filterLine, QString::fromUtf8(c.filterEntry)) << localeName << " " << c.caption;
        }
    }
}

TEST_F(ReportQueries, GroupRowFiltersGroupsAndSortsByTheGroupFirst)
{
    const ReportEntry entry = shipping();
    const int invoice = fieldOf(entry, "Invoice No");
    const int amount = fieldOf(entry, "Amount");
    const QList<WizardRow> rows = {
        WizardRow{amount, ">", "15", "", true, false, true, true},
        WizardRow{invoice, "Like", "I", "", true, true, false, false},
    };
    const ReportQuery query(db().dialect(), entry, rows);
    const ReportStatement report = query.reportStatement(0);
    EXPECT_EQ(report.groupColumn, "InvNomer");
    EXPECT_EQ(read(report, "InvNomer"), "I1 I2 I4");
    EXPECT_EQ(report.filterLine, "Amount > 15; Invoice No Like I; ");

    // The CSV statement puts the group column first and reads the rows the
    // report reads, in its order.
    const CsvStatement csv = query.csvStatement(0);
    // The group caption comes first in the CSV even though its row is second in the wizard.
    EXPECT_EQ(csv.captions, QStringList({"Invoice No", "Amount"}));
    EXPECT_EQ(read(csv, "InvNomer"), "I1 I2 I4");
    // Equal row counts show that the CSV reads the same rows as the report, not only the same
    // invoices.
    EXPECT_EQ(rowCount(csv), rowCount(report));
}

// The first row has field 0 and no operator but its group flag set. No group results from it, so
// the grouping is off in the query, the print statement and the CSV statement.
TEST_F(ReportQueries, GroupOptionOnAnEmptyRowSwitchesGroupingOff)
{
    const ReportEntry entry = shipping();
    const QList<WizardRow> rows = {
        WizardRow{0, "", "", "", false, true, false, false},
        WizardRow{fieldOf(entry, "Invoice No"), "=", "I2", "", true, false, false, false},
    };
    const ReportQuery query(db().dialect(), entry, rows);
    EXPECT_EQ(query.groupRow(), -1);
    const ReportStatement report = query.reportStatement(0);
    EXPECT_TRUE(report.groupColumn.isEmpty());
    EXPECT_EQ(read(report, "InvNomer"), "I2");
    // Checked on the SQL text itself, so any GROUP BY clause would fail the test.
    EXPECT_FALSE(query.csvStatement(0).sql.contains("GROUP BY"));
}

// Every location together, the location report's On Hand of every item is
// the stock list's figure: a non-depleting ticket shows what the Stock view
// shows (4, not the 1 its sales would leave), a service nothing, the
// transfer's two ends cancel out.
TEST_F(ReportQueries, TheLocationReportForEveryLocationIsTheStockFigure)
{
    const ReportEntry entry = *ReportCatalogue::entry("Inventory Location Report");
    // With no wizard rows and location 0, the statement reads every item across all locations.
    const ReportQuery query(db().dialect(), entry, {});
    const BoundStatement all = query.reportStatement(0);
    db::Statement report = db().prepare(all.sql);
    ASSERT_TRUE(report.isValid() && report.exec(all.values)) << test::errorsOf(db()).toStdString();
    int items = 0;
    while (report.next()) {
        const Value key = report.value("ProductKey");
        // The report's ProductKey is matched against Stock's CustomerKey column as the schema
        // names it, and each On Hand must equal that Stock row's On_Hand.
        const Value stock = db().scalar("SELECT On_Hand FROM Stock WHERE CustomerKey = ?", {key});
        EXPECT_DOUBLE_EQ(report.value("OnHandL").toDouble(), stock.toDouble()) << "item " << key.toInteger();
        ++items;
    }
    ASSERT_FALSE(report.failed()) << test::errorsOf(db()).toStdString();
    // More than two items makes sure the comparison loop ran over real rows and not an empty
    // result.
    EXPECT_GT(items, 2);
    // Restricted to bar code T-1, the report gives one distinct On Hand, 4, the Stock view's
    // figure.
    const BoundStatement ticket
        = ReportQuery(db().dialect(), entry,
                      {WizardRow{fieldOf(entry, "Bar Code"), "=", "T-1", "", true, false, false, false}})
              .reportStatement(0);
    EXPECT_EQ(read(ticket, "OnHandL"), "4");
}

TEST_F(ReportQueries, LocationReportGivesOnHandPerLocationAndForAll)
{
    const ReportEntry entry = *ReportCatalogue::entry("Inventory Location Report");
    const int onHand = fieldOf(entry, "On Hand");
    const int code = fieldOf(entry, "Bar Code");
    const QList<WizardRow> rows = {
        WizardRow{code, "=", "W-1", "", true, false, false, false},
        WizardRow{onHand, "<>", "12345", "", true, false, true, false},
    };
    const ReportQuery query(db().dialect(), entry, rows);
    // Location 1, every location (0) and location 999 give three On Hand readings for W-1.
    // Location 999 has no movement and reads "0" rather than giving no rows.
    const QString atOne = read(query.reportStatement(1), "OnHandL");
    const QString atAll = read(query.reportStatement(0), "OnHandL");
    const QString atNone = read(query.reportStatement(999), "OnHandL");
    EXPECT_FALSE(atOne.startsWith("failed")) << atOne.toStdString();
    EXPECT_NE(atOne, atAll) << "location 100 also moves W-1";
    EXPECT_EQ(atNone, "0");
    // The per-location statement must also read the UserName column without failing.
    EXPECT_EQ(read(query.reportStatement(1), "UserName").startsWith("failed"), false);
    // The CSV statement for location 1 must prepare and run on the fixture.
    const CsvStatement csv = query.csvStatement(1);
    db::Statement statement = db().prepare(csv.sql);
    EXPECT_TRUE(statement.isValid() && statement.exec(csv.values)) << (test::errorsOf(db()) + csv.sql).toStdString();
}

}  // namespace
