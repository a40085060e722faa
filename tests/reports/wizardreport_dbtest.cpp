// A wizard report printed from the fixture company: group captions,
// sub-totals, the total, the filter line and the comments as they come out
// of the PDF; the first page before every row is read; the messages of a
// report that cannot be shown.
#include "core/connection/companysettings.h"
#include "db/databasebuilder.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "reports/wizard/reportcatalogue.h"
#include "reports/wizard/reportlistdin.h"
#include "reports/wizard/print/reportpagelayout.h"
#include "reports/wizard/print/reportpagesource.h"
#include "reports/wizard/reportprinter.h"
#include "reports/wizard/reportprintjob.h"
#include "reports/wizard/print/reportpreview.h"
#include "reports/wizard/print/wizardreport.h"
#include "support/localescope.h"
#include "support/qstringprinter.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"
#include "support/testdatabase.h"
#include "support/viewfixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::reports;
using tiz::test::TestDatabase;

namespace {

// Runs pdftotext in layout mode with "-" as the output file, so the page text arrives on standard
// output. It waits at most 30 s. A timeout gives an empty string, which every caller rejects with
// ASSERT_FALSE(isEmpty()).
QString pdfLines(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000))
        return {};
    // One blank between words, so that a line reads as its texts in order.
    QString text = QString::fromUtf8(process.readAllStandardOutput());
    // Runs of blanks and tabs collapse first, so any indent becomes exactly one blank. The next
    // line then strips that single blank. For example, "   Total     12   3.00" becomes "Total 12
    // 3.00".
    text.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    // (?m) makes ^ match at the start of every line, not only at the start of the whole text.
    text.replace(QRegularExpression(QStringLiteral("(?m)^ ")), QString());
    return text;
}

// The database is built and filled once per suite and shared by every test. Tests that insert rows
// do it inside a transaction and roll it back, so later tests still see only the fixture data.
class WizardReports : public ::testing::Test
{
protected:
    // The schema must exist before ViewFixture inserts its rows, so the build comes first. A
    // failed step aborts the suite with the builder's or the connection's errors.
    static void SetUpTestSuite()
    {
        database = new TestDatabase;
        ASSERT_TRUE(database->isReady());
        schema::DatabaseBuilder builder(database->connection());
        ASSERT_TRUE(builder.build()) << builder.lastError().toStdString();
        ASSERT_TRUE(test::ViewFixture::insertInto(database->connection()))
            << test::errorsOf(database->connection()).toStdString();
    }
    static void TearDownTestSuite()
    {
        delete database;
        database = nullptr;
    }
    // Resets both global number formats before each test. Expected sums are written with thousands
    // separators and two decimals, e.g. 1234.5 as "1,234.50".
    void SetUp() override
    {
        Module1::gAmountFormat = QStringLiteral("###,##0.00");
        Module1::gPriceFormat = QStringLiteral("###,##0.00");
    }
    static db::Connection &db() { return database->connection(); }

    // Linear search by caption. A missing caption records a non-fatal failure and returns 0, so
    // the test goes on with the first field instead of stopping.
    static int fieldOf(const ReportEntry &entry, const QString &caption)
    {
        for (int i = 0; i < entry.fields.size(); ++i) {
            if (entry.fields[i].caption == caption)
                return i;
        }
        ADD_FAILURE() << "no field " << caption.toStdString();
        return 0;
    }

    // Dereferences the catalogue lookup, so the "Shipping Report" entry must exist. The entry is
    // copied into the job, which lets a test change it, as the NoSuchView test changes its source.
    static ReportPrintJob shippingJob()
    {
        ReportPrintJob job;
        job.entry = *ReportCatalogue::entry(QStringLiteral("Shipping Report"));
        job.header = job.entry.title;
        job.fonts = ReportFonts::design(0);
        return job;
    }
    // The filter defaults to op "All" with no first value, which filters nothing. shown, sum and
    // group are copied unchanged onto the WizardRow.
    static void addRow(ReportPrintJob &job, const QString &caption, bool shown, bool sum = false,
                       bool group = false, const QString &op = QStringLiteral("All"), const QString &first = {})
    {
        WizardRow row;
        row.field = fieldOf(job.entry, caption);
        row.op = op;
        row.first = first;
        row.shown = shown;
        row.sum = sum;
        row.group = group;
        job.rows << row;
    }

