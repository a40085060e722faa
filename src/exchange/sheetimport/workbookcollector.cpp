/*
 * Receives the callbacks of an orcus spreadsheet import and writes what they deliver into a
 * WorkbookCells: sheets with their cells keyed by row and column, shared strings, number formats
 * with the number format each cell format names, and the date origin. WorkbookCollector builds one
 * collector per kind of part in its constructor and returns those same objects on every request,
 * plus one sheet collector per appended sheet. Sheet collectors reach their sheet through its
 * index in WorkbookCells::sheets, so sheets appended later, which may move that vector's storage,
 * leave them valid. Fonts, fills, borders and the like are accepted and dropped.
 */
#include "exchange/sheetimport/workbookcollector.h"

#include <QDateTime>
#include <cmath>
#include <stdexcept>

namespace tiz::sheetimport {

namespace ss = orcus::spreadsheet;
namespace iface = orcus::spreadsheet::iface;

// The cells of one sheet.
class WorkbookSheetCollector : public iface::import_sheet
{
public:
    WorkbookSheetCollector(WorkbookCells &cells, std::size_t index) : m_cells(cells), m_index(index) {}

    void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override
    {
        // valueAt() marks the cell as holding something; a cell made only by set_format() does not
        // count as one.
        WorkbookCells::Cell &cell = valueAt(row, col);
        cell.kind = WorkbookCells::Cell::Kind::Text;
        cell.text = QString::fromUtf8(s.data(), qsizetype(s.size()));
    }
    void set_string(ss::row_t row, ss::col_t col, ss::string_id_t sindex) override
    {
        WorkbookCells::Cell &cell = valueAt(row, col);
        cell.kind = WorkbookCells::Cell::Kind::SharedString;
        // The index is the position in WorkbookCells::sharedStrings that WorkbookStringsCollector
        // returned for the string.
        cell.stringIndex = sindex;
    }
    void set_value(ss::row_t row, ss::col_t col, double value) override
    {
        WorkbookCells::Cell &cell = valueAt(row, col);
        cell.kind = WorkbookCells::Cell::Kind::Number;
        cell.number = value;
    }
    void set_bool(ss::row_t row, ss::col_t col, bool value) override
    {
        WorkbookCells::Cell &cell = valueAt(row, col);
        cell.kind = WorkbookCells::Cell::Kind::Bool;
        cell.flag = value;
    }
    void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int hour,
                       int minute, double second) override
    {
        WorkbookCells::Cell &cell = valueAt(row, col);
        cell.kind = WorkbookCells::Cell::Kind::DateTime;
        // The seconds are split into whole seconds and milliseconds, so 7.25 gives 7 s and 250 ms.
        // The % 1000 keeps the milliseconds within 0–999 when the fraction rounds up to 1000.
        const int whole = int(std::floor(second));
        cell.when = QDateTime(QDate(year, month, day),
                              QTime(hour, minute, whole, int(std::lround((second - whole) * 1000)) % 1000));
    }
    void set_format(ss::row_t row, ss::col_t col, std::size_t xf_index) override
    {
        // at() creates the cell if absent but leaves hasValue unset, so formatting alone never
        // makes the cell read as filled.
        WorkbookCells::Cell &cell = at(row, col);
        cell.format = xf_index;
        cell.hasFormat = true;
    }
    void set_format(ss::row_t row_start, ss::col_t col_start, ss::row_t row_end, ss::col_t col_end,
                    std::size_t xf_index) override
    {
        // Ranges format empty cells too: only the cells that hold something take it.
        auto &cells = sheet().cells;
        // The cells are ordered by row and then column, so the walk starts at the range's first
        // cell and stops past its last row. The column test skips cells of the rows in between
        // that lie outside the range's columns.
        for (auto it = cells.lower_bound({row_start, col_start});
             it != cells.end() && it->first.first <= row_end; ++it)
            if (it->first.second >= col_start && it->first.second <= col_end) {
                it->second.format = xf_index;
                it->second.hasFormat = true;
            }
    }
    void fill_down_cells(ss::row_t src_row, ss::col_t src_col, ss::row_t range_size) override
    {
        auto &cells = sheet().cells;
        // An absent source cell fills nothing.
        const auto found = cells.find({src_row, src_col});
        if (found == cells.end())
            return;
        const WorkbookCells::Cell copy = found->second;
        // The copy goes to the range_size rows below the source: source row 4 with range_size 3
        // fills rows 5, 6 and 7 of the same column, replacing what they held.
        for (ss::row_t r = 1; r <= range_size; ++r)
            cells[{src_row + r, src_col}] = copy;
    }
    ss::range_size_t get_sheet_size() const override
    {
        ss::range_size_t size;
        // These are the same row and column limits that resolve_address() accepts.
        size.rows = 1048576;
        size.columns = 16384;
        return size;
    }

private:
    WorkbookCells::Sheet &sheet() { return m_cells.sheets[m_index]; }
    WorkbookCells::Cell &at(ss::row_t row, ss::col_t col) { return sheet().cells[{row, col}]; }
    WorkbookCells::Cell &valueAt(ss::row_t row, ss::col_t col)
    {
        WorkbookCells::Cell &cell = at(row, col);
        cell.hasValue = true;
        return cell;
    }

