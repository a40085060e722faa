// Filling the wizard's report designs: column places and widths, number
// formats, sums, the group band, spare bindings, rules, the filter line and
// the orientation decided on a fixed page.
#include "core/connection/companysettings.h"
#include "reports/wizard/reportcatalogue.h"
#include "reports/wizard/print/reportdesigner.h"
#include "reports/wizard/print/reportplacing.h"
#include "reports/wizard/reportprintjob.h"
#include "reports/wizard/reportquery.h"
#include "support/qstringprinter.h"

#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::reports;

namespace {

// On a miss a failure is recorded and index 0 is returned, which is the "Nothing" field, so the
// test can go on.
int fieldIndex(const ReportEntry &entry, const QString &caption)
{
    for (int i = 0; i < entry.fields.size(); ++i) {
        if (entry.fields[i].caption == caption)
            return i;
    }
    ADD_FAILURE() << "no field " << caption.toStdString();
    return 0;
}

// Fields default to a shown column with no sum and no group. {"Quantity", false} therefore means a
// hidden Quantity row.
struct RowSpec
{
    const char *caption;
    bool shown = true;
    bool sum = false;
    bool group = false;
};

// Every row gets the "All" operator. The header starts as the entry's title, and the fonts are the
// design set.
ReportPrintJob jobOf(const QString &report, const QList<RowSpec> &specs)
{
    ReportPrintJob job;
    job.entry = *ReportCatalogue::entry(report);
    job.header = job.entry.title;
    job.fonts = ReportFonts::design(0);
    for (const RowSpec &spec : specs) {
        WizardRow row;
        row.field = fieldIndex(job.entry, QLatin1String(spec.caption));
        row.op = QStringLiteral("All");
        row.shown = spec.shown;
        row.sum = spec.sum;
        row.group = spec.group;
        job.rows << row;
    }
    return job;
}

// The statement facts the designer reads, as the query gives them.
ReportStatement statementOf(const ReportPrintJob &job, const QString &filterLine = {})
{
    ReportStatement statement;
    for (int i = 0; i < job.rows.size(); ++i) {
        // If several rows are marked as the group, the last one wins. groupColumn is the group
        // field's column, not its caption.
        if (job.rows[i].group) {
            statement.groupRow = i;
            statement.groupColumn = job.entry.fields[job.rows[i].field].column;
        }
    }
    statement.filterLine = filterLine;
    return statement;
}

ReportDesign designOf(const ReportPrintJob &job, const ReportPageGeometry &geometry = {})
{
    return ReportDesigner::design(job, statementOf(job), geometry);
}

const ReportControl &at(const ReportDesign &design, const QString &name)
{
    // A missing control records a failure, and a shared default control is returned so the test's
    // remaining checks still run.
    const ReportControl *control = design.report.control(name);
    EXPECT_NE(control, nullptr) << name.toStdString();
    static const ReportControl none;
    return control ? *control : none;
}

TEST(ReportDesigner, ColumnsAreTheirUnitsTimesThirteenDesignPointsApartByAHundredTwips)
{
    // Quantity, Amount and Date are 10, 11 and 10 units wide.
    const ReportDesign design =
        designOf(jobOf("Shipping Report", {{"Quantity"}, {"Amount"}, {"Date"}}));
    ASSERT_EQ(design.outcome, ReportDesign::Outcome::Ready);
    EXPECT_EQ(design.report.name(), "rptCommon2");
    EXPECT_EQ(design.columns, 3);
    // A column is its units × 13 × 8.4 design points wide: 10 units give 1092 and 11 units give
    // 1201.2, kept as 1201. Each next column starts 100 twips past the previous one, so Text2 is
    // at 1092 + 100 = 1192 and Text3 at 2493.
    EXPECT_DOUBLE_EQ(at(design, "Text1").width, 1092);
    EXPECT_DOUBLE_EQ(at(design, "Text1").left, 0);
    EXPECT_DOUBLE_EQ(at(design, "Label1").left, 30);  // the heading keeps its design place
    EXPECT_DOUBLE_EQ(at(design, "Label1").width, 1092);
    EXPECT_DOUBLE_EQ(at(design, "Text2").width, 1201);  // 1201.2 in whole twips
    EXPECT_DOUBLE_EQ(at(design, "Text2").left, 1192);
    EXPECT_DOUBLE_EQ(at(design, "Label2").left, 1192);
    EXPECT_DOUBLE_EQ(at(design, "Label2").top, at(design, "Label1").top);
    EXPECT_DOUBLE_EQ(at(design, "Text3").left, 1192 + 1201 + 100);
    EXPECT_EQ(at(design, "Label3").caption, "Date");
    EXPECT_EQ(at(design, "Label3").alignment, ReportControl::AlignCentre);
    EXPECT_EQ(at(design, "Text1").dataField, "Quantity");
    // The rules end a hundred twips past the last heading.
    const double right = at(design, "Label3").left + at(design, "Label3").width + 100;
    EXPECT_DOUBLE_EQ(at(design, "Line1").width, right);
    EXPECT_DOUBLE_EQ(at(design, "Line2").width, right);
    EXPECT_DOUBLE_EQ(at(design, "Line4").width, right - at(design, "Line4").left);
}

TEST(ReportDesigner, WidthsFollowTheDesignFontNotTheChosenDataFont)
{
    ReportPrintJob job = jobOf("Shipping Report", {{"Quantity"}});
    // Only the data font changes; the width is still figured from the design font, while the box
    // takes the chosen size.
    job.fonts.data.size = 12;
    const ReportDesign design = designOf(job);
    EXPECT_DOUBLE_EQ(at(design, "Text1").width, 1092);
    EXPECT_DOUBLE_EQ(at(design, "Text1").font.size, 12);
}

TEST(ReportDesigner, AlignmentsAndFormatsFollowTheFieldType)
{
    Module1::gAmountFormat = QStringLiteral("###,##0.00");
    Module1::gPriceFormat = QStringLiteral("###,##0.000");
    const ReportDesign design = designOf(jobOf(
        "Inventory Report",
        {{"Product Name"}, {"Department"}, {"On Hand"}, {"Cost"}, {"Cost Value"}, {"Sales Price"}, {"Date Last Edit"}}));
    struct Expected
    {
        const char *box;
        int alignment;
        QString format;
    };
    const Expected cases[] = {
        {"Text1", ReportControl::AlignLeft, {}},
        {"Text2", ReportControl::AlignCentre, {}},
        {"Text3", ReportControl::AlignRight, QStringLiteral("#0.####")},
        {"Text4", ReportControl::AlignRight, Module1::gPriceFormat},   // YourCost
        {"Text5", ReportControl::AlignRight, Module1::gAmountFormat},  // CostValue
        {"Text6", ReportControl::AlignRight, Module1::gPriceFormat},   // SalesPrice
        {"Text7", ReportControl::AlignRight, {}},
    };
    for (const Expected &expected : cases) {
        SCOPED_TRACE(expected.box);
        EXPECT_EQ(at(design, expected.box).alignment, expected.alignment);
        EXPECT_EQ(at(design, expected.box).format, expected.format);
    }
    // The tests are case-sensitive: "price" alone is no price.
    EXPECT_EQ(ReportPlacing::columnFormat("Unitprice", ReportFieldType::Money), Module1::gAmountFormat);
    EXPECT_EQ(ReportPlacing::columnFormat("UnitPrice", ReportFieldType::Money), Module1::gPriceFormat);
    EXPECT_EQ(ReportPlacing::columnFormat("Costs", ReportFieldType::Money), Module1::gPriceFormat);
}

TEST(ReportDesigner, ATextSumIsIgnoredAndTheSumsNumberOnlyNumbers)
{
    // Customer is text, so its sum is dropped. Totals are numbered by counted sums rather than by
    // column: Total1 sits under Text2, and Total2 under Text3.
    const ReportDesign design = designOf(jobOf(
        "Shipping Report", {{"Customer", true, true}, {"Quantity", true, true}, {"Amount", true, true}}));
    EXPECT_EQ(at(design, "Total1").dataField, "Quantity");
    EXPECT_TRUE(at(design, "Total1").visible);
    EXPECT_DOUBLE_EQ(at(design, "Total1").left, at(design, "Text2").left);
    EXPECT_DOUBLE_EQ(at(design, "Total1").width, at(design, "Text2").width);
    EXPECT_EQ(at(design, "Total1").format, at(design, "Text2").format);
    EXPECT_DOUBLE_EQ(at(design, "Total1").top, at(design, "lblTotal").top);
    // The Amount caption reads the Extention column.
    EXPECT_EQ(at(design, "Total2").dataField, "Extention");
    EXPECT_TRUE(at(design, "lblTotal").visible);
    EXPECT_FALSE(at(design, "Total3").visible);
}

TEST(ReportDesigner, WithoutSumsTheTotalLabelStaysHidden)
{
    const ReportDesign design = designOf(jobOf("Shipping Report", {{"Customer", true, true}}));
    EXPECT_FALSE(at(design, "lblTotal").visible);
    EXPECT_FALSE(at(design, "Total1").visible);
}

TEST(ReportDesigner, BoxesNoRowTookAreHiddenAndBoundToTheSpareColumn)
{
    // The Shipping Report's spare field is Quantity.
    const ReportDesign plain = designOf(jobOf("Shipping Report", {{"Customer"}, {"Amount", true, true}}));
    // Two rows used Text1 and Text2, so Text3 to Text13 are left over. With one sum counted,
    // Total2 to Total12 are left over.
    for (int k = 3; k <= 13; ++k) {
        const ReportControl &box = at(plain, QStringLiteral("Text%1").arg(k));
        EXPECT_FALSE(box.visible) << k;
        EXPECT_DOUBLE_EQ(box.width, 0) << k;
        EXPECT_EQ(box.dataField, "Quantity") << k;
        EXPECT_TRUE(box.dataMember.isEmpty()) << k;
        EXPECT_FALSE(at(plain, QStringLiteral("Label%1").arg(k)).visible) << k;
    }
    for (int k = 2; k <= 12; ++k) {
        EXPECT_FALSE(at(plain, QStringLiteral("Total%1").arg(k)).visible) << k;
        EXPECT_EQ(at(plain, QStringLiteral("Total%1").arg(k)).dataField, "Quantity") << k;
    }

    // A group switches the design to rptCommon, and every data, total and subtotal box then reads
    // from the Child member. The hidden Customer group leaves Amount as Text1.
    const ReportDesign grouped = designOf(
        jobOf("Shipping Report", {{"Customer", false, false, true}, {"Amount", true, true}}));
    EXPECT_EQ(grouped.report.name(), "rptCommon");
    for (const char *name : {"Text2", "Text13", "Total2", "SubTotal2", "SubTotal12"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(at(grouped, name).visible);
        EXPECT_EQ(at(grouped, name).dataField, "Quantity");
        EXPECT_EQ(at(grouped, name).dataMember, "Child");
    }
    EXPECT_EQ(at(grouped, "Text1").dataMember, "Child");
    EXPECT_EQ(at(grouped, "SubTotal1").dataField, "Extention");
    EXPECT_EQ(at(grouped, "SubTotal1").dataMember, "Child");
    EXPECT_TRUE(at(grouped, "lblSubTotal").visible);
    EXPECT_DOUBLE_EQ(at(grouped, "SubTotal1").top, at(grouped, "lblSubTotal").top);
}

TEST(ReportDesigner, TheGroupRowFillsTheGroupBandAndMayAlsoBeAColumn)
{
    const ReportDesign design = designOf(
        jobOf("Shipping Report", {{"Quantity", true, true}, {"Customer", true, false, true}}));
    EXPECT_EQ(at(design, "txtGroup").dataField, "CustomerName");
    EXPECT_EQ(at(design, "Text2").dataField, "CustomerName");  // shown: a detail column too
    EXPECT_EQ(at(design, "lblGroup").caption, "Customer: ");
    // Design group font 8.4 points: 8.4 x 8 letters x 15, and 8.4 x 250.
    EXPECT_DOUBLE_EQ(at(design, "lblGroup").width, 1008);
    EXPECT_DOUBLE_EQ(at(design, "txtGroup").width, 2100);
    EXPECT_DOUBLE_EQ(at(design, "txtGroup").left, 120 + 1008 + 100);
    const double right = at(design, "Label2").left + at(design, "Label2").width + 100;
    EXPECT_DOUBLE_EQ(at(design, "Line3").width, right - at(design, "Line3").left);
}

TEST(ReportDesigner, OnlyTheLastColumnDecidesTheOrientation)
{
    // One shown column of 20 units: its right edge is 2184 twips.
    const ReportPrintJob job = jobOf("Shipping Report", {{"Customer Company Name", false}, {"Item"}});
    struct Case
    {
        double printableWidth, printableHeight;
        ReportDesign::Outcome outcome;
        bool landscape;
    };
    // Portrait needs a width of at least 1000 twips past that edge (3184 passes, 3183 does not).
    // Landscape then needs a height of at least 500 past it (2684 passes, 2683 fails with
    // TooManyColumns).
    const Case cases[] = {
        {2184 + 1000, 2000, ReportDesign::Outcome::Ready, false},
        {2184 + 999, 2184 + 500, ReportDesign::Outcome::Ready, true},
        {2184 + 999, 2184 + 499, ReportDesign::Outcome::TooManyColumns, false},
    };
    for (const Case &each : cases) {
        ReportPageGeometry geometry;
        geometry.printableWidth = each.printableWidth;
        geometry.printableHeight = each.printableHeight;
        const ReportDesign design = designOf(job, geometry);
        SCOPED_TRACE(each.printableWidth);
        SCOPED_TRACE(each.printableHeight);
        ASSERT_DOUBLE_EQ(at(design, "Text1").width, 2184);
        EXPECT_EQ(design.outcome, each.outcome);
        EXPECT_EQ(design.landscape, each.landscape);
    }
}

TEST(ReportDesigner, NoShownFieldGivesNoColumns)
{
    ReportPrintJob job = jobOf("Shipping Report", {{"Quantity", false}});
    // The "Nothing" field, even when ticked, counts as no column.
    job.rows.append(WizardRow{0, "All", {}, {}, true, false, false, false});  // "Nothing", ticked
    EXPECT_EQ(designOf(job).outcome, ReportDesign::Outcome::NoColumns);
}

TEST(ReportDesigner, TitleCommentsAndFilterLine)
{
    ReportPrintJob job = jobOf("Shipping Report", {{"Quantity"}});
    job.header = QStringLiteral("Sales of March");
    job.comments = QStringLiteral("Checked");
    // Without printFilter, both filter labels stay hidden even though a condition exists.
    const ReportDesign hidden = ReportDesigner::design(job, statementOf(job, "Quantity > 5; "), {});
    EXPECT_EQ(at(hidden, "lblHeaderReport").caption, "Sales of March");
    EXPECT_EQ(at(hidden, "lblComment").caption, "Checked");
    EXPECT_FALSE(at(hidden, "lblFilter").visible);
    EXPECT_FALSE(at(hidden, "lblReportFilter").visible);

    job.printFilter = true;
    const ReportDesign shown = ReportDesigner::design(job, statementOf(job, "Quantity > 5; "), {});
    EXPECT_TRUE(at(shown, "lblFilter").visible);
    EXPECT_EQ(at(shown, "lblFilter").caption, "Report Filter:");
    EXPECT_EQ(at(shown, "lblReportFilter").caption, "Quantity > 5; ");

    // Ticked with no condition: the label and an empty line.
    const ReportDesign empty = ReportDesigner::design(job, statementOf(job), {});
    EXPECT_TRUE(at(empty, "lblReportFilter").visible);
    EXPECT_TRUE(at(empty, "lblReportFilter").caption.isEmpty());
}

TEST(ReportDesigner, TheLocationReportNamesItsLocation)
{
    ReportPrintJob job = jobOf("Inventory Location Report", {{"Product Name"}, {"On Hand"}});
    job.locationText = QStringLiteral("North");
    // The location report shows its location even without printFilter. With printFilter the filter
    // follows the location after two spaces.
    const ReportDesign plain = ReportDesigner::design(job, statementOf(job, "On Hand > 1; "), {});
    EXPECT_EQ(at(plain, "lblFilter").caption, "Location:");
    EXPECT_EQ(at(plain, "lblReportFilter").caption, "North");
    EXPECT_TRUE(at(plain, "lblReportFilter").visible);

    job.printFilter = true;
    const ReportDesign filtered = ReportDesigner::design(job, statementOf(job, "On Hand > 1; "), {});
    EXPECT_EQ(at(filtered, "lblReportFilter").caption, "North  On Hand > 1; ");
}

TEST(ReportDesigner, FontsGoToTheirControls)
{
    ReportPrintJob job = jobOf("Shipping Report", {{"Quantity", true, true}, {"Customer", false, false, true}});
    job.fonts.header.name = QStringLiteral("Header Face");
    job.fonts.filter.name = QStringLiteral("Filter Face");
    job.fonts.columnHeader.name = QStringLiteral("Heading Face");
    job.fonts.page.name = QStringLiteral("Page Face");
    job.fonts.data.name = QStringLiteral("Data Face");
    job.fonts.group.name = QStringLiteral("Group Face");
    job.fonts.total.name = QStringLiteral("Total Face");
    const ReportDesign design = designOf(job);
    // The filter font also covers the date and comment labels; the total font covers both total
    // and subtotal controls.
    const QList<std::pair<const char *, const char *>> expected = {
        {"lblHeaderReport", "Header Face"}, {"lblReportFilter", "Filter Face"}, {"lblFilter", "Filter Face"},
        {"LblDate", "Filter Face"},         {"lblComment", "Filter Face"},      {"lblPage", "Page Face"},
        {"lblPageNom", "Page Face"},        {"Label1", "Heading Face"},         {"Text1", "Data Face"},
        {"lblGroup", "Group Face"},         {"txtGroup", "Group Face"},         {"Total1", "Total Face"},
        {"SubTotal1", "Total Face"},        {"lblTotal", "Total Face"},         {"lblSubTotal", "Total Face"},
    };
    for (const auto &[control, face] : expected)
        EXPECT_EQ(at(design, control).font.name, face) << control;
}

}  // namespace
