/*
 * Places the elements of a print template on the pages of a display list, keeping the page count,
 * page numbers and band cursor in the shared PreviewPageState. begin stores pointers for one
 * render call; renderDocument then places the head band, the item head, one item band row per
 * detail record and the footer, while renderLabel places the footer alone. New pages come from
 * openPages or layOutRow's nextPage, which add a page marker from a document's second page on.
 * Field values are looked up through one-letter prefixes in codeValue, and detail read errors
 * collect for takeProblems.
 */
#include "preview/layout/layoutengine.h"

#include "core/values/fieldvalues.h"
#include "platform/print/pagedisplaylist.h"
#include "platform/print/textmeasurer.h"
#include "templates/render/fieldwrapping.h"
#include "preview/layout/layoutrecords.h"
#include "preview/layout/valueformatter.h"
#include "preview/loading/previewpagestate.h"
#include "templates/render/elementpageitems.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tiz::preview {

using templates::TemplateBand;
using templates::TemplateElement;

namespace {

const templates::TextElement *textOf(const TemplateElement &element)
{
    return templates::ElementPageItems::textOf(element);
}

bool isField(const TemplateElement &element)
{
    return std::holds_alternative<templates::FieldElement>(element.content);
}

double lineHeightOf(double fontSize) { return templates::ElementPageItems::lineHeight(fontSize); }

}  // namespace

// The lines of one text element of an item band for one row.
struct LayoutEngine::RowText
{
    int element = 0;
    QStringList lines;
};

LayoutEngine::LayoutEngine(const print::TextMeasurer &measurer, QString applicationFolder)
    : m_measurer(measurer), m_applicationFolder(std::move(applicationFolder))
{
}

// Hands over the collected problems and leaves the list empty.
QStringList LayoutEngine::takeProblems()
{
    return std::exchange(m_problems, {});
}

bool LayoutEngine::begin(const templates::PrintTemplate &tmpl, LayoutRecords &records,
                         const LayoutKind &kind, PreviewPageState &state,
                         print::PageDisplayList &list, QString &error)
{
    // The stored pointers are used by every other method, so the arguments must outlive the render
    // call.
    m_template = &tmpl;
    m_records = &records;
    m_kind = &kind;
    m_state = &state;
    m_list = &list;
    m_headBandWidth = tmpl.band(TemplateBand::Head).width;
    // Fails when the page has no height or the top and bottom margins use it all, since page moves
    // divide by usableHeight.
    if (state.pageHeight <= 0 || usableHeight() <= 0) {
        error = QStringLiteral("The margins leave no room on the page: the top and bottom "
                               "margins together must be smaller than the page height.");
        return false;
    }
    return true;
}

double LayoutEngine::pageEnd() const
{
    // Page end and usable height are in page coordinates: a page of 15840 with margins 720 ends at
    // 15120 and has 14400 usable.
    return m_state->pageHeight - m_state->printer.bottomMargin;
}

double LayoutEngine::usableHeight() const
{
    return pageEnd() - m_state->printer.topMargin;
}

bool LayoutEngine::renderDocument(const templates::PrintTemplate &tmpl, LayoutRecords &records,
                                  const LayoutKind &kind, PreviewPageState &state,
                                  print::PageDisplayList &list, QString &error)
{
    if (!begin(tmpl, records, kind, state, list, error))
        return false;
    // The weight total starts anew for each document.
    m_weightTotal = 0;
    // The document's first page is its own even when its head band is empty.
    openPages(std::max(state.documentStartPage, 1));
    const double top = state.printer.topMargin;
    for (const TemplateElement &element : tmpl.elements)
        if (element.band == TemplateBand::Head)
            placeMoving(element, Band::Head, top, state.documentStartPage);

    double itemHeadTop = top + tmpl.band(TemplateBand::Head).height;
    int itemHeadPage = state.documentStartPage;
    const double itemHeadHeight = tmpl.band(TemplateBand::ItemHead).height;
    // An item head that would cross the page end moves down by whole usable heights. With end
    // 15000, usable 14000 and top margin 1000, a head at 14500 that is 1000 high overruns by 500:
    // k is 1, it moves to max(500, 1000) = 1000 on the next page.
    if (itemHeadTop + itemHeadHeight > pageEnd()) {
        const int k = 1 + int((itemHeadTop + itemHeadHeight - pageEnd()) / usableHeight());
        itemHeadTop = std::max(itemHeadTop - k * usableHeight(), top);
        itemHeadPage += k;
        openPages(itemHeadPage);
    }
    layOutItemHead(itemHeadTop, itemHeadPage);
    // Rows start below the item head; layOutRows advances the cursor, and the footer starts from
    // it.
    state.bandCursor = itemHeadTop + itemHeadHeight;
    layOutRows(itemHeadPage);
    layOutFooter(state.bandCursor);
    // The next render starts on the last page this one used.
    state.documentStartPage = state.pageCount;
    return true;
}

