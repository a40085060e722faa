#pragma once

#include "exchange/sheetimport/sources/biff/biffcellformats.h"
#include "platform/db/value.h"

#include <QByteArray>
#include <QString>
#include <map>
#include <utility>
#include <vector>

namespace tiz::sheetimport {

// The cells of an Excel 97-2003 workbook (.xls) that FreeXL passes over:
// formula cells, by the result the file stores with each (a number, a text,
// a boolean, an empty text; an error as its text, marked as no value), and
// boolean and error cells. Read
// from the compound file's Workbook (or Book) stream, per sheet in the
// workbook's order.
class XlsFormulaCells
{
public:
    struct Cell
    {
        Value value;
        bool hasValue = false; // false: an error (value holds its text), which the import cannot take
        QString formulaNote; // why there is no value
    };
    using Sheet = std::map<std::pair<int, int>, Cell>; // by (row, column), 0-based

    // False when the file is no compound file holding a BIFF8 or BIFF5
    // workbook, or when its structure is damaged (damage() says how).
    bool read(const QString &path);
    // Why the workbook's structure cannot be trusted (a chain of its
    // sectors loops, its sheets overlap); empty when it can.
    const QString &damage() const { return m_damage; }
    // The cells the sheets' DIMENSIONS records declare, all sheets together.
    quint64 declaredCells() const { return m_declaredCells; }
    // The cells of the sheet at that position; empty for none.
    const Sheet &sheet(int index) const;

    // The workbook stream of a compound file's bytes; empty when there is
    // none, with *damage set when the file's structure is damaged.
    static QByteArray workbookStream(const QByteArray &file, QString *damage = nullptr);

private:
    void readSheets(const QByteArray &stream);
    static std::vector<quint32> readGlobals(const QByteArray &stream, bool biff8, BiffCellFormats &formats);
    // Takes the bytes it passes over from *budget; an empty sheet once the
    // budget is spent.
    Sheet readSheet(const QByteArray &stream, quint32 start, bool biff8, const BiffCellFormats &formats,
                    qsizetype &budget);
    static Cell formulaCell(const QByteArray &data, const BiffCellFormats &formats, bool *text);

    std::vector<Sheet> m_sheets;
    QString m_damage;
    quint64 m_declaredCells = 0;
};

}  // namespace tiz::sheetimport
