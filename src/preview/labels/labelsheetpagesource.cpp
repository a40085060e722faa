/*
 * Copies the sheet and geometry, builds the layout on those copies, and for each paint lays out
 * only the asked-for page into a cleared list before painting it.
 */
#include "preview/labels/labelsheetpagesource.h"

namespace tiz::preview {

LabelSheetPageSource::LabelSheetPageSource(const templates::LabelSheetSpec &sheet,
                                           const LabelSheetGeometry &geometry, double pageWidth)
    : m_sheet(sheet), m_geometry(geometry), m_pageWidth(pageWidth), m_layout(m_sheet, m_geometry, m_measurer)
{
}

void LabelSheetPageSource::paintPage(QPainter &painter, int page, double zoom)
{
    m_list.clear();
    m_layout.layoutPage(page, m_list);
    m_painter.paintPage(painter, m_list, page, zoom);
}

}  // namespace tiz::preview