bool LayoutEngine::renderLabel(const templates::PrintTemplate &tmpl, LayoutRecords &records,
                               const LayoutKind &kind, PreviewPageState &state,
                               print::PageDisplayList &list, QString &error)
{
    if (!begin(tmpl, records, kind, state, list, error))
        return false;
    // A label places no head, item head or rows, and keeps the previous weight total.
    openPages(std::max(state.documentStartPage, 1));
    layOutFooter(state.bandCursor);
    state.documentStartPage = state.pageCount;
    return true;
}

void LayoutEngine::openPages(int upTo)
{
    // Page count and document page number grow together; nothing happens when the count already
    // reaches upTo.
    while (m_state->pageCount < upTo) {
        ++m_state->pageCount;
        ++m_state->documentPageNo;
        if (m_state->documentPageNo >= 2)
            addMarker(m_state->pageCount);
    }
}

void LayoutEngine::addMarker(int page)
{
    print::PageTextItem marker;
    marker.text = QStringLiteral("# %1   Page %2").arg(m_state->documentNumber).arg(m_state->documentPageNo);
    // The marker sits 1500 twips left of the head band's right edge, halfway down the top margin.
    marker.left = m_template->band(TemplateBand::Head).width + m_state->printer.leftMargin - 1500;
    marker.top = m_state->printer.topMargin / 2;
    marker.fontSize = 8;
    marker.page = page;
    m_list->addText(marker);
}

void LayoutEngine::layOutItemHead(double top, int page)
{
    for (const TemplateElement &element : m_template->elements)
        if (element.band == TemplateBand::ItemHead)
            placeInBand(element, Band::ItemHead, top, page, -1);
}

void LayoutEngine::layOutRows(int page)
{
    QString error;
    if (!m_records->openDetails(error)) {
        // A read error is recorded once even when several documents hit it, and no rows are
        // placed.
        if (!m_problems.contains(error))
            m_problems << error;
        return;
    }
    const int rows = m_records->detailCount();
    double y = m_state->bandCursor;
    for (int row = 0; row < rows; ++row)
        layOutRow(row, y, page);
    // With no rows the cursor stays below the item head.
    if (rows > 0)
        m_state->bandCursor = y;
    // Non-numeric weights count as zero; the total feeds footer fields with the w prefix, which
    // are placed after all rows.
    if (m_kind->sumsWeight)
        for (int row = 0; row < rows; ++row)
            m_weightTotal += Module1::NumOrZero(
                m_records->detailValue(row, QStringLiteral("TotalWeight")).value_or(Value()));
}

// Lists item band texts in element order, so layOutRow can match them by walking the elements with
// one index.
std::vector<LayoutEngine::RowText> LayoutEngine::rowTexts(int row) const
{
    std::vector<RowText> texts;
    for (int i = 0; i < m_template->elements.size(); ++i) {
        const TemplateElement &element = m_template->elements[i];
        if (element.band == TemplateBand::Item && textOf(element))
            texts.push_back({i, elementLines(element, Band::Item, row)});
    }
    return texts;
}

