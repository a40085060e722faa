/*
 * Paints the pages of a display list through the member painter.
 */
#include "preview/window/displaylistpagesource.h"

namespace tiz::preview {

DisplayListPageSource::DisplayListPageSource(const print::PageDisplayList *list, int pageCount,
                                             QSizeF pageSize, double leftMargin, double topMargin)
    : m_list(list),
      m_pageCount(pageCount),
      m_pageSize(pageSize),
      m_leftMargin(leftMargin),
      m_topMargin(topMargin)
{
}

// Pages are numbered from 1. A missing list or a page outside 1 to m_pageCount paints nothing.
void DisplayListPageSource::paintPage(QPainter &painter, int page, double zoom)
{
    if (m_list && page >= 1 && page <= m_pageCount)
        m_painter.paintPage(painter, *m_list, page, zoom);
}

}  // namespace tiz::preview
