#pragma once

#include "platform/db/value.h"
#include "platform/print/pageitems.h"
#include "templates/render/elementpageitems.h"
#include "templates/text/printtemplate.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tiz::print {
class PageDisplayList;
class TextMeasurer;
struct PrintFont;
}  // namespace tiz::print

namespace tiz::preview {

class LayoutRecords;
struct PreviewPageState;

// What layout needs to know of a print kind.
struct LayoutKind
{
    QString name;             // "Invoice", "SaleReceipt", "Product" ...
    bool label = false;       // the footer band alone, one page per record
    bool sumsWeight = false;  // the footer's code w sums the rows' TotalWeight
};

// Places a print template's bands for one record on the pages of the
// display list: the head band, the item head, one item band per detail row
// and the footer. Positions run in twips inside the margins; an element that
// reaches the page end D (page height less the bottom margin) moves to a
// later page, and a row that does not fit opens the next page with the
// item head repeated and a page marker. Text is measured through the
// measurer only, so the pages come out alike on every surface.
class LayoutEngine
{
public:
    LayoutEngine(const print::TextMeasurer &measurer, QString applicationFolder);

    // A document or payment. False with the reason when the margins leave
    // no page to lay out on.
    bool renderDocument(const templates::PrintTemplate &tmpl, LayoutRecords &records,
                        const LayoutKind &kind, PreviewPageState &state,
                        print::PageDisplayList &list, QString &error);
    // A label: the footer band on the record's page, which loading opened.
    bool renderLabel(const templates::PrintTemplate &tmpl, LayoutRecords &records,
                     const LayoutKind &kind, PreviewPageState &state,
                     print::PageDisplayList &list, QString &error);

    // Detail rows that could not be read since the last call, each reason
    // once; their documents were laid out without rows.
    QStringList takeProblems();
    double weightTotal() const { return m_weightTotal; }
    // The head band's width of the last template laid out.
    double headBandWidth() const { return m_headBandWidth; }

private:
    enum class Band { Head, ItemHead, Item, Footer };
    struct RowText;

    bool begin(const templates::PrintTemplate &tmpl, LayoutRecords &records,
               const LayoutKind &kind, PreviewPageState &state, print::PageDisplayList &list,
               QString &error);
    double pageEnd() const;
    double usableHeight() const;
    void openPages(int upTo);
    void addMarker(int page);

    void layOutItemHead(double top, int page);
    void layOutRows(int page);
    void layOutRow(int row, double &y, int &page);
    void layOutFooter(double cursor);

    std::vector<RowText> rowTexts(int row) const;
    void placeInBand(const templates::TemplateElement &element, Band band, double top, int page,
                     int row);
    void placeMoving(const templates::TemplateElement &element, Band band, double top, int page);
    void placeText(const templates::TemplateElement &element, Band band, double top, int page,
                   int row);
    void placeLines(print::PageTextItem item, const QStringList &lines, bool mayBreakPage);
    void placeShapeCut(print::PageShapeItem shape);

    templates::ElementOrigin originAt(double top, int page) const;
    print::PageTextItem textItem(const templates::TemplateElement &element, double top,
                                 int page) const;
    print::PageShapeItem shapeItem(const templates::TemplateElement &element, double top,
                                   int page) const;
    print::PageImageItem imageItem(const templates::TemplateElement &element, double top,
                                   int page);
    print::PageBarCodeItem barCodeItem(const templates::TemplateElement &element, Band band,
                                       double top, int page, int row) const;
    std::optional<Value> codeValue(const QString &code, Band band, int row) const;
    QString fieldText(const templates::TemplateElement &element, Band band, int row) const;
    QStringList elementLines(const templates::TemplateElement &element, Band band, int row) const;

    const print::TextMeasurer &m_measurer;
    QString m_applicationFolder;
    QStringList m_problems;
    double m_weightTotal = 0;
    double m_headBandWidth = 0;

    // The record being laid out.
    const templates::PrintTemplate *m_template = nullptr;
    LayoutRecords *m_records = nullptr;
    const LayoutKind *m_kind = nullptr;
    PreviewPageState *m_state = nullptr;
    print::PageDisplayList *m_list = nullptr;
};

}  // namespace tiz::preview
