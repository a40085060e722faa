#pragma once

#include <QSizeF>

class QPainter;

namespace tiz::preview {

// Pages that the preview window shows and prints: template pages, fixed
// layouts, label sheets or printed lists. Sizes and margins in twips.
class PageSource
{
public:
    virtual ~PageSource() = default;
    virtual int pageCount() const = 0;
    // The page as laid out (the printer's page in its orientation).
    virtual QSizeF pageSize() const = 0;
    // The margins the window keeps as a gap around the page on screen.
    virtual double leftMargin() const { return 700; }
    virtual double topMargin() const { return 700; }
    // Paints page `page` (1-based) on the painter's device at `zoom`.
    virtual void paintPage(QPainter &painter, int page, double zoom) = 0;
};

}  // namespace tiz::preview
