// The printed list: a report header, page headers with page numbers, detail
// lines with formats, group and report sums; written to PDF and read back
// with pdftotext.

#include "lists/print/listreport.h"
#include "lists/print/pagewriter.h"
#include "listsdatabase.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "platform/print/fontmetricsmeasurer.h"
#include "platform/print/pagedisplaylist.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace tiz;
using namespace tiz::lists;

namespace {

// Runs pdftotext with -layout so each printed line stays one line of text, writing to standard
// output; if it does not finish within 30 seconds the text is empty and every check on it fails.
QString pdfText(const QString &path)
{
    QProcess process;
    process.start("pdftotext", { "-layout", path, "-" });
    if (!process.waitForFinished(30000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

class ListReportDb : public tiz::test::ListsDatabaseTest
{
protected:
    // Adds customers 1 to count in one transaction that must commit. Names are padded to three
    // digits (Customer 001 to Customer 120). Customer 1's company has non-ASCII letters and an
    // ampersand. KeyCode is Odd for odd i and Even for even i.
    void addCustomers(int count)
    {
        db::Transaction transaction(db());
        for (int i = 1; i <= count; ++i)
            run("INSERT INTO Customer (CustomNomer, FullName, CompanyName, Phone1, KeyCode) VALUES "
                "(?, ?, ?, ?, ?)",
                { Value(QString::number(i)),
                    Value(QStringLiteral("Customer %1").arg(i, 3, 10, QLatin1Char('0'))),
                    Value(i == 1 ? QStringLiteral("Ünal & Søn, Ltd")
                                 : QStringLiteral("Company %1").arg(i)),
                    Value("555"), Value(i % 2 ? "Odd" : "Even") });
        ASSERT_TRUE(transaction.commit());
    }

    // Three columns. Only Amount has a format, "###,##0.00", which the tests read back as two
    // decimals with thousands separators, e.g. 120060.0 printed as 120,060.00.
    ListReport report()
    {
        ListReport r;
        r.title = "Customers";
        r.columns = { { "FullName", "Customer", 3000, false, {}, false },
            { "CompanyName", "Company Name", 3400, false, {}, false },
            { "Amount", "Total", 1800, true, "###,##0.00", true } };
        return r;
    }
};

} // namespace

TEST_F(ListReportDb, APrintedListReadsBackFromItsPdf)
{
    addCustomers(120);
    db::Recordset rows;
    ASSERT_TRUE(rows.open(db(),
        "SELECT FullName, CompanyName, CustomerKey * 1000.5 AS Amount FROM Customer "
        "ORDER BY CustomerKey"));
    print::PageDisplayList pages;
    print::FontMetricsMeasurer measurer;
    // layout returns the page count. 120 rows must take at least two pages, so the first and last
    // page headers differ.
    const int count = report().layout(rows, measurer, pages);
    ASSERT_GE(count, 2);
    EXPECT_EQ(rows.absolutePosition(), 1); // the rows' cursor did not move

    QTemporaryDir folder;
    const QString path = folder.filePath("list.pdf");
    // An empty string from toPdf means the file was written; otherwise ASSERT_EQ prints the error
    // text it returned.
    ASSERT_EQ(PageWriter::toPdf(pages, path, "Customers"), QString());
    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains("Customers")) << text.left(400).toStdString();
    // The first page and the last both carry the total page count, e.g. with 3 pages "Page 1 of 3"
    // and "Page 3 of 3".
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of %1").arg(count)));
    EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %1").arg(count)));
    EXPECT_TRUE(text.contains(QStringLiteral("Ünal & Søn, Ltd")));
    EXPECT_TRUE(text.contains("Customer 120"));
    EXPECT_TRUE(text.contains("120,060.00")); // the last row's amount, formatted
    // The sum of 1000.5 * (1 + ... + 120) = 7,263,630.00 closes the report.
    EXPECT_TRUE(text.contains("7,263,630.00"));
    // The headings are repeated on every page.
    EXPECT_EQ(text.count("Company Name"), count);
}

TEST_F(ListReportDb, GroupsGetTheirOwnSums)
{
    addCustomers(4);
    // Ordered by KeyCode first so each group's rows are consecutive, Even before Odd.
    db::Recordset rows;
    ASSERT_TRUE(rows.open(db(),
        "SELECT FullName, CompanyName, KeyCode, CustomerKey * 1.0 AS Amount "
        "FROM Customer ORDER BY KeyCode, CustomerKey"));
    ListReport r = report();
    r.groupField = "KeyCode";
    print::PageDisplayList pages;
    print::FontMetricsMeasurer measurer;
    r.layout(rows, measurer, pages);
    // Every text item the pages hold, in order, joined by '|', so a group's label followed by its
    // sum reads as "Even|6.00".
    QStringList lines;
    for (const auto &item : pages.texts())
        lines << item.text;
    // Even: 2 + 4, Odd: 1 + 3, all: 10.
    const QString all = lines.join('|');
    EXPECT_TRUE(all.contains("Even|6.00")) << all.toStdString();
    EXPECT_TRUE(all.contains("Odd|4.00")) << all.toStdString();
    EXPECT_TRUE(all.contains("Total|10.00")) << all.toStdString();
}