    // The preview's footer bands, each as its section and its first
    // `texts` texts ("GroupFooter 900.0001|101.01"), every page laid out.
    static int footersOf(QDialog &dialog, int texts, QStringList &footers)
    {
        // Anything but a ReportPreview, or a failed layOutRest, returns without collecting
        // footers. The test then sees an empty or short list.
        auto *preview = qobject_cast<ReportPreview *>(&dialog);
        EXPECT_NE(preview, nullptr);
        if (!preview || !preview->layOutRest())
            return int(QDialog::Rejected);
        const ReportPageLayout &layout = preview->pages().layout();
        const QList<ReportSection> &sections = layout.design().report.sections();
        // Page numbers run from 1 to completedPages inclusive. layOutRest above has just laid out
        // every page.
        for (int number = 1; number <= layout.completedPages(); ++number) {
            const ReportStoredPage &page = layout.page(number);
            for (const ReportStoredPage::Band &band : page.bands) {
                // band.section is an index into the design's sections, which gives the band its
                // section name.
                const QString &section = sections[band.section].name;
                if (section != QLatin1String("GroupFooter") && section != QLatin1String("ReportFooter"))
                    continue;
                QStringList shown;
                // Reads the texts in order starting at band.firstText. This relies on the wanted
                // sums being the band's first `texts` texts.
                for (int text = 0; text < texts; ++text)
                    shown << page.text(band.firstText + text).toString();
                footers << section + u' ' + shown.join(u'|');
            }
        }
        // Every path returns Rejected, so the responder closes the preview as if it were cancelled
        // once the footers are read.
        return int(QDialog::Rejected);
    }

    // Owned by the suite. It is created in SetUpTestSuite and deleted in TearDownTestSuite.
    static TestDatabase *database;
};

TestDatabase *WizardReports::database = nullptr;

