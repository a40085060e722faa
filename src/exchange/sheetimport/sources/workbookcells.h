#pragma once

#include "exchange/sheetimport/sources/sheettable.h"
#include "platform/db/value.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace tiz::sheetimport {

// The largest sheet the spreadsheet programs make, for .xlsx and .ods alike.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

// What the spreadsheet import library reports of one workbook (.xlsx,
// .ods): per sheet its cells with their values and cell formats, the shared
// strings, the number formats, and the date origin. It keeps no layout.
struct WorkbookCells
{
    struct Cell
    {
        // NoResult: a formula (in text) the file holds no result of;
        // ErrorResult: a formula whose result is an error, ErrorValue an
        // error typed as a value (both the error's text, "#DIV/0!").
        // NoNumber, NoTextIndex, NoDate: a value (in text, as the file holds
        // it) that does not read as the number, shared text index or date
        // its type says, never taken as 0 or a blank.
        enum class Kind {
            Number,
            SharedString,
            Text,
            Bool,
            DateTime,
            NoResult,
            ErrorResult,
            ErrorValue,
            NoNumber,
            NoTextIndex,
            NoDate
        };
        // The small members first: a sheet may hold millions of cells.
        Kind kind = Kind::Text;
        bool flag = false;
        bool hasFormat = false;
        bool hasValue = false;  // a cell with a format alone is blank
        double number = 0;
        std::size_t stringIndex = 0;
        QString text;
        QDateTime when;
        std::size_t format = 0;  // the cell format's index
    };
    struct Sheet
    {
        QString name;
        std::map<std::pair<int, int>, Cell> cells;  // by (row, column), 0-based
    };

    SheetLimits limits;
    std::vector<Sheet> sheets;
    std::size_t filledCells = 0;  // of all sheets read so far
    QStringList sharedStrings;
    // Number formats as committed (identifier, code), and per cell format
    // the number format it names.
    std::vector<std::pair<std::size_t, QString>> numberFormats;
    std::vector<std::size_t> cellFormatNumberFormat;
    QDate origin = QDate(1899, 12, 30);

    // Whether a number in this cell format stands for a date or a time.
    bool isDateFormat(std::size_t cellFormat) const;
    // The value of a cell as the import reads it.
    Value valueOf(const Cell &cell) const;
    // Why the import cannot take the cell's value; "" when it can.
    QString unreadableReason(const Cell &cell) const;
    // Empties it for a reading; the limits stay.
    void reset()
    {
        const SheetLimits kept = limits;
        *this = WorkbookCells();
        limits = kept;
    }
    // Counts a sheet's further cells against the most a sheet and the
    // workbook may hold; false with the reason in *why past either.
    bool countCells(const QString &sheet, std::size_t sheetCells, std::size_t added, QString *why);
};

// Reads a workbook with the spreadsheet import library; false with a
// message naming the file when it cannot be read.
// The cells' limits are kept.
bool readWorkbookCells(const QString &path, bool openDocument, WorkbookCells &cells, QString *error);

}  // namespace tiz::sheetimport
