#pragma once

#include "preview/window/printrange.h"

class CommonDlg;
class QPrinter;

namespace tiz::preview {

// The print dialog of a preview window over `pageCount` pages: every page
// offered, one copy, no selection. On OK the printer takes the copies (and
// writes a PDF when the dialog named a file) and the chosen pages come back;
// nothing when cancelled or no page lies in the range.
std::optional<PageRange> AskPrintRange(CommonDlg &dialog, QPrinter &printer, int pageCount);

}  // namespace tiz::preview