TEST_F(WizardReports, AGroupedReportPrintsGroupsSubTotalsTotalFilterAndComments)
{
    // US English makes the printed separators commas and points, matching the strings built with
    // the `us` locale below.
    test::LocaleScope locale(QLocale(QLocale::English, QLocale::UnitedStates));
    test::ScriptedResponder responder;
    ReportPrintJob job = shippingJob();
    // The description groups the rows but is not a column, so it appears only in the group
    // captions.
    addRow(job, "Item Description", false, false, true);
    addRow(job, "Item", true);
    // The "> 0" filter is what the printed filter line echoes and what the yardstick query repeats
    // in its WHERE clause.
    addRow(job, "Quantity", true, true, false, ">", "0");
    addRow(job, "Amount", true, true);
    // A sum asked of a text column: the final count check shows it adds no sub-total line of its
    // own.
    addRow(job, "Customer", true, true);  // a text: no sum
    job.printFilter = true;
    job.comments = QStringLiteral("Checked by Ann");

    WizardReport report;
    // On failure, the responder's last prompt explains why prepare refused.
    ASSERT_TRUE(report.prepare(db(), job)) << responder.lastPrompt().toStdString();
    EXPECT_TRUE(responder.messages().isEmpty());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report.pdf"));
    // writePdf returns an error text. An empty string means the PDF was written.
    ASSERT_EQ(report.pages().writePdf(path, job.header), QString());
    const QString text = pdfLines(path);
    ASSERT_FALSE(text.isEmpty());

    // The header is the entry's title, which prints as "Sales Report" rather than the catalogue
    // name used to look it up.
    EXPECT_TRUE(text.contains("Sales Report")) << text.toStdString();
    EXPECT_TRUE(text.contains("Report Filter: Quantity > 0;")) << text.toStdString();
    EXPECT_TRUE(text.contains("Checked by Ann")) << text.toStdString();
    EXPECT_TRUE(text.contains("Page 1")) << text.toStdString();

    // The yardstick: the same rows summed per description by the engine.
    db::Statement sums = db().prepare(
        "SELECT Description, SUM(Quantity), SUM(Extention) FROM SalesReport WHERE Quantity > 0 "
        "GROUP BY Description ORDER BY Description");
    ASSERT_TRUE(sums.exec()) << test::errorsOf(db()).toStdString();
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    double quantity = 0, amount = 0;
    // Starts at -1 so a first caption found at offset 0 still passes. A missing caption gives
    // indexOf -1, which fails the check.
    qsizetype previous = -1;
    int groups = 0;
    while (sums.next()) {
        const QString caption = QStringLiteral("Item Description: ") + sums.value(0).toText();
        // The trailing newline keeps one description from matching as the prefix of a longer one.
        const qsizetype at = text.indexOf(caption + QLatin1Char('\n'));
        // Captions must appear in the same order as the query's ORDER BY Description.
        EXPECT_GT(at, previous) << caption.toStdString() << "\n" << text.toStdString();
        previous = at;
        // Quantity is printed with no decimals and the amount with two, both in US form, e.g. 1500
        // and 2500.5 give "Sub Total: 1,500 2,500.50".
        const QString subTotal = QStringLiteral("Sub Total: %1 %2")
                                     .arg(us.toString(sums.value(1).toDouble(), 'f', 0),
                                          us.toString(sums.value(2).toDouble(), 'f', 2));
        // The first "Sub Total:" after a caption must be this group's own line, so each sub-total
        // follows its caption before any other.
        EXPECT_EQ(text.indexOf(subTotal, at), text.indexOf(QStringLiteral("Sub Total:"), at))
            << subTotal.toStdString() << "\n" << text.toStdString();
        quantity += sums.value(1).toDouble();
        amount += sums.value(2).toDouble();
        ++groups;
    }
    // With fewer than two groups, neither the order check nor the per-group sub-totals would prove
    // anything.
    ASSERT_GE(groups, 2);
    // The newlines make it a whole line starting with "Total", so a "Sub Total:" line cannot match
    // it.
    const QString total = QStringLiteral("\nTotal %1 %2\n").arg(us.toString(quantity, 'f', 0), us.toString(amount, 'f', 2));
    EXPECT_GT(text.indexOf(total), previous) << total.toStdString() << "\n" << text.toStdString();
    // Exactly one sub-total per group. The text column's sum request adds none.
    EXPECT_EQ(text.count(QStringLiteral("Sub Total:")), groups);
}

TEST_F(WizardReports, TheFirstPageShowsBeforeEveryRowIsRead)
{
    ASSERT_TRUE(db().beginTransaction());
    // Adds 300 'Bulk' lines with an amount of 2.0 each, keys 1001 to 1300, inside the transaction
    // rolled back at the end.
    ASSERT_TRUE(db().execute(
        "INSERT INTO InvoiceDetail (InvDetKey, InvKey, InvNomer, ProductKey, Description, Quantity, UnitPrice, "
        "Extention, Warehouse, ItemType, Status) "
        "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 300) "
        "SELECT 1000 + k, 0, 'I1', 1, 'Bulk', 1.0, 2.0, 2.0, 1, 2, 0 FROM n"))
        << test::errorsOf(db()).toStdString();
    test::ScriptedResponder responder;
    ReportPrintJob job = shippingJob();
    addRow(job, "Item Description", true, false, false, "=", "Bulk");
    addRow(job, "Amount", true, true);
    {
        WizardReport report;
        ASSERT_TRUE(report.prepare(db(), job));
        ReportPageLayout &layout = report.pages().layout();
        // prepare lays out only the first page. The layout is unfinished and has read fewer than
        // the 300 matching rows.
        EXPECT_EQ(report.pages().pageCount(), 1);
        EXPECT_FALSE(layout.finished());
        EXPECT_LT(layout.rowCount(), 300);
        // layOutAll reads the remaining rows. That is 300 in all, which spreads over more than two
        // pages.
        ASSERT_TRUE(report.pages().layOutAll());
        EXPECT_TRUE(layout.finished());
        EXPECT_EQ(layout.rowCount(), 300);
        EXPECT_GT(report.pages().pageCount(), 2);
        // Every page carries its own number; the last ends with the total.
        const print::PageDisplayList &last = report.pages().displayList(report.pages().pageCount());
        QStringList texts;
        for (const print::PageTextItem &item : last.texts())
            texts << item.text;
        // The last page's own number equals the page count.
        EXPECT_TRUE(texts.contains(QString::number(report.pages().pageCount()))) << texts.join('|').toStdString();
        // With 300 rows of 2.00 each, the total is 300 × 2.00 = 600.00.
        EXPECT_TRUE(texts.contains("600.00")) << texts.join('|').toStdString();
    }
    ASSERT_TRUE(db().rollbackTransaction());
}

