/*
 * Lays a ListReport out as page display items. ListReport::layout binds columns to fields, walks
 * the rows and passes each row's texts and the sums to ListReportLayout. The layout places cells,
 * starts a page when the next block would cross the bottom margin, and records each page's number
 * item empty. finish fills those in once the count is known, so it must be the last call.
 */
#include "lists/print/listreport.h"

#include "lists/print/listreportlayout_p.h"
#include "platform/db/recordset.h"
#include "platform/grid/cellvalue.h"
#include "platform/grid/numberpattern.h"
#include "platform/print/textmeasurer.h"

#include <optional>

namespace tiz::lists {

namespace {

    constexpr double kGap = 60; // between columns and below a heading

    struct BoundColumn
    {
        // A column whose field is missing prints empty on every row.
        int index = -1; // in the rows; -1: the rows lack the field
        std::optional<grid::NumberPattern> pattern;
    };

    QString cellText(const Value &value, const BoundColumn &column)
    {
        // The number pattern applies only to numeric values; text, and numbers in unformatted
        // columns, go through CellValue.
        if (column.pattern && value.isNumber())
            return column.pattern->format(value.toDouble());
        return grid::CellValue::displayText(value);
    }

} // namespace

ListReportLayout::ListReportLayout(
    const ListReport &report, const print::TextMeasurer &measurer, print::PageDisplayList &list)
    : m_report(report)
    , m_measurer(measurer)
    , m_list(list)
{
    m_font.name = report.fontName;
    m_font.size = report.fontSize;
    m_bold = m_font;
    m_bold.bold = true;
    // Each line is the font's height plus 20 units of spacing.
    m_lineHeight = measurer.lineHeight(m_font) + 20;
}

double ListReportLayout::columnLeft(int column) const
{
    // Margin 500 with widths 2200 and 2900 puts column 2 at 500+2200+60+2900+60 = 5720.
    double left = m_report.margin;
    for (int c = 0; c < column; ++c)
        left += m_report.columns[c].width + kGap;
    return left;
}

QString ListReportLayout::fitted(
    const QString &text, double width, const print::PrintFont &font) const
{
    if (m_measurer.textWidth(font, text) <= width)
        return text;
    QString cut = text;
    // Chops an eighth of the remaining length per step, at least one character; 40 characters lose
    // 5, then 4. Text too wide even for one character ends empty.
    while (!cut.isEmpty() && m_measurer.textWidth(font, cut) > width)
        cut.chop(qMax<qsizetype>(1, cut.size() / 8));
    return cut;
}

void ListReportLayout::cell(int column, const QString &text, double top, bool bold)
{
    const ReportColumn &spec = m_report.columns[column];
    const print::PrintFont &font = bold ? m_bold : m_font;
    print::PageTextItem item;
    item.fontName = font.name;
    item.fontSize = font.size;
    item.bold = bold;
    item.left = columnLeft(column);
    item.top = top;
    item.width = spec.width;
    item.height = m_lineHeight;
    item.alignment = spec.right ? 1 : 0;
    item.text = fitted(text, spec.width, font);
    item.page = m_page;
    m_list.addText(item);
}

void ListReportLayout::pageHeader()
{
    // The page count is advanced first, so everything placed below carries the new page.
    ++m_page;
    m_top = m_report.margin;
    print::PageTextItem number;
    number.fontName = m_font.name;
    number.fontSize = m_font.size;
    number.left = m_report.pageWidth - m_report.margin - 2500;
    number.width = 2500;
    number.alignment = 1;
    number.top = m_top;
    number.page = m_page;
    // The number item is added with no text; its index is kept for finish.
    m_pageNumbers.push_back(m_list.addText(number));
    // Only page 1 has the 14-point bold title, followed by three gaps; later pages skip one line
    // and one gap before the captions.
    if (m_page == 1) {
        print::PageTextItem title;
        title.fontName = m_font.name;
        title.fontSize = 14;
        title.bold = true;
        title.left = m_report.margin;
        title.top = m_top;
        title.text = m_report.title;
        title.page = m_page;
        m_list.addText(title);
        print::PrintFont titleFont = m_bold;
        titleFont.size = 14;
        m_top += m_measurer.lineHeight(titleFont) + kGap * 3;
    } else {
        m_top += m_lineHeight + kGap;
    }
    for (int c = 0; c < m_report.columns.size(); ++c)
        cell(c, m_report.columns[c].caption, m_top, true);
    m_top += m_lineHeight;
    print::PageShapeItem rule;
    rule.x1 = m_report.margin;
    rule.x2 = m_report.pageWidth - m_report.margin;
    // The rule is drawn halfway into the gap below the captions.
    rule.y1 = rule.y2 = m_top + kGap / 2;
    rule.page = m_page;
    m_list.addShape(rule);
    m_top += kGap;
}

void ListReportLayout::reportHeader()
{
    pageHeader();
}

void ListReportLayout::ensureRoom(double height)
{
    // A new page is started when the block's bottom would pass the page height less the margin.
    if (m_top + height > m_report.pageHeight - m_report.margin)
        pageHeader();
}

void ListReportLayout::detail(const std::vector<QString> &texts)
{
    ensureRoom(m_lineHeight);
    for (int c = 0; c < int(texts.size()); ++c)
        cell(c, texts[size_t(c)], m_top, false);
    m_top += m_lineHeight;
}

void ListReportLayout::sums(
    const QString &caption, const std::vector<core::DecimalSum> &sums, bool bold)
{
    // The room checked covers the gap and the line together, so a sums line is not separated from
    // its gap by a page break.
    ensureRoom(m_lineHeight + kGap);
    m_top += kGap;
    bool captioned = false;
    // Summed columns get their sums, the first unsummed column gets the caption, and later ones
    // stay blank. When every column is summed, no caption prints.
    for (int c = 0; c < m_report.columns.size(); ++c) {
        const ReportColumn &spec = m_report.columns[c];
        if (spec.summed) {
            const core::DecimalSum &sum = sums[size_t(c)];
            QString text = sum.toText();
            if (!spec.numberFormat.isEmpty()) {
                const grid::NumberPattern pattern(spec.numberFormat);
                // With a format, the exact decimal sum is rounded to the pattern's decimal places
                // before formatting; "#0.####" rounds to 4.
                text = pattern.format(sum.rounded(pattern.maximumDecimals()));
            }
            cell(c, text, m_top, bold);
        } else if (!captioned) {
            cell(c, caption, m_top, bold);
            captioned = true;
        }
    }
    m_top += m_lineHeight;
}

int ListReportLayout::finish()
{
    const int pages = m_page;
    for (size_t i = 0; i < m_pageNumbers.size(); ++i)
        m_list.text(m_pageNumbers[i]).text = QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages);
    return pages;
}

