/*
 * Moves a layout's page cursor through records and pages, and stamps each added element with the
 * current LayoutPage before storing it in the shared list. A layout calls startRecord once per
 * record, then ensureRoom before each block, then the add methods.
 */
#include "platform/print/fixedlayoutcontext.h"

namespace tiz::print {

void FixedLayoutContext::startRecord()
{
    // LayoutPage starts at 0, so the first record lands on page 1 and each later record on a fresh
    // page.
    ++LayoutPage;
    DocumentPageNo = 1;
    LayoutTop = TopMargin;
    DocumentNumber.clear();
}

bool FixedLayoutContext::pageFull(double blockHeight) const
{
    // TopMargin is held free as well: with a 16838-twip page, 700-twip margins and LayoutTop
    // 15000, a 500-twip block gives 16200 >= 16138, so the page counts as full.
    return LayoutTop + blockHeight + TopMargin >= PageHeight - BottomMargin;
}

void FixedLayoutContext::newPage()
{
    ++LayoutPage;
    ++DocumentPageNo;
    // A further page starts higher (300 twips) than a record's first page, which starts at
    // TopMargin.
    LayoutTop = ContinuationTop;
}

bool FixedLayoutContext::ensureRoom(double blockHeight)
{
    if (!pageFull(blockHeight))
        return false;
    newPage();
    return true;
}

int FixedLayoutContext::addText(PageTextItem item)
{
    item.page = LayoutPage;
    return m_list.addText(item);
}

int FixedLayoutContext::addShape(PageShapeItem item)
{
    item.page = LayoutPage;
    return m_list.addShape(item);
}

int FixedLayoutContext::addImage(PageImageItem item)
{
    item.page = LayoutPage;
    return m_list.addImage(item);
}

}  // namespace tiz::print
