/*
 * Reads workbook and comma-separated files into SheetTables, each source reading its whole file
 * when opened. WorkbookSheetSource keeps the workbook's cells and lays out one sheet per readSheet
 * call: the sheet's first row gives the column names and later rows become table rows.
 * CsvSheetSource builds its one table at open; readSheet hands out a copy, while handOverSheet
 * moves the table out and leaves an empty one, so later reads of that sheet get no rows.
 */
#include "exchange/sheetimport/sources/workbooksheetsource.h"

#include "exchange/sheetimport/columnnames.h"
#include "exchange/sheetimport/sources/csvrecords.h"

#include <QFileInfo>

namespace tiz::sheetimport {

std::unique_ptr<WorkbookSheetSource> WorkbookSheetSource::open(const QString &path, bool openDocument,
                                                               const SheetLimits &limits, QString *error)
{
    // The constructor is private, so the object is made with new here rather than through
    // std::make_unique.
    std::unique_ptr<WorkbookSheetSource> source(new WorkbookSheetSource);
    source->m_path = path;
    source->m_cells.limits = limits;
    // On failure readWorkbookCells has set *error, and the partly filled source is freed.
    if (!readWorkbookCells(path, openDocument, source->m_cells, error))
        return nullptr;
    return source;
}

QStringList WorkbookSheetSource::sheetNames() const
{
    QStringList names;
    for (const WorkbookCells::Sheet &sheet : m_cells.sheets)
        names << sheet.name;
    return names;
}

bool WorkbookSheetSource::readSheet(const QString &name, SheetTable &table, QString *error) const
{
    table = SheetTable();
    const WorkbookCells::Sheet *sheet = nullptr;
    // With duplicate sheet names, the last one that matches is read.
    for (const WorkbookCells::Sheet &candidate : m_cells.sheets)
        if (candidate.name == name)
            sheet = &candidate;
    if (!sheet) {
        *error = QStringLiteral("The sheet '%1' of '%2' cannot be read.").arg(name, m_path);
        return false;
    }
    // The rows are laid out up to the last one that holds a value, each
    // holding its filled cells only.
    int lastRow = -1;
    int lastColumn = -1;
    for (const auto &[at, cell] : sheet->cells)
        if (cell.hasValue) {
            lastRow = std::max(lastRow, at.first);
            lastColumn = std::max(lastColumn, at.second);
        }
    QStringList names;
    for (int c = 0; c <= lastColumn; ++c)
        names << QString();
    // Row 0 is the heading, so a last value in row 3 gives three rows (sheet rows 1 to 3); no
    // values, or values in the heading only, give none.
    std::vector<SheetRow> rows(std::size_t(std::max(lastRow, 0)));
    for (const auto &[at, cell] : sheet->cells) {
        if (!cell.hasValue)
            continue;
        const Value value = m_cells.valueOf(cell);
        if (at.first == 0) {
            // Names holds lastColumn + 1 entries, so every column that holds a value has its
            // place.
            names[at.second] = value.toText();
            continue;
        }
        rows[std::size_t(at.first - 1)].set(std::size_t(at.second), value);
        // An unreadable cell keeps its value in the row and also records its reason under the same
        // row and column.
        const QString reason = m_cells.unreadableReason(cell);
        if (!reason.isEmpty())
            table.unreadable[{ std::size_t(at.first - 1), std::size_t(at.second) }] = reason;
    }
    table.columns = uniqueColumnNames(names);
    table.rowNumbers.reserve(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
        table.rowNumbers.push_back(int(r) + 2);
    table.rows = std::move(rows);
    return true;
}

std::unique_ptr<CsvSheetSource> CsvSheetSource::open(const QString &path, QString *error, const SheetLimits &limits,
                                                     FirstRecord first)
{
    std::vector<CsvRecord> records;
    if (!CsvRecords::readFile(path, records, error, limits.sheetCells))
        return nullptr;
    std::unique_ptr<CsvSheetSource> source(new CsvSheetSource);
    source->m_name = QFileInfo(path).completeBaseName();
    if (records.empty())
        return source;
    // In text mode the first record stays a row, and its fields become the column names without
    // being made unique.
    const bool plainText = first == FirstRecord::NamesAndRow;
    source->m_table.columns = plainText ? records.front().fields : uniqueColumnNames(records.front().fields);
    const int columns = int(source->m_table.columns.size());
    const std::size_t firstRow = plainText ? 0 : 1;
    source->m_table.rows.reserve(records.size() - firstRow);
    source->m_table.rowNumbers.reserve(records.size() - firstRow);
    for (std::size_t r = firstRow; r < records.size(); ++r) {
        // A record with more fields than there are columns loses the extra ones; missing or empty
        // fields stay empty values.
        std::vector<Value> values(static_cast<std::size_t>(columns));
        // Each record's fields go into its row and are let go there, so that
        // the records and the rows are never held whole side by side.
        QStringList fields = std::move(records[r].fields);
        for (int c = 0; c < columns && c < fields.size(); ++c)
            if (!fields.at(c).isEmpty())
                values[std::size_t(c)] = Value(std::move(fields[c]));
        source->m_table.addRow(std::move(values), records[r].line);
    }
    return source;
}

QStringList CsvSheetSource::sheetNames() const
{
    return { m_name };
}

bool CsvSheetSource::readSheet(const QString &sheet, SheetTable &table, QString *error) const
{
    if (sheet != m_name) {
        *error = QStringLiteral("The file has no sheet '%1'.").arg(sheet);
        return false;
    }
    // A copy, so the source's table stays whole for later calls.
    table = m_table;
    return true;
}

bool CsvSheetSource::handOverSheet(const QString &sheet, SheetTable &table, QString *error)
{
    if (sheet != m_name)
        return readSheet(sheet, table, error);
    table = std::move(m_table);
    // The moved-from table is reset so it is a defined empty table.
    m_table = SheetTable();
    return true;
}

}  // namespace tiz::sheetimport
