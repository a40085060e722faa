/*
 * Lays out a filled report design from a database query, page by page and on demand. start runs
 * the statement, turns each template section into a plan of shown bound boxes with their column
 * and number pattern, and opens the first page. layOutUntil then pulls rows only until the asked
 * page is complete. Each row may close one group and open the next, adds to the group and report
 * sums, and places a detail band. A band that would cross the page footer line starts a new page.
 * Pages keep band positions and their texts packed into one string with end offsets.
 */
#include "reports/wizard/print/reportpagelayout.h"

#include "platform/db/connection.h"
#include "platform/grid/cellvalue.h"
#include "platform/grid/numberpattern.h"
#include "reports/wizard/reportquery.h"

#include <QHash>
#include <algorithm>

namespace tiz::reports {

struct ReportPageLayout::BoundBox
{
    int column = -1;   // in the statement
    int pattern = -1;  // in m_patterns; -1: the value's own text
    bool sum = false;
};

struct ReportPageLayout::SectionPlan
{
    double height = 0;
    std::vector<BoundBox> boxes;  // the section's shown bound controls, in order
};

QStringView ReportStoredPage::text(std::uint32_t index) const
{
    // Texts are packed end to end. For "AB", "" and "CDE", texts is "ABCDE" and textEnds is
    // [2,2,5], so text(2) starts at 2 and takes 3.
    const std::uint32_t begin = index == 0 ? 0 : textEnds[index - 1];
    return QStringView(texts).sliced(begin, textEnds[index] - begin);
}

ReportPageLayout::ReportPageLayout(const ReportDesign &design, const ReportPageGeometry &geometry, QDate today)
    : m_design(design), m_geometry(geometry), m_dateText(QLocale().toString(today, QLocale::ShortFormat))
{
}

ReportPageLayout::~ReportPageLayout() = default;

int ReportPageLayout::completedPages() const
{
    const int laid = int(m_pages.size());
    // The last laid page stays open until finish; with 3 pages laid and rows still coming, 2 are
    // complete.
    return m_finished ? laid : std::max(0, laid - 1);
}

bool ReportPageLayout::start(db::Connection &connection, const BoundStatement &statement)
{
    m_statement = connection.prepare(statement.sql, db::Connection::StatementUse::Once);
    // A report over a large company may keep the server busy for long.
    const db::Connection::UnlimitedWait longRead(connection);
    if (!m_statement.isValid() || !m_statement.exec(statement.values))
        return false;
    // Planning needs the executed statement's columns; on a missing one, m_error names it.
    if (!planSections())
        return false;
    newPage();
    return true;
}

// Finds the statement column of every bound control (shown or not, as the
// spare bindings must resolve too) and what each section prints.
bool ReportPageLayout::planSections()
{
    const QList<ReportSection> &sections = m_design.report.sections();
    // Marks the columns any shown box or the group reads, so only those are fetched per row.
    std::vector<bool> read(std::size_t(std::max(0, m_statement.columnCount())), false);
    QHash<QString, int> patternIndex;
    for (int s = 0; s < sections.size(); ++s) {
        const ReportSection &section = sections[s];
        SectionPlan plan;
        plan.height = section.height;
        for (const ReportControl &control : section.controls) {
            if (!control.isBound() || control.dataField.isEmpty())
                continue;
            const int column = m_statement.columnIndex(control.dataField);
            if (column < 0) {
                m_error = QStringLiteral("The report's rows have no column %1.").arg(control.dataField);
                return false;
            }
            // Hidden controls were checked above, so a bad spare binding still fails, but they are
            // neither printed nor read.
            if (!control.visible)
                continue;
            BoundBox box;
            box.column = column;
            box.sum = control.kind == ReportControl::Function;
            // Patterns are shared by format text, each parsed once with its locale kept at the
            // same index.
            if (!control.format.isEmpty()) {
                auto found = patternIndex.constFind(control.format);
                if (found == patternIndex.constEnd()) {
                    found = patternIndex.insert(control.format, int(m_patterns.size()));
                    m_patterns.push_back(std::make_unique<grid::NumberPattern>(control.format));
                    m_patternLocales.push_back(m_patterns.back()->locale());
                }
                box.pattern = *found;
            }
            read[std::size_t(column)] = true;
            plan.boxes.push_back(box);
        }
        m_plans.push_back(plan);
        // Sections with other names still get a plan but take no role.
        int *slot = nullptr;
        if (section.name == QLatin1String("Section4"))
            slot = &m_reportHeader;
        else if (section.name == QLatin1String("PageHeader"))
            slot = &m_pageHeader;
        else if (section.name == QLatin1String("GroupHeader"))
            slot = &m_groupHeader;
        else if (section.name == QLatin1String("Detail"))
            slot = &m_detail;
        else if (section.name == QLatin1String("GroupFooter"))
            slot = &m_groupFooter;
        else if (section.name == QLatin1String("Section3"))
            slot = &m_pageFooter;
        else if (section.name == QLatin1String("ReportFooter"))
            slot = &m_reportFooter;
        if (slot)
            *slot = s;
    }
    // The group column is set only for a grouped template that has txtGroup; otherwise no group
    // bands are placed.
    if (const ReportControl *group = m_design.report.control(QStringLiteral("txtGroup")))
        m_groupColumn = m_design.report.isGrouped() ? m_statement.columnIndex(group->dataField) : -1;
    if (m_groupColumn >= 0)
        read[std::size_t(m_groupColumn)] = true;
    for (std::size_t c = 0; c < read.size(); ++c) {
        if (read[c])
            m_readColumns.push_back(int(c));
    }
    m_row.resize(read.size());
    if (m_groupFooter >= 0)
        m_groupSums.assign(m_plans[std::size_t(m_groupFooter)].boxes.size(), core::DecimalSum());
    // The report footer, detail, page header and report header are indexed without a check, so the
    // template must hold those sections.
    m_totals.assign(m_plans[std::size_t(m_reportFooter)].boxes.size(), core::DecimalSum());
    const double footer = m_pageFooter >= 0 ? m_plans[std::size_t(m_pageFooter)].height : 0;
    // Upright Letter with a 500-high page footer gives 15840 - 720 - 500 = 14620.
    m_bodyBottom = pageSize().height() - m_geometry.margin - footer;
    return true;
}

bool ReportPageLayout::layOutUntil(int page)
{
    // layOutUntil(2) reads rows until a third page opens or the rows run out.
    while (!m_finished && completedPages() < page) {
        if (!m_statement.next()) {
            // The end of rows finishes the layout; a fetch failure returns false with the layout
            // left unfinished.
            if (m_statement.failed())
                return false;
            finish();
            break;
        }
        takeRow();
    }
    return true;
}

void ReportPageLayout::readRow()
{
    // Columns outside m_readColumns keep whatever value m_row already held.
    for (int column : m_readColumns)
        m_row[std::size_t(column)] = m_statement.value(column);
    ++m_rows;
}

QString ReportPageLayout::boxText(const BoundBox &box) const
{
    const Value &value = m_row[std::size_t(box.column)];
    // A pattern formats only numbers; other values print as their display text.
    if (box.pattern >= 0 && value.isNumber())
        return m_patterns[std::size_t(box.pattern)]->format(value.toDouble(),
                                                            m_patternLocales[std::size_t(box.pattern)]);
    return grid::CellValue::displayText(value);
}

// The exact sum rounded once to the places its pattern shows.
QString ReportPageLayout::sumText(const BoundBox &box, const core::DecimalSum &sum) const
{
    // Without a pattern, the sum prints in its own text with no rounding.
    if (box.pattern < 0)
        return sum.toText();
    const grid::NumberPattern &pattern = *m_patterns[std::size_t(box.pattern)];
    return pattern.format(sum.rounded(pattern.maximumDecimals()), m_patternLocales[std::size_t(box.pattern)]);
}

void ReportPageLayout::takeRow()
{
    readRow();
    if (m_groupColumn >= 0) {
        // Rows arrive ordered by the group column, compared as the
        // database compares text: without regard to case.
        const QString key = grid::CellValue::displayText(m_row[std::size_t(m_groupColumn)]);
        if (!m_groupKey || key.compare(*m_groupKey, Qt::CaseInsensitive) != 0) {
            // No footer is placed before the first group.
            if (m_groupKey)
                groupFooter();
            m_groupKey = key;
            for (core::DecimalSum &sum : m_groupSums)
                sum.clear();
            m_texts.clear();
            for (const BoundBox &box : m_plans[std::size_t(m_groupHeader)].boxes)
                m_texts.push_back(boxText(box));
            placeBand(m_groupHeader, m_texts);
        }
    }
    // Sums are added after any new group header, so this row counts in the new group. Every footer
    // box accumulates, whatever its kind.
    auto add = [this](int section, std::vector<core::DecimalSum> &sums) {
        if (section < 0)
            return;
        const std::vector<BoundBox> &boxes = m_plans[std::size_t(section)].boxes;
        for (std::size_t i = 0; i < boxes.size(); ++i)
            sums[i].add(m_row[std::size_t(boxes[i].column)]);
    };
    add(m_groupFooter, m_groupSums);
    add(m_reportFooter, m_totals);
    m_texts.clear();
    for (const BoundBox &box : m_plans[std::size_t(m_detail)].boxes)
        m_texts.push_back(boxText(box));
    placeBand(m_detail, m_texts);
}

void ReportPageLayout::groupFooter()
{
    const std::vector<BoundBox> &boxes = m_plans[std::size_t(m_groupFooter)].boxes;
    m_texts.clear();
    for (std::size_t i = 0; i < boxes.size(); ++i)
        m_texts.push_back(sumText(boxes[i], m_groupSums[i]));
    placeBand(m_groupFooter, m_texts);
}

void ReportPageLayout::placeBand(int section, const std::vector<QString> &texts)
{
    const double height = m_plans[std::size_t(section)].height;
    // With m_top 14300, a 400-high band and a body bottom of 14620, the band would end at 14700,
    // so it moves to a new page.
    if (m_top + height > m_bodyBottom) {
        closePage();
        newPage();
    }
    ReportStoredPage &page = m_pages.back();
    // A band records its section, its top and the index of its first text; its texts follow up to
    // the next band's first index.
    page.bands.push_back({section, float(m_top), std::uint32_t(page.textEnds.size())});
    for (const QString &text : texts) {
        page.texts += text;
        page.textEnds.push_back(std::uint32_t(page.texts.size()));
    }
    m_top += height;
}

void ReportPageLayout::placeBandAt(int section, double top)
{
    ReportStoredPage &page = m_pages.back();
    // Adds no texts and leaves m_top alone; the caller advances it.
    page.bands.push_back({section, float(top), std::uint32_t(page.textEnds.size())});
}

void ReportPageLayout::newPage()
{
    // A page holds about what the one before held.
    const std::size_t texts = m_pages.empty() ? 0 : std::size_t(m_pages.back().texts.size());
    const std::size_t ends = m_pages.empty() ? 0 : m_pages.back().textEnds.size();
    const std::size_t bands = m_pages.empty() ? 0 : m_pages.back().bands.size();
    m_pages.emplace_back();
    m_pages.back().texts.reserve(qsizetype(texts));
    m_pages.back().textEnds.reserve(ends);
    m_pages.back().bands.reserve(bands);
    m_top = m_geometry.margin;
    // The report header appears only on the first page; the page header appears on each page.
    if (m_pages.size() == 1) {
        placeBandAt(m_reportHeader, m_top);
        m_top += m_plans[std::size_t(m_reportHeader)].height;
    }
    placeBandAt(m_pageHeader, m_top);
    m_top += m_plans[std::size_t(m_pageHeader)].height;
}

void ReportPageLayout::closePage()
{
    // The page footer sits at the body bottom, however full the page is.
    if (m_pageFooter >= 0)
        placeBandAt(m_pageFooter, m_bodyBottom);
}

void ReportPageLayout::finish()
{
    if (m_groupKey)
        groupFooter();
    const std::vector<BoundBox> &boxes = m_plans[std::size_t(m_reportFooter)].boxes;
    m_texts.clear();
    for (std::size_t i = 0; i < boxes.size(); ++i)
        m_texts.push_back(sumText(boxes[i], m_totals[i]));
    // The report footer goes through placeBand, so it may open a last page of its own.
    placeBand(m_reportFooter, m_texts);
    closePage();
    m_finished = true;
    // Releases the statement once every row is read.
    m_statement = db::Statement();
}

}  // namespace tiz::reports
