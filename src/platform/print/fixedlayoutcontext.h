#pragma once

#include "platform/print/pagedisplaylist.h"

#include <QString>

namespace tiz::print {

// What the fixed page layouts of documents, payments and statements write
// into: the shared page display list, the page they are filling and the
// vertical position of their next line. Their items use the list's defaults
// (no box width, no background, black, straight lines), so the one painter
// prints them as fixed layouts print.
class FixedLayoutContext
{
public:
    static constexpr double Margin = 700;            // top, left and bottom, twips
    static constexpr double ContinuationTop = 300;   // LayoutTop on a further page

    FixedLayoutContext(PageDisplayList &list, double pageWidth, double pageHeight)
        : PageWidth(pageWidth), PageHeight(pageHeight), m_list(list)
    {
    }

    PageDisplayList &list() { return m_list; }

    // A new record starts on a page of its own.
    void startRecord();
    // True when a block `blockHeight` twips high no longer fits below LayoutTop.
    bool pageFull(double blockHeight) const;
    // Opens the next page of the current record; the layout that opens it
    // places the page's number line, whose caption and font are its own.
    void newPage();
    // newPage() when the block does not fit; true when a page was opened.
    bool ensureRoom(double blockHeight);

    // Adds an element on LayoutPage.
    int addText(PageTextItem item);
    int addShape(PageShapeItem item);
    int addImage(PageImageItem item);

    double PageWidth;
    double PageHeight;
    double TopMargin = Margin;
    double LeftMargin = Margin;
    double BottomMargin = Margin;
    int LayoutPage = 0;
    int DocumentPageNo = 0;
    double LayoutTop = Margin;
    QString DocumentNumber;

private:
    PageDisplayList &m_list;
};

}  // namespace tiz::print
