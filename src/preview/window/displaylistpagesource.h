/*
 * Adapts a page display list, held by pointer and not owned, to the preview's PageSource, painting
 * it through its own DisplayListPainter, which also collects the problems. A default-constructed
 * source has no list and reports zero pages.
 */
#pragma once

#include "platform/print/displaylistpainter.h"
#include "preview/window/pagesource.h"

namespace tiz::print {
class PageDisplayList;
}

namespace tiz::preview {

// The pages of a page display list.
class DisplayListPageSource : public PageSource
{
public:
    DisplayListPageSource() = default;
    DisplayListPageSource(const print::PageDisplayList *list, int pageCount, QSizeF pageSize,
                          double leftMargin, double topMargin);

    // Reports zero without a list, whatever count the constructor was given.
    int pageCount() const override { return m_list ? m_pageCount : 0; }
    QSizeF pageSize() const override { return m_pageSize; }
    double leftMargin() const override { return m_leftMargin; }
    double topMargin() const override { return m_topMargin; }
    void paintPage(QPainter &painter, int page, double zoom) override;

    // Pictures or bar codes that could not be painted, each once.
    QStringList problems() const { return m_painter.problems(); }

private:
    const print::PageDisplayList *m_list = nullptr;
    int m_pageCount = 0;
    QSizeF m_pageSize;
    // These margins apply only to a default-constructed source; the other constructor overwrites
    // both.
    double m_leftMargin = 700;
    double m_topMargin = 700;
    print::DisplayListPainter m_painter;
};

}  // namespace tiz::preview