// A row's height is known before it is placed: the item band plus the extra
// lines of its tallest text. A row that would cross the page end starts the
// next page; one taller than a page continues its lines on further pages.
void LayoutEngine::layOutRow(int row, double &y, int &page)
{
    // Example: an item band of 300 with a three-line text whose line height is 200 gives an extra
    // 400 and a row height of 700.
    const std::vector<RowText> texts = rowTexts(row);
    double extra = 0;
    for (const RowText &text : texts)
        extra = std::max(extra, (text.lines.size() - 1)
                                    * lineHeightOf(textOf(m_template->elements[text.element])->fontSize));
    const double rowHeight = m_template->band(TemplateBand::Item).height + extra;
    const double rowsTop = m_state->printer.topMargin + m_template->band(TemplateBand::ItemHead).height;
    // A page is only opened when no earlier row or text has opened it; each new page repeats the
    // item head at the top margin.
    auto nextPage = [&] {
        ++page;
        if (page > m_state->pageCount) {
            m_state->pageCount = page;
            ++m_state->documentPageNo;
            addMarker(page);
        }
        layOutItemHead(m_state->printer.topMargin, page);
    };
    // A row already at the top of the rows area is never moved, so a row taller than a page does
    // not open empty pages without end.
    if (y + rowHeight >= pageEnd() && y > rowsTop) {
        nextPage();
        y = rowsTop;
    }

    const int rowPage = page;
    int endPage = page;
    double endY = y + rowHeight;
    std::size_t next = 0;
    for (int i = 0; i < m_template->elements.size(); ++i) {
        const TemplateElement &element = m_template->elements[i];
        if (element.band != TemplateBand::Item)
            continue;
        // Non-text elements, and texts without matching lines, go at the row's top on the row's
        // first page.
        if (next >= texts.size() || texts[next].element != i) {
            placeInBand(element, Band::Item, y, rowPage, row);
            continue;
        }
        print::PageTextItem item = textItem(element, y, rowPage);
        const QStringList &lines = texts[next++].lines;
        const double lineHeight = lineHeightOf(item.fontSize);
        int linePage = rowPage;
        double lineTop = item.top;
        for (int n = 0; n < lines.size(); ++n) {
            if (n > 0) {
                lineTop += lineHeight;
                if (lineTop + lineHeight > pageEnd() && lineTop > rowsTop) {
                    // Only the first text to spill onto a page opens it; later texts of the same
                    // row reuse pages that page already counts.
                    if (linePage == page)
                        nextPage();
                    ++linePage;
                    lineTop = rowsTop;
                }
            }
            item.text = lines[n];
            item.top = lineTop;
            item.page = linePage;
            m_list->addText(item);
        }
        // The row ends where its lowest line ends on its latest page; on the first page the end
        // stays y plus rowHeight.
        if (linePage > endPage) {
            endPage = linePage;
            endY = lineTop + lineHeight;
        } else if (linePage == endPage && linePage > rowPage) {
            endY = std::max(endY, lineTop + lineHeight);
        }
    }
    y = endY;
}

void LayoutEngine::layOutFooter(double cursor)
{
    int page = m_state->pageCount;
    double top = cursor;
    const double footerHeight = m_template->band(TemplateBand::Footer).height;
    // A whole-document footer stands at the bottom of the last page, or of the next one when the
    // rows already passed that spot; a footer taller than the usable height stays at the cursor.
    if (m_state->printer.wholeDoc && !m_kind->label) {
        const double bottom = pageEnd() - footerHeight;
        if (bottom >= m_state->printer.topMargin) {
            top = bottom;
            if (bottom < cursor) {
                ++page;
                openPages(page);
            }
        }
    } else if (!m_kind->label && cursor + footerHeight > pageEnd()
               && footerHeight <= usableHeight() && cursor > m_state->printer.topMargin) {
        // A footer that does not fit under the rows goes whole to the next
        // page: its totals are not parted from their captions.
        top = m_state->printer.topMargin;
        ++page;
        openPages(page);
    }
    for (const TemplateElement &element : m_template->elements)
        if (element.band == TemplateBand::Footer)
            placeMoving(element, Band::Footer, top, page);
}

