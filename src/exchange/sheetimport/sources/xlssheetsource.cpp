#include "exchange/sheetimport/sources/xlssheetsource.h"

#include "exchange/sheetimport/columnnames.h"

#include <QDateTime>
#include <QFile>
#include <freexl.h>
#include <cstdlib>
#include <new>

namespace tiz::sheetimport {

namespace {

Value xlsCellValue(const FreeXL_CellValue &cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return Value(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return Value(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return Value(QString::fromUtf8(cell.value.text_value));
    case FREEXL_CELL_DATE:
        return Value(QDate::fromString(QString::fromLatin1(cell.value.text_value), Qt::ISODate));
    case FREEXL_CELL_DATETIME:
        return Value(QDateTime::fromString(QString::fromLatin1(cell.value.text_value),
                                           QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    case FREEXL_CELL_TIME:
        return Value(QString::fromLatin1(cell.value.text_value));
    default:
        return Value();
    }
}

// A reading that ran out of memory fails as such, not as a damaged file:
// the reading program names the limit it ran into.
void failIfOutOfMemory(int freexlResult)
{
    if (freexlResult == FREEXL_INSUFFICIENT_MEMORY)
        throw std::bad_alloc();
}

// FreeXL lays out a table of every cell the sheets declare and, when that
// table does not fit, fails as it fails for a damaged file. Whether such a
// table fits is asked of the memory itself.
void failIfCellTableDoesNotFit(quint64 declaredCells)
{
    constexpr quint64 kFreexlCellBytes = 16;
    void *table = std::malloc(std::size_t(declaredCells * kFreexlCellBytes));
    if (!table && declaredCells > 0)
        throw std::bad_alloc();
    std::free(table);
}

QString xlsProblem(const QString &path)
{
    return QStringLiteral("The workbook '%1' cannot be read as an Excel file.").arg(path);
}

}  // namespace

XlsSheetSource::~XlsSheetSource()
{
    if (m_handle)
        freexl_close(m_handle);
}

std::unique_ptr<XlsSheetSource> XlsSheetSource::open(const QString &path, QString *error)
{
    std::unique_ptr<XlsSheetSource> source(new XlsSheetSource);
    source->m_path = path;
    // The structure is looked at before FreeXL walks it: FreeXL follows a
    // looping chain without end and then names a wrong reason.
    // A workbook whose stream cannot be walked otherwise still reads as
    // FreeXL reads it.
    if (!source->m_formulas.read(path) && !source->m_formulas.damage().isEmpty()) {
        *error = QStringLiteral("The workbook '%1' is damaged: %2.").arg(path, source->m_formulas.damage());
        return nullptr;
    }
    // FreeXL answers a workbook it cannot parse with success and no handle.
    const int opened = freexl_open(QFile::encodeName(path).constData(), &source->m_handle);
    failIfOutOfMemory(opened);
    if (opened != FREEXL_OK || !source->m_handle) {
        failIfCellTableDoesNotFit(source->m_formulas.declaredCells());
        source->m_handle = nullptr;
        *error = xlsProblem(path);
        return nullptr;
    }
    unsigned int info = 0;
    if (freexl_get_info(source->m_handle, FREEXL_BIFF_PASSWORD, &info) != FREEXL_OK
        || info != FREEXL_BIFF_PLAIN) {
        *error = QStringLiteral("The workbook '%1' is protected by a password.").arg(path);
        return nullptr;
    }
    unsigned int count = 0;
    if (freexl_get_info(source->m_handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) {
        *error = xlsProblem(path);
        return nullptr;
    }
    for (unsigned int i = 0; i < count; ++i) {
        const char *name = nullptr;
        if (freexl_get_worksheet_name(source->m_handle, static_cast<unsigned short>(i), &name) != FREEXL_OK
            || !name) {
            *error = xlsProblem(path);
            return nullptr;
        }
        source->m_sheets << QString::fromUtf8(name);
    }
    return source;
}

QStringList XlsSheetSource::sheetNames() const
{
    return m_sheets;
}

bool XlsSheetSource::readSheet(const QString &sheet, SheetTable &table, QString *error) const
{
    table = SheetTable();
    const int index = m_sheets.indexOf(sheet);
    unsigned int rows = 0;
    unsigned short columns = 0;
    const int selected = index < 0 ? FREEXL_OK
                                   : freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(index));
    failIfOutOfMemory(selected);
    if (index < 0 || selected != FREEXL_OK || freexl_worksheet_dimensions(m_handle, &rows, &columns) != FREEXL_OK) {
        *error = QStringLiteral("The sheet '%1' of '%2' cannot be read.").arg(sheet, m_path);
        return false;
    }
    FreeXL_CellValue cell;
    QStringList names;
    for (unsigned short c = 0; c < columns; ++c) {
        if (rows == 0 || freexl_get_cell_value(m_handle, 0, c, &cell) != FREEXL_OK)
            names << QString();
        else
            names << xlsCellValue(cell).toText();
    }
    for (const auto &[at, formula] : m_formulas.sheet(index)) // a heading made by a formula
        if (at.first == 0 && at.second < int(columns) && names[at.second].isEmpty())
            names[at.second] = formula.value.toText();
    table.columns = uniqueColumnNames(names);
    // FreeXL passes over formula and boolean cells: they come from the
    // workbook stream, formulas by the result stored with them.
    const XlsFormulaCells::Sheet &formulas = m_formulas.sheet(index);
    for (unsigned int r = 1; r < rows; ++r) {
        std::vector<Value> values(columns);
        for (unsigned short c = 0; c < columns; ++c) {
            if (freexl_get_cell_value(m_handle, r, c, &cell) != FREEXL_OK) {
                *error = QStringLiteral("The sheet '%1' of '%2' cannot be read.").arg(sheet, m_path);
                return false;
            }
            values[c] = xlsCellValue(cell);
            const auto formula = formulas.find({ int(r), int(c) });
            // FreeXL reads an error typed as a value as the number 1: the
            // error is taken from the record itself.
            if (formula == formulas.end() || (!values[c].isEmptyOrNull() && formula->second.hasValue))
                continue;
            values[c] = formula->second.value;
            if (!formula->second.hasValue)
                table.unreadable[{ std::size_t(r - 1), std::size_t(c) }] = formula->second.formulaNote;
        }
        table.addRow(std::move(values), int(r) + 1);
    }
    return true;
}

}  // namespace tiz::sheetimport