TEST_F(WizardReports, ThePreviewReadsTheRestOfThePages)
{
    ASSERT_TRUE(db().beginTransaction());
    // 200 'Bulk' lines with keys 2001 to 2200, the same shape as the previous test, rolled back at
    // the end.
    ASSERT_TRUE(db().execute(
        "INSERT INTO InvoiceDetail (InvDetKey, InvKey, InvNomer, ProductKey, Description, Quantity, UnitPrice, "
        "Extention, Warehouse, ItemType, Status) "
        "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 200) "
        "SELECT 2000 + k, 0, 'I1', 1, 'Bulk', 1.0, 2.0, 2.0, 1, 2, 0 FROM n"))
        << test::errorsOf(db()).toStdString();
    test::ScriptedResponder responder;
    ReportPrintJob job = shippingJob();
    addRow(job, "Item Description", true, false, false, "=", "Bulk");
    {
        WizardReport report;
        ASSERT_TRUE(report.prepare(db(), job));
        // takePages hands the partly laid-out pages to the preview, which starts with only the
        // first page.
        ReportPreview preview(db(), report.takePages());
        EXPECT_EQ(preview.PageCount(), 1);
        // layOutRest makes the preview read the other rows. Afterwards it has all 200 and more
        // than two pages.
        ASSERT_TRUE(preview.layOutRest());
        EXPECT_GT(preview.PageCount(), 2);
        EXPECT_EQ(preview.pages().layout().rowCount(), 200);
    }
    ASSERT_TRUE(db().rollbackTransaction());
}

// The location report for every location together: its On Hand total is
// what every location received less what every location shipped, an item's
// flags leaving out what they leave out of its stock (a transfer's two ends
// cancel out).
TEST_F(WizardReports, AllLocationsSumEveryLocation)
{
    test::ScriptedResponder responder;
    ReportPrintJob job;
    job.entry = *ReportCatalogue::entry(QStringLiteral("Inventory Location Report"));
    job.header = job.entry.title;
    job.fonts = ReportFonts::design(0);
    // Key 0 with this text asks for every location at once.
    job.locationKey = 0;
    job.locationText = QStringLiteral("<All locations>");
    addRow(job, "Product Name", true);
    addRow(job, "On Hand", true, true);
    WizardReport report;
    ASSERT_TRUE(report.prepare(db(), job)) << responder.lastPrompt().toStdString();
    ASSERT_TRUE(report.pages().layOutAll());
    const ReportPageLayout &layout = report.pages().layout();
    const ReportStoredPage &last = layout.page(report.pages().pageCount());
    QString total;
    for (const ReportStoredPage::Band &band : last.bands) {
        // The total is the first text of the ReportFooter band on the last page. If there were
        // several such bands, the last one would win.
        if (layout.design().report.sections()[band.section].name == QLatin1String("ReportFooter"))
            total = last.text(band.firstText).toString();
    }
    // Counts only receipts with Status below 2 or null, and only products with NonStock = 0.
    const double received =
        db().scalar("SELECT SUM(ToDayReceiv) FROM ReceiverDetail WHERE (Status < 2 OR Status IS NULL) "
                    "AND ProductKey IN (SELECT ProductKey FROM Product WHERE NonStock = 0)")
            .toDouble();
    // Shipments are filtered the same way on Status, but by NonDepleting = 0 instead of NonStock.
    const double shipped =
        db().scalar("SELECT SUM(Quantity) FROM InvoiceDetail WHERE (Status < 2 OR Status IS NULL) "
                    "AND ProductKey IN (SELECT ProductKey FROM Product WHERE NonDepleting = 0)")
            .toDouble();
    // Compared as text against QString::number's default formatting of the difference.
    EXPECT_EQ(total, QString::number(received - shipped));
    // A zero receipt total would make the comparison check nothing about the fixture's stock.
    EXPECT_NE(received, 0.0);
}