// Head and footer elements that reach the page end move to a later page,
// all by one rule so that a band stays aligned: the head by its bottom, the
// footer by its top. A footer line or shape crossing the page end is drawn
// in two parts.
void LayoutEngine::placeMoving(const TemplateElement &element, Band band, double top, int page)
{
    const double end = pageEnd();
    const double margin = m_state->printer.topMargin;
    auto pagesToMove = [&](double trigger) {
        // Counts pages from the trigger: with end 15000 and usable 14000, a trigger of 15200 gives
        // 1 and one of 29500 gives 2.
        return trigger >= end ? 1 + int((trigger - end) / usableHeight()) : 0;
    };
    // A moved item never rises above the top margin.
    auto moved = [&](double from, int k) { return std::max(from - k * usableHeight(), margin); };

    if (textOf(element)) {
        print::PageTextItem item = textItem(element, top, page);
        const int k = pagesToMove(band == Band::Head ? item.top + item.height : item.top);
        item.top = moved(item.top, k);
        item.page += k;
        openPages(item.page);
        placeLines(item, elementLines(element, band, -1), true);
    } else if (std::holds_alternative<templates::ImageElement>(element.content)) {
        print::PageImageItem item = imageItem(element, top, page);
        const int k = pagesToMove(band == Band::Head ? item.top + item.height : item.top);
        item.top = moved(item.top, k);
        item.page += k;
        openPages(item.page);
        m_list->addImage(item);
    } else if (std::holds_alternative<templates::BarCodeElement>(element.content)) {
        print::PageBarCodeItem item = barCodeItem(element, band, top, page, -1);
        const int k = pagesToMove(band == Band::Head ? item.top + item.height : item.top);
        item.top = moved(item.top, k);
        item.page += k;
        openPages(item.page);
        m_list->addBarCode(item);
    } else {
        print::PageShapeItem item = shapeItem(element, top, page);
        const double upper = std::min(item.y1, item.y2);
        const double lower = std::max(item.y1, item.y2);
        const int k = pagesToMove(band == Band::Head ? lower : upper);
        // A footer shape that starts above the end but reaches past it is split instead of moved.
        if (k == 0 && band == Band::Footer && lower > end) {
            placeShapeCut(item);
            return;
        }
        // The shift is limited so the shape's upper edge lands at the top margin at most.
        const double shift = std::min(k * usableHeight(), upper - margin);
        item.y1 -= k > 0 ? shift : 0;
        item.y2 -= k > 0 ? shift : 0;
        item.page += k;
        openPages(item.page);
        m_list->addShape(item);
    }
}

void LayoutEngine::placeShapeCut(print::PageShapeItem shape)
{
    const double end = pageEnd();
    const double margin = m_state->printer.topMargin;
    const double upper = std::min(shape.y1, shape.y2);
    const double lower = std::max(shape.y1, shape.y2);
    // The first part ends at the page end; the rest starts at the top margin of the next page with
    // the length that overran. With end 15000, lower 15300 and margin 1000, the rest runs from
    // 1000 to 1300.
    print::PageShapeItem rest = shape;
    shape.y1 = upper;
    shape.y2 = end;
    openPages(shape.page);
    m_list->addShape(shape);
    rest.page = shape.page + 1;
    rest.y1 = margin;
    rest.y2 = margin + (lower - end);
    openPages(rest.page);
    m_list->addShape(rest);
}

// Places the lines of a text one line height (30 twips a point) apart;
// head and footer texts go on to the next page at the page end.
void LayoutEngine::placeLines(print::PageTextItem item, const QStringList &lines, bool mayBreakPage)
{
    const double lineHeight = lineHeightOf(item.fontSize);
    // The item is a copy, so moving it to later pages affects only these lines.
    for (int n = 0; n < lines.size(); ++n) {
        if (n > 0) {
            item.top += lineHeight;
            // Only head and footer texts pass true; texts placed in a band stay on their page.
            if (mayBreakPage && item.top + lineHeight > pageEnd()
                && item.top > m_state->printer.topMargin) {
                item.top = m_state->printer.topMargin;
                ++item.page;
                openPages(item.page);
            }
        }
        item.text = lines[n];
        m_list->addText(item);
    }
}

