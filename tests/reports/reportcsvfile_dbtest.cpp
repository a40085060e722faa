// The wizard's CSV file on the fixture company.
#include "db/databasebuilder.h"
#include "platform/db/connection.h"
#include "reports/wizard/reportcatalogue.h"
#include "reports/wizard/reportcsvfile.h"
#include "reports/wizard/reportquery.h"
#include "support/qstringprinter.h"
#include "support/testdatabase.h"
#include "support/viewfixture.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::reports;

namespace {

class ReportCsv : public ::testing::Test
{
protected:
    // Builds the schema and the view fixture's rows, then gives invoice I1 a salesperson whose
    // name contains a comma, so the CSV writer has to quote it.
    void SetUp() override
    {
        ASSERT_TRUE(database.isReady());
        schema::DatabaseBuilder builder(database.connection());
        ASSERT_TRUE(builder.build()) << builder.lastError().toStdString();
        ASSERT_TRUE(test::ViewFixture::insertInto(database.connection()));
        ASSERT_TRUE(database.connection().execute("UPDATE Invoice SET Salesperson = ? WHERE InvNomer = 'I1'",
                                                  {Value("Smith, Ann")}));
    }
    QByteArray fileText(const QString &path)
    {
        QFile file(path);
        // A missing file reads as "missing", so it can never equal an expected text, including an
        // empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
    }
    CsvStatement invoices(const QString &number)
    {
        const ReportEntry entry = *ReportCatalogue::entry("Invoice Report");
        // Invoice #, Salesperson and Total, filtered by number.
        const QList<WizardRow> rows = {WizardRow{2, "=", number, "", true, false, true, false},
                                       WizardRow{15, "All", "", "", true, false, false, false},
                                       WizardRow{13, "All", "", "", true, false, false, false}};
        // The statement is built for the connection's SQL dialect from the catalogue entry and
        // these rows.
        return ReportQuery(database.connection().dialect(), entry, rows).csvStatement(0);
    }

    test::TestDatabase database;
};

TEST_F(ReportCsv, RowsFollowTheCaptionsAndAnEmptyLineEndsTheFile)
{
    // The path has no extension, which checks that the writer does not add one.
    const QString path = database.folder() + "/Report";
    ReportCsvFile file(database.connection());
    ASSERT_TRUE(file.write(invoices("I1"), path)) << file.errorText().toStdString();
    // The name is used as given; a comma is quoted.
    EXPECT_EQ(fileText(path), QByteArray("Invoice #,Salesperson,Total\r\nI1,\"Smith, Ann\",100\r\n\r\n"));
}

// Grouped on a row below the wizard's first, the group's column leads the
// file, its caption leading the header: every value stays under its own
// caption.
TEST_F(ReportCsv, TheGroupLeadsTheFileWithItsValuesUnderItsCaption)
{
    const ReportEntry entry = *ReportCatalogue::entry("Invoice Report");
    // Invoice #, Salesperson (the group) and Total.
    const QList<WizardRow> rows = {WizardRow{2, "=", "I1", "", true, false, true, false},
                                   WizardRow{15, "All", "", "", true, true, false, false},
                                   WizardRow{13, "All", "", "", true, false, false, false}};
    const CsvStatement csv = ReportQuery(database.connection().dialect(), entry, rows).csvStatement(0);
    const QString path = database.folder() + "/Grouped.csv";
    ReportCsvFile file(database.connection());
    ASSERT_TRUE(file.write(csv, path)) << file.errorText().toStdString();
    // Salesperson moved to the front of both the header and the data line, even though it is the
    // second wizard row.
    EXPECT_EQ(fileText(path), QByteArray("Salesperson,Invoice #,Total\r\n\"Smith, Ann\",I1,100\r\n\r\n"));
}

TEST_F(ReportCsv, AnEmptyResultGivesTheCaptionsAndTwoLineEnds)
{
    const QString path = database.folder() + "/empty.csv";
    ReportCsvFile file(database.connection());
    ASSERT_TRUE(file.write(invoices("none"), path)) << file.errorText().toStdString();
    // Only the header line and the closing empty line remain when no invoice matches.
    EXPECT_EQ(fileText(path), QByteArray("Invoice #,Salesperson,Total\r\n\r\n"));
}

TEST_F(ReportCsv, AFailedStatementLeavesTheOldFileAndSaysWhy)
{
    const QString path = database.folder() + "/kept.csv";
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    CsvStatement broken = invoices("I1");
    // The statement reads from the InvPay3 view; naming a view that does not exist makes it fail
    // when run.
    broken.sql.replace("InvPay3", "NoSuchView");
    ReportCsvFile file(database.connection());
    EXPECT_FALSE(file.write(broken, path));
    EXPECT_FALSE(file.errorText().isEmpty());
    // The old content shows the file is not overwritten when the statement fails.
    EXPECT_EQ(fileText(path), QByteArray("old"));
}

}  // namespace