// Three shipped lines of 46.65325 add up to 139.95975 exactly, their doubles
// one by one to 139.95974999999999: the location report's per-item sums and
// the on-hand figure made from them are the exact ones, shown to the places
// the report shows.
TEST_F(WizardReports, LocationSumsAreTheExactSumsOfTheStoredQuantities)
{
    test::LocaleScope locale(QLocale(QLocale::English, QLocale::UnitedStates));
    ASSERT_TRUE(db().beginTransaction());
    // Product 7001 receives 100 units at warehouse 1, then ships three lines of 46.65325, keys
    // 7001 to 7003.
    ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO Product (ProductKey, FullName, ProductName, ProdType) "
                                            "VALUES (7001, 'Drift Gauge', 'Drift Gauge', 2)")))
        << test::errorsOf(db()).toStdString();
    ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO ReceiverDetail (RecDetKey, ProductKey, ToDayReceiv, Warehouse, "
                                            "Status) VALUES (7001, 7001, 100, 1, 0)")))
        << test::errorsOf(db()).toStdString();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO InvoiceDetail (InvDetKey, InvKey, InvNomer, ProductKey, "
                                                "Quantity, Warehouse, ItemType, Status) "
                                                "VALUES (%1, 0, 'I1', 7001, 46.65325, 1, 2, 0)")
                                     .arg(7001 + i)))
            << test::errorsOf(db()).toStdString();
    // Location 0 means every location and location 1 is the warehouse the lines are stored in.
    // Both must show the same figures.
    for (const int location : {0, 1}) {
        SCOPED_TRACE(location);
        test::ScriptedResponder responder;
        ReportPrintJob job;
        job.entry = *ReportCatalogue::entry(QStringLiteral("Inventory Location Report"));
        job.header = job.entry.title;
        job.fonts = ReportFonts::design(0);
        job.locationKey = location;
        addRow(job, "Product Name", true, false, false, QStringLiteral("="), QStringLiteral("Drift Gauge"));
        addRow(job, "Received", true);
        addRow(job, "Shipped", true);
        addRow(job, "On Hand", true);
        WizardReport report;
        ASSERT_TRUE(report.prepare(db(), job)) << responder.lastPrompt().toStdString();
        ASSERT_TRUE(report.pages().layOutAll());
        const ReportPageLayout &layout = report.pages().layout();
        QStringList detail;
        for (int number = 1; number <= report.pages().pageCount(); ++number) {
            const ReportStoredPage &page = layout.page(number);
            for (const ReportStoredPage::Band &band : page.bands) {
                if (layout.design().report.sections()[band.section].name != QLatin1String("Detail"))
                    continue;
                // Each detail band holds four boxes: name, Received, Shipped and On Hand, in the
                // order the rows were added.
                for (int box = 0; box < 4; ++box)
                    detail << page.text(band.firstText + box).toString();
            }
        }
        // 3 × 46.65325 = 139.95975 rounds to 139.9598. 100 − 139.95975 = −39.95975 rounds to
        // −39.9598.
        EXPECT_EQ(detail, QStringList({"Drift Gauge", "100", "139.9598", "-39.9598"}));
    }
    ASSERT_TRUE(db().rollbackTransaction());
}