    WorkbookCells &m_cells;
    std::size_t m_index;
};

class WorkbookStringsCollector : public iface::import_shared_strings
{
public:
    explicit WorkbookStringsCollector(WorkbookCells &cells) : m_cells(cells) {}

    // Always adds a new entry, even for a string already present, and returns its position.
    std::size_t append(std::string_view s) override
    {
        m_cells.sharedStrings << QString::fromUtf8(s.data(), qsizetype(s.size()));
        return std::size_t(m_cells.sharedStrings.size() - 1);
    }
    std::size_t add(std::string_view s) override
    {
        const QString text = QString::fromUtf8(s.data(), qsizetype(s.size()));
        // Reuses an equal string already collected by a linear search, so repeated text maps to
        // one index.
        const qsizetype at = m_cells.sharedStrings.indexOf(text);
        if (at >= 0)
            return std::size_t(at);
        m_cells.sharedStrings << text;
        return std::size_t(m_cells.sharedStrings.size() - 1);
    }
    void set_segment_font(std::size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    // Segments of a rich-text string are joined with their formatting dropped, and
    // commit_segments() stores them as one new entry.
    void append_segment(std::string_view s) override { m_segments += QString::fromUtf8(s.data(), qsizetype(s.size())); }
    std::size_t commit_segments() override
    {
        m_cells.sharedStrings << m_segments;
        m_segments.clear();
        return std::size_t(m_cells.sharedStrings.size() - 1);
    }

private:
    WorkbookCells &m_cells;
    QString m_segments;
};

// Keeps only the number formats and which number format each cell format
// names; fonts, fills, borders and the rest are of no use to an import.
class WorkbookStylesCollector : public iface::import_styles
{
public:
    explicit WorkbookStylesCollector(WorkbookCells &cells) : m_cells(cells) {}

    void set_number_format_count(std::size_t) override {}
    void set_number_format_identifier(std::size_t id) override { m_formatId = id; }
    void set_number_format_code(std::string_view s) override
    {
        m_formatCode = QString::fromUtf8(s.data(), qsizetype(s.size()));
    }
    std::size_t commit_number_format() override
    {
        // Each entry pairs the identifier last set with the code. The returned index is the
        // entry's position in numberFormats.
        m_cells.numberFormats.emplace_back(m_formatId, m_formatCode);
        // A format committed without set_number_format_identifier() gets 1000000 plus the count
        // committed so far. The first such format gets 1000000, and one following three commits
        // gets 1000003, so these defaults never repeat each other.
        m_formatId = m_cells.numberFormats.size() + 1000000;
        m_formatCode.clear();
        return m_cells.numberFormats.size() - 1;
    }
    void set_xf_number_format(std::size_t index) override { m_xfNumberFormat = index; }
    std::size_t commit_cell_xf() override
    {
        // cellFormatNumberFormat is indexed by the xf_index that set_format() stores on a cell.
        // Each cell format's entry is the value set_xf_number_format() gave it, or 0 when none was
        // set since the last commit.
        m_cells.cellFormatNumberFormat.push_back(m_xfNumberFormat);
        m_xfNumberFormat = 0;
        return m_cells.cellFormatNumberFormat.size() - 1;
    }

