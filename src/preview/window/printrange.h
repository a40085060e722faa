#pragma once

#include <optional>

namespace tiz::preview {

struct PageRange
{
    int from = 1;
    int to = 1;
};

// The pages to print after the print dialog: every page, or the chosen
// range in either order, cut to the pages there are. Nothing when the
// dialog was cancelled (flags 0) or no page lies in the range. The
// dialog's collate and print-to-file bits do not change the range.
std::optional<PageRange> PrintRangeFromDialog(long flags, int fromPage, int toPage, int pageCount);

}  // namespace tiz::preview
