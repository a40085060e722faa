/*
 * Builds the wizard's two report designs from tables of controls, and looks controls up by name.
 * design(grouped) lays down the sections in print order and adds the header, page-header, optional
 * group and footer tables. It then adds thirteen heading and data-box pairs and twelve hidden sums
 * per sum band, at default places that ReportPlacing later moves and shows. Lookups search the
 * sections in order and return the first control with the name; at() throws when there is none.
 */
#include "reports/wizard/print/reporttemplate.h"

#include <stdexcept>

namespace tiz::reports {

namespace reporttemplate_detail {

// None marks a line, which keeps ReportControl's default font.
enum class DesignFont { Title, Bold, Regular, None };

// One designed control; the two designs differ only in a few places.
struct DesignedControl
{
    // The section the control is appended to; it must be one that design() creates, since add()
    // uses the section lookup result directly.
    const char *section;
    const char *name;
    ReportControl::Kind kind;
    // The renderer fills %d and %p in captions with the date text and page number.
    const char *caption;
    DesignFont font;
    // Places and sizes in twips, relative to the section's top left.
    double left, top, width, height;
    bool visible;
    // Whether the renderer cuts the text to fit the width.
    bool clipped;
};

using K = ReportControl::Kind;
using F = DesignFont;

// The report header and the page header; `grouped` picks the second design's
// places where they differ.
const DesignedControl kHeaderControls[2][4] = {
    {{"Section4", "lblHeaderReport", K::Label, "Inventory Report", F::Title, 0, 0, 5535, 450, true, false},
     {"Section4", "LblDate", K::Label, "%d", F::Regular, 5760, 60, 1350, 240, true, true},
     {"Section4", "lblFilter", K::Label, "Report Filter:", F::Bold, 75, 525, 1305, 240, false, true},
     {"Section4", "lblReportFilter", K::Label, "", F::Regular, 1575, 510, 5730, 240, false, false}},
    {{"Section4", "lblHeaderReport", K::Label, "Inventory Report", F::Title, 0, 0, 5688, 450, true, false},
     {"Section4", "LblDate", K::Label, "%d", F::Regular, 5790, 60, 1320, 240, true, true},
     {"Section4", "lblFilter", K::Label, "Report Filter:", F::Bold, 0, 540, 1305, 240, false, true},
     {"Section4", "lblReportFilter", K::Label, "", F::Regular, 1485, 525, 5730, 240, false, false}},
};

// The page header's two rules and the page number; design() adds the column headings to this
// section.
const DesignedControl kPageHeaderControls[] = {
    {"PageHeader", "Line1", K::Line, "", F::None, 15, 330, 7110, 0, true, true},
    {"PageHeader", "Line2", K::Line, "", F::None, 15, 690, 7110, 0, true, true},
    {"PageHeader", "lblPage", K::Label, "Page", F::Regular, 5880, 60, 540, 240, true, true},
    {"PageHeader", "lblPageNom", K::Label, "%p", F::Regular, 6480, 60, 630, 240, true, true},
};

// Only the grouped design gets these; lblSubTotal stays hidden until PlaceChildTotals shows it.
const DesignedControl kGroupControls[] = {
    {"GroupHeader", "lblGroup", K::Label, "", F::Bold, 120, 60, 2070, 240, true, true},
    {"GroupHeader", "txtGroup", K::TextBox, "", F::Bold, 2325, 75, 2250, 240, true, true},
    {"GroupFooter", "lblSubTotal", K::Label, "Sub Total:", F::Bold, 75, 135, 1000, 240, false, true},
    {"GroupFooter", "Line3", K::Line, "", F::None, 510, 60, 6600, 0, true, true},
};

// Indexed by grouped like kHeaderControls; the two rows differ only in lblComment's place and
// width.
const DesignedControl kFooterControls[2][3] = {
    {{"ReportFooter", "Line4", K::Line, "", F::None, 30, 75, 7080, 0, true, true},
     {"ReportFooter", "lblTotal", K::Label, "Total", F::Bold, 270, 150, 1000, 240, false, true},
     {"ReportFooter", "lblComment", K::Label, "", F::Regular, 120, 570, 6795, 240, true, false}},
    {{"ReportFooter", "Line4", K::Line, "", F::None, 30, 75, 7080, 0, true, true},
     {"ReportFooter", "lblTotal", K::Label, "Total", F::Bold, 270, 150, 1000, 240, false, true},
     {"ReportFooter", "lblComment", K::Label, "", F::Regular, 180, 615, 6990, 240, true, false}},
};

// Title gives 14.4 point bold; Bold and Regular give 8.4 point, bold only for Bold. None would
// give regular 8.4, but makeControl skips it.
print::PrintFont designFont(DesignFont font)
{
    print::PrintFont result;
    result.name = QStringLiteral("Arial");
    result.charset = 204;
    result.size = font == DesignFont::Title ? 14.4 : 8.4;
    result.bold = font == DesignFont::Title || font == DesignFont::Bold;
    return result;
}

ReportControl makeControl(const DesignedControl &designed)
{
    ReportControl control;
    control.name = QLatin1String(designed.name);
    control.kind = designed.kind;
    control.caption = QLatin1String(designed.caption);
    if (designed.font != DesignFont::None)
        control.font = designFont(designed.font);
    control.left = designed.left;
    control.top = designed.top;
    control.width = designed.width;
    control.height = designed.height;
    control.visible = designed.visible;
    control.clipped = designed.clipped;
    return control;
}

// Builds a numbered control such as Text3 or Total12; unlike makeControl it always sets a font and
// sets no caption or clipping.
ReportControl numbered(const QString &prefix, int number, ReportControl::Kind kind, DesignFont font,
                       double left, double top, double width, double height, bool visible)
{
    ReportControl control;
    control.name = prefix + QString::number(number);
    control.kind = kind;
    control.font = designFont(font);
    control.left = left;
    control.top = top;
    control.width = width;
    control.height = height;
    control.visible = visible;
    // Sums stand under right-aligned number columns.
    if (kind == ReportControl::Function)
        control.alignment = ReportControl::AlignRight;
    return control;
}

}  // namespace reporttemplate_detail

// Builds the two designs from the tables above.
class ReportTemplateDesigner
{
public:
    // true gives rptCommon with group header and footer, false gives rptCommon2. Sections are
    // appended in print order: Section4, PageHeader, GroupHeader, Detail, GroupFooter, Section3,
    // ReportFooter, the group ones only when grouped.
    static ReportTemplate design(bool grouped)
    {
        using namespace reporttemplate_detail;
        ReportTemplate report;
        report.m_name = grouped ? QStringLiteral("rptCommon") : QStringLiteral("rptCommon2");
        report.m_sections = {{QStringLiteral("Section4"), grouped ? 825.0 : 795.0, {}},
                             {QStringLiteral("PageHeader"), 789, {}}};
        if (grouped)
            report.m_sections.append({QStringLiteral("GroupHeader"), 345, {}});
        report.m_sections.append({QStringLiteral("Detail"), 291, {}});
        if (grouped)
            report.m_sections.append({QStringLiteral("GroupFooter"), 435, {}});
        // Section3 gets no controls; only its height differs between the designs.
        report.m_sections.append({QStringLiteral("Section3"), grouped ? 30.0 : 135.0, {}});
        report.m_sections.append({QStringLiteral("ReportFooter"), grouped ? 882.0 : 885.0, {}});

        // Indexing by the bool picks row 0 for the plain design and row 1 for the grouped one.
        for (const DesignedControl &each : kHeaderControls[grouped])
            add(report, each);
        for (const DesignedControl &each : kPageHeaderControls)
            add(report, each);
        // Headings and data boxes one beside the other; the print places them.
        for (int n = 1; n <= 13; ++n) {
            // Headings step 810 from 30 and data boxes step 1150 from 0, so column 3 has its
            // heading at 1650 and its box at 2300 until ReportPlacing moves them.
            ReportControl heading = numbered(QStringLiteral("Label"), n, K::Label, F::Bold,
                                             30 + (n - 1) * 810, 405, 705, 240, true);
            heading.alignment = ReportControl::AlignCentre;
            report.section(QStringLiteral("PageHeader"))->controls.append(heading);
            report.section(QStringLiteral("Detail"))
                ->controls.append(numbered(QStringLiteral("Text"), n, K::TextBox, F::Regular,
                                           (n - 1) * 1150, 0, 1050, 255, true));
        }
        if (grouped) {
            for (const DesignedControl &each : kGroupControls)
                add(report, each);
            // Twelve hidden subtotals, SubTotal m at 1400 + (m - 1) * 1150, so SubTotal2 sits at
            // 2550.
            for (int m = 1; m <= 12; ++m)
                report.section(QStringLiteral("GroupFooter"))
                    ->controls.append(numbered(QStringLiteral("SubTotal"), m, K::Function, F::Bold,
                                               1400 + (m - 1) * 1150, 135, 1050, 240, false));
        }
        for (const DesignedControl &each : kFooterControls[grouped])
            add(report, each);
        // The footer's totals use the same lefts as the subtotals, at top 150.
        for (int m = 1; m <= 12; ++m)
            report.section(QStringLiteral("ReportFooter"))
                ->controls.append(numbered(QStringLiteral("Total"), m, K::Function, F::Bold,
                                           1400 + (m - 1) * 1150, 150, 1050, 240, false));
        return report;
    }

private:
    // section() returns nullptr for an unknown name, so the section must exist already; design()
    // appends every section before any table is added.
    static void add(ReportTemplate &report, const reporttemplate_detail::DesignedControl &designed)
    {
        report.section(QLatin1String(designed.section))
            ->controls.append(reporttemplate_detail::makeControl(designed));
    }
};

ReportControl *ReportSection::control(const QString &controlName)
{
    // Linear search in list order; with duplicate names the first one wins.
    for (ReportControl &each : controls) {
        if (each.name == controlName)
            return &each;
    }
    return nullptr;
}

const ReportControl *ReportSection::control(const QString &controlName) const
{
    // The const form reuses the non-const search and returns the pointer as const; nothing is
    // changed.
    return const_cast<ReportSection *>(this)->control(controlName);
}

ReportTemplate ReportTemplate::rptCommon2()
{
    return ReportTemplateDesigner::design(false);
}

ReportTemplate ReportTemplate::rptCommon()
{
    return ReportTemplateDesigner::design(true);
}

ReportSection *ReportTemplate::section(const QString &sectionName)
{
    for (ReportSection &each : m_sections) {
        if (each.name == sectionName)
            return &each;
    }
    return nullptr;
}

const ReportSection *ReportTemplate::section(const QString &sectionName) const
{
    return const_cast<ReportTemplate *>(this)->section(sectionName);
}

ReportControl *ReportTemplate::control(const QString &controlName)
{
    // Sections are searched in design order, so a name found in two sections resolves to the
    // earlier section's control.
    for (ReportSection &each : m_sections) {
        if (ReportControl *found = each.control(controlName))
            return found;
    }
    return nullptr;
}

const ReportControl *ReportTemplate::control(const QString &controlName) const
{
    return const_cast<ReportTemplate *>(this)->control(controlName);
}

ReportControl &ReportTemplate::at(const QString &controlName)
{
    // Unlike control(), a missing name is an error: it throws std::logic_error naming the control,
    // so callers can bind references without null checks.
    if (ReportControl *found = control(controlName))
        return *found;
    throw std::logic_error(("The report design has no control " + controlName).toStdString());
}

}  // namespace tiz::reports