    void set_font_count(std::size_t) override {}
    void set_font_bold(bool) override {}
    void set_font_italic(bool) override {}
    void set_font_name(std::string_view) override {}
    void set_font_size(double) override {}
    void set_font_underline(ss::underline_t) override {}
    void set_font_underline_width(ss::underline_width_t) override {}
    void set_font_underline_mode(ss::underline_mode_t) override {}
    void set_font_underline_type(ss::underline_type_t) override {}
    void set_font_underline_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void set_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void set_strikethrough_style(ss::strikethrough_style_t) override {}
    void set_strikethrough_type(ss::strikethrough_type_t) override {}
    void set_strikethrough_width(ss::strikethrough_width_t) override {}
    void set_strikethrough_text(ss::strikethrough_text_t) override {}
    // Commits of parts that are not kept only count, so each returns the next index in its own
    // sequence.
    std::size_t commit_font() override { return m_fonts++; }
    void set_fill_count(std::size_t) override {}
    void set_fill_pattern_type(ss::fill_pattern_t) override {}
    void set_fill_fg_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void set_fill_bg_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    std::size_t commit_fill() override { return m_fills++; }
    void set_border_count(std::size_t) override {}
    void set_border_style(ss::border_direction_t, ss::border_style_t) override {}
    void set_border_color(ss::border_direction_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t,
                          ss::color_elem_t) override {}
    void set_border_width(ss::border_direction_t, double, orcus::length_unit_t) override {}
    std::size_t commit_border() override { return m_borders++; }
    void set_cell_hidden(bool) override {}
    void set_cell_locked(bool) override {}
    void set_cell_print_content(bool) override {}
    void set_cell_formula_hidden(bool) override {}
    std::size_t commit_cell_protection() override { return m_protections++; }
    void set_cell_xf_count(std::size_t) override {}
    void set_cell_style_xf_count(std::size_t) override {}
    void set_dxf_count(std::size_t) override {}
    void set_xf_font(std::size_t) override {}
    void set_xf_fill(std::size_t) override {}
    void set_xf_border(std::size_t) override {}
    void set_xf_protection(std::size_t) override {}
    void set_xf_style_xf(std::size_t) override {}
    void set_xf_apply_alignment(bool) override {}
    void set_xf_horizontal_alignment(ss::hor_alignment_t) override {}
    void set_xf_vertical_alignment(ss::ver_alignment_t) override {}
    std::size_t commit_cell_style_xf() override
    {
        // Style and differential formats are not recorded, but a number format set for them is
        // cleared so it cannot carry over to the next cell format.
        m_xfNumberFormat = 0;
        return m_styleXfs++;
    }
    std::size_t commit_dxf() override
    {
        m_xfNumberFormat = 0;
        return m_dxfs++;
    }
    void set_cell_style_count(std::size_t) override {}
    void set_cell_style_name(std::string_view) override {}
    void set_cell_style_xf(std::size_t) override {}
    void set_cell_style_builtin(std::size_t) override {}
    void set_cell_style_parent_name(std::string_view) override {}
    std::size_t commit_cell_style() override { return m_styles++; }

private:
    WorkbookCells &m_cells;
    std::size_t m_formatId = 1000000;
    QString m_formatCode;
    std::size_t m_xfNumberFormat = 0;
    std::size_t m_fonts = 0, m_fills = 0, m_borders = 0, m_protections = 0;
    std::size_t m_styleXfs = 0, m_dxfs = 0, m_styles = 0;
};

class WorkbookSettingsCollector : public iface::import_global_settings
{
public:
    explicit WorkbookSettingsCollector(WorkbookCells &cells) : m_cells(cells) {}

