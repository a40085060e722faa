/*
 * Writes the item rows of a screen-template page by building the row's mark-up once and replaying
 * it for each line. The constructor reads the box switches and leaves a list of constant pieces,
 * each paired with one cell, plus the mark-up after the last cell. write() appends, for every row
 * the line query returns, each piece followed by its cell's value: the description comes from
 * appendDescription(), every other cell from cellText(). The boxes and values are held by
 * reference, so they must outlive the object.
 */
#include "reports/screenpage/screenpagelines.h"

#include "reports/html/htmlescape.h"
#include "reports/html/htmlfonttext.h"
#include "reports/pagequery.h"
#include "reports/pagevalues.h"
#include "reports/screenpage/screenpageboxes.h"

namespace tiz::reports {

// What a row shows of its line, by column index of the line query.
struct ScreenPageLines::Columns
{
    explicit Columns(const PageQuery &lines)
        : code(lines.indexOf(QStringLiteral("ProductCode"))),
          description(lines.indexOf(QStringLiteral("Description"))),
          serial(lines.indexOf(QStringLiteral("Serial"))), location(lines.indexOf(QStringLiteral("StorageLoc"))),
          warranty(lines.indexOf(QStringLiteral("Warranty"))), taxable(lines.indexOf(QStringLiteral("Taxable"))),
          quantity(lines.indexOf(QStringLiteral("Quantity"))), price(lines.indexOf(QStringLiteral("UnitPrice"))),
          amount(lines.indexOf(QStringLiteral("Extention")))
    {
    }
    int code, description, serial, location, warranty, taxable, quantity, price, amount;
};

ScreenPageLines::ScreenPageLines(const ScreenPageBoxes &boxes, const HtmlFontText &fonts, const PageValues &values,
                                 bool addsWarranty)
    : m_boxes(boxes), m_values(values), m_addsWarranty(addsWarranty)
{
    const bool code = boxes.shown(PageBox::ItemCode);
    const bool taxable = boxes.shown(PageBox::Taxable);
    QString pending;
    // Each call ends the pending piece with font 6's opening, stores it before the cell, then
    // starts the next piece with font 6's closing, so every value sits inside its own font
    // mark-up; with the item code shown the first piece is "<TR><TD  align=left>" plus that
    // opening.
    const auto cell = [&](Cell value) {
        pending += fonts.openingOf(6);
        m_pieces << pending;
        m_cells << value;
        pending = fonts.closingOf(6);
    };
    if (code) {
        pending += u"<TR><TD  align=left>";
        cell(Cell::Code);
        pending += u"</TD>\r\n";
    } else {
        pending += u"<TR>";
    }
    // The description takes the columns of a hidden item code or taxable flag.
    pending += code && taxable ? u"<TD colspan=2 align=left>" : u"<TD colspan=3 align=left>";
    cell(Cell::Description);
    pending += u"</TD>\r\n";
    if (taxable) {
        pending += u"<TD  align=center>";
        cell(Cell::Taxable);
        pending += u"</TD>\r\n";
    }
    pending += u"<TD  align=right>";
    cell(Cell::Quantity);
    pending += u"</TD>\r\n<TD  align=right>";
    cell(Cell::Price);
    pending += u"</TD>\r\n<TD  align=right>";
    // A hidden amount leaves one blank without font mark-up.
    if (boxes.shown(PageBox::Amount))
        cell(Cell::Amount);
    else
        pending += u' ';
    pending += u"</TD></TR>\r\n";
    // What remains after the last cell ends every row; it starts with the amount's font closing
    // or, with the amount hidden, the price's.
    m_end = pending;
}

bool ScreenPageLines::write(PageQuery &lines, QString &out) const
{
    const Columns columns(lines);
    // A failed read ends the loop like the last line does; rows written before it stay in `out`
    // and only the return value reports the failure.
    while (lines.next()) {
        for (qsizetype i = 0; i < m_cells.size(); ++i) {
            out += m_pieces.at(i);
            // The description is appended in parts so each value is escaped on its own while the "
            // / " separators stay as they are.
            if (m_cells.at(i) == Cell::Description)
                appendDescription(lines, columns, out);
            else
                HtmlEscape::append(out, cellText(m_cells.at(i), lines, columns));
        }
        out += m_end;
    }
    return !lines.failed();
}

void ScreenPageLines::appendDescription(const PageQuery &lines, const Columns &columns, QString &out) const
{
    if (m_boxes.shown(PageBox::Description))
        HtmlEscape::append(out, PageValues::text(lines.value(columns.description)));
    const struct
    {
        PageBox box;
        int column;
    } additions[] = {{PageBox::Serial, columns.serial}, {PageBox::Location, columns.location}};
    // Serial, then location, follow the description, each after " / " whenever its box is shown,
    // even for an empty value; with the description box hidden the cell starts with the separator.
    for (const auto &addition : additions) {
        if (m_boxes.shown(addition.box)) {
            out += u" / ";
            HtmlEscape::append(out, PageValues::text(lines.value(addition.column)));
        }
    }
    if (m_addsWarranty && m_boxes.shown(PageBox::Warranty)) {
        const Value warranty = lines.value(columns.warranty);
        // Unlike serial and location, the warranty is skipped when empty or null, and is written
        // as a date.
        if (!warranty.isEmptyOrNull()) {
            out += u" / ";
            HtmlEscape::append(out, m_values.dateText(warranty));
        }
    }
}

QString ScreenPageLines::cellText(Cell cell, const PageQuery &lines, const Columns &columns) const
{
    switch (cell) {
    case Cell::Code:
        return PageValues::text(lines.value(columns.code));
    case Cell::Taxable:
        return PageValues::text(lines.value(columns.taxable));
    case Cell::Quantity:
        // A hidden quantity or price keeps its cell and font mark-up, only without text; code and
        // taxable values are written whenever their cells exist.
        return m_boxes.shown(PageBox::Quantity) ? m_values.generalText(lines.value(columns.quantity)) : QString();
    case Cell::Price:
        return m_boxes.shown(PageBox::Price) ? m_values.price(lines.value(columns.price)) : QString();
    case Cell::Amount:
        return m_values.amount(lines.value(columns.amount));
    case Cell::Description:
        break;  // appended in parts by appendDescription()
    }
    return QString();
}

}  // namespace tiz::reports
