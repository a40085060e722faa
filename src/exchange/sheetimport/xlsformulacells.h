#pragma once

#include "platform/db/value.h"

#include <QByteArray>
#include <QString>
#include <map>
#include <utility>
#include <vector>

namespace tiz::sheetimport {

// The cells of an Excel 97-2003 workbook (.xls) that FreeXL passes over:
// formula cells, by the result the file stores with each (a number, a text,
// a boolean; an error or an empty text as none), and boolean cells. Read
// from the compound file's Workbook (or Book) stream, per sheet in the
// workbook's order.
class XlsFormulaCells
{
public:
    struct Cell
    {
        Value value;
        bool hasValue = false; // false: an error value, which the import cannot take
        QString formulaNote; // why there is no value
    };
    using Sheet = std::map<std::pair<int, int>, Cell>; // by (row, column), 0-based

    // False when the file is no compound file holding a BIFF8 or BIFF5 workbook.
    bool read(const QString &path);
    // The cells of the sheet at that position; empty for none.
    const Sheet &sheet(int index) const;

    // The workbook stream of a compound file's bytes; empty when there is none.
    static QByteArray workbookStream(const QByteArray &file);

private:
    void readSheets(const QByteArray &stream);
    std::vector<Sheet> m_sheets;
};

}  // namespace tiz::sheetimport