    // Stored as given.
    void set_origin_date(int year, int month, int day) override { m_cells.origin = QDate(year, month, day); }
    // The grammar is kept only so that get_default_formula_grammar() returns what was set; it
    // stays unknown until then.
    void set_default_formula_grammar(ss::formula_grammar_t grammar) override { m_grammar = grammar; }
    ss::formula_grammar_t get_default_formula_grammar() const override { return m_grammar; }
    void set_character_set(orcus::character_set_t) override {}

private:
    WorkbookCells &m_cells;
    ss::formula_grammar_t m_grammar = ss::formula_grammar_t::unknown;
};

// Cell references of the A1 kind ("B12", "$B$12", "A1:C3"), as the
// workbook's cells are addressed.
class WorkbookReferenceResolver : public iface::import_reference_resolver
{
public:
    ss::src_address_t resolve_address(std::string_view address) override
    {
        // Only row and column are filled in below; every other field keeps the zero it starts
        // with.
        ss::src_address_t result{ 0, 0, 0 };
        long column = 0;
        long row = 0;
        bool digits = false;
        // Letters read as a base-26 column with A as 1 and digits as a 1-based row, so "AB12"
        // gives column 28 and row 12, stored as 27 and 11. '$' is skipped wherever it appears. A
        // letter after a digit, or any other character, throws.
        for (char c : address) {
            if (c == '$')
                continue;
            if (c >= 'A' && c <= 'Z' && !digits)
                column = column * 26 + (c - 'A' + 1);
            else if (c >= 'a' && c <= 'z' && !digits)
                column = column * 26 + (c - 'a' + 1);
            else if (c >= '0' && c <= '9') {
                digits = true;
                row = row * 10 + (c - '0');
            } else
                throw std::invalid_argument("not a cell reference");
            // Checked after every character, so a long reference throws before the numbers can
            // grow any further.
            if (column > 16384 || row > 1048576)
                throw std::invalid_argument("cell reference out of range");
        }
        // A reference with no letters or no row, such as "12", "B" or "B0", is rejected.
        if (column == 0 || row == 0)
            throw std::invalid_argument("not a cell reference");
        result.row = ss::row_t(row - 1);
        result.column = ss::col_t(column - 1);
        return result;
    }
    ss::src_range_t resolve_range(std::string_view range) override
    {
        // Without a colon the range is the single cell, so first and last are equal. "A1:C3" gives
        // rows and columns 0 to 2.
        const std::size_t colon = range.find(':');
        ss::src_range_t result;
        result.first = resolve_address(range.substr(0, colon));
        result.last = colon == std::string_view::npos ? result.first : resolve_address(range.substr(colon + 1));
        return result;
    }
};

// Each part collector writes into the same WorkbookCells the sheets are appended to.
WorkbookCollector::WorkbookCollector(WorkbookCells &cells)
    : m_cells(cells), m_strings(std::make_unique<WorkbookStringsCollector>(cells)),
      m_styles(std::make_unique<WorkbookStylesCollector>(cells)),
      m_settings(std::make_unique<WorkbookSettingsCollector>(cells)),
      m_references(std::make_unique<WorkbookReferenceResolver>())
{
}

WorkbookCollector::~WorkbookCollector() = default;

iface::import_global_settings *WorkbookCollector::get_global_settings()
{
    return m_settings.get();
}

iface::import_shared_strings *WorkbookCollector::get_shared_strings()
{
    return m_strings.get();
}

// The one A1 resolver serves every reference context.
iface::import_reference_resolver *WorkbookCollector::get_reference_resolver(ss::formula_ref_context_t)
{
    return m_references.get();
}

iface::import_styles *WorkbookCollector::get_styles()
{
    return m_styles.get();
}

iface::import_sheet *WorkbookCollector::append_sheet(ss::sheet_t, std::string_view name)
{
    WorkbookCells::Sheet sheet;
    sheet.name = QString::fromUtf8(name.data(), qsizetype(name.size()));
    // The sheet and its collector are pushed together, so get_sheet() can use one index for both
    // lists.
    m_cells.sheets.push_back(std::move(sheet));
    // The collector holds the new sheet's index, which is its position in WorkbookCells::sheets.
    m_sheets.push_back(std::make_unique<WorkbookSheetCollector>(m_cells, m_cells.sheets.size() - 1));
    return m_sheets.back().get();
}

iface::import_sheet *WorkbookCollector::get_sheet(std::string_view name)
{
    const QString wanted = QString::fromUtf8(name.data(), qsizetype(name.size()));
    // The name is compared exactly, with case counting. The first sheet of that name wins, and the
    // result is nullptr when none matches.
    for (std::size_t i = 0; i < m_cells.sheets.size(); ++i)
        if (m_cells.sheets[i].name == wanted)
            return m_sheets[i].get();
    return nullptr;
}

iface::import_sheet *WorkbookCollector::get_sheet(ss::sheet_t sheet_index)
{
    // A negative or past-the-end index gives nullptr rather than a sheet.
    if (sheet_index < 0 || std::size_t(sheet_index) >= m_sheets.size())
        return nullptr;
    return m_sheets[std::size_t(sheet_index)].get();
}

// Nothing is left to do: every callback has already written into WorkbookCells.
void WorkbookCollector::finalize() {}

}  // namespace tiz::sheetimport