int ListReport::layout(const db::Recordset &rows, const print::TextMeasurer &measurer,
    print::PageDisplayList &list) const
{
    ListReportLayout page(*this, measurer, list);
    std::vector<BoundColumn> bound(size_t(columns.size()));
    bool anySum = false;
    for (int c = 0; c < columns.size(); ++c) {
        bound[size_t(c)].index = rows.fieldIndex(columns[c].field);
        if (!columns[c].numberFormat.isEmpty())
            bound[size_t(c)].pattern.emplace(columns[c].numberFormat);
        anySum = anySum || columns[c].summed;
    }
    // An empty or missing group field turns grouping off.
    const int groupIndex = groupField.isEmpty() ? -1 : rows.fieldIndex(groupField);
    std::vector<core::DecimalSum> total(bound.size()), group(bound.size());
    std::vector<QString> texts(bound.size());
    QString currentGroup;
    bool inGroup = false;

    page.reportHeader();
    const int count = rows.recordCount();
    for (int r = 0; r < count; ++r) {
        if (groupIndex >= 0) {
            const QString key = grid::CellValue::displayText(rows.valueAt(r, groupIndex));
            // Groups are runs of equal consecutive keys, so keys A, A, B, A give three group sums.
            // Without summed columns no group lines print.
            if (inGroup && key != currentGroup && anySum) {
                page.sums(currentGroup, group, false);
                for (core::DecimalSum &sum : group)
                    sum.clear();
            }
            currentGroup = key;
            inGroup = true;
        }
        for (size_t c = 0; c < bound.size(); ++c) {
            const Value value = bound[c].index >= 0 ? rows.valueAt(r, bound[c].index) : Value();
            texts[c] = cellText(value, bound[c]);
            if (columns[int(c)].summed) {
                total[c].add(value);
                group[c].add(value);
            }
        }
        page.detail(texts);
    }
    // The last group is closed, then the grand total follows in bold.
    if (inGroup && anySum)
        page.sums(currentGroup, group, false);
    if (anySum)
        page.sums(totalCaption, total, true);
    // Even without rows, one page with the title and captions is laid out.
    return page.finish();
}

} // namespace tiz::lists
