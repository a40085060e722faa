/*
 * Works out the label grid of a sheet and lays out any one page of it into a display list, in
 * twips. The constructor turns the sheet's margin, quantity and column choice into numbers; rows
 * and rowsPerPage give the grid, and layoutPage finds the first row of its page by arithmetic.
 * Each label gets an optional frame, its description wrapped by the text measurer, an optional
 * price line, and either a bar code or, without bars, the code's characters spread out.
 */
#include "preview/labels/labelsheetlayout.h"

#include "platform/print/pagedisplaylist.h"
#include "platform/print/pageitemfont.h"
#include "platform/print/textmeasurer.h"
#include "templates/utilities/takefittingline.h"

#include <QRegularExpression>
#include <cmath>

namespace tiz::preview {

namespace labelsheetlayout_detail {

// The quantity box as a whole number; a text that is no number counts as 2.
int quantityOf(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // NaN and infinities count as no number. Otherwise the value is rounded and clamped: "3.6"
    // gives 4, "-5" gives 0, "abc" gives 2.
    if (!ok || !std::isfinite(value))
        return 2;
    return int(std::clamp(std::nearbyint(value), 0.0, 1.0e6));
}

print::PageTextItem textAt(const print::PrintFont &font, double left, double top, const QString &text, int page)
{
    print::PageTextItem item;
    print::setItemFont(item, font);
    item.left = left;
    item.top = top;
    item.text = text;
    item.page = page;
    return item;
}

}  // namespace labelsheetlayout_detail

using namespace labelsheetlayout_detail;

LabelSheetLayout::LabelSheetLayout(const templates::LabelSheetSpec &sheet, const LabelSheetGeometry &geometry,
                                   const print::TextMeasurer &measurer)
    : m_sheet(sheet), m_geometry(geometry), m_measurer(measurer)
{
    // Scaled by 56.7 and rounded to the nearest, halves to even: a margin of 5 gives 283.5, then
    // 284.
    m_margin = std::nearbyint(sheet.mbMargin * 56.7);
    m_labels = quantityOf(sheet.quantity);
    m_columns = sheet.twoColumns ? 2 : 1;
}

int LabelSheetLayout::rows() const
{
    // Rounds up: 5 labels in 2 columns give 3 rows.
    return (m_labels + m_columns - 1) / m_columns;
}

int LabelSheetLayout::rowsPerPage() const
{
    const double pitch = m_margin + m_sheet.mbLHeight;
    const double usable = m_geometry.pageHeight - m_geometry.bottomMargin - m_geometry.top;
    if (pitch <= 0 || usable <= 0)
        return 0;
    // The largest n with n x pitch below the usable height.
    int n = int(std::ceil(usable / pitch)) - 1;
    // The ceil estimate is checked upward so float error cannot lose a row: usable 14440 and pitch
    // 2000 give 7 rows, while usable 14000 gives 6, since 7 x 2000 is not below it.
    while ((n + 1) * pitch < usable)
        ++n;
    return std::max(n, 0);
}

int LabelSheetLayout::pageCount() const
{
    const int perPage = rowsPerPage();
    if (perPage < 1)
        return 0;
    // Rounds up, so the last page may be partly filled; no labels give no rows and so 0 pages.
    return (rows() + perPage - 1) / perPage;
}

void LabelSheetLayout::layoutPage(int page, print::PageDisplayList &list) const
{
    const int perPage = rowsPerPage();
    // Pages outside 1 to pageCount() add nothing.
    if (page < 1 || page > pageCount())
        return;
    const int firstRow = (page - 1) * perPage;
    // The last page takes the rows that remain: 3 rows at 2 per page leave 1 row on page 2.
    const int rowsHere = std::min(perPage, rows() - firstRow);
    const double pitch = m_margin + m_sheet.mbLHeight;
    double y = m_geometry.top;
    for (int row = 0; row < rowsHere; ++row) {
        double x = m_geometry.left;
        const int first = (firstRow + row) * m_columns;
        // Stops at the label count, so an odd count in two columns leaves one label on the last
        // row.
        for (int column = 0; column < m_columns && first + column < m_labels; ++column) {
            layoutLabel(x, y, page, list);
            x += m_margin + m_sheet.mbLWidth;
        }
        y += pitch;
    }
}

void LabelSheetLayout::layoutLabel(double x, double y, int page, print::PageDisplayList &list) const
{
    const templates::LabelSheetSpec &s = m_sheet;
    if (!s.withoutShape) {
        print::PageShapeItem frame;
        frame.kind = print::PageShapeItem::Rectangle;
        frame.x1 = x;
        frame.y1 = y;
        frame.x2 = x + s.mbLWidth;
        frame.y2 = y + s.mbLHeight;
        frame.penWidth = 2;
        frame.page = page;
        list.addShape(frame);
    }
    // Text starts one margin inside the frame's top left corner.
    const double left = x + m_margin;
    const double top = y + m_margin;
    const int lines = s.withoutDescription ? 0 : layoutDescription(left, top, page, list);
    const double step = s.descriptionFont.size * 32;
    if (!s.withoutPrice) {
        const QString price = s.price.trimmed();
        if (!price.isEmpty())
            list.addText(textAt(s.priceFont, left, top + lines * step, price, page));
    }
    // The price line's room is kept when the price is left out, so bars
    // stand at the same height either way.
    const double barTop = std::nearbyint(top + lines * step + s.priceFont.size * 32);
    // Bars start 200 twips to the right of the text's left edge.
    layoutCode(x + m_margin + 200, barTop, page, list);
}

// The description cut into lines that fit the label inside its margins; a
// line break in the text (an address) starts a new line. Returns the lines.
int LabelSheetLayout::layoutDescription(double left, double top, int page, print::PageDisplayList &list) const
{
    const templates::LabelSheetSpec &s = m_sheet;
    // Lines may use the label width less one margin on each side.
    const double width = s.mbLWidth - 2 * m_margin;
    const double step = s.descriptionFont.size * 32;
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    int lines = 0;
    // Each piece is trimmed, so blank lines between paragraphs add no line.
    for (QString rest : s.description.trimmed().split(breaks)) {
        rest = rest.trimmed();
        // Loops until rest is empty, so each TakeFittingLine call must remove from rest what it
        // returns.
        while (!rest.isEmpty()) {
            const QString line = Module1::TakeFittingLine(m_measurer, s.descriptionFont, rest, width);
            list.addText(textAt(s.descriptionFont, left, top + lines * step, line, page));
            ++lines;
            rest = rest.trimmed();
        }
    }
    return lines;
}

void LabelSheetLayout::layoutCode(double barLeft, double barTop, int page, print::PageDisplayList &list) const
{
    const templates::LabelSheetSpec &s = m_sheet;
    const QString text = s.pbDataCodeN.trimmed();
    // With bars, the item carries both the modules to draw and the trimmed digits; textMode is R1
    // when withoutCode is set and empty otherwise.
    if (!s.withoutBarCode) {
        print::PageBarCodeItem code;
        code.left = barLeft;
        code.top = barTop;
        code.width = s.mbBWidth;
        code.height = s.mbBHeight;
        code.barLength = s.mbBHeight;
        code.leadingDigitFontSizes = 5;
        code.firstGroupShift = 0;
        code.clearBox = false;
        print::setItemFont(code, s.codeFont);
        code.textMode = s.withoutCode ? QStringLiteral("R1") : QString();
        code.barCodeType = s.TypeOfBarCode;
        code.modules = s.strDataToEncode;
        code.humanText = text;
        code.page = page;
        list.addBarCode(code);
        return;
    }
    if (s.withoutCode || text.isEmpty())
        return;
    // No bars to place the digits by: the characters spread evenly over the
    // bar length, as for the symbologies without digit groups.
    const double pitch = double(s.mbBWidth) / double(text.size() + 2);
    for (qsizetype k = 0; k < text.size(); ++k)
        list.addText(textAt(s.codeFont, barLeft + pitch * double(k + 1), barTop, QString(text[k]), page));
}

}  // namespace tiz::preview
