/*
 * Turns the print dialog's flags and page boxes into a page range clipped to the document's pages.
 */
#include "preview/window/printrange.h"

#include "controls/commondlg.h"

#include <algorithm>

namespace tiz::preview {

std::optional<PageRange> PrintRangeFromDialog(long flags, int fromPage, int toPage, int pageCount)
{
    if (flags == 0 || pageCount < 1)
        return std::nullopt;
    if (!(flags & CommonDlg::PD_PAGENUMS))
        return PageRange{1, pageCount};
    // From 9 to 3 on 5 pages gives 3..5; 7 to 9 gives nothing.
    const int from = std::max(std::min(fromPage, toPage), 1);
    const int to = std::min(std::max(fromPage, toPage), pageCount);
    if (from > to)
        return std::nullopt;
    return PageRange{from, to};
}

}  // namespace tiz::preview
