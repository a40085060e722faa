#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tiz::reports {

class HtmlFontText;
class PageQuery;
class PageValues;
class ScreenPageBoxes;

// The item rows of a page laid out by a screen template, one per line in
// the order the line query returns them: item code, description with its
// serial number, location and (sales) warranty, taxable flag, quantity,
// unit price and amount, each cell written only as its box says. Group,
// subtotal and discount lines are rows like any other.
class ScreenPageLines
{
public:
    ScreenPageLines(const ScreenPageBoxes &boxes, const HtmlFontText &fonts, const PageValues &values,
                    bool addsWarranty);

    // Appends the rows of the lines `lines` has run for; false when reading
    // them failed.
    bool write(PageQuery &lines, QString &out) const;

private:
    // The values of a row, in the order of its cells.
    enum class Cell { Code, Description, Taxable, Quantity, Price, Amount };
    struct Columns;

    void appendDescription(const PageQuery &lines, const Columns &columns, QString &out) const;
    QString cellText(Cell cell, const PageQuery &lines, const Columns &columns) const;

    const ScreenPageBoxes &m_boxes;
    const PageValues &m_values;
    bool m_addsWarranty;
    // The row's mark-up is the same for every line: constant pieces made
    // once, each followed by a cell's value, and the mark-up after the last.
    QStringList m_pieces;
    QList<Cell> m_cells;
    QString m_end;
};

}  // namespace tiz::reports