// Stored amounts and quantities whose doubles, added one by one, fall just
// short of the half they lie on: each sum shows the exact sum of the
// stored decimals rounded once, half away from zero, in the preview the
// print command opens.
TEST_F(WizardReports, SumsAreTheExactSumsOfTheStoredDecimalsRoundedOnce)
{
    test::LocaleScope locale(QLocale(QLocale::English, QLocale::UnitedStates));
    ASSERT_TRUE(db().beginTransaction());
    const struct
    {
        const char *description;
        int lines;
        const char *quantity;
        const char *amount;
    } lines[] = {
        {"Drift Bulk", 1000, "0.9", "0.1"},
        {"Drift Bulk", 1, "0.00005", "1.005"},
        {"Drift Returns", 3, "-2", "-0.2"},
        {"Halves Credit", 9, "-0.00015", "-0.025"},
    };
    // Keys advance by each line's count, so the inserts take 5001–6000, 6001, 6002–6004 and
    // 6005–6013 without clashing.
    int firstKey = 5000;
    for (const auto &line : lines) {
        ASSERT_TRUE(db().execute(
            QStringLiteral("INSERT INTO InvoiceDetail (InvDetKey, InvKey, InvNomer, ProductKey, Description, "
                           "Quantity, UnitPrice, Extention, Warehouse, ItemType, Status) "
                           "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < %1) "
                           "SELECT %2 + k, 0, 'I1', 1, '%3', %4, 1.0, %5, 1, 2, 0 FROM n")
                .arg(line.lines)
                .arg(firstKey)
                .arg(QLatin1String(line.description), QLatin1String(line.quantity), QLatin1String(line.amount))))
            << test::errorsOf(db()).toStdString();
        firstKey += line.lines;
    }
    const struct
    {
        const char *name;
        bool grouped;
        const char *op;
        const char *description;
        QStringList footers;  // each footer band's sums, in print order
    } cases[] = {
        {"grouped", true, "Like", "Drift",
         {"GroupFooter 900.0001|101.01", "GroupFooter -6|-0.60", "ReportFooter 894.0001|100.41"}},
        {"negative, not grouped", false, "=", "Halves Credit", {"ReportFooter -0.0014|-0.23"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedResponder responder;
        ReportPrintJob job = shippingJob();
        addRow(job, "Item Description", true, false, c.grouped, QLatin1String(c.op), QLatin1String(c.description));
        addRow(job, "Quantity", true, true);
        addRow(job, "Amount", true, true);
        QStringList footers;
        // The quantity's sum and the amount's, the only bound boxes shown there.
        responder.answerModal([&](QDialog &dialog) { return footersOf(dialog, 2, footers); });
        // The result is true even though the preview is rejected. The parent is null.
        EXPECT_TRUE(printWizardReport(db(), job, nullptr));
        EXPECT_EQ(footers, c.footers);
        EXPECT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
    }
    ASSERT_TRUE(db().rollbackTransaction());
}

TEST_F(WizardReports, AFailedStatementShowsItsOwnError)
{
    test::ScriptedResponder responder;
    responder.setDefaultMessageAnswer(ui::vbOK);
    ReportPrintJob job = shippingJob();
    // Points the entry at a view that does not exist, so the statement fails when prepare runs it.
    job.entry.source = QStringLiteral("NoSuchView");
    addRow(job, "Amount", true);
    WizardReport report;
    EXPECT_FALSE(report.prepare(db(), job));
    ASSERT_FALSE(responder.messages().isEmpty());
    // The prompt must carry the engine's own error naming the view, matched in any case.
    EXPECT_TRUE(responder.lastPrompt().contains("nosuchview", Qt::CaseInsensitive)) << responder.lastPrompt().toStdString();
}

TEST_F(WizardReports, TooManyColumnsAndNoColumnsShowNothing)
{
    test::ScriptedResponder responder;
    responder.setDefaultMessageAnswer(ui::vbOK);
    ReportPrintJob job = shippingJob();
    addRow(job, "Customer Company Name", true);
    ReportPageGeometry narrow;
    // A printable area of 2000 by 2000 is too narrow for the single wide company-name column.
    narrow.printableWidth = 2000;
    narrow.printableHeight = 2000;
    WizardReport wide;
    EXPECT_FALSE(wide.prepare(db(), job, narrow));
    ASSERT_EQ(responder.messages().size(), 1);
    // Exactly one message, with this exact text.
    EXPECT_EQ(responder.lastPrompt(), "Too many columns");

    ReportPrintJob nothing = shippingJob();
    // A second job whose only row is built directly. Its prepare also fails.
    nothing.rows << WizardRow{0, "All", {}, {}, true, false, false, false};
    WizardReport empty;
    EXPECT_FALSE(empty.prepare(db(), nothing));
    // The count stays at one: the second failure shows no message.
    EXPECT_EQ(responder.messages().size(), 1);  // nothing more said
}

TEST_F(WizardReports, PrintShowsThePagesInThePreviewInTheirOrientation)
{
    test::ScriptedResponder responder;
    ReportPrintJob job = shippingJob();
    for (const char *caption : {"Item", "Item Description", "Customer", "Customer Company Name", "Serial #",
                                "Vendor Name"})
        addRow(job, caption, true);  // 115 units: too wide for an upright Letter page
    bool shown = false;
    responder.answerModal([&](QDialog &dialog) {
        auto *preview = qobject_cast<ReportPreview *>(&dialog);
        EXPECT_NE(preview, nullptr);
        if (preview) {
            shown = true;
            EXPECT_GE(preview->PageCount(), 1);
            // Landscape: the page is wider than it is tall, because the six columns do not fit
            // upright.
            EXPECT_GT(preview->pages().pageSize().width(), preview->pages().pageSize().height());
            EXPECT_EQ(preview->windowTitle(), "Sales Report");
            // A report is printed from here, not exported, mailed or set up.
            EXPECT_TRUE(preview->cmdPrint->isVisibleTo(preview));
            for (QPushButton *absent : { preview->cmdExport, preview->cmdEmail, preview->cmdPrintOptions })
                EXPECT_FALSE(absent->isVisibleTo(preview)) << absent->objectName().toStdString();
        }
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(printWizardReport(db(), job, nullptr));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(responder.messages().isEmpty());
}

// The wizard's own commands on a grouped report whose rows repeat (six
// lines of 10.00 alike): the saved CSV holds a record for every row the
// printed report holds, the amounts adding up to its total.
TEST_F(WizardReports, TheCsvOfAGroupedReportHoldsEveryRowThePrintHolds)
{
    test::LocaleScope locale(QLocale(QLocale::English, QLocale::UnitedStates));
    test::TemporaryAppFolder folder;
    ASSERT_TRUE(db().beginTransaction());
    // Six identical shipped lines of one Widget at 10.00, keys 7001 to 7006. Six identical
    // received lines follow for the receiving case.
    ASSERT_TRUE(db().execute(QStringLiteral(
        "INSERT INTO InvoiceDetail (InvDetKey, InvKey, InvNomer, ProductKey, ProductCode, Description, Quantity, "
        "UnitPrice, Extention, Warehouse, ItemType, Status) "
        "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 6) "
        "SELECT 7000 + k, 0, 'I1', 1, 'Widget', 'Repeated', 1, 10, 10, 1, 2, 0 FROM n")))
        << test::errorsOf(db()).toStdString();
    ASSERT_TRUE(db().execute(QStringLiteral(
        "INSERT INTO ReceiverDetail (RecDetKey, ReceiverNomer, ProductKey, ProductCode, Description, ToDayReceiv, "
        "Quantity, Costs, ReceivPrice, UnitPrice, Extention, ItemType, Warehouse, Customer, Status, Transfer) "
        "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 6) "
        "SELECT 7000 + k, 'R1', 1, 'Widget', 'Repeated', 1, 1, 10, 10, 10, 10, 2, 1, 0, 0, 0 FROM n")))
        << test::errorsOf(db()).toStdString();
    const struct
    {
        const char *report;
        const char *source;
        const char *group;  // its caption, grouping the rows
    } cases[] = {
        { "Shipping Report", "SalesReport", "Customer" },
        { "Receiving Report", "ReceivReport2", "Vendor Name" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.report);
        test::ScriptedResponder responder;
        ReportListDin wizard(db());
        ASSERT_TRUE(wizard.load());
        wizard.ListReports->setCurrentIndex(wizard.ListReports->findText(QLatin1String(c.report)));
        const ReportEntry entry = *ReportCatalogue::entry(QLatin1String(c.report));
        // Resets every field combo to its first entry before the three rows below are chosen.
        for (QComboBox *fields : wizard.Combo1)
            fields->setCurrentIndex(0);
        const struct
        {
            const char *caption;
            bool group;
            bool sum;
        } rows[] = { { c.group, true, false }, { "Item", false, false }, { "Amount", false, true } };
        for (std::size_t r = 0; r < std::size(rows); ++r) {
            wizard.Combo1[r]->setCurrentIndex(fieldOf(entry, QLatin1String(rows[r].caption)));
            wizard.chkReport[r]->setChecked(true);
            wizard.grpReport[r]->setChecked(rows[r].group);
            wizard.sbtTotal[r]->setChecked(rows[r].sum);
        }

        // Printed: the total of its last footer.
        QStringList footers;
        responder.answerModal([&](QDialog &dialog) { return footersOf(dialog, 1, footers); });
        // Printing opens the preview, which footersOf reads, keeping one text per footer band.
        wizard.cmdOK_Click();
        ASSERT_FALSE(footers.isEmpty());
        ASSERT_TRUE(footers.last().startsWith(QStringLiteral("ReportFooter ")));
        // mid(13) drops "ReportFooter " (12 letters and a blank), leaving the printed total.
        const QString printedTotal = footers.last().mid(13);

        // The responder answers the save dialog with this path.
        responder.answerFile(folder.filePath(QStringLiteral("%1.csv").arg(c.source)));
        wizard.mnuSaveAs_Click();
        QFile file(folder.filePath(QStringLiteral("%1.csv").arg(c.source)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Records are split on CRLF. The file ends with two of them, which leaves the two empty
        // pieces removed below.
        QStringList records = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
        ASSERT_GE(records.size(), 3);
        // The header names the group caption, then Item and Amount, in row order.
        EXPECT_EQ(records.takeFirst(), QStringLiteral("%1,Item,Amount").arg(QLatin1String(c.group)));
        EXPECT_EQ(records.takeLast(), QString());
        EXPECT_EQ(records.takeLast(), QString());

        // Every row of the source is printed: as many records, the repeated
        // ones each on its own, the amounts adding up to the printed total.
        EXPECT_EQ(records.size(), db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(c.source)))
                                      .toInteger());
        int repeated = 0;
        double amounts = 0;
        QStringList groupsLeft;
        for (const QString &record : records) {
            // Splitting on commas only works if no value contains one. The size check fails the
            // test on any such record.
            const QStringList values = record.split(QLatin1Char(','));
            ASSERT_EQ(values.size(), 3) << record.toStdString();
            // A group's rows arrive together, as the print shows them.
            if (groupsLeft.isEmpty() || groupsLeft.last() != values[0]) {
                EXPECT_FALSE(groupsLeft.contains(values[0])) << record.toStdString();
                groupsLeft << values[0];
            }
            amounts += values[2].toDouble();
            if (values[1] == QLatin1String("Widget") && values[2].toDouble() == 10)
                ++repeated;
        }
        // At least six, because the fixture's own rows may also match.
        EXPECT_GE(repeated, 6);
        // The CSV amounts, summed and formatted in the current US locale to two places, must equal
        // the printed total text.
        EXPECT_EQ(QLocale().toString(amounts, 'f', 2), printedTotal);
        EXPECT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
    }
    ASSERT_TRUE(db().rollbackTransaction());
}

}  // namespace
