#pragma once

#include "platform/print/displaylistpainter.h"
#include "platform/print/fontmetricsmeasurer.h"
#include "platform/print/pagedisplaylist.h"
#include "preview/labels/labelsheetlayout.h"
#include "preview/window/pagesource.h"

namespace tiz::preview {

// The pages of a label sheet: each page laid out when it is painted, into a
// display list of that page alone, and painted by the one page painter.
class LabelSheetPageSource : public PageSource
{
public:
    LabelSheetPageSource(const templates::LabelSheetSpec &sheet, const LabelSheetGeometry &geometry,
                         double pageWidth);

    int pageCount() const override { return m_layout.pageCount(); }
    QSizeF pageSize() const override { return QSizeF(m_pageWidth, m_geometry.pageHeight); }
    double leftMargin() const override { return m_geometry.left; }
    double topMargin() const override { return m_geometry.top; }
    void paintPage(QPainter &painter, int page, double zoom) override;

    const LabelSheetLayout &layout() const { return m_layout; }
    // The display list of the page painted last.
    const print::PageDisplayList &lastPage() const { return m_list; }

private:
    templates::LabelSheetSpec m_sheet;
    LabelSheetGeometry m_geometry;
    double m_pageWidth;
    print::FontMetricsMeasurer m_measurer;
    LabelSheetLayout m_layout;
    print::PageDisplayList m_list;
    print::DisplayListPainter m_painter;
};

}  // namespace tiz::preview