void LayoutEngine::placeInBand(const TemplateElement &element, Band band, double top, int page,
                               int row)
{
    if (textOf(element))
        placeText(element, band, top, page, row);
    else if (std::holds_alternative<templates::ImageElement>(element.content))
        m_list->addImage(imageItem(element, top, page));
    else if (std::holds_alternative<templates::BarCodeElement>(element.content))
        m_list->addBarCode(barCodeItem(element, band, top, page, row));
    else
        m_list->addShape(shapeItem(element, top, page));
}

void LayoutEngine::placeText(const TemplateElement &element, Band band, double top, int page, int row)
{
    placeLines(textItem(element, top, page), elementLines(element, band, row), false);
}

QStringList LayoutEngine::elementLines(const TemplateElement &element, Band band, int row) const
{
    const QString shown = isField(element) ? fieldText(element, band, row) : textOf(element)->text;
    return templates::ElementPageItems::lines(m_measurer, element, static_cast<TemplateBand>(band), shown);
}

std::optional<Value> LayoutEngine::codeValue(const QString &code, Band band, int row) const
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // The first character picks the source and the rest names the column: "dPrice" reads column
    // Price of the current detail row.
    const QChar record = trimmed.front();
    const QString column = trimmed.mid(1);
    switch (record.unicode()) {
    case 'a':
    case 'b':
    case 'c':
    case 'p':
        return m_records->value(record, column);
    case 'd':
        // Detail values exist only for item band rows, where row is valid.
        if (band == Band::Item)
            return m_records->detailValue(row, column);
        return std::nullopt;
    case 'w':
        // The weight total is only complete in the footer.
        if (band == Band::Footer)
            return Value(m_weightTotal);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

QString LayoutEngine::fieldText(const TemplateElement &element, Band band, int row) const
{
    const templates::TextElement &text = *textOf(element);
    const std::optional<Value> value = codeValue(text.tagOrData, band, row);
    // An unknown code or missing value shows as an empty text.
    if (!value)
        return QString();
    return FormatValue(*value, text.format, m_kind->name == QLatin1String("SaleReceipt"));
}

templates::ElementOrigin LayoutEngine::originAt(double top, int page) const
{
    return {m_state->printer.leftMargin, top, page};
}

print::PageTextItem LayoutEngine::textItem(const TemplateElement &element, double top, int page) const
{
    return templates::ElementPageItems::text(element, originAt(top, page));
}

print::PageShapeItem LayoutEngine::shapeItem(const TemplateElement &element, double top, int page) const
{
    return templates::ElementPageItems::shape(element, originAt(top, page));
}

print::PageImageItem LayoutEngine::imageItem(const TemplateElement &element, double top, int page)
{
    const auto &image = std::get<templates::ImageElement>(element.content);
    std::shared_ptr<const print::PagePicture> picture;
    // A blank path leaves the image without a picture.
    if (!image.picturePath.trimmed().isEmpty())
        picture = m_list->picture(image.picturePath, m_applicationFolder);
    return templates::ElementPageItems::image(element, originAt(top, page), std::move(picture));
}

print::PageBarCodeItem LayoutEngine::barCodeItem(const TemplateElement &element, Band band,
                                                 double top, int page, int row) const
{
    const auto &code = std::get<templates::BarCodeElement>(element.content);
    QString data = code.constantCode;
    // The constant code is used unless the data field gives a value.
    if (const std::optional<Value> value = codeValue(code.dataField, band, row))
        data = value->toText();
    return templates::ElementPageItems::barCode(element, originAt(top, page), data);
}

}  // namespace tiz::preview
